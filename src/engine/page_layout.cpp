/*
 * Carries out the shared line-breaking rules. Paragraphs are found by lineBreakLengthAt and
 * splitParagraphs. Each QTextLayout gets the page options from configurePageLayout and is broken
 * into lines by breakPageLines. layoutParagraph, layoutParagraphStretch and layoutPageText turn
 * the resulting QTextLines into LineSpans. Line heights and tab stops come from the page font's
 * QFontMetricsF.
 */
#include "page_layout.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <cmath>

namespace quillon {

int lineBreakLengthAt(QStringView text, qsizetype pos)
{
    // pos must lie within text.
    const char16_t c = text[pos].unicode();
    if (c == u'\r')
        return (pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
    if (c == u'\n' || c == 0x2029)
        return 1;
    return 0;
}

QList<ParagraphSpan> splitParagraphs(QStringView text)
{
    QList<ParagraphSpan> paragraphs;
    int start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int breakLength = lineBreakLengthAt(text, i);
        if (breakLength == 0)
            continue;
        // For "ab\r\ncd" the break at index 2 gives {0, 2, 2}, i moves to 3 and start to 4; the
        // final append adds {4, 2, 0}. A text that ends in a break ends with an empty paragraph.
        paragraphs.append({start, int(i) - start, breakLength});
        i += breakLength - 1;
        start = int(i) + 1;
    }
    paragraphs.append({start, int(text.size()) - start, 0});
    return paragraphs;
}

qreal pageTabStop(const QFont& font)
{
    // A tab stop is eight average character widths of the page font.
    return 8 * QFontMetricsF(font).averageCharWidth();
}

void configurePageLayout(QTextLayout& layout, const QFont& font, bool justify)
{
    QTextOption option;
    // A word wider than the page is broken mid-word rather than running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(justify ? Qt::AlignJustify : Qt::AlignLeft);
    option.setTabStopDistance(pageTabStop(font));
    layout.setFont(font);
    layout.setTextOption(option);
    // layoutParagraph and layoutParagraphStretch switch this back off, since they read only the
    // line spans.
    layout.setCacheEnabled(true);
}

qreal pageLineHeight(const QFont& font)
{
    return QFontMetricsF(font).lineSpacing();
}

qreal spacedLineHeight(const QFont& font, int lineSpacing)
{
    const qreal height = pageLineHeight(font);
    // At 100 percent the height is left untouched, not multiplied and
    // divided, so the program's own page measures to the last bit as before.
    return lineSpacing == 100 ? height : height * lineSpacing / 100.0;
}

void breakPageLines(QTextLayout& layout, qreal width, const QFont& font, int maxLines)
{
    const qreal lineHeight = pageLineHeight(font);
    layout.beginLayout();
    int count = 0;
    for (;;) {
        // A maxLines of 0 or less means no limit.
        if (maxLines > 0 && count >= maxLines)
            break;
        QTextLine line = layout.createLine();
        // Once all the text has been placed, createLine gives an invalid line.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Lines are placed at the unspaced pageLineHeight, count × height apart, whatever their
        // glyphs.
        line.setPosition(QPointF(0, count * lineHeight));
        ++count;
    }
    layout.endLayout();
}

QList<LineSpan> layoutParagraph(const QString& paragraph, const QFont& font, qreal width, int maxLines)
{
    QList<LineSpan> lines;
    // An empty paragraph returns its single zero-length line without building a layout.
    if (paragraph.isEmpty()) {
        lines.append({0, 0});
        return lines;
    }
    QTextLayout layout(paragraph);
    configurePageLayout(layout, font);
    layout.setCacheEnabled(false);
    breakPageLines(layout, width, font, maxLines);
    lines.reserve(layout.lineCount());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.append({line.textStart(), line.textLength()});
    }
    return lines;
}

QList<LineSpan> layoutParagraphStretch(const QString& stretch, const QFont& font, qreal width,
                                       const QList<int>& itemCuts)
{
    if (itemCuts.isEmpty())
        return layoutParagraph(stretch, font, width);
    QTextLayout layout(stretch);
    configurePageLayout(layout, font);
    layout.setCacheEnabled(false);
    // Format ranges that change nothing but start where a cut is wanted: the
    // layout begins a new item at every range boundary.
    QList<QTextLayout::FormatRange> ranges;
    // Each cut starts a range that runs to the next cut or the stretch's end; cuts {10, 30} in 50
    // characters give [10, 30) and [30, 50). Text before the first cut gets no range.
    for (qsizetype i = 0; i < itemCuts.size(); ++i) {
        QTextLayout::FormatRange range;
        range.start = itemCuts[i];
        range.length = (i + 1 < itemCuts.size() ? itemCuts[i + 1] : int(stretch.size())) - range.start;
        ranges.append(range);
    }
    layout.setFormats(ranges);
    // No line limit is set here; the whole stretch is broken.
    breakPageLines(layout, width, font);
    QList<LineSpan> lines;
    lines.reserve(layout.lineCount());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.append({line.textStart(), line.textLength()});
    }
    return lines;
}

qreal pageTextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QList<LineSpan> layoutPageText(const QString& text, const QFont& font, qreal width)
{
    QList<LineSpan> all;
    for (const ParagraphSpan& paragraph : splitParagraphs(text)) {
        // Each paragraph is laid out alone, and its start is added to the line starts so the spans
        // index the whole text. The line breaks themselves lie in no span.
        const QList<LineSpan> lines = layoutParagraph(text.mid(paragraph.start, paragraph.length), font, width);
        for (const LineSpan& line : lines)
            all.append({paragraph.start + line.start, line.length});
    }
    return all;
}

} // namespace quillon
