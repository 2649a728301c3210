// Tests of PageView: the visible page breaks its text into exactly the lines
// the measuring side of pagination counts, stacks them one line height apart,
// and selects, highlights and copies exact character ranges.
#include "platform/qt/page_view.h"
#include "engine/page_layout.h"
#include "engine/pagination.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace quillon {

void PrintTo(const LineSpan& line, std::ostream* out)
{
    *out << "{" << line.start << ", " << line.length << "}";
}

namespace {

QFont makeFont(const char* family, double points)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    return font;
}

const QString LongParagraph = QStringLiteral(
    "It was a bright cold day in April, and the clocks were striking thirteen. Winston Smith, "
    "his chin nuzzled into his breast in an effort to escape the vile wind, slipped quickly "
    "through the glass doors of Victory Mansions, though not quickly enough to prevent a swirl "
    "of gritty dust from entering along with him.");

struct TextCase {
    const char* name;
    QString text;
};

const QList<TextCase>& textCases()
{
    static const QList<TextCase> cases = {
        {"empty", QString()},
        {"long paragraph", LongParagraph},
        {"short lines CR LF", QStringLiteral("One.\r\nTwo.\r\n\r\nThree, four.\r\n")},
        {"bare LF and lone CR", QStringLiteral("first line\nsecond line\rthird\n\n\nafter blanks")},
        {"tabs", QStringLiteral("Name\tValue\tNote\r\n\tindented\t\ttwice\r\nx\ty")},
        {"long word", QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis") .repeated(4)},
        {"trailing spaces", QStringLiteral("words with trailing spaces      \r\nand more   ")},
        {"accented Latin", QStringLiteral(
             "Ça m’était égal: déjà là, où naïve Zoë façonnait l’œuvre, les crêpes brûlées "
             "étaient à côté des pâtés. Señor Núñez, größer als Jürgen, aß Äpfel.")},
        {"Greek and Cyrillic", QStringLiteral(
             "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Съешь же ещё этих мягких французских булок, "
             "да выпей чаю. Αλφα βήτα γάμμα δέλτα έψιλον.")},
        {"CJK", QStringLiteral(
             "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
             "ニャーニャー泣いていた事だけは記憶している。天地玄黃，宇宙洪荒。")},
        {"stored page", storedPageText(LongParagraph + QStringLiteral("\r\n") + LongParagraph,
                                       QString(30, QLatin1Char(' ')), 17)},
    };
    return cases;
}

struct FontCase {
    const char* family;
    double points;
};

const FontCase FontCases[] = {
    {"DejaVu Serif", 12},
    {"DejaVu Sans", 9.75},
    {"DejaVu Sans Mono", 14},
};

// A widget is a whole number of pixels wide; 333 and 334 stand on either
// side of a half-pixel width.
const int Widths[] = {120, 333, 334, 600};

} // namespace

// The lines on screen are the lines pagination measured, for every text,
// font and width.
TEST(PageViewTest, DisplayLinesEqualMeasuredLines)
{
    for (const FontCase& fontCase : FontCases) {
        const QFont font = makeFont(fontCase.family, fontCase.points);
        for (const int width : Widths) {
            PageView view;
            view.setPageFont(font);
            view.resize(width, 400);
            for (const TextCase& textCase : textCases()) {
                SCOPED_TRACE(testing::Message() << textCase.name << ", " << fontCase.family << " "
                                                << fontCase.points << ", width " << width);
                view.setText(textCase.text);
                const QList<LineSpan> measured = layoutPageText(textCase.text, font, width);
                EXPECT_EQ(view.displayLines(), measured);
            }
        }
    }
}

// Line i sits i line heights down, its baseline the font's ascent below
// that, whatever glyphs it holds, and nothing of a page of k lines is drawn
// below k line heights: such a page shows whole in a widget that tall.
TEST(PageViewTest, PageOfKLinesFitsInKLineHeights)
{
    for (const FontCase& fontCase : FontCases) {
        const QFont font = makeFont(fontCase.family, fontCase.points);
        const qreal lineHeight = pageLineHeight(font);
        const qreal ascent = QFontMetricsF(font).ascent();
        for (const TextCase& textCase : textCases()) {
            SCOPED_TRACE(testing::Message() << textCase.name << ", " << fontCase.family);
            PageView view;
            view.setPageFont(font);
            view.resize(333, 1000);
            view.setText(textCase.text);
            const QList<qreal> baselines = view.displayLineBaselines();
            const qsizetype lines = view.displayLines().size();
            ASSERT_EQ(baselines.size(), lines);
            for (int i = 0; i < lines; ++i)
                EXPECT_NEAR(baselines[i], i * lineHeight + ascent, 1e-6) << "line " << i;

            QImage image(view.size(), QImage::Format_RGB32);
            view.render(&image);
            const QRgb background = view.palette().color(QPalette::Base).rgb();
            int inkBelow = 0;
            for (int y = int(std::ceil(lines * lineHeight)); y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inkBelow += image.pixel(x, y) != background;
            EXPECT_EQ(inkBelow, 0) << lines << " lines";
        }
    }
}

TEST(PageViewTest, RelaysOutWhenWidthOrFontChanges)
{
    const QFont serif = makeFont("DejaVu Serif", 12);
    PageView view;
    view.setPageFont(serif);
    view.resize(600, 300);
    view.setText(LongParagraph);
    const qsizetype wide = view.displayLines().size();

    view.resize(200, 300);
    EXPECT_EQ(view.displayLines(), layoutPageText(LongParagraph, serif, 200));
    EXPECT_GT(view.displayLines().size(), wide);

    const QFont mono = makeFont("DejaVu Sans Mono", 14);
    view.setPageFont(mono);
    EXPECT_EQ(view.displayLines(), layoutPageText(LongParagraph, mono, 200));
}

// Positions count the page text as given, CR LF as two characters.
TEST(PageViewTest, SelectTakesExactRange)
{
    const QString text = QStringLiteral("Alpha beta\r\ngamma délta\nepsilon\r\n\r\nzeta");
    struct Row {
        int start;
        int length;
        QString expected;
    };
    const Row rows[] = {
        {0, 5, QStringLiteral("Alpha")},
        {12, 5, QStringLiteral("gamma")},
        {18, 5, QStringLiteral("délta")},
        {6, 11, QStringLiteral("beta\r\ngamma")},
        {24, 7, QStringLiteral("epsilon")},
        {35, 4, QStringLiteral("zeta")},
        {35, 100, QStringLiteral("zeta")},
        {-3, 5, QStringLiteral("Alpha")},
        {3, 0, QString()},
    };
    PageView view;
    view.setPageFont(makeFont("DejaVu Sans", 12));
    view.resize(400, 200);
    view.setText(text);
    for (const Row& row : rows) {
        view.select(row.start, row.length);
        EXPECT_EQ(view.selectedText(), row.expected) << row.start << "+" << row.length;
    }
    view.setText(QStringLiteral("new text"));
    EXPECT_FALSE(view.hasSelection());
}

// Only the lines holding the selection are painted in the highlight colour.
TEST(PageViewTest, SelectionIsHighlightedOnItsOwnLine)
{
    const QString text = QStringLiteral("aaaa aaaa\r\nbbbb bbbb\r\ncccc cccc");
    PageView view;
    const QFont font = makeFont("DejaVu Sans Mono", 14);
    view.setPageFont(font);
    view.resize(300, 200);
    view.setText(text);
    view.select(11, 9); // the whole second line
    ASSERT_EQ(view.selectedText(), QStringLiteral("bbbb bbbb"));

    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    const QRgb highlight = view.palette().color(QPalette::Highlight).rgb();
    ASSERT_EQ(view.displayLines().size(), 3);
    const qreal lineHeight = pageLineHeight(font);
    auto highlightedPixels = [&](int line) {
        int count = 0;
        // Rows well inside the line's slot, clear of its neighbours' edges.
        const int top = int(std::ceil(line * lineHeight)) + 1;
        const int bottom = int(std::floor((line + 1) * lineHeight)) - 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == highlight;
        return count;
    };
    EXPECT_EQ(highlightedPixels(0), 0);
    EXPECT_GT(highlightedPixels(1), 0);
    EXPECT_EQ(highlightedPixels(2), 0);
}

TEST(PageViewTest, MouseDragSelectsAndCtrlCCopies)
{
    const QString text = QStringLiteral("first line\r\nsecond line\r\nthird");
    PageView view;
    const QFont font = makeFont("DejaVu Sans", 12);
    view.setPageFont(font);
    view.resize(400, 200);
    view.setText(text);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const qreal lineHeight = pageLineHeight(font);
    const QPointF start(0.5, lineHeight * 0.5);              // before "first"
    const QPointF end(390, lineHeight * 1.5);                 // after "second line"
    QMouseEvent press(QEvent::MouseButtonPress, start, view.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, end, view.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, end, view.mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.selectedText(), QStringLiteral("first line\r\nsecond line"));
    QApplication::sendEvent(&view, &release);

    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first line\nsecond line"));
}

// With a margin the text breaks at the width the margins leave, justified
// or not: justification moves glyphs, never a line break.
TEST(PageViewTest, MarginsAndJustificationKeepTheMeasuredLines)
{
    const QFont font = makeFont("DejaVu Serif", 12);
    for (const PageTextLayout layout : {PageTextLayout{0, 100, true}, PageTextLayout{24, 130, false},
                                        PageTextLayout{40, 90, true}}) {
        for (const int width : Widths) {
            PageView view;
            view.setPageFont(font);
            view.setPageLayout(layout);
            view.resize(width + 2 * layout.margin, 400);
            for (const TextCase& textCase : textCases()) {
                SCOPED_TRACE(testing::Message() << textCase.name << ", width " << width << ", margin "
                                                << layout.margin << (layout.justify ? ", justified" : ""));
                view.setText(textCase.text);
                EXPECT_EQ(view.displayLines(), layoutPageText(textCase.text, font, width));
            }
        }
    }
}

// A paginated page drawn with its margin, spacing and justification: every
// one of its lines is laid out, the ink stays inside the margins on all
// four sides (so the text starts at the margin and its last line, the page
// number, shows whole), and the lines are one spaced line height apart.
TEST(PageViewTest, PaginatedPageShowsWholeInsideItsMargins)
{
    const QFont font = makeFont("DejaVu Serif", 12);
    const QString paragraph = LongParagraph + QStringLiteral(" ") + LongParagraph;
    const QSizeF size(420, 560);
    for (const PageTextLayout layout : {PageTextLayout{48, 100, false}, PageTextLayout{48, 150, true},
                                        PageTextLayout{48, 70, true}, PageTextLayout{12, 200, false}}) {
        SCOPED_TRACE(testing::Message() << "margin " << layout.margin << ", spacing " << layout.lineSpacing
                                        << (layout.justify ? ", justified" : ""));
        ReadingStyle style;
        style.pageMargin = layout.margin;
        style.lineSpacing = layout.lineSpacing;
        style.justify = layout.justify;
        const PageGeometry geometry = pageGeometryFor(size, font, style, size.width());
        ASSERT_EQ(geometry.layout, layout);
        // A page's worth of book text: its first AllowableLines lines.
        const QString text = paragraph.repeated(8);
        const QList<LineSpan> lines = layoutParagraph(text, font, geometry.textWidth());
        ASSERT_GT(lines.size(), geometry.AllowableLines);
        const LineSpan last = lines[geometry.AllowableLines - 1];
        const QString page = storedPageText(text.left(last.start + last.length), geometry.SpaceString, 10);

        PageView view;
        view.setPageFont(font);
        view.setPageLayout(geometry.layout);
        view.resize(size.toSize());
        view.setText(page);
        ASSERT_EQ(view.displayLines().size(), geometry.AllowableLines + 4);
        const QList<qreal> baselines = view.displayLineBaselines();
        const qreal spaced = spacedLineHeight(font, layout.lineSpacing);
        for (qsizetype i = 0; i < baselines.size(); ++i)
            // Qt places lines in 64ths of a pixel.
            EXPECT_NEAR(baselines[i], layout.margin + i * spaced + QFontMetricsF(font).ascent(), 1.0 / 64) << i;

        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        const QRgb background = view.palette().color(QPalette::Base).rgb();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // A glyph's bearing or its smoothed edge may touch one pixel beyond
        // the text's box, no more.
        EXPECT_GE(ink.left(), layout.margin - 1);
        EXPECT_GE(ink.top(), layout.margin);
        EXPECT_LE(ink.right(), image.width() - layout.margin);
        EXPECT_LT(ink.bottom(), image.height() - layout.margin);
        // The page number's line is drawn: ink reaches its line.
        EXPECT_GT(ink.bottom(), baselines.last() - QFontMetricsF(font).ascent());
        // Justified, the book text's lines reach the right margin.
        if (layout.justify) {
            EXPECT_GE(ink.right(), image.width() - layout.margin - 3);
        }
    }
}

} // namespace quillon
