// Reading book files into text pieces: line ends, sentence ends, encodings.
#include "engine/book_reader.h"
#include "library/line_file.h"
#include "platform/faulty_file_system.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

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
        {"lone LF ends a line", "Stop.\nb\n\nc\n", {"Stop.\r\n", "b ", "\r\n", "c "}},
        {"LF then CR are two breaks", "a\n\rb", {"a ", "\r\n", "b "}},
        {"no trimming", "  indented  \r\n\tx", {"  indented   ", "\tx "}},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(piecesOf(files, write(c.bytes)), c.pieces) << c.name;
}

// One small book written with every kind of line end and in every encoding
// a reader may have it in: the pieces, and so the pages, are the same.
TEST_F(BookReaderTest, SameBookWhateverItsLineEndsAndEncoding)
{
    const QStringList lines = {QStringLiteral("Caf\u00e9 \u201cor\u201d \u20ac5 and \U0001D11E clef"), QStringLiteral("runs on."), QString(),
                               QStringLiteral("Last line?"), QStringLiteral("no break after it")};
    const QStringList expected = {lines[0] + u' ', lines[1] + QStringLiteral("\r\n"), QStringLiteral("\r\n"),
                                  lines[3] + QStringLiteral("\r\n"), lines[4] + u' '};
    auto text = [&lines](const char* end) { return lines.join(QString::fromLatin1(end)); };
    auto utf16 = [](const QString& s, bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : s) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
        }
        return bytes;
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        QByteArray bytes;
    } forms[] = {
        {"LF", text("\n").toUtf8()},
        {"CR LF", text("\r\n").toUtf8()},
        {"CR", text("\r").toUtf8()},
        {"LF, UTF-8 mark", bom + text("\n").toUtf8()},
        {"CR LF, UTF-8 mark", bom + text("\r\n").toUtf8()},
        {"CR, UTF-8 mark", bom + text("\r").toUtf8()},
        {"LF with a last break", text("\n").toUtf8() + "\n"},
        {"UTF-16 LE, CR LF", utf16(text("\r\n"), false)},
        {"UTF-16 LE, LF", utf16(text("\n"), false)},
        {"UTF-16 BE, CR LF", utf16(text("\r\n"), true)},
        {"UTF-16 BE, CR", utf16(text("\r"), true)},
    };
    for (const auto& form : forms) {
        const QString path = write(form.bytes);
        EXPECT_FALSE(DoWeNeedLineFeeds(files, path)) << form.name;
        EXPECT_EQ(piecesOf(files, path), expected) << form.name;
    }
}

TEST_F(BookReaderTest, LineBreakTestFindsNoBreakInsideALine)
{
    for (const QByteArray& bytes : {QByteArray("a\nb\rc\r\nd"), QByteArray("a\n\rb\n\r"), QByteArray(60, '\n')})
        EXPECT_FALSE(DoWeNeedLineFeeds(files, write(bytes)));
    EXPECT_FALSE(DoWeNeedLineFeeds(files, dir.filePath("missing.txt")));
}

TEST_F(BookReaderTest, ChoosesTheEncoding)
{
    const PieceCase cases[] = {
        {"UTF-8, its mark dropped", "\xEF\xBB\xBF" "caf\xC3\xA9", {"caf\u00e9 "}},
        {"not UTF-8: Windows-1252", "caf\xE9 \x93quoted\x94 \x80", {"caf\u00e9 \u201cquoted\u201d \u20ac "}},
        {"UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBF" "caf\xE9", {"caf\u00e9 "}},
        {"bytes Windows-1252 leaves undefined", "\x81\x8D\x8F\x90\x9D\x9F", {"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\u0178 "}},
        {"UTF-16 cut off in a character", QByteArray("\xFF\xFE" "a\0b", 5), {"a\uFFFD "}},
        {"a second mark is text", QByteArray("\xFE\xFF\xFE\xFF\0x", 6), {QStringLiteral("\uFEFFx ")}},
        {"a UTF-16 mark only", "\xFF\xFE", {}},
        {"UTF-16 surrogates without their partners", QByteArray("\xFF\xFE" "\x00\xD8" "a\0" "\x00\xDC" "\x3D\xD8\x00\xDE", 12),
         {QStringLiteral("\uFFFDa\uFFFD\U0001F600 ")}},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(piecesOf(files, write(c.bytes)), c.pieces) << c.name;
    // Invalid UTF-8 late in a large file still switches the whole file.
    QByteArray large(600 * 1024, 'a');
    large += "\xE9";
    const QStringList pieces = piecesOf(files, write(large, "late.txt"));
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_TRUE(pieces.front().endsWith(QStringLiteral("a\u00e9 ")));
}

// The reader streams the file in chunks; whatever falls on a chunk's edge (a
// CR whose LF comes in the next chunk, a character cut in two, a line longer
// than a chunk), it reads the lines the whole decoded file holds.
TEST_F(BookReaderTest, StreamedLinesAreTheWholeFileLines)
{
    const QByteArray tokens[] = {"\r", "\n", "\r\n", "word ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\x85"};
    std::mt19937 random(11);
    for (const QByteArray& start : {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")}) {
        for (const bool validUtf8 : {true, false}) {
            QByteArray bytes = start;
            while (bytes.size() < 700 * 1024) {
                const unsigned pick = random() % 64;
                // Now and then a run far longer than a chunk of the reader.
                bytes += pick == 0 ? QByteArray(300 * 1024, 'x') : tokens[pick % (validUtf8 ? 7 : 8)];
            }
            const QString path = write(bytes);
            BookLineReader reader(files);
            ASSERT_TRUE(reader.open(path));
            QStringList lines;
            while (!reader.atEnd())
                lines.append(reader.readLine());
            const QStringList whole = splitFileLines(bytes);
            ASSERT_EQ(lines.size(), whole.size()) << start.toHex().constData() << validUtf8;
            EXPECT_TRUE(lines == whole) << start.toHex().constData() << validUtf8;
        }
    }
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
    const QString path = write("A book.");
    for (const int passedOpens : {0, 1}) {
        FaultyFileSystem faulty(files);
        faulty.failOn(FileOperation::OpenForReading, "book.txt", passedOpens);
        BookPieceReader reader(faulty);
        EXPECT_FALSE(reader.open(path, false)) << passedOpens;
        EXPECT_EQ(faulty.injectedFailures, 1);
    }
}

// The program's own files read back the lines they were written with, a
// first line that begins with U+FEFF too; text read from a UTF-16 file with
// a broken surrogate writes back as it reads.
TEST(ProgramFileLinesTest, ReadBackWhatWasWritten)
{
    const QList<QStringList> cases = {
        {QStringLiteral("\uFEFFfirst"), QStringLiteral("second")},
        {QStringLiteral("\uFEFF")},
        {QStringLiteral("plain"), QString(), QStringLiteral("caf\u00e9 \U0001F600")},
        splitFileLines(QByteArray("\xFE\xFF\xFE\xFF\xD8\x00\x00x\x00\r\x00\n\xDC\x00", 14)),
    };
    for (const QStringList& lines : cases)
        EXPECT_TRUE(splitFileLines(joinFileLines(lines)) == lines) << lines.join(u'|').toStdString();
}

namespace {

// A hard-wrapped novel as plain-text books often come: prose paragraphs of
// lines wrapped before column 70, dialogue ending in a closing quote, a
// contents list, a short verse and a letter's indented lines.
QByteArray hardWrappedNovel()
{
    return "CONTENTS\n"
           "\n"
           "I. The Arrival\n"
           "II. The Storm at Hollow Farm\n"
           "III. Letters\n"
           "\n"
           "\n"
           "It was late in the autumn when the coach set down its one passenger\n"
           "at the crossroads below Hollow Farm, and the light was going fast\n"
           "over the long brown fields that ran down towards the river, where\n"
           "the mist was already rising.\n"
           "\n"
           "\"You will be wanting the farm, I suppose,\" said the driver, who had\n"
           "not spoken a word since the last inn, \"and you will not find it.\"\n"
           "\n"
           "She thanked him and took up her bag. The road was wet and the ruts\n"
           "were deep; she walked on the grass beside them, counting her steps\n"
           "as her father had taught her to count them on the long walks home\n"
           "from the village school, a hundred and then another hundred.\n"
           "\n"
           "The wind is cold,\n"
           "The night is long,\n"
           "And still I hear\n"
           "My mother's song.\n"
           "\n"
           "    Dear Margaret, the house is ready and the key is under the stone\n"
           "    by the door. Your loving aunt.\n";
}

QStringList joinedPiecesOf(FileSystem& files, const QString& path)
{
    BookPieceReader reader(files);
    QStringList pieces;
    if (!reader.open(path, DoWeNeedLineFeeds(files, path), ContentHashing::Skip, ParagraphRule::Joined))
        return {QStringLiteral("<unreadable>")};
    while (!reader.atEnd())
        pieces.append(reader.nextPiece());
    return pieces;
}

} // namespace

// Joined, the novel reads one paragraph per source paragraph, whatever its
// lines end in; the contents, the verse and the letter keep their lines.
TEST_F(BookReaderTest, JoinedParagraphsKeepTheLinesThatAreNotProse)
{
    const QString path = write(hardWrappedNovel());
    EXPECT_EQ(usualLineLength(files, path), 60);
    const QString text = joinedPiecesOf(files, path).join(QString());
    const QStringList paragraphs = text.split(QStringLiteral("\r\n"));
    const QStringList expected = {
        "CONTENTS",
        "",
        "I. The Arrival",
        "II. The Storm at Hollow Farm",
        "III. Letters",
        "", // two blank lines are one paragraph break
        "It was late in the autumn when the coach set down its one passenger at the crossroads below "
        "Hollow Farm, and the light was going fast over the long brown fields that ran down towards the "
        "river, where the mist was already rising.",
        "",
        "\"You will be wanting the farm, I suppose,\" said the driver, who had not spoken a word since the "
        "last inn, \"and you will not find it.\"",
        "",
        "She thanked him and took up her bag. The road was wet and the ruts were deep; she walked on the "
        "grass beside them, counting her steps as her father had taught her to count them on the long "
        "walks home from the village school, a hundred and then another hundred.",
        "",
        "The wind is cold,",
        "The night is long,",
        "And still I hear",
        "My mother's song.",
        "",
        "    Dear Margaret, the house is ready and the key is under the stone",
        "    by the door. Your loving aunt.",
        "",
    };
    EXPECT_EQ(paragraphs, expected);

    // The program's own rule, for comparison, joins the dialogue to the
    // next paragraph's break only where a line ends in a stop.
    const QString design = piecesOf(files, path).join(QString());
    EXPECT_TRUE(design.contains(QStringLiteral("I suppose,\" said the driver, who had not spoken")));
    EXPECT_TRUE(design.contains(QStringLiteral("The wind is cold, The night is long, And still")));
}

// The edges of the joined rule, one case each.
TEST_F(BookReaderTest, JoinedRuleAtItsEdges)
{
    const QByteArray long66 = QByteArray(33, 'b') + ' ' + QByteArray(32, 'c');
    const PieceCase cases[] = {
        {"empty file", "", {}},
        {"one line", "abc", {"abc\r\n"}},
        {"blank lines at the start and end are one break each", "\n\n\nabc\n\n\n", {"\r\n", "abc\r\n", "\r\n", ""}},
        {"blank lines of spaces are blank", long66 + "\n  \n" + long66, {long66 + "\r\n", "\r\n", long66 + "\r\n"}},
        {"trailing blanks go before the joining space", long66 + "  \n" + long66 + "\n" + long66,
         {long66 + " ", long66 + " ", long66 + "\r\n"}},
        {"an indented line starts a line of its own", long66 + "\n" + long66 + "\n\t" + long66,
         {long66 + " ", long66 + "\r\n", "\t" + long66 + "\r\n"}},
        {"under 60 percent of the usual line keeps its break", long66 + "\n" + QByteArray(39, 'd') + "\n" + long66
             + "\n" + QByteArray(40, 'e') + "\n" + long66,
         {long66 + " ", QByteArray(39, 'd') + "\r\n", long66 + " ", QByteArray(40, 'e') + " ", long66 + "\r\n"}},
        {"unwrapped books keep every line", QByteArray(120, 'x') + "\n" + QByteArray(120, 'y'),
         {QByteArray(120, 'x') + "\r\n", QByteArray(120, 'y') + "\r\n"}},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(joinedPiecesOf(files, write(c.bytes)), c.pieces) << c.name;
}

// A change of paragraph rule keeps the reader's place: a place in the text
// read one way maps to the same words in the text read the other way, and
// an offset beyond the book to the end of the other text.
TEST_F(BookReaderTest, PlacesMapBetweenParagraphRules)
{
    const QString path = write(hardWrappedNovel());
    const bool lineFeeds = DoWeNeedLineFeeds(files, path);
    const QString design = piecesOf(files, path).join(QString());
    const QString joined = joinedPiecesOf(files, path).join(QString());
    ASSERT_NE(design.size(), joined.size());
    const QString places[] = {"CONTENTS", "III. Letters", "It was late", "over the long", "the mist",
                              "\"You will", "not spoken", "She thanked", "The night is long", "My mother's",
                              "by the door"};
    const struct {
        ParagraphRule from, to;
        const QString& fromText;
        const QString& toText;
    } directions[] = {{ParagraphRule::Design, ParagraphRule::Joined, design, joined},
                      {ParagraphRule::Joined, ParagraphRule::Design, joined, design},
                      {ParagraphRule::Joined, ParagraphRule::Joined, joined, joined}};
    for (const auto& d : directions) {
        for (const QString& place : places) {
            const qsizetype from = d.fromText.indexOf(place);
            const qsizetype to = d.toText.indexOf(place);
            ASSERT_GE(from, 0) << place.toStdString();
            ASSERT_GE(to, 0) << place.toStdString();
            // The place and a few characters into it.
            for (const int into : {0, 3}) {
                EXPECT_EQ(bookOffsetUnderRule(files, path, lineFeeds, from + into, d.from, d.to), to + into)
                    << place.toStdString() << " + " << into;
            }
        }
        if (d.from != d.to) {
            EXPECT_EQ(bookOffsetUnderRule(files, path, lineFeeds, d.fromText.size() + 10, d.from, d.to),
                      d.toText.size());
        }
    }
}
