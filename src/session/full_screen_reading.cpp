#include "session/full_screen_reading.h"

#include "session/page_display.h"
#include "session/session_requests.h"
#include "session/session_view.h"

namespace quillon {

FullScreenReading::FullScreenReading(PageState& pages, const BookState& book, SessionView& view,
                                     PageDisplay& display, SessionRequests& session)
    : m_pages(pages)
    , m_book(book)
    , m_view(view)
    , m_display(display)
    , m_session(session)
{
}

void FullScreenReading::switchReadingWindow()
{
    const bool bookOpen = m_book.BookIsOpen;
    if (!m_pages.FullScreenMode && !bookOpen)
        return;
    if (!m_pages.FullScreenMode) {
        m_mainPages = m_pages.PageArray;
        m_mainPageCount = m_pages.countedPages();
    }
    m_pages.FullScreenMode = !m_pages.FullScreenMode;
    // The full-screen window never shows the pages of an earlier time.
    m_view.clearPages(ReadingWindow::FullScreen);
    m_view.notify(Change::FullScreen);
    if (!bookOpen)
        return;
    m_view.setBusy(true);
    m_session.repaginateShowing(m_session.readingPlace());
    if (m_pages.FullScreenMode && m_session.lastPaginationFailed())
        backToMainWindow();
}

void FullScreenReading::bookClosed()
{
    if (m_pages.FullScreenMode)
        switchReadingWindow();
}

void FullScreenReading::backToMainWindow()
{
    // The pages put back are the main window's own.
    m_pages.FullScreenMode = false;
    m_view.clearPages(ReadingWindow::FullScreen);
    m_view.notify(Change::FullScreen);
    m_display.showSpreadOf(m_pages.CurrentPage);
}

qint32 FullScreenReading::mainWindowPosition(qint64 bookOffset) const
{
    // The page holding the offset, as a switch back finds it (the last page
    // for an offset beyond the book), and the left page of its spread.
    const qint32 page = m_mainPages.pageOfBookOffset(bookOffset, m_mainPageCount);
    if (page == 0)
        return 0;
    // What closing on that spread writes: the stored texts of pages 1 to
    // its left page.
    return m_mainPages.positionOfPage(spreadOf(page).left + 1);
}

void FullScreenReading::RememberReadingPosition()
{
    if (!m_pages.FullScreenMode) {
        m_pages.BookmarkPosition = m_pages.PageArray.positionOfPage(m_pages.CurrentPage + 1);
        return;
    }
    m_pages.BookmarkPosition = mainWindowPosition(m_session.readingPlace());
}

} // namespace quillon
