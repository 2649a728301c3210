#pragma once
// Breaks running book text into pages of a fixed number of display lines.
//
// The loader appends the book's text pieces one by one. After every piece the
// text not yet paginated is measured, and while it holds at least
// `allowableLines` display lines, exactly that many lines are cut from its
// front and handed out as the next page. A line break that ended the last
// line cut stays at the front of the rest, so the next page then starts with
// an empty line. At the end of the book the remaining lines are cut the same
// way and whatever is left becomes the last page.
//
// This is the measuring page of the reader, made fast. Its display lines are
// those of the text not yet paginated, each paragraph laid out from its start
// (from the page's start for the paragraph a page begins in), as the visible
// page lays out a page's text.
//
// How it stays fast: the text is laid out once, in windows, not again after
// every piece. A window starts where a display line starts, as Qt's line
// breaking looks back no further than that, and ends at the end of its
// paragraph, at a break after a space that no later text can move, or,
// inside a run without such a break, a little way on. The lines that the
// window's end may have decided differently (it hides the text after it) are
// laid out again by the next window; the others are kept. So a paragraph of
// any length costs time in proportion to its length, and the caller's
// progress callback runs between windows.
//
// What it guarantees: every line breaks where laying out all of the
// remaining text would break it. Windows stay shorter than the runs Qt
// shapes in one piece and are cut into items where that layout cuts its
// long runs, so they measure the same widths. The line count after an
// earlier piece is read off a later window only where the piece ended at a
// break the following text cannot move; otherwise it is measured with the
// text ending there. Lines always break through page_layout, as on the
// visible pages.
//
// Measuring on several cores: the pieces are read ahead of the fill loop,
// and the whole paragraphs among them are laid out on worker threads
// meanwhile (see ParagraphPrefetch). The fill loop stays as it is; a window
// that is exactly such a paragraph takes the lines laid out for it, which
// are the lines it would have laid out itself. Reading ahead is bounded, so
// the memory is too.
#include "page_layout.h"

#include <QFont>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace quillon {

class ParagraphPrefetch;

class Paginator {
public:
    // Receives each page's book text and the number of characters it took.
    // Returning false stops the pagination (no further page is cut).
    using PageSink = std::function<bool(const QString& text, int amountRemoved)>;
    // Called after every window of text laid out, so that the caller can keep
    // its window responsive during a long paragraph.
    using Progress = std::function<void()>;

    // The longest window, and the one used unless told otherwise.
    static constexpr int MaxWindowLength = 4000;
    static constexpr int MinWindowLength = 16;

    // Characters of pieces read ahead of the fill loop while paragraphs are
    // laid out on worker threads: enough to keep the workers busy, little
    // beside the book.
    static constexpr int LookAheadLength = 1 << 17;

    Paginator(const QFont& font, qreal width, int allowableLines, PageSink sink);
    ~Paginator();

    void addPiece(QString piece);
    // End of the book: cuts the remaining pages.
    void finish();
    bool stopped() const { return m_stopped; }
    int allowableLines() const { return m_allowableLines; }

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Characters in a window of a long paragraph (clamped to
    // MinWindowLength..MaxWindowLength). Shorter windows give the same pages
    // more slowly; tests use them to meet window edges often.
    void setWindowLength(int characters);
    int windowLength() const { return m_windowLength; }
    // Worker threads that lay out paragraphs ahead; 0 lays out everything
    // on the calling thread. Set it before the first piece; the default is
    // defaultMeasuringThreads().
    void setMeasuringThreads(int threads);
    int measuringThreads() const { return m_measuringThreads; }
    // One worker per core.
    static int defaultMeasuringThreads();
    // Characters read ahead while workers lay out paragraphs (at least 1;
    // LookAheadLength unless told otherwise). Tests use short ones, so that
    // measuring and reading ahead take turns often.
    void setLookAheadLength(int characters);

private:
    struct Line {
        int start = 0; // stream offset
        int length = 0;
        int end() const { return start + length; }
    };
    // How far the lines of a window can be trusted.
    enum class WindowEnd {
        Final,     // the paragraph or the book ends there: every line
        SafeBreak, // a break no later text can move: all but the last line
        Open,      // anywhere else: lines well before the end
    };

    QStringView stream(int from, int to) const;
    QChar charAt(int pos) const;
    char32_t codePointAt(int pos) const;
    char32_t codePointBefore(int pos) const;
    int breakLengthAt(int pos) const;
    int breakLengthWithin(int pos, int limit) const;
    int nextBreak(int from, int limit);
    int paragraphStartBefore(int pos, int floor) const;
    bool breaksAnyway(int pos, QStringView following) const;
    bool isCleanEdge(int pos) const;
    int safeBreakIn(int low, int high) const;
    int cleanEdgeNear(int wanted, int low, int high) const;

    void resetRuns(int anchor);
    void scanRuns(int to);
    QList<int> itemCutsIn(int anchor, int from, int to);

    void measurePiece(QString piece);
    void measureAhead(qsizetype keep);
    int batchTarget() const;
    QList<LineSpan> layOutStretch(int start, int end, const QList<int>& itemCuts);
    void process(int target);
    void measureSettled();
    void layOutNextWindow(int target);
    int countBefore(int end) const;
    int cutPage(int end);
    int checkShapingAfterCut(int cut, int oldHead);
    void dropLinesFrom(int pos);
    void compact();

    QFont m_font;
    qreal m_width;
    int m_allowableLines;
    PageSink m_sink;
    Progress m_progress;
    int m_windowLength = MaxWindowLength;
    int m_measuringThreads;
    std::unique_ptr<ParagraphPrefetch> m_prefetch;
    std::deque<QString> m_ahead; // pieces read ahead, not measured yet
    qsizetype m_aheadLength = 0;
    int m_lookAheadLength = LookAheadLength;
    bool m_stopped = false;
    bool m_finished = false;

    QString m_buffer;  // text from stream offset m_base on
    int m_base = 0;
    int m_head = 0;    // first character not yet paginated
    int m_end = 0;     // stream offset after the last appended piece

    std::deque<Line> m_lines;  // settled display lines from m_head on
    int m_frontier = 0;        // where the first display line not settled starts
    int m_paragraphStart = 0;  // start of the paragraph that holds m_frontier
    int m_laidOutTo = 0;       // furthest end of a window laid out
    std::deque<int> m_pending; // piece ends whose line count is not measured yet

    // The first line break at or after m_breakScanFrom, or the stretch
    // scanned without finding one.
    int m_breakScanFrom = 0;
    int m_breakScanTo = 0;
    int m_breakFound = -1;

    // Runs of text that Qt shapes as one item apart from the length limit,
    // in the paragraph laid out from m_runAnchor.
    int m_runAnchor = -1;
    int m_runScannedTo = 0;
    bool m_runsEnded = false;
    int m_runScript = 0;
    std::vector<int> m_runStarts;
};

} // namespace quillon
