// The kind of book a file named from outside is, by its content type.
#include "library/book_kind.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// The content must mark these bytes as an image: the refusal test asserts its content type is
// image/png, and the cases expect NotABook for it.
const QByteArray Png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                                           "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082");
// Hex bytes on both sides of a run of 200 zero bytes. The cases expect NotABook for it both with
// no extension and with ".bin".
const QByteArray Binary = QByteArray::fromHex("00ff10e3007f45c2000000ff01029a00fe00")
    + QByteArray(200, '\0') + QByteArray::fromHex("deadbeef");

// One file to judge: its name, the exact bytes it holds, and the kind that bookKindOf and
// bookKindOfFile must both return.
struct Case {
    const char* name;
    QByteArray content;
    BookKind kind;
};

// Names without an extension ("README", "empty", "blob") leave the content to decide. An empty
// file still counts as Text.
const Case Cases[] = {
    {"notes.md", "# Notes\n\nSome *words*.\n", BookKind::Text},
    {"server.log", "2026-12-13 12:00:01 started\n", BookKind::Text},
    {"story.txt", "Once upon a time.\r\n", BookKind::Text},
    {"README", "A file without an extension, holding text.\nAnd a second line.\n", BookKind::Text},
    {"empty", "", BookKind::Text},
    {"page.html", "<html><body><p>Words</p></body></html>", BookKind::Markup},
    {"page.shtml", "<html><body><!--#include file=\"x\" --><p>Words</p></body></html>", BookKind::Markup},
    {"page.xhtml",
     "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Words</p></body></html>",
     BookKind::Markup},
    {"cover.png", Png, BookKind::NotABook},
    {"blob", Binary, BookKind::NotABook},
    {"blob.bin", Binary, BookKind::NotABook},
};

} // namespace

// Each case decided from its name and content, and again from a file on
// disk read through the file system.
TEST(BookKindTest, TheContentTypeDecides)
{
    // The temporary directory and the files written into it are removed when the test ends.
    QTemporaryDir dir;
    QtFileSystem files;
    for (const Case& c : Cases) {
        // This in-memory answer is the reference that the answer read from disk below must match,
        // in kind and in content type.
        const BookKindAnswer answer = bookKindOf(QString::fromLatin1(c.name), c.content);
        EXPECT_EQ(answer.kind, c.kind) << c.name << " is " << answer.contentType.toStdString();
        EXPECT_FALSE(answer.contentType.isEmpty()) << c.name;

        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // ASSERT ends the test if a file cannot be written, because the read-back comparison would
        // then check nothing.
        ASSERT_TRUE(writeFile(path, c.content));
        const BookKindAnswer fromFile = bookKindOfFile(files, path);
        EXPECT_EQ(fromFile.kind, c.kind) << c.name;
        EXPECT_EQ(fromFile.contentType, answer.contentType) << c.name;
    }
}

// The reader is told what the file is and what Quillon reads.
TEST(BookKindTest, TheRefusalSaysWhy)
{
    // Ensures the message is built from an image/png answer. The expected text takes only the base
    // name "cover.png" from the full path, plus the answer's own description.
    const BookKindAnswer answer = bookKindOf(QStringLiteral("cover.png"), Png);
    ASSERT_EQ(answer.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(notABookMessage(QStringLiteral("/home/r/cover.png"), answer),
              QStringLiteral("'cover.png' cannot be opened as a book: it is ") + answer.description
                  + QStringLiteral(" (image/png). Quillon reads plain-text and HTML books."));
}
