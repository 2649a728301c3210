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
// This is the measuring page of the reader, made fast: it never lays out a
// line twice where it can help it. Lines of finished paragraphs are laid out
// once; the paragraph still being appended to is laid out in batches, and the
// line count after each earlier piece is read off the batch's layout (a
// prefix of a paragraph that ends at a break opportunity wraps exactly like
// the longer text up to there). Where a piece boundary is not a break
// opportunity the batch ends at that piece, so every count is the count the
// text would have had on its own. Lines always break through page_layout, as
// on the visible pages.
#include "page_layout.h"

#include <QFont>
#include <QList>
#include <QString>

#include <deque>
#include <functional>

namespace quillon {

class Paginator {
public:
    // Receives each page's book text and the number of characters it took.
    // Returning false stops the pagination (no further page is cut).
    using PageSink = std::function<bool(const QString& text, int amountRemoved)>;

    Paginator(const QFont& font, qreal width, int allowableLines, PageSink sink);

    void addPiece(const QString& piece);
    // End of the book: cuts the remaining pages.
    void finish();
    bool stopped() const { return m_stopped; }
    int allowableLines() const { return m_allowableLines; }

private:
    struct Line {
        int start = 0; // stream offset
        int length = 0;
    };

    QStringView stream(int from, int to) const;
    QChar charAt(int pos) const;
    int breakLengthAt(int pos) const;
    bool boundaryIsSafe(int end, const QString& next) const;
    void layOutProvisional(int layoutEnd);
    QList<Line> layOutRange(int from, int to) const;
    void closeOpenParagraph(int breakPos);
    void addClosedParagraph(int from, int to);
    void flushOpen(int layoutEnd);
    void replayPending(int layoutEnd);
    int lineCountAt(int end) const;
    Line lineAt(int number) const;
    void cutPage(int end);
    void compact();

    QFont m_font;
    qreal m_width;
    int m_allowableLines;
    PageSink m_sink;
    bool m_stopped = false;

    QString m_buffer;  // text from stream offset m_base on
    int m_base = 0;
    int m_head = 0;    // first character not yet paginated
    int m_end = 0;     // stream offset after the last appended piece

    std::deque<Line> m_lines;      // final display lines from m_head to m_provisionalStart
    int m_provisionalStart = 0;    // start of the lines the next piece may still change
    QList<Line> m_provisional;     // layout of [m_provisionalStart, m_layoutEnd)
    int m_layoutEnd = -1;          // -1: m_provisional is out of date
    std::vector<int> m_pending;    // piece ends not yet measured
};

} // namespace quillon
