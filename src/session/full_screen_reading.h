#pragma once
// FullScreenReading: which window reads, the main window or the full-screen
// window, and the switch between them. A switch paginates the book again for
// the page of the window that reads from then on and shows the spread that
// holds the place the reader was at. The place is carried as an offset in
// the book text: page numbers differ between the two paginations, and so do
// the decorations of their stored pages. A reader who has not turned a page
// since the last switch is still at the place that switch carried, so
// switching back and forth returns to the same spread.
//
// While the full-screen window reads, the unit keeps where the main window's
// pages ended, so the reading position written when the book is closed
// counts the main window's pages, the ones the book reopens in.
#include <QList>
#include <QtGlobal>

namespace quillon {

class ReaderSession;

class FullScreenReading {
public:
    explicit FullScreenReading(ReaderSession& session);

    // Makes the other window the reading window and paginates the open book
    // for its page. When that pagination fails, the main window reads on the
    // pages it had.
    void switchReadingWindow();

    // Sets BookmarkPosition for the spread on display, counted in the main
    // window's pages whichever window reads.
    void RememberReadingPosition();

    // The book was closed: full-screen reading ends with it.
    void bookClosed();

private:
    void keepMainWindowPages();
    // The reading position of the main window's spread holding bookOffset.
    qint32 mainWindowPosition(qint64 bookOffset) const;
    void backToMainWindow();

    ReaderSession& m_session;
    // The end of each page of the main window's pagination, in book text
    // and in stored page text, kept while the full-screen window reads.
    QList<qint64> m_mainBookEnds;
    QList<qint64> m_mainStoredEnds;
};

} // namespace quillon
