/*
 * Lays out a growing page text and cuts it into pages. ReferenceMeasuringPage keeps the text, lays
 * it out paragraph by paragraph into display lines on demand, and caches those lines until append,
 * removeFront or setLineLimit marks them stale. referencePages feeds pieces into one such page and
 * calls GetNLines to cut each page's lines off its front, so the page object is the only state the
 * fill loop and the cutting share.
 */
#include "reference_paginator.h"

#include <algorithm>

namespace quillon::test {

ReferenceMeasuringPage::ReferenceMeasuringPage(const QFont& font, qreal width)
    : m_font(font)
    , m_width(width)
{
}

void ReferenceMeasuringPage::setLineLimit(int lines)
{
    // A negative limit counts as 0, which lays out every line.
    m_lineLimit = std::max(0, lines);
    m_dirty = true;
}

void ReferenceMeasuringPage::append(const QString& piece)
{
    m_text += piece;
    m_dirty = true;
}

const QList<LineSpan>& ReferenceMeasuringPage::lines() const
{
    if (m_dirty) {
        m_lines.clear();
        for (const ParagraphSpan& paragraph : splitParagraphs(m_text)) {
            // room is how many lines may still be made under a limit, and 0 (no limit) without
            // one; once the limit is reached, later paragraphs are not laid out.
            const int room = m_lineLimit > 0 ? m_lineLimit - int(m_lines.size()) : 0;
            if (m_lineLimit > 0 && room <= 0)
                break;
            const QList<LineSpan> lines =
                layoutParagraph(m_text.mid(paragraph.start, paragraph.length), m_font, m_width, room);
            for (const LineSpan& line : lines)
                m_lines.append({paragraph.start + line.start, line.length});
        }
        m_dirty = false;
    }
    return m_lines;
}

int ReferenceMeasuringPage::lineCount() const
{
    // Empty text counts as no lines, whatever the layout gives.
    return m_text.isEmpty() ? 0 : int(lines().size());
}

int ReferenceMeasuringPage::lineStart(int n) const
{
    if (n < 1 || n > lineCount())
        return -1;
    return lines().at(n - 1).start;
}

int ReferenceMeasuringPage::lineLength(int offset) const
{
    int length = 0;
    // Gives the last line starting at or before offset: with lines at 0 and 40, offset 45 gives
    // the second line's length, and an offset before every line gives 0.
    for (const LineSpan& line : lines()) {
        if (line.start > offset)
            break;
        length = line.length;
    }
    return length;
}

void ReferenceMeasuringPage::removeFront(int count)
{
    m_text.remove(0, count);
    m_dirty = true;
}

QString GetNLines(ReferenceMeasuringPage& page, int AllowableLines, int& AmountRemoved)
{
    const int start = page.lineStart(AllowableLines);
    // A negative start means fewer than AllowableLines lines exist, so all the text is taken;
    // otherwise the cut ends where line AllowableLines ends.
    if (start < 0) {
        AmountRemoved = int(page.text().size());
        return page.text();
    }
    int end = start + page.lineLength(start);
    if (end == 0) // one line per page, empty: its line break goes with it
        end = lineBreakLengthAt(page.text(), 0);
    const QString taken = page.text().left(end);
    AmountRemoved = end;
    page.removeFront(end);
    return taken;
}

QStringList referencePages(const QStringList& pieces, const QFont& font, qreal width, int allowableLines)
{
    const int lines = std::max(1, allowableLines);
    ReferenceMeasuringPage page(font, width);
    // The limit is one line above a page, so the page text is never laid out past the line after a
    // page.
    page.setLineLimit(lines + 1);
    QStringList pages;
    int removed = 0;
    qsizetype next = 0;
    bool fileEnded = false;
    while (next < pieces.size() && !fileEnded) {
        // Pieces are appended until a page's lines exist, and then that page is cut; when the
        // pieces run out first, the fill loop ends without cutting.
        while (page.lineCount() < lines) {
            if (next == pieces.size()) {
                fileEnded = true;
                break;
            }
            page.append(pieces.at(next++));
        }
        if (!fileEnded)
            pages.append(GetNLines(page, lines, removed));
    }
    // Leftovers are cut into full pages while they hold more than a page, and any rest becomes the
    // last page; no pieces give no pages.
    while (page.lineCount() > lines)
        pages.append(GetNLines(page, lines, removed));
    if (!page.text().isEmpty())
        pages.append(GetNLines(page, lines, removed));
    return pages;
}

} // namespace quillon::test
