#include "paginator.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace quillon {

namespace {

// The open paragraph is measured at least every this many characters.
constexpr int BatchChars = 2048;
// A longer stretch of one paragraph is laid out in windows of about this size.
constexpr int WindowChars = 16384;

bool endsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(QChar::ParagraphSeparator);
}

} // namespace

Paginator::Paginator(const QFont& font, qreal width, int allowableLines, PageSink sink)
    : m_font(font)
    , m_width(width)
    , m_allowableLines(std::max(1, allowableLines))
    , m_sink(std::move(sink))
{
}

QStringView Paginator::stream(int from, int to) const
{
    return QStringView(m_buffer).mid(from - m_base, to - from);
}

QChar Paginator::charAt(int pos) const
{
    return m_buffer.at(pos - m_base);
}

int Paginator::breakLengthAt(int pos) const
{
    return pos < m_end ? lineBreakLengthAt(QStringView(m_buffer), pos - m_base) : 0;
}

// True when the text laid out up to `end` wraps, up to `end`, exactly as the
// same text followed by `next` does: `end` follows a space and the line
// breaking rules allow a break there whatever comes next.
bool Paginator::boundaryIsSafe(int end, const QString& next) const
{
    if (next.isEmpty() || lineBreakLengthAt(next, 0) > 0)
        return true;
    if (end <= m_provisionalStart || charAt(end - 1) != QLatin1Char(' '))
        return false;
    int before = end - 1;
    while (before >= m_provisionalStart && charAt(before) == QLatin1Char(' '))
        --before;
    if (before < m_provisionalStart)
        return false;
    if (charAt(before).isLetterOrNumber() && next.at(0).isLetterOrNumber())
        return true;
    const int windowStart = std::max(before - 2, m_provisionalStart);
    const QString window = stream(windowStart, end).toString() + next.left(4);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, window);
    finder.setPosition(end - windowStart);
    return finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity);
}

QList<Paginator::Line> Paginator::layOutRange(int from, int to) const
{
    QList<Line> lines;
    if (from >= to)
        return lines;
    const QList<LineSpan> spans = layoutParagraph(stream(from, to).toString(), m_font, m_width);
    lines.reserve(spans.size());
    for (const LineSpan& span : spans)
        lines.append({from + span.start, span.length});
    return lines;
}

void Paginator::layOutProvisional(int layoutEnd)
{
    if (m_layoutEnd == layoutEnd)
        return;
    m_provisional = layOutRange(m_provisionalStart, layoutEnd);
    m_layoutEnd = layoutEnd;
}

int Paginator::lineCountAt(int end) const
{
    if (end <= m_head)
        return 0;
    int count = int(m_lines.size());
    for (const Line& line : m_provisional) {
        if (line.start >= end)
            break;
        ++count;
    }
    // A text that ends with a line break has an empty line after it.
    if (endsLineBreak(charAt(end - 1)))
        ++count;
    return count;
}

void Paginator::cutPage(int end)
{
    int number = m_allowableLines;
    Line line{end, 0};
    int provisionalIndex = -1;
    const bool fromFinalLines = number <= int(m_lines.size());
    if (fromFinalLines) {
        line = m_lines[number - 1];
    } else {
        number -= int(m_lines.size());
        for (int i = 0; i < m_provisional.size() && m_provisional[i].start < end; ++i) {
            if (--number == 0) {
                line = m_provisional[i];
                provisionalIndex = i;
                break;
            }
        }
    }
    int cutEnd = std::min(line.start + line.length, end);
    bool consumedBreak = false;
    if (cutEnd == m_head) {
        // One line per page and an empty first line: take its break with it,
        // or the loop would never move on.
        cutEnd += breakLengthAt(m_head);
        consumedBreak = true;
    }

    if (!m_sink(stream(m_head, cutEnd).toString(), cutEnd - m_head))
        m_stopped = true;
    m_head = cutEnd;

    while (!m_lines.empty() && m_lines.front().start < cutEnd)
        m_lines.pop_front();
    if (fromFinalLines && !consumedBreak && breakLengthAt(cutEnd) > 0
        && (m_lines.empty() || m_lines.front().start != cutEnd)) {
        // The line break that ended the page stays in front: an empty line.
        m_lines.push_front({cutEnd, 0});
    }

    if (provisionalIndex >= 0) {
        const Line& cut = m_provisional[provisionalIndex];
        if (cutEnd < cut.start + cut.length) {
            // The page ended inside a line: the rest of it wraps anew.
            m_provisional.clear();
            m_provisionalStart = cutEnd;
            m_layoutEnd = -1;
            return;
        }
        m_provisional.erase(m_provisional.begin(), m_provisional.begin() + provisionalIndex + 1);
    }
    while (!m_provisional.isEmpty() && m_provisional.front().start < cutEnd)
        m_provisional.removeFirst();
    m_provisionalStart = std::max(m_provisionalStart, m_provisional.isEmpty() ? cutEnd : m_provisional.front().start);
}

void Paginator::replayPending(int upTo)
{
    layOutProvisional(upTo);
    std::size_t done = 0;
    for (; done < m_pending.size() && m_pending[done] <= upTo; ++done) {
        const int end = m_pending[done];
        while (!m_stopped && lineCountAt(end) >= m_allowableLines) {
            cutPage(end);
            if (m_layoutEnd < 0)
                layOutProvisional(upTo);
        }
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(done));
    // Every line but the last is settled: more text can only change the last.
    if (m_provisional.size() > 1) {
        for (qsizetype i = 0; i + 1 < m_provisional.size(); ++i)
            m_lines.push_back(m_provisional[i]);
        m_provisional.erase(m_provisional.begin(), m_provisional.end() - 1);
        m_provisionalStart = m_provisional.front().start;
    }
}

void Paginator::flushOpen(int layoutEnd)
{
    // A very long stretch is laid out window by window, each window ending
    // at a safe break so that its lines are those of the whole stretch.
    while (!m_stopped && layoutEnd - m_provisionalStart > WindowChars) {
        const int from = m_provisionalStart + WindowChars / 2;
        const int to = std::min(layoutEnd, m_provisionalStart + WindowChars);
        int window = -1;
        for (int p = from; p < to && window < 0; ++p) {
            if (charAt(p - 1) == QLatin1Char(' ') && charAt(p) != QLatin1Char(' ')
                && boundaryIsSafe(p, stream(p, std::min(p + 4, m_end)).toString()))
                window = p;
        }
        if (window < 0)
            break;
        replayPending(window);
    }
    if (!m_stopped)
        replayPending(layoutEnd);
}

void Paginator::closeOpenParagraph(int breakPos)
{
    flushOpen(breakPos);
    if (m_provisional.isEmpty())
        m_lines.push_back({m_provisionalStart, 0});
    for (const Line& line : std::as_const(m_provisional))
        m_lines.push_back(line);
    m_provisional.clear();
}

void Paginator::addClosedParagraph(int from, int to)
{
    m_provisionalStart = from;
    m_provisional.clear();
    m_layoutEnd = -1;
    closeOpenParagraph(to);
}

void Paginator::addPiece(const QString& piece)
{
    if (m_stopped)
        return;
    if (!m_pending.empty() && !boundaryIsSafe(m_pending.back(), piece))
        flushOpen(m_pending.back());

    const int pieceStart = m_end;
    m_buffer += piece;
    m_end += int(piece.size());

    int paragraphStart = -1;
    for (int pos = pieceStart; pos < m_end && !m_stopped;) {
        const int breakLength = breakLengthAt(pos);
        if (breakLength == 0) {
            ++pos;
            continue;
        }
        if (paragraphStart < 0)
            closeOpenParagraph(pos);
        else
            addClosedParagraph(paragraphStart, pos);
        pos += breakLength;
        paragraphStart = pos;
    }
    if (paragraphStart >= 0) {
        m_provisionalStart = paragraphStart;
        m_provisional.clear();
        m_layoutEnd = -1;
    }

    m_pending.push_back(m_end);
    if (m_provisionalStart == m_end || m_end - m_provisionalStart > BatchChars)
        flushOpen(m_end);
    compact();
}

void Paginator::finish()
{
    if (m_stopped)
        return;
    flushOpen(m_end);
    if (!m_stopped && m_head < m_end) {
        // The last page gets all that remains.
        m_sink(stream(m_head, m_end).toString(), m_end - m_head);
        m_head = m_end;
    }
    m_lines.clear();
    m_provisional.clear();
}

void Paginator::compact()
{
    const int consumed = m_head - m_base;
    if (consumed > (1 << 16) && consumed > m_buffer.size() / 2) {
        m_buffer.remove(0, consumed);
        m_base = m_head;
    }
}

} // namespace quillon
