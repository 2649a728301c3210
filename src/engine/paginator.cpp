#include "paginator.h"

#include "paragraph_prefetch.h"

#include <QTextBoundaryFinder>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cstring>

namespace quillon {

namespace {

// Pieces are measured together once the text not laid out grows past this.
constexpr int BatchChars = 2048;
// Characters on either side of a position that line breaking and shaping may
// look at. A line of a window that ends inside a run is kept only when the
// line after it ends at least this far before the window's end, and a change
// in how the text is shaped reaches the lines that end this close to it.
constexpr int EdgeMargin = 32;

bool isLineBreakChar(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(QChar::ParagraphSeparator);
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// True for a character that belongs to the grapheme before it: a mark, a
// joiner or other format character, an emoji modifier, a vowel or final jamo.
bool extendsGrapheme(char32_t c)
{
    return isMark(c) || QChar::category(c) == QChar::Other_Format || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool isLeadingJamo(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97F);
}

// The smallest position that is in one of the sorted lists and not the other.
int firstDifference(const QList<int>& a, const QList<int>& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] != b[j])
            return std::min(a[i], b[j]);
        ++i;
        ++j;
    }
    if (i < a.size())
        return a[i];
    if (j < b.size())
        return b[j];
    return INT_MAX;
}

} // namespace

Paginator::Paginator(const QFont& font, qreal width, int allowableLines, PageSink sink)
    : m_font(font)
    , m_width(width)
    , m_allowableLines(std::max(1, allowableLines))
    , m_sink(std::move(sink))
    , m_measuringThreads(defaultMeasuringThreads())
{
}

Paginator::~Paginator() = default;

int Paginator::defaultMeasuringThreads()
{
    return std::max(1, QThread::idealThreadCount());
}

void Paginator::setMeasuringThreads(int threads)
{
    m_measuringThreads = std::max(0, threads);
}

void Paginator::setLookAheadLength(int characters)
{
    m_lookAheadLength = std::max(1, characters);
}

void Paginator::setWindowLength(int characters)
{
    m_windowLength = std::clamp(characters, MinWindowLength, MaxWindowLength);
}

QStringView Paginator::stream(int from, int to) const
{
    return QStringView(m_buffer).mid(from - m_base, to - from);
}

QChar Paginator::charAt(int pos) const
{
    return m_buffer.at(pos - m_base);
}

char32_t Paginator::codePointAt(int pos) const
{
    const QChar c = charAt(pos);
    if (c.isHighSurrogate() && pos + 1 < m_end && charAt(pos + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, charAt(pos + 1));
    return c.unicode();
}

char32_t Paginator::codePointBefore(int pos) const
{
    const QChar c = charAt(pos - 1);
    if (c.isLowSurrogate() && pos - 2 >= m_base && charAt(pos - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(charAt(pos - 2), c);
    return c.unicode();
}

int Paginator::breakLengthAt(int pos) const
{
    return pos < m_end ? lineBreakLengthAt(QStringView(m_buffer), pos - m_base) : 0;
}

// The line break at pos as it was while the text ended at limit.
int Paginator::breakLengthWithin(int pos, int limit) const
{
    return pos < limit ? lineBreakLengthAt(QStringView(m_buffer).first(limit - m_base), pos - m_base) : 0;
}

// The first line break in [from, limit), or -1. Remembers how far it looked,
// so that the windows of a long paragraph do not scan it again and again.
int Paginator::nextBreak(int from, int limit)
{
    if (from < m_breakScanFrom || (m_breakFound >= 0 && m_breakFound < from)) {
        m_breakScanFrom = m_breakScanTo = from;
        m_breakFound = -1;
    }
    if (m_breakFound < 0) {
        int pos = std::max(m_breakScanTo, from);
        for (; pos < limit; ++pos) {
            if (isLineBreakChar(charAt(pos))) {
                m_breakFound = pos;
                break;
            }
        }
        m_breakScanTo = std::max(m_breakScanTo, pos);
    }
    return m_breakFound >= 0 && m_breakFound < limit ? m_breakFound : -1;
}

// Start of the paragraph that holds pos, looking back no further than floor.
int Paginator::paragraphStartBefore(int pos, int floor) const
{
    for (int p = pos; p > floor; --p) {
        if (isLineBreakChar(charAt(p - 1)))
            return p;
    }
    return floor;
}

// True when the text before pos wraps, up to pos, exactly as it does with
// `following` after it, whatever comes later: pos follows a space, the
// character after it starts a grapheme of its own, and the line breaking
// rules allow a break there.
bool Paginator::breaksAnyway(int pos, QStringView following) const
{
    if (following.isEmpty() || lineBreakLengthAt(following, 0) > 0)
        return true;
    if (pos <= m_head || charAt(pos - 1) != QLatin1Char(' '))
        return false;
    const char16_t first = following[0].unicode();
    char32_t next = first;
    if (QChar::isHighSurrogate(first) && following.size() > 1 && following[1].isLowSurrogate())
        next = QChar::surrogateToUcs4(first, following[1].unicode());
    if (QChar::isLowSurrogate(first) || extendsGrapheme(next))
        return false;
    int before = pos - 1;
    while (before >= m_head && charAt(before) == QLatin1Char(' '))
        --before;
    if (before < m_head)
        return false;
    if (charAt(before).isLetterOrNumber() && following[0].isLetterOrNumber())
        return true;
    const int contextStart = std::max(before - 2, m_head);
    const QString context = stream(contextStart, pos).toString() + following.left(4).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, context);
    finder.setPosition(pos - contextStart);
    return finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity);
}

// True when a window may end at pos inside a run: no grapheme, surrogate
// pair, joined sequence or flag is cut there, so the text before it shapes
// as it does in the whole run.
bool Paginator::isCleanEdge(int pos) const
{
    if (charAt(pos).isLowSurrogate() || charAt(pos - 1).isHighSurrogate())
        return false;
    const char32_t next = codePointAt(pos);
    const char32_t previous = codePointBefore(pos);
    if (extendsGrapheme(next) || QChar::category(previous) == QChar::Other_Format || isLeadingJamo(previous))
        return false;
    return !(isRegionalIndicator(next) && isRegionalIndicator(previous));
}

// The last break in (low, high] that no later text can move, or -1.
int Paginator::safeBreakIn(int low, int high) const
{
    for (int pos = high; pos > low; --pos) {
        if (charAt(pos - 1) == QLatin1Char(' ') && charAt(pos) != QLatin1Char(' ')
            && breaksAnyway(pos, stream(pos, std::min(pos + 4, m_end))))
            return pos;
    }
    return -1;
}

// A clean window edge in (low, high) as near to wanted as there is, at or
// before it if possible; high when there is none.
int Paginator::cleanEdgeNear(int wanted, int low, int high) const
{
    for (int pos = std::min(wanted, high - 1); pos > low; --pos) {
        if (isCleanEdge(pos))
            return pos;
    }
    for (int pos = wanted + 1; pos < high; ++pos) {
        if (isCleanEdge(pos))
            return pos;
    }
    return high;
}

void Paginator::resetRuns(int anchor)
{
    m_runAnchor = anchor;
    m_runScannedTo = anchor;
    m_runsEnded = false;
    m_runScript = QChar::Script_Common;
    m_runStarts.assign(1, anchor);
}

// Finds where Qt's layout of the paragraph from m_runAnchor starts items for
// a reason other than their length: around a tab or line separator, and
// where the script changes (characters of no script of their own and marks
// go with the script before them).
void Paginator::scanRuns(int to)
{
    auto startRun = [this](int pos) {
        if (pos > m_runStarts.back())
            m_runStarts.push_back(pos);
    };
    while (!m_runsEnded && m_runScannedTo < to) {
        const int pos = m_runScannedTo;
        if (isLineBreakChar(charAt(pos))) {
            m_runsEnded = true;
            break;
        }
        const char32_t c = codePointAt(pos);
        const int length = c > 0xFFFF ? 2 : 1;
        if (c < 0x80 && c != U'\t') {
            // ASCII: Latin letters, and characters of no script of their own.
            if (QChar::isLetter(c) && m_runScript != QChar::Script_Latin) {
                if (m_runScript > QChar::Script_Common)
                    startRun(pos);
                m_runScript = QChar::Script_Latin;
            }
        } else if (c == U'\t' || c == QChar::LineSeparator) {
            startRun(pos);
            startRun(pos + length);
        } else {
            const int script = QChar::script(c);
            if (script > QChar::Script_Common && script != m_runScript) {
                if (m_runScript <= QChar::Script_Common) {
                    m_runScript = script;
                } else if (!isMark(c)) {
                    startRun(pos);
                    m_runScript = script;
                }
            }
        }
        m_runScannedTo = pos + length;
    }
}

// Positions in (from, to) where the layout of the paragraph from anchor
// starts a new item only because a run reached MaxShapingRun characters.
QList<int> Paginator::itemCutsIn(int anchor, int from, int to)
{
    QList<int> cuts;
    if (to - anchor <= MaxShapingRun)
        return cuts;
    if (anchor != m_runAnchor)
        resetRuns(anchor);
    scanRuns(to);
    auto run = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), from) - 1;
    for (; run != m_runStarts.end() && *run < to; ++run) {
        const int runStart = *run;
        const int runEnd = run + 1 != m_runStarts.end() ? *(run + 1) : (m_runsEnded ? m_runScannedTo : INT_MAX);
        const int steps = std::max(1, (from - runStart) / MaxShapingRun + 1);
        for (qint64 cut = runStart + qint64(steps) * MaxShapingRun; cut < to && cut < runEnd; cut += MaxShapingRun)
            cuts.append(int(cut));
    }
    return cuts;
}

int Paginator::countBefore(int end) const
{
    if (end <= m_head)
        return 0;
    const auto after = std::lower_bound(m_lines.begin(), m_lines.end(), end,
                                        [](const Line& line, int position) { return line.start < position; });
    int count = int(after - m_lines.begin());
    // A text that ends with a line break has an empty line after it.
    if (isLineBreakChar(charAt(end - 1)))
        ++count;
    return count;
}

// Cuts the first allowableLines lines of the text up to end as a page.
// Returns the position from which lines were let go to be laid out again,
// INT_MAX when none were.
int Paginator::cutPage(int end)
{
    // The empty line after a final line break, unless the page ends earlier.
    Line line{end, 0};
    if (m_allowableLines <= int(m_lines.size()) && m_lines[m_allowableLines - 1].start < end)
        line = m_lines[m_allowableLines - 1];
    int cutEnd = std::min(line.end(), end);
    bool consumedBreak = false;
    if (cutEnd == m_head) {
        // One line per page and an empty first line: take its break with it,
        // or the loop would never move on.
        cutEnd += breakLengthWithin(m_head, end);
        consumedBreak = true;
    }
    const bool insideLine = cutEnd < line.end();

    if (!m_sink(stream(m_head, cutEnd).toString(), cutEnd - m_head))
        m_stopped = true;
    const int oldHead = m_head;
    m_head = cutEnd;
    while (!m_lines.empty() && m_lines.front().start < cutEnd)
        m_lines.pop_front();

    if (insideLine) {
        // The page ended inside a line: the rest of it wraps anew.
        dropLinesFrom(cutEnd);
        return cutEnd;
    }
    if (consumedBreak) {
        // A line feed whose carriage return went with the page is a line
        // break of its own now.
        if (cutEnd < m_end && charAt(cutEnd) == QLatin1Char('\n') && charAt(cutEnd - 1) == QLatin1Char('\r')) {
            dropLinesFrom(cutEnd);
            return cutEnd;
        }
        return INT_MAX;
    }
    if (m_frontier > cutEnd && breakLengthAt(cutEnd) > 0 && (m_lines.empty() || m_lines.front().start != cutEnd)) {
        // The line break that ended the page stays in front: an empty line.
        m_lines.push_front({cutEnd, 0});
    }
    return checkShapingAfterCut(cutEnd, oldHead);
}

// The rest of the paragraph is laid out from the cut now, so its long runs
// are cut into items counted from there. Lines laid out with the cuts counted
// from the old head that one of the moved cuts could reach are let go.
int Paginator::checkShapingAfterCut(int cut, int oldHead)
{
    if (m_lines.empty() || breakLengthAt(cut) > 0)
        return INT_MAX;
    const int anchor = paragraphStartBefore(cut, oldHead);
    const int reach = std::max(m_laidOutTo, m_frontier);
    if (anchor == cut || reach - anchor <= MaxShapingRun)
        return INT_MAX;
    const QList<int> before = itemCutsIn(anchor, cut, reach);
    const QList<int> after = itemCutsIn(cut, cut, reach);
    const int moved = firstDifference(before, after);
    if (moved == INT_MAX)
        return INT_MAX;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const int nextEnd = i + 1 < m_lines.size() ? m_lines[i + 1].end() : reach;
        if (nextEnd + EdgeMargin > moved) {
            const int from = m_lines[i].start;
            dropLinesFrom(from);
            return from;
        }
    }
    return INT_MAX;
}

void Paginator::dropLinesFrom(int pos)
{
    while (!m_lines.empty() && m_lines.back().start >= pos)
        m_lines.pop_back();
    m_frontier = pos;
    if (pos < m_paragraphStart)
        m_paragraphStart = paragraphStartBefore(pos, m_head);
}

// Measures the pending piece ends that the settled lines decide: those up to
// the frontier exactly, and the next one as soon as the lines before it fill
// a page (its count can only be larger).
void Paginator::measureSettled()
{
    while (!m_stopped && !m_pending.empty()) {
        const int end = m_pending.front();
        if (end <= m_frontier) {
            if (countBefore(end) >= m_allowableLines)
                cutPage(end);
            else
                m_pending.pop_front();
            continue;
        }
        if (int(m_lines.size()) < m_allowableLines)
            return;
        cutPage(end);
    }
}

void Paginator::layOutNextWindow(int target)
{
    const int start = m_frontier;
    const int breakPos = nextBreak(start, std::min(target + 1, m_end));
    const int limit = breakPos >= 0 ? breakPos : target;
    if (limit <= start && breakPos < 0)
        return;
    const WindowEnd endAtLimit = breakPos >= 0 || (target == m_end && m_finished) ? WindowEnd::Final
                                 : target < m_end                                  ? WindowEnd::SafeBreak
                                                                                   : WindowEnd::Open;
    const int nextParagraph = breakPos >= 0 ? breakPos + breakLengthAt(breakPos) : limit;

    const int anchor = std::max(m_head, m_paragraphStart);
    // A window that would reach past the first item cut of the layout from
    // the anchor stops short of it when that costs at most half the window:
    // the page usually ends before it, and lines laid out across it would
    // have to be laid out again once the page is cut.
    auto beforeFirstCut = [&](int length) {
        const int firstCut = anchor + MaxShapingRun;
        return firstCut > start + length / 2 && firstCut < start + length ? firstCut - start : length;
    };

    for (int span = m_windowLength;; span *= 2) {
        int windowEnd = limit;
        WindowEnd kind = endAtLimit;
        if (limit - start > span) {
            const int length = beforeFirstCut(span);
            windowEnd = safeBreakIn(start + length / 2, start + length);
            kind = WindowEnd::SafeBreak;
            if (windowEnd < 0) {
                // A run without a break a window could end at: a shorter
                // window, as the layout measures each of its lines to the end.
                const int run = beforeFirstCut(std::max(MinWindowLength, span / 4));
                windowEnd = cleanEdgeNear(start + run, start, limit);
                kind = windowEnd == limit ? endAtLimit : WindowEnd::Open;
            }
        }

        QList<int> cuts = itemCutsIn(anchor, start, windowEnd);
        for (int& cut : cuts)
            cut -= start;
        const QList<LineSpan> spans = layOutStretch(start, windowEnd, cuts);
        for (const LineSpan& line : spans)
            m_lines.push_back({start + line.start, line.length});
        m_laidOutTo = std::max(m_laidOutTo, windowEnd);

        // Lines from `trusted` on are laid out again by the next window.
        int trusted = start + spans.back().start;
        if (kind == WindowEnd::Final) {
            trusted = nextParagraph;
        } else if (kind == WindowEnd::Open) {
            qsizetype kept = 0;
            while (kept + 1 < spans.size()
                   && start + spans[kept + 1].start + spans[kept + 1].length + EdgeMargin <= windowEnd)
                ++kept;
            trusted = start + spans[kept].start;
        }
        m_frontier = kind == WindowEnd::Final ? trusted : windowEnd;

        const int headBefore = m_head;
        bool interrupted = false;
        while (!m_stopped && !m_pending.empty() && m_pending.front() <= windowEnd) {
            const int end = m_pending.front();
            if (countBefore(end) < m_allowableLines) {
                m_pending.pop_front();
                continue;
            }
            if (cutPage(end) != INT_MAX) {
                // Lines were let go to be laid out anew: the ends after
                // them are measured once they are.
                interrupted = true;
                break;
            }
        }

        m_frontier = std::max(m_head, std::min(m_frontier, trusted));
        while (!m_lines.empty() && m_lines.back().start >= m_frontier)
            m_lines.pop_back();
        if (kind == WindowEnd::Final && breakPos >= 0 && m_frontier == nextParagraph)
            m_paragraphStart = m_frontier;
        if (m_stopped || interrupted || m_head != headBefore || m_frontier > start || windowEnd >= limit)
            return;
        // Nothing in this window could be kept: its lines are longer than
        // it. A longer one; past MaxShapingRun such a window has item cuts
        // of its own, which only a line of thousands of characters needs.
    }
}

// Lays out the text from the frontier window by window until every pending
// piece end up to target is measured.
void Paginator::process(int target)
{
    while (!m_stopped) {
        measureSettled();
        if (m_stopped || m_pending.empty() || m_pending.front() > target)
            break;
        layOutNextWindow(target);
        compact();
        if (m_progress)
            m_progress();
    }
}

// The lines of the stream from start to end, laid out with the item cuts;
// those of a whole paragraph laid out ahead when there is one.
QList<LineSpan> Paginator::layOutStretch(int start, int end, const QList<int>& itemCuts)
{
    if (m_prefetch && itemCuts.isEmpty()) {
        if (std::optional<QList<LineSpan>> lines = m_prefetch->take(start, end))
            return *std::move(lines);
    }
    return layoutParagraphStretch(stream(start, end).toString(), m_font, m_width, itemCuts);
}

void Paginator::addPiece(QString piece)
{
    if (m_stopped || m_finished)
        return;
    if (m_measuringThreads == 0) {
        measurePiece(std::move(piece));
        return;
    }
    if (!m_prefetch)
        m_prefetch = std::make_unique<ParagraphPrefetch>(m_font, m_width, m_measuringThreads, m_windowLength,
                                                         m_lookAheadLength / 2);
    m_prefetch->append(piece);
    m_aheadLength += piece.size();
    m_ahead.push_back(std::move(piece));
    measureAhead(m_lookAheadLength);
}

// Measures the pieces read ahead until no more than keep characters are left.
void Paginator::measureAhead(qsizetype keep)
{
    while (!m_stopped && m_aheadLength > keep) {
        QString piece = std::move(m_ahead.front());
        m_ahead.pop_front();
        m_aheadLength -= piece.size();
        measurePiece(std::move(piece));
    }
}

// The pending piece end up to which a batch is measured: the last but one,
// or rather the last before it that ends a paragraph, so that the windows
// of the batch are whole paragraphs.
int Paginator::batchTarget() const
{
    const int latest = m_pending[m_pending.size() - 2];
    for (auto end = m_pending.rbegin() + 1; end != m_pending.rend() && *end > m_frontier; ++end) {
        const QChar last = charAt(*end - 1);
        const bool crBeforeLf = last == QLatin1Char('\r') && *end < m_end && charAt(*end) == QLatin1Char('\n');
        if (isLineBreakChar(last) && !crBeforeLf)
            return *end;
    }
    return latest;
}

void Paginator::measurePiece(QString piece)
{
    // When the new piece can change how the text before it wraps, the count
    // after the last piece is measured now, with the text ending there.
    if (!m_pending.empty() && m_pending.back() == m_end && !breaksAnyway(m_end, piece))
        process(m_end);

    m_end += int(piece.size());
    // A piece after text all paginated becomes the buffer: not copied.
    if (m_buffer.isEmpty())
        m_buffer = std::move(piece);
    else
        m_buffer += piece;
    m_pending.push_back(m_end);
    if (m_pending.size() > 1 && m_end - m_frontier > BatchChars)
        process(batchTarget());
    compact();
}

void Paginator::finish()
{
    if (m_stopped || m_finished)
        return;
    measureAhead(0);
    m_finished = true;
    if (m_stopped)
        return;
    process(m_end);
    m_prefetch.reset();
    if (!m_stopped && m_head < m_end) {
        // The last page gets all that remains.
        m_sink(stream(m_head, m_end).toString(), m_end - m_head);
        m_head = m_end;
    }
    m_lines.clear();
    m_pending.clear();
}

void Paginator::compact()
{
    const int consumed = m_head - m_base;
    if (consumed > (1 << 16) && consumed > m_buffer.size() / 2) {
        // The rest is moved down in place and the room after it let go, so
        // that a book of one huge piece is not held twice while its pages
        // are stored.
        const qsizetype rest = m_buffer.size() - consumed;
        QChar* text = m_buffer.data();
        std::memmove(text, text + consumed, std::size_t(rest) * sizeof(QChar));
        m_buffer.truncate(rest);
        m_buffer.squeeze();
        m_base = m_head;
    }
}

} // namespace quillon
