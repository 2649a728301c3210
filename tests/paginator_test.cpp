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

#include <random>

using namespace quillon;
using namespace quillon::test;

// Page texts in failure messages as text, line breaks shown.
void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    *out << '"' << shown.toStdString() << '"';
}

namespace {

QFont font(const char* family, double size)
{
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(size);
    return f;
}

// Threads that lay paragraphs out ahead of the fill loop, reading a short
// way ahead so that reading and measuring take turns often; 0 measures all
// on the calling thread.
constexpr int MeasuringThreads[] = {0, 1, 2, 4};
constexpr int ShortLookAhead = 1500;

QStringList fastPages(const QStringList& pieces, const QFont& f, qreal width, int lines,
                      int windowLength = Paginator::MaxWindowLength, int threads = 2)
{
    QStringList pages;
    Paginator paginator(f, width, lines, [&](const QString& text, int amount) {
        EXPECT_EQ(text.size(), amount);
        pages.append(text);
        return true;
    });
    paginator.setWindowLength(windowLength);
    paginator.setMeasuringThreads(threads);
    paginator.setLookAheadLength(ShortLookAhead);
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

// Text of at least `length` characters: runs of atoms picked at random, each
// run minRun to maxRun atoms long, the runs parted by one to three spaces.
QString runsOf(const QStringList& atoms, std::uint32_t seed, int length, int minRun, int maxRun)
{
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return int(random() % std::uint32_t(n)); };
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QString(1 + pick(3), QLatin1Char(' '));
        const int run = minRun + pick(maxRun - minRun + 1);
        for (int i = 0; i < run; ++i)
            text += atoms.at(pick(int(atoms.size())));
    }
    return text;
}

// The text cut into pieces of 1 to maxPiece characters anywhere, inside a
// word, a grapheme or a surrogate pair too.
QStringList cutAnywhere(const QString& text, std::uint32_t seed, int maxPiece)
{
    std::mt19937 random(seed);
    QStringList pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = 1 + qsizetype(random() % std::uint32_t(maxPiece));
        pieces.append(text.mid(at, length));
        at += length;
    }
    return pieces;
}

struct Page {
    const char* family;
    double size;
    qreal width;
    int lines;
};

// Expects the fast paginator's pages, cut with windows of every given
// length and with every number of measuring threads, to be the reference's.
void expectReferencePages(const char* corpus, const QStringList& pieces, const Page& format,
                          std::initializer_list<int> windowLengths)
{
    const QFont f = font(format.family, format.size);
    const QStringList expected = referencePages(pieces, f, format.width, format.lines);
    for (const int window : windowLengths) {
        for (const int threads : MeasuringThreads) {
            SCOPED_TRACE(testing::Message() << corpus << " / " << format.family << " " << format.size << " "
                                            << format.width << " x " << format.lines << " / window " << window
                                            << " / threads " << threads);
            const QStringList actual = fastPages(pieces, f, format.width, format.lines, window, threads);
            ASSERT_EQ(actual.size(), expected.size());
            for (qsizetype i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << "page " << i + 1;
            EXPECT_EQ(actual.join(QString()), pieces.join(QString())) << "text lost or doubled";
        }
    }
}

struct PieceCorpus {
    const char* name;
    QStringList pieces;
};

// Paragraphs far longer than a window, of the kinds of text that break in
// different ways: without any break opportunity, with spaces, with long
// unbreakable runs among spaces, breaking between ideographs and around
// punctuation, with graphemes of many characters, and with tabs and script
// changes that start Qt's shaping runs anew.
QList<PieceCorpus> giantCorpora()
{
    const QString word = QString::fromUtf8(generateOneWord(21, 40000));
    const QString line = QString::fromUtf8(generateOneLine(22, 40000));
    const QString runs = runsOf({QStringLiteral("an"), QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("Wa"),
                                 QStringLiteral("fi"), QStringLiteral("ffl"), QStringLiteral("ly"), QStringLiteral("Ye"),
                                 QStringLiteral("son"), QStringLiteral("quil")},
                                23, 40000, 1, 1200);
    const QString ideographs =
        runsOf({QStringLiteral("\u4e2d"), QStringLiteral("\u6587"), QStringLiteral("\u66f8"), QStringLiteral("\u7269"),
                QStringLiteral("\u3002"), QStringLiteral("\u3001"), QStringLiteral("\u2026\u2026"),
                QStringLiteral("\u2014\u2014"), QStringLiteral("-"), QStringLiteral("!"), QStringLiteral("?"),
                QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\u300c"), QStringLiteral("\u300d"),
                QStringLiteral("/"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("$"), QStringLiteral("%"),
                QStringLiteral("."), QStringLiteral(",")},
               24, 30000, 1, 600);
    const QString graphemes =
        runsOf({QStringLiteral("e\u0301"), QStringLiteral("a\u0308\u0323"), QStringLiteral("o\u0302\u0300\u0301"),
                QStringLiteral("\U0001F600"), QStringLiteral("\U0001F1EB\U0001F1F7"),
                QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("\U0001D400"),
                QStringLiteral("\u2764\uFE0F"), QStringLiteral("n\u0303"), QStringLiteral("x"),
                QStringLiteral("\u1100\u1161\u11A8")},
               25, 30000, 1, 800);
    const QString tabsAndScripts =
        runsOf({QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("Wa"), QStringLiteral("fi"),
                QStringLiteral("Ye"), QStringLiteral("LT"), QStringLiteral("AW"), QStringLiteral("\t"),
                QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2"), QStringLiteral("\u043a\u043d\u0438\u0433\u0430")},
               26, 40000, 300, 2500);
    const QString paragraphs = word.left(9000) + QStringLiteral("\r\n") + line.left(12000) + QStringLiteral("\n\r\n")
        + runs.left(9000) + QStringLiteral("\r") + ideographs.left(5000);
    return {
        {"one word", {word}},
        {"one line with spaces", {line}},
        {"unbreakable runs among spaces", {runs}},
        {"ideographs and runs of punctuation", {ideographs}},
        {"marks, joiners, flags and surrogate pairs", {graphemes}},
        {"tabs and other scripts inside long runs", {tabsAndScripts}},
        {"giant paragraphs between line breaks", {paragraphs}},
        {"one word in pieces cut anywhere", cutAnywhere(word, 27, 3000)},
        {"runs and graphemes in pieces cut anywhere",
         cutAnywhere(runs.left(20000) + QStringLiteral("\r\n") + graphemes.left(10000), 28, 700)},
    };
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
// book shape, font, width and page length, whatever the window length and
// however many threads measure.
TEST(PaginatorTest, SamePagesAsTheReference)
{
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
            expectReferencePages(corpus.name, pieces, format, {Paginator::MaxWindowLength, 64});
        }
    }
}

// Giant paragraphs, laid out in long windows, in short ones whose edges fall
// everywhere, and in the shortest, give the reference's pages: on the
// reader's usual page, on a narrow page of few lines, and on a page longer
// than one of Qt's shaping runs.
TEST(PaginatorTest, GiantParagraphsAsTheReference)
{
    const Page formats[] = {
        {"DejaVu Serif", 12, 600, 45},
        {"DejaVu Sans", 9.75, 333.5, 7},
        {"DejaVu Serif", 8, 1400, 60},
    };
    for (const PieceCorpus& corpus : giantCorpora()) {
        for (const Page& format : formats)
            expectReferencePages(corpus.name, corpus.pieces, format,
                                 {Paginator::MaxWindowLength, 700, Paginator::MinWindowLength});
    }
}

// True when a line breaks differently once the item cut at `cut` is
// toggled: the stretch from the line before the one that holds `cut` (or
// from that line when it is the first), in the layout of `text` from
// `anchor`, is laid out without a cut there when layoutHasCut, else with one.
bool breaksChangeWithCut(const QString& text, const QFont& f, qreal width, int anchor, int cut, bool layoutHasCut)
{
    const QList<LineSpan> lines = layoutParagraph(text.mid(anchor, cut - anchor + 3000), f, width);
    qsizetype k = 0;
    while (k + 1 < lines.size() && anchor + lines[k + 1].start <= cut)
        ++k;
    if (k + 3 > lines.size())
        return false;
    const qsizetype first = std::max<qsizetype>(k - 1, 0);
    const int from = anchor + lines[first].start;
    const QList<LineSpan> stretch = layoutParagraphStretch(text.mid(from, 2000), f, width,
                                                           layoutHasCut ? QList<int>{} : QList<int>{cut - from});
    for (qsizetype i = 0; i < 2; ++i) {
        if (from + stretch[i].start != anchor + lines[first + i].start || stretch[i].length != lines[first + i].length)
            return true;
    }
    return false;
}

// Qt shapes a long run in items of MaxShapingRun characters counted from
// where the run starts in the layout, and kerning stops where one item ends.
// A window across such a place must be cut there as well, and only there.
// For a run counted from the paragraph's start, from a tab, from a change of
// script, from a page's start inside the paragraph, and for a cut of the
// page before that the next page no longer has, a page width is sought where
// the cut decides a line break; the pages there are the reference's.
TEST(PaginatorTest, SameBreaksWhereQtCutsALongRun)
{
    const QFont f = font("DejaVu Serif", 8);
    // Every pair of neighbours kerns, and lines break anywhere in the run.
    const QString run = runsOf({QStringLiteral("AV"), QStringLiteral("AW"), QStringLiteral("AT"), QStringLiteral("AY")},
                               41, 16000, 8000, 8000);
    enum class Anchor { RunStart, PageStart, PageBeforeCut };
    // Text in front of the run, longer than a line: a cut counted from the
    // wrong place falls on another line.
    const QString tabbed = QStringLiteral("AVAT").repeated(30) + QLatin1Char('\t');
    const QString greek = QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2 ").repeated(20);
    const struct {
        const char* name;
        QString before;
        Anchor anchor;
    } cases[] = {
        {"counted from the paragraph's start", QString(), Anchor::RunStart},
        {"counted from a tab", tabbed, Anchor::RunStart},
        {"counted from a change of script", greek, Anchor::RunStart},
        {"counted from a page's start", QString(), Anchor::PageStart},
        {"counted on the page before", QString(), Anchor::PageBeforeCut},
    };
    for (const auto& c : cases) {
        const QString text = c.before + run;
        bool found = false;
        for (int step = 0; step < 200 && !found; ++step) {
            const qreal width = 500 + 0.37 * step;
            int lines = 90; // a page longer than a shaping run
            int anchor = 0;
            int cut = int(c.before.size()) + MaxShapingRun;
            bool layoutHasCut = true;
            if (c.anchor != Anchor::RunStart) {
                const QList<LineSpan> first = layoutParagraph(text.left(8000), f, width);
                if (c.anchor == Anchor::PageBeforeCut) {
                    // A first page that ends so close before the cut that
                    // the window that settles its last line reaches past it.
                    lines = 0;
                    while (lines < first.size() && first[lines].start + first[lines].length <= MaxShapingRun - 8)
                        ++lines;
                }
                if (lines < 10 || lines >= first.size())
                    continue;
                anchor = first[lines - 1].start + first[lines - 1].length;
                if (c.anchor == Anchor::PageStart)
                    cut = anchor + MaxShapingRun;
                else if (anchor < MaxShapingRun - 50)
                    continue;
                else
                    layoutHasCut = false;
            }
            if (!breaksChangeWithCut(text, f, width, anchor, cut, layoutHasCut))
                continue;
            found = true;
            expectReferencePages(c.name, {text}, {"DejaVu Serif", 8, width, lines},
                                 {Paginator::MaxWindowLength, 700, Paginator::MinWindowLength});
        }
        EXPECT_TRUE(found) << c.name << ": no width where the cut decides a break";
    }
}

// Books of one paragraph of 300 KB, one word and one line with spaces, read
// as the reader reads them.
TEST(PaginatorTest, ParagraphsOfHundredsOfKilobytes)
{
    const Page formats[] = {
        {"DejaVu Serif", 12, 600, 45},
        {"DejaVu Serif", 8, 1400, 60},
    };
    const Corpus books[] = {
        {"one word of 300 KB", generateOneWord(31, 300 * 1024)},
        {"one line of 300 KB", generateOneLine(32, 300 * 1024)},
    };
    for (const Corpus& book : books) {
        const QStringList pieces = piecesOfBook(book.bytes);
        for (const Page& format : formats)
            expectReferencePages(book.name, pieces, format, {Paginator::MaxWindowLength, 500});
    }
}

// The progress callback runs between the windows of one paragraph, long
// before the paragraph's only page is cut.
TEST(PaginatorTest, ProgressBetweenWindowsOfOneParagraph)
{
    const QString word = QString::fromUtf8(generateOneWord(3, 50000));
    int progress = 0;
    int progressBeforePage = -1;
    Paginator paginator(font("DejaVu Serif", 12), 600, 10000, [&](const QString&, int) {
        progressBeforePage = progress;
        return true;
    });
    paginator.setProgress([&] { ++progress; });
    paginator.addPiece(word);
    paginator.finish();
    EXPECT_GE(progressBeforePage, int(word.size()) / Paginator::MaxWindowLength);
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
        {"a CR LF split between pieces is one line break", {"ab\r", "\ncd "}, 3, {"ab\r\ncd "}},
        {"a CR LF split between pieces counts as one line break", {"ab\r", "\ncd\r\n", "ef "}, 3,
         {"ab\r\ncd\r\n", "ef "}},
        {"a line feed whose carriage return went with a page breaks on its own",
         {"ab\r", "\ncd "}, 1, {"ab", "\r", "\n", "cd "}},
        {"a split CR LF at a page end", {"ab\r", "\ncd\r\n", "ef "}, 2, {"ab\r", "\ncd", "\r\n", "ef "}},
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

// A piece that ends inside a word is measured as the text ending there: the
// word's end fits on the line, although the whole word, as the next piece
// completes it, goes to the next line.
TEST(PaginatorTest, PieceEndingInsideAWordIsMeasuredAsItEnds)
{
    const QFont f = font("DejaVu Sans Mono", 12);
    const qreal tenAndAHalfCharacters = QFontMetricsF(f).horizontalAdvance(QLatin1Char('a')) * 10.5;
    const QStringList pieces = {"aaaa bb", "bbbbbbb "};
    const QStringList pages = {"aaaa bbbbbbbbb "};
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
