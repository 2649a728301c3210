#pragma once
// The one place that decides how page text breaks into display lines. The
// measuring page of pagination and the visible page widgets both lay their
// text out through these functions, so a page shown on screen breaks exactly
// where pagination measured it.
//
// Page text is split into paragraphs at CR LF, CR, LF and U+2029; each
// paragraph is laid out with QTextLayout at the page width (word wrap, long
// words broken anywhere, left to right, fixed tab stops). Every display line
// takes the same height, the font's line spacing, whatever glyphs it holds.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextLayout>

namespace quillon {

// One display line of a paragraph: its first character and its length
// (trailing spaces included, the paragraph's line break excluded).
struct LineSpan {
    int start = 0;
    int length = 0;
    bool operator==(const LineSpan&) const = default;
};

// A paragraph of page text: where it starts in the text and how long it is.
// breakLength is the length of the line break after it (0 for the last one).
struct ParagraphSpan {
    int start = 0;
    int length = 0;
    int breakLength = 0;
};

// The length of the line break at text[pos] (2 for CR LF, 1 for CR, LF or
// U+2029), 0 when no break starts there.
int lineBreakLengthAt(QStringView text, qsizetype pos);

// Paragraphs of a text, in order; an empty text is one empty paragraph.
QList<ParagraphSpan> splitParagraphs(QStringView text);

// Gives a layout the page's font, wrapping and tab stops. Justified lines
// are stretched to the width when drawn; where the lines break is the same
// either way (Qt breaks lines before it aligns them).
void configurePageLayout(QTextLayout& layout, const QFont& font, bool justify = false);

// Breaks a configured layout into lines of the given width. Stops after
// maxLines lines when maxLines > 0. Lines are placed one line height apart.
void breakPageLines(QTextLayout& layout, qreal width, const QFont& font, int maxLines = 0);

// The display lines of one paragraph (no line breaks inside) at a width.
// An empty paragraph is one empty line.
QList<LineSpan> layoutParagraph(const QString& paragraph, const QFont& font, qreal width, int maxLines = 0);

// Qt shapes the text of a paragraph in items, and cuts a run of text that
// would make a longer item every this many characters counted from the run's
// start; kerning and ligatures do not reach across such a cut. A run starts
// where the paragraph's text starts, after a tab and where the script changes.
constexpr int MaxShapingRun = 4096;

// The display lines of a stretch of a paragraph that begins at a display
// line's start, laid out with extra item cuts before the given offsets of the
// stretch. Given the cuts the whole paragraph's layout has in the stretch,
// the stretch measures as it does there. The stretch must be shorter than
// MaxShapingRun, so that Qt makes no cut of its own in it.
QList<LineSpan> layoutParagraphStretch(const QString& stretch, const QFont& font, qreal width,
                                       const QList<int>& itemCuts);

// The height one display line takes on a page.
qreal pageLineHeight(const QFont& font);

// The height one display line takes on a page whose lines are spaced
// lineSpacing percent of the font's line height apart; exactly
// pageLineHeight at 100.
qreal spacedLineHeight(const QFont& font, int lineSpacing);

// How page text is placed inside a page: blank pixels on every side, the
// distance between lines and whether lines are justified. The defaults are
// the program's own page: text from the page's edge, lines one font line
// height apart, ragged right.
struct PageTextLayout {
    int margin = 0;
    int lineSpacing = 100; // percent of the font's line height
    bool justify = false;
    bool operator==(const PageTextLayout&) const = default;
};

// Tab stop distance used on pages.
qreal pageTabStop(const QFont& font);

// Width of a string in the page font, as a label sized to it would be.
qreal pageTextWidth(const QFont& font, const QString& text);

// All display lines of a page text, with starts relative to the whole text.
QList<LineSpan> layoutPageText(const QString& text, const QFont& font, qreal width);

} // namespace quillon
