// Reading book files into text pieces: line ends, sentence ends, encodings.
#include "engine/book_reader.h"
#include "platform/faulty_file_system.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

QStringList piecesOf(FileSystem& files, const QString& path)
{
    BookPieceReader reader(files);
    QStringList pieces;
    if (!reader.open(path, DoWeNeedLineFeeds(files, path)))
        return {QStringLiteral("<unreadable>")};
    while (!reader.atEnd())
        pieces.append(reader.nextPiece());
    return pieces;
}

class BookReaderTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("book.txt"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
    QtFileSystem files;
};

struct PieceCase {
    const char* name;
    QByteArray bytes;
    QStringList pieces;
};

} // namespace

TEST_F(BookReaderTest, LinesBecomePieces)
{
    const PieceCase cases[] = {
        {"empty file", "", {}},
        {"one line without break", "abc", {"abc "}},
        {"trailing CR LF adds no line", "abc\r\n", {"abc "}},
        {"empty line is a paragraph break", "one\r\n\r\ntwo", {"one ", "\r\n", "two "}},
        {"sentence ends keep a break", "Stop.\r\nGo!\r\nWhy?\r\nand", {"Stop.\r\n", "Go!\r\n", "Why?\r\n", "and "}},
        {"quote or blank after the stop joins", "He said \"no.\"\r\nThen. \r\nx", {"He said \"no.\" ", "Then.  ", "x "}},
        {"lone CR ends a line", "a\rb\r\rc", {"a ", "b ", "\r\n", "c "}},
        {"no trimming", "  indented  \r\n\tx", {"  indented   ", "\tx "}},
        {"CR LF split as CR then LF is one break", "a\r\nb", {"a ", "b "}},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(piecesOf(files, write(c.bytes)), c.pieces) << c.name;
}

// A file whose lines end in bare line feeds arrives as one line with the line
// feeds kept; sentence ends then get no break of their own.
TEST_F(BookReaderTest, BareLineFeedsStayInTheText)
{
    const QString path = write("First line.\nSecond line\n\nThird.");
    EXPECT_TRUE(DoWeNeedLineFeeds(files, path));
    EXPECT_EQ(piecesOf(files, path), QStringList{QStringLiteral("First line.\nSecond line\n\nThird. ")});
}

TEST_F(BookReaderTest, LineFeedTestReadsOnlyFiftyLines)
{
    QByteArray fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "line\r\n";
    EXPECT_TRUE(DoWeNeedLineFeeds(files, write(fifty.left(fifty.size() - 2) + "\n", "a.txt")));
    EXPECT_FALSE(DoWeNeedLineFeeds(files, write(fifty + "late\nfeed", "b.txt")));
    EXPECT_FALSE(DoWeNeedLineFeeds(files, dir.filePath("missing.txt")));
}

TEST_F(BookReaderTest, DecodesUtf8OrWindows1252)
{
    // Valid UTF-8 with a byte-order mark, which is dropped.
    EXPECT_EQ(piecesOf(files, write("\xEF\xBB\xBF" "caf\xC3\xA9", "u.txt")), QStringList{QString::fromUtf8("caf\xC3\xA9 ")});
    // Not UTF-8: every byte is a Windows-1252 character.
    EXPECT_EQ(piecesOf(files, write("caf\xE9 \x93quoted\x94 \x80", "w.txt")),
              QStringList{QStringLiteral("caf\u00e9 \u201cquoted\u201d \u20ac ")});
    // Invalid UTF-8 late in a large file still switches the whole file.
    QByteArray large(600 * 1024, 'a');
    large += "\xE9";
    const QStringList pieces = piecesOf(files, write(large, "late.txt"));
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_TRUE(pieces.front().endsWith(QStringLiteral("a\u00e9 ")));
}

TEST_F(BookReaderTest, LinesAcrossReadChunks)
{
    // Lines and multi-byte characters that straddle the reader's chunks.
    QByteArray bytes;
    QStringList expected;
    for (int i = 0; bytes.size() < 700 * 1024; ++i) {
        const QByteArray line = QByteArray(i % 97, 'x') + "\xC3\xA9\xE2\x82\xAC";
        bytes += line + "\r\n";
        expected.append(QString::fromUtf8(line) + QLatin1Char(' '));
    }
    EXPECT_EQ(piecesOf(files, write(bytes)), expected);
}

TEST(GetFileTypeTest, ExtensionsAndCodes)
{
    struct Case {
        const char* name;
        const char* extension;
        qint16 code;
    };
    const Case cases[] = {
        {"/books/a.txt", "TXT", 1},      {"/books/a.Htm", "HTM", 1},   {"a.html", "HTML", 1},
        {"a.rtf", "RTF", 0},             {"a.qlf", "QLF", 2},          {"a.doc", "DOC", 100},
        {"/books/noextension", "TXT", 1}, {"C:\\dir.v2\\book", "TXT", 1}, {"/dir.v2/book", "TXT", 1},
        {"C:\\books\\Tale.TXT", "TXT", 1}, {"archive.tar.gz", "GZ", 100},
    };
    for (const Case& c : cases) {
        qint16 code = -1;
        EXPECT_EQ(GetFileType(QString::fromUtf8(c.name), code), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST_F(BookReaderTest, FileExistsNeverFails)
{
    EXPECT_TRUE(FileExists(files, write("x")));
    EXPECT_FALSE(FileExists(files, dir.filePath("nothing.txt")));
    EXPECT_FALSE(FileExists(files, dir.path()));
    EXPECT_FALSE(FileExists(files, QString()));
}

// The book is opened twice, to choose its encoding and to read it; either
// open failing makes the whole open fail.
TEST_F(BookReaderTest, ABookThatCannotBeOpenedIsNotRead)
{
    const QString path = write("A bare\nline feed.");
    ASSERT_TRUE(DoWeNeedLineFeeds(files, path));
    for (const int passedOpens : {0, 1}) {
        FaultyFileSystem faulty(files);
        faulty.failOn(FileOperation::OpenForReading, "book.txt", passedOpens);
        BookPieceReader reader(faulty);
        EXPECT_FALSE(reader.open(path, false)) << passedOpens;
        EXPECT_EQ(faulty.injectedFailures, 1);
        EXPECT_FALSE(DoWeNeedLineFeeds(faulty, path));
    }
}
