// The fast paginator cuts exactly the pages of the straightforward measuring
// page, and the pages follow the cutting rules at their edges.
#include "book_generator.h"
#include "engine/book_reader.h"
#include "engine/paginator.h"
#include "platform/qt_file_system.h"
#include "reference_paginator.h"
#include "test_support.h"

#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

QFont font(const char* family, double size)
{
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(size);
    return f;
}

QStringList fastPages(const QStringList& pieces, const QFont& f, qreal width, int lines)
{
    QStringList pages;
    Paginator paginator(f, width, lines, [&](const QString& text, int amount) {
        EXPECT_EQ(text.size(), amount);
        pages.append(text);
        return true;
    });
    for (const QString& piece : pieces)
        paginator.addPiece(piece);
    paginator.finish();
    return pages;
}

QStringList piecesOfBook(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    writeFile(path, bytes);
    QtFileSystem files;
    BookPieceReader reader(files);
    reader.open(path, DoWeNeedLineFeeds(files, path));
    QStringList pieces;
    while (!reader.atEnd())
        pieces.append(reader.nextPiece());
    return pieces;
}

struct Corpus {
    const char* name;
    QByteArray bytes;
    bool narrowPages = true; // also paginated on narrow pages of few lines
};

QList<Corpus> corpora()
{
    BookShape longParagraphs;
    longParagraphs.columns = 0;
    longParagraphs.minParagraphLines = longParagraphs.maxParagraphLines = 1;
    BookShape hardWrapped;
    hardWrapped.seed = 2;
    BookShape bareLf = hardWrapped;
    bareLf.seed = 3;
    bareLf.targetBytes = 6000; // one piece: the reference lays all of it out per page
    bareLf.lineEnd = LineEnd::Lf;
    BookShape crOnly = hardWrapped;
    crOnly.seed = 4;
    crOnly.lineEnd = LineEnd::Cr;
    BookShape noEmptyLines;
    noEmptyLines.seed = 5;
    noEmptyLines.emptyLineBetweenParagraphs = false;
    noEmptyLines.minParagraphLines = 10;
    noEmptyLines.maxParagraphLines = 40;
    noEmptyLines.sentenceEndsAtLineEnd = false;
    BookShape mixed;
    mixed.seed = 6;
    mixed.extraCharacters = true;
    mixed.columns = 50;
    BookShape manyEmptyLines;
    manyEmptyLines.seed = 7;
    manyEmptyLines.minParagraphLines = 0;
    manyEmptyLines.maxParagraphLines = 2;
    return {
        {"long paragraphs", generateBook(longParagraphs)},
        {"hard-wrapped CR LF", generateBook(hardWrapped)},
        {"bare LF", generateBook(bareLf)},
        {"CR only", generateBook(crOnly)},
        {"no empty lines", generateBook(noEmptyLines)},
        {"tabs, non-Latin, odd line starts", generateBook(mixed)},
        {"many empty lines", generateBook(manyEmptyLines)},
        // Long enough to be laid out in several windows; on narrow pages the
        // reference would re-lay it out thousands of times, so it is kept wide.
        {"one huge paragraph", generateHugeParagraph(8, 6000), false},
        {"empty file", QByteArray()},
    };
}

} // namespace

// The fast paginator must agree with the reference page for page, for every
// book shape, font, width and page length.
TEST(PaginatorTest, SamePagesAsTheReference)
{
    struct Page {
        const char* family;
        double size;
        qreal width;
        int lines;
    };
    const Page formats[] = {
        {"DejaVu Serif", 12, 600, 45},
        {"DejaVu Sans", 9.75, 333.5, 7},
        {"DejaVu Sans Mono", 14, 150, 2},
        {"DejaVu Serif", 20, 90, 1},
    };
    for (const Corpus& corpus : corpora()) {
        const QStringList pieces = piecesOfBook(corpus.bytes);
        for (const Page& format : formats) {
            if (!corpus.narrowPages && format.width < 300)
                continue;
            const QFont f = font(format.family, format.size);
            const QStringList expected = referencePages(pieces, f, format.width, format.lines);
            const QStringList actual = fastPages(pieces, f, format.width, format.lines);
            ASSERT_EQ(actual.size(), expected.size())
                << corpus.name << " / " << format.family << " " << format.width << " x " << format.lines;
            for (qsizetype i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << corpus.name << " / " << format.family << " page " << i + 1;
            EXPECT_EQ(actual.join(QString()), pieces.join(QString())) << corpus.name << ": text lost or doubled";
        }
    }
}

// Every page but the last holds exactly the allowed number of display lines.
TEST(PaginatorTest, PagesHoldTheAllowedLines)
{
    BookShape shape;
    shape.seed = 11;
    shape.extraCharacters = true;
    const QFont f = font("DejaVu Serif", 12);
    const QStringList pages = fastPages(piecesOfBook(generateBook(shape)), f, 300, 12);
    ASSERT_GT(pages.size(), 3);
    for (qsizetype i = 0; i + 1 < pages.size(); ++i)
        EXPECT_EQ(layoutPageText(pages[i], f, 300).size(), 12) << "page " << i + 1;
    EXPECT_LE(layoutPageText(pages.back(), f, 300).size(), 12);
}

TEST(PaginatorTest, CuttingRulesAtTheEdges)
{
    const QFont f = font("DejaVu Sans Mono", 12);
    const qreal wide = 2000;
    struct Case {
        const char* name;
        QStringList pieces;
        int lines;
        QStringList pages;
    };
    const Case cases[] = {
        {"fewer lines than a page make one page", {"a ", "b\r\n", "c "}, 5, {"a b\r\nc "}},
        {"a paragraph ending on the last line leaves its break in front",
         {"one\ntwo\nthree "}, 2, {"one\ntwo", "\nthree "}},
        {"remaining line break alone is a last page", {"x\r\n"}, 1, {"x", "\r\n"}},
        {"a break that ends a page goes with it", {"aa ", "bb\r\n", "cc ", "dd "}, 2, {"aa bb\r\n", "cc dd "}},
        {"one line per page moves past empty lines", {"\r\n", "\r\n", "z "}, 1, {"\r\n", "\r\n", "z "}},
        {"nothing in, nothing out", {}, 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fastPages(c.pieces, f, wide, c.lines), c.pages) << c.name;
        EXPECT_EQ(referencePages(c.pieces, f, wide, c.lines), c.pages) << c.name << " (reference)";
    }
}

// The page is cut as soon as a piece brings the count to the page length, so
// its last line can be short although the next piece would have fitted on it.
TEST(PaginatorTest, ShortLastLineWhenAPieceFillsThePage)
{
    const QFont f = font("DejaVu Sans Mono", 12);
    const qreal tenAndAHalfCharacters = QFontMetricsF(f).horizontalAdvance(QLatin1Char('a')) * 10.5;
    const QStringList pieces = {"aaaa ", "bbbb cc ", "dd "};
    const QStringList pages = {"aaaa bbbb cc ", "dd "};
    EXPECT_EQ(fastPages(pieces, f, tenAndAHalfCharacters, 2), pages);
    EXPECT_EQ(referencePages(pieces, f, tenAndAHalfCharacters, 2), pages);
}

// A page length below one line is raised to one line, so pagination ends.
TEST(PaginatorTest, PageLengthBelowOneStillProgresses)
{
    const QFont f = font("DejaVu Sans", 10);
    for (int lines : {0, -3}) {
        const QStringList pages = fastPages({"a\r\n", "b "}, f, 500, lines);
        EXPECT_EQ(pages, (QStringList{"a", "\r\n", "b "})) << lines;
    }
}

TEST(PaginatorTest, StopsWhenTheSinkRefuses)
{
    int taken = 0;
    Paginator paginator(font("DejaVu Sans", 10), 500, 1, [&](const QString&, int) { return ++taken < 3; });
    for (int i = 0; i < 10; ++i)
        paginator.addPiece(QStringLiteral("line.\r\n"));
    paginator.finish();
    EXPECT_TRUE(paginator.stopped());
    EXPECT_EQ(taken, 3);
}
