// The Open command with a markup book: converted into books/, then opened
// as a text book; a conversion that does not happen leaves the book that
// was open as it was.
#include "library/settings.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

std::optional<ShelfChoice> browse(Bookshelf& shelf) { return shelf.GetNewFileName(); }

// Picks path with "Browse Drive" in the Open command's bookshelf dialog.
void openFromDrive(ReaderRig& rig, const QString& path)
{
    rig.platform.openFileDialog.queueAnswer(path);
    rig.shelfDialog.queue(browse);
    rig.opener.OpenBookCommand();
}

QStringList filesInBooks(ReaderRig& rig)
{
    return QDir(rig.directories.BooksDirectory).entryList(QDir::Files | QDir::Hidden);
}

QStringList htmlDirectoryWrites(ReaderRig& rig)
{
    QStringList directories;
    for (const SettingsCall& call : rig.platform.settingsStore.writes) {
        if (call.key == HtmlDirectoryKey)
            directories << call.value;
    }
    return directories;
}

} // namespace

TEST(OpenBookTest, MarkupBookIsConvertedAndOpened)
{
    ReaderRig rig;
    const QString page = rig.elsewhere(QStringLiteral("Tale.htm"), "x\ny<p>z</p>");
    openFromDrive(rig, page);

    const QString text = rig.directories.BooksDirectory + QStringLiteral("Tale.txt");
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.book.CurrentBookPath, text);
    EXPECT_EQ(rig.book.CurrentFileType, 1);
    EXPECT_FALSE(rig.book.BookIsListed);
    EXPECT_EQ(readBytes(text), "x y\r\nz\r\n\r\n");
    EXPECT_EQ(rig.moveCopy.calls, 0); // already in books/
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
    EXPECT_EQ(rig.view.statusHistory.filter(QRegularExpression(QStringLiteral("."))),
              (QStringList{"Converting markup file to text", "Opening Book", "Getting bookmarks", "Formatting pages"}));
    const QStringList& labels = rig.view.pageLabelHistory;
    EXPECT_EQ(labels.mid(labels.indexOf(QStringLiteral("vbLf"))),
              (QStringList{"vbLf", "Lf (25%)", "<p>", "<p> (45%)", "</p>", "</p> (100%)", "Save", "1 of 1"}));
    EXPECT_FALSE(rig.session.display().status.busy);
    EXPECT_EQ(rig.view.left, rig.pages.PageArray.at(0));
    EXPECT_EQ(htmlDirectoryWrites(rig), QStringList{rig.root.filePath(QStringLiteral("elsewhere/"))});
}

// A page of nothing but tags becomes an empty book, which opens.
TEST(OpenBookTest, PageOfOnlyTagsOpensAsAnEmptyBook)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.opener.openFromCommandLine(
        rig.elsewhere(QStringLiteral("tags.html"), "<html>\r\n<body>\r\n<div class=\"empty\"></div>\r\n</body>\r\n</html>\r\n")));
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(readBytes(rig.book.CurrentBookPath), "\r\n");
    EXPECT_EQ(rig.book.CurrentBookPath, rig.directories.BooksDirectory + QStringLiteral("tags.txt"));
}

// "HTMLDirectory" is written when a markup book comes from another
// directory than the last one, and only then.
TEST(OpenBookTest, MarkupDirectoryIsWrittenWhenItChanges)
{
    ReaderRig rig;
    QDir(rig.root.path()).mkpath(QStringLiteral("other"));
    const QString other = rig.root.filePath(QStringLiteral("other/"));
    writeFile(other + QStringLiteral("c.htm"), "c");
    const QString elsewhere = rig.root.filePath(QStringLiteral("elsewhere/"));
    const std::pair<QString, QStringList> steps[] = {
        {rig.elsewhere(QStringLiteral("a.htm"), "a"), {elsewhere}},
        {rig.elsewhere(QStringLiteral("b.htm"), "b"), {elsewhere}},
        {other + QStringLiteral("c.htm"), {elsewhere, other}},
        {rig.elsewhere(QStringLiteral("a.htm"), "a"), {elsewhere, other, elsewhere}},
    };
    for (const auto& [page, writes] : steps) {
        openFromDrive(rig, page);
        EXPECT_TRUE(rig.book.BookIsOpen);
        EXPECT_EQ(htmlDirectoryWrites(rig), writes) << page.toStdString();
    }
    EXPECT_EQ(rig.platform.settingsStore.value(SettingsAppName, SettingsSection, HtmlDirectoryKey), elsewhere);
}

// Each way a conversion can end without a text book: the reader is told,
// the book that was open stays open on its spread, the pointer and status
// line are back to normal and books/ holds nothing new.
TEST(OpenBookTest, ConversionThatDoesNotHappenKeepsTheOpenBook)
{
    struct Case {
        const char* name;
        std::function<void(ReaderRig&)> prepare;
        MessageAnswer answer;
        QString messageStart;
    };
    const Case cases[] = {
        {"too large", [](ReaderRig& rig) { rig.elsewhere("page.htm", QByteArray(64001, 'a')); }, MessageAnswer::Ok,
         "This HTML file is too large"},
        {"unreadable", [](ReaderRig& rig) { rig.platform.fileSystem.failOn(FileOperation::ReadFile, "page.htm"); },
         MessageAnswer::Ok, "The markup book could not be converted.\rCannot read "},
        {"unwritable",
         [](ReaderRig& rig) { rig.platform.fileSystem.failOn(FileOperation::ReplaceFileAtomically, "page.txt"); },
         MessageAnswer::Ok, "The converted book could not be saved.\rCannot write "},
        {"kept by the reader",
         [](ReaderRig& rig) { writeFile(rig.directories.BooksDirectory + "page.txt", "another book"); },
         MessageAnswer::No, "The file "},
    };
    for (const Case& c : cases) {
        ReaderRig rig;
        ASSERT_TRUE(rig.opener.openFromCommandLine(rig.elsewhere("open.txt", "The book being read.")));
        const QString openBook = rig.book.CurrentBookPath;
        const QString label = rig.view.pageLabel;
        const QString commands = commandLooks(rig.session.commands());
        const QStringList booksBefore = filesInBooks(rig);
        rig.elsewhere("page.htm", "<p>A page.</p>");
        c.prepare(rig);
        rig.platform.messageBox.queueAnswer(c.answer);

        openFromDrive(rig, rig.root.filePath("elsewhere/page.htm"));
        ASSERT_EQ(rig.platform.messageBox.calls.size(), 1) << c.name;
        EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(c.messageStart)) << c.name;
        EXPECT_TRUE(rig.book.BookIsOpen) << c.name;
        EXPECT_EQ(rig.book.CurrentBookPath, openBook) << c.name;
        EXPECT_EQ(rig.view.pageLabel, label) << c.name;
        EXPECT_TRUE(rig.view.pageLabelVisible) << c.name;
        EXPECT_EQ(commandLooks(rig.session.commands()), commands) << c.name;
        EXPECT_FALSE(rig.session.display().status.busy) << c.name;
        EXPECT_EQ(rig.session.display().status.processLabel, QString()) << c.name;
        EXPECT_EQ(filesInBooks(rig), booksBefore + (c.name == std::string("kept by the reader")
                                                        ? QStringList{"page.txt"} : QStringList{}))
            << c.name;
        EXPECT_EQ(rig.platform.unexpectedCalls(), 0) << c.name;
    }
}

// A file named on the command line is read by its content type: plain text
// and the types derived from it as a text book, HTML and XHTML converted
// first; anything else is refused with the reason. Browse Drive still goes
// by the extension.
TEST(OpenBookTest, TheCommandLineGoesByContentType)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* openedAs; // the book read: in the books directory or elsewhere/; empty when refused
    };
    const Case cases[] = {
        {"notes.md", "# Notes\n\nSome words.\n", "elsewhere/notes.md"},
        {"server.log", "12:00:01 started\n12:00:02 stopped\n", "elsewhere/server.log"},
        {"page.shtml", "<html><body><p>A page.</p></body></html>", "books/page.txt"},
        {"page.xhtml", "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>A page.</p></body></html>",
         "books/page.txt"},
        {"cover.png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"), ""},
    };
    for (const Case& c : cases) {
        ReaderRig rig;
        const QString path = rig.elsewhere(QString::fromLatin1(c.name), c.content);
        if (*c.openedAs == '\0')
            rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
        const bool opened = rig.opener.openFromCommandLine(path);
        EXPECT_EQ(opened, *c.openedAs != '\0') << c.name;
        if (opened) {
            const QString openedAs = QString::fromLatin1(c.openedAs);
            const QString expected = openedAs.startsWith(QStringLiteral("books/"))
                ? rig.directories.BooksDirectory + openedAs.mid(6)
                : rig.root.filePath(openedAs);
            EXPECT_EQ(rig.book.CurrentBookPath.toStdString(), expected.toStdString()) << c.name;
            EXPECT_TRUE(rig.view.left.contains(QStringLiteral("A page.")) || !c.content.contains("A page."))
                << c.name;
            EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty()) << c.name;
        } else {
            EXPECT_FALSE(rig.book.BookIsOpen) << c.name;
            ASSERT_EQ(rig.platform.messageBox.calls.size(), 1) << c.name;
            EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(
                QStringLiteral("'cover.png' cannot be opened as a book: it is ")))
                << c.name;
        }
    }

    // Browse Drive keeps to its extensions: a Markdown file is not a book there.
    ReaderRig rig;
    openFromDrive(rig, rig.elsewhere(QStringLiteral("notes.md"), "# Notes\n"));
    EXPECT_FALSE(rig.book.BookIsOpen);
}

// A Markdown book put on the shelf opens from the shelf again.
TEST(OpenBookTest, AShelvedBookFromTheCommandLineOpensAgain)
{
    ReaderRig rig;
    const QString notes = rig.directories.BooksDirectory + QStringLiteral("notes.md");
    ASSERT_TRUE(writeFile(notes, "# Notes\n\nSome words.\n"));
    ASSERT_TRUE(rig.opener.openFromCommandLine(notes));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Notes")), AddToShelfResult::Added);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    rig.opener.OpenBookCommand();
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.book.CurrentBookPath, notes);
    EXPECT_TRUE(rig.book.BookIsListed);
}
