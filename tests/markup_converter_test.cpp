// ConvertFromHTML as a whole: the size limit, what is saved, the question
// before a different book of the same name is replaced, and failures that
// leave the books directory as it was.
#include "markup/markup_converter.h"
#include "markup_generator.h"
#include "platform/scripted_platform.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

class MarkupConverterTest : public ::testing::Test {
protected:
    MarkupConverterTest()
    {
        QDir(root.path()).mkpath(QStringLiteral("books"));
        QDir(root.path()).mkpath(QStringLiteral("pages"));
    }

    QString page(const QByteArray& bytes, const QString& name = QStringLiteral("page.htm"))
    {
        const QString path = root.filePath(QStringLiteral("pages/") + name);
        writeFile(path, bytes);
        return path;
    }
    bool convert(const QString& markupPath) { return converter.ConvertFromHTML(markupPath, target); }
    // Every file in books/, scratch files included.
    QStringList booksDirectory() const
    {
        return QDir(root.filePath(QStringLiteral("books"))).entryList(QDir::Files | QDir::Hidden);
    }
    ShownMessage onlyMessage()
    {
        EXPECT_EQ(platform.messageBox.calls.size(), 1);
        return platform.messageBox.calls.isEmpty() ? ShownMessage{} : platform.messageBox.calls.last();
    }
    bool wroteAFile() const
    {
        for (const FileCall& call : platform.fileSystem.calls) {
            if (call.operation == FileOperation::ReplaceFileAtomically)
                return true;
        }
        return false;
    }

    QTemporaryDir root;
    ScriptedPlatform platform;
    QStringList captions;
    MarkupConverter converter{platform.fileSystem, platform.messageBox, platform.eventPump,
                              [this](const QString& caption) { captions << caption; }};
    const QString target = root.filePath(QStringLiteral("books/page.txt"));
};

} // namespace

TEST_F(MarkupConverterTest, FilesUpToTheLimitAreConverted)
{
    const QByteArray filler(MarkupSizeLimit - 9, 'a');
    ASSERT_TRUE(convert(page("<p>" + filler + "</p>\r\n")));
    EXPECT_EQ(readBytes(target), "\r\n" + filler + "\r\n\r\n");
    EXPECT_TRUE(platform.messageBox.calls.isEmpty());
}

TEST_F(MarkupConverterTest, FileOverTheLimitIsRefusedUnread)
{
    ASSERT_FALSE(convert(page(QByteArray(MarkupSizeLimit + 1, 'a'))));
    EXPECT_EQ(onlyMessage(),
              (ShownMessage{"This HTML file is too large to be viewed by the 16-bit version on Quillon.",
                            MessageButtons::Ok, "Quillon", 22}));
    EXPECT_TRUE(booksDirectory().isEmpty());
    EXPECT_TRUE(captions.isEmpty());
    for (const FileCall& call : platform.fileSystem.calls)
        EXPECT_NE(call.operation, FileOperation::ReadFile);
}

// A size that cannot be read gets the size message too.
TEST_F(MarkupConverterTest, MissingFileIsRefused)
{
    ASSERT_FALSE(convert(root.filePath(QStringLiteral("pages/gone.htm"))));
    EXPECT_EQ(onlyMessage().helpContext, 22);
    EXPECT_TRUE(booksDirectory().isEmpty());
}

// The text is written in UTF-8 with one CR LF after it, whatever the page's
// encoding and line ends.
TEST_F(MarkupConverterTest, SavedText)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", "\r\n"},
        {"<html><body></body></html>", "\r\n"},
        {"<p>caf\xe9</p>", "\r\ncaf\xc3\xa9\r\n\r\n"},      // Windows-1252
        {"<p>caf\xc3\xa9</p>", "\r\ncaf\xc3\xa9\r\n\r\n"},  // UTF-8
        {"\xef\xbb\xbfOne\r\nTwo", " One Two\r\n"},          // UTF-8 mark dropped
        {QByteArray("\xff\xfe<\0p\0>\0x\0", 10), " \r\nx\r\n"}, // UTF-16 by its mark
        {"One\nTwo\n", " One Two\n\r\n"},
    };
    for (const auto& [markup, text] : cases) {
        QFile::remove(target);
        ASSERT_TRUE(convert(page(markup))) << markup.toStdString();
        EXPECT_EQ(readBytes(target), text) << markup.toStdString();
    }
    EXPECT_TRUE(platform.messageBox.calls.isEmpty());
}

// A text file of the same name is replaced silently when it holds the same
// text, and otherwise only when the reader says so.
TEST_F(MarkupConverterTest, ExistingTextFileOfTheSameName)
{
    const QByteArray converted = "\r\nnew\r\n\r\n";
    struct Case {
        QByteArray existing;
        std::optional<MessageAnswer> answer; // none: no question
        bool result;
        QByteArray after;
    };
    const Case cases[] = {
        {converted, std::nullopt, true, converted},
        {"an older book", MessageAnswer::Yes, true, converted},
        {"an older book", MessageAnswer::No, false, "an older book"},
        {converted + "x", MessageAnswer::No, false, converted + "x"},
    };
    const QString markup = page("<p>new</p>");
    for (const Case& c : cases) {
        platform.messageBox.calls.clear();
        platform.fileSystem.calls.clear();
        writeFile(target, c.existing);
        if (c.answer)
            platform.messageBox.queueAnswer(*c.answer);
        EXPECT_EQ(convert(markup), c.result) << c.existing.toStdString();
        EXPECT_EQ(readBytes(target), c.after);
        EXPECT_EQ(wroteAFile(), c.answer == MessageAnswer::Yes); // the same text is not written again
        if (c.answer) {
            EXPECT_EQ(onlyMessage(),
                      (ShownMessage{"The file " + target + " already holds a different book.\rShall I replace it?",
                                    MessageButtons::YesNo, "Quillon", 22}));
        } else {
            EXPECT_TRUE(platform.messageBox.calls.isEmpty());
        }
        EXPECT_EQ(booksDirectory(), QStringList{"page.txt"});
    }
    EXPECT_EQ(platform.unexpectedCalls(), 0);
}

// A page that cannot be read, or a text file that cannot be written, is
// reported with the file and the cause, and nothing is left in books/.
TEST_F(MarkupConverterTest, FailuresNameTheFileAndLeaveNothing)
{
    const QString markup = page("<p>text</p>");
    struct Case {
        FileOperation failing;
        QString message;
    };
    const Case cases[] = {
        {FileOperation::ReadFile,
         "The markup book could not be converted.\rCannot read " + markup + ": injected failure"},
        {FileOperation::ReplaceFileAtomically,
         "The converted book could not be saved.\rCannot write " + target + ": injected failure"},
    };
    for (const Case& c : cases) {
        platform.messageBox.calls.clear();
        platform.fileSystem.clearFaults();
        platform.fileSystem.failOn(c.failing);
        EXPECT_FALSE(convert(markup));
        EXPECT_EQ(onlyMessage(), (ShownMessage{c.message, MessageButtons::Ok, "Quillon", 22}));
        EXPECT_TRUE(booksDirectory().isEmpty());
    }
}

// Events get through in time slices, not after every one of the page's
// hundreds of captions.
TEST_F(MarkupConverterTest, EventsAreProcessedInTimeSlices)
{
    ASSERT_TRUE(convert(page(generateMarkupPage(MarkupSizeLimit, 5000))));
    ASSERT_GT(captions.size(), 100);
    EXPECT_EQ(captions.last(), "Save");
    EXPECT_GE(platform.eventPump.calls, 1);
    EXPECT_LT(platform.eventPump.calls, captions.size() / 4);
}
