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
// While the full-screen window reads, the unit keeps the main window's
// pages, so the reading position written when the book is closed counts
// the main window's pages, the ones the book reopens in.
#include "engine/page_records.h"
#include "engine/reader_state.h"

#include <QtGlobal>

namespace quillon {

class PageDisplay;
class SessionRequests;
class SessionView;

class FullScreenReading {
public:
    FullScreenReading(PageState& pages, const BookState& book, SessionView& view, PageDisplay& display,
                      SessionRequests& session);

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
    // The reading position of the main window's spread holding bookOffset.
    qint32 mainWindowPosition(qint64 bookOffset) const;
    void backToMainWindow();

    PageState& m_pages;
    const BookState& m_book;
    SessionView& m_view;
    PageDisplay& m_display;
    SessionRequests& m_session;
    // The main window's pages, kept while the full-screen window reads, and
    // how many of them counted.
    PageRecords m_mainPages;
    qint32 m_mainPageCount = 0;
};

} // namespace quillon
