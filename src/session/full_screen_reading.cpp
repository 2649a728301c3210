#include "session/full_screen_reading.h"

#include "session/reader_session.h"

#include <algorithm>
#include <limits>

namespace quillon {

FullScreenReading::FullScreenReading(ReaderSession& session)
    : m_session(session)
{
}

void FullScreenReading::switchReadingWindow()
{
    PageState& pages = m_session.pages();
    SessionView& view = m_session.view();
    const bool bookOpen = m_session.book().BookIsOpen;
    if (!pages.FullScreenMode && !bookOpen)
        return;
    if (!pages.FullScreenMode)
        keepMainWindowPages();
    pages.FullScreenMode = !pages.FullScreenMode;
    // The full-screen window never shows the pages of an earlier time.
    view.clearPages(ReadingWindow::FullScreen);
    view.notify(Change::FullScreen);
    if (!bookOpen)
        return;
    view.setBusy(true);
    m_session.repaginateShowing(m_session.readingPlace());
    if (pages.FullScreenMode && m_session.pagination().lastFailure() != LoadFailure::None)
        backToMainWindow();
}

void FullScreenReading::bookClosed()
{
    if (m_session.pages().FullScreenMode)
        switchReadingWindow();
}

void FullScreenReading::backToMainWindow()
{
    // The pages put back are the main window's own.
    m_session.pages().FullScreenMode = false;
    m_session.view().clearPages(ReadingWindow::FullScreen);
    m_session.view().notify(Change::FullScreen);
    m_session.pageDisplay().showSpreadOf(m_session.pages().CurrentPage);
}

void FullScreenReading::keepMainWindowPages()
{
    const PageState& pages = m_session.pages();
    const qint32 count = std::min<qint32>(pages.PageCount, qint32(pages.PageArray.size()));
    m_mainBookEnds.clear();
    m_mainStoredEnds.clear();
    qint64 bookText = 0;
    qint64 stored = 0;
    for (qint32 i = 0; i < count; ++i) {
        const qsizetype length = pages.PageArray.at(i).size();
        stored += length;
        bookText += length - pageDecorationLength(pages.SpaceString, i + 1);
        m_mainBookEnds.append(bookText);
        m_mainStoredEnds.append(stored);
    }
}

qint32 FullScreenReading::mainWindowPosition(qint64 bookOffset) const
{
    if (m_mainBookEnds.isEmpty())
        return 0;
    // The page holding the offset, as a switch back finds it (the last page
    // for an offset beyond the book), and the left page of its spread.
    const auto holding = std::upper_bound(m_mainBookEnds.cbegin(), m_mainBookEnds.cend(), bookOffset);
    qint32 page = holding == m_mainBookEnds.cend() ? qint32(m_mainBookEnds.size())
                                                   : qint32(holding - m_mainBookEnds.cbegin()) + 1;
    if (page % 2 == 0)
        --page;
    // What closing on that spread writes: the stored texts of pages 1 to
    // its left page.
    return qint32(std::min<qint64>(m_mainStoredEnds.at(page - 1), std::numeric_limits<qint32>::max()));
}

void FullScreenReading::RememberReadingPosition()
{
    PageState& pages = m_session.pages();
    if (!pages.FullScreenMode) {
        m_session.pagination().RememberReadingPosition();
        return;
    }
    pages.BookmarkPosition = mainWindowPosition(m_session.readingPlace());
}

} // namespace quillon
