/*
 * Turns navigation input into spread displays: keys, turn-page clicks and slider positions each
 * become a page number passed to DisplayPages, which moves it to the left page of its spread,
 * shows the two texts in the reading window and updates the main window's controls. DisplayBusy is
 * set while a spread is shown, and the key and slider handlers do nothing while it or LoadRunning
 * is set. pageForKey is static, so the key mapping works without a session.
 */
#include "page_display.h"

#include "platform/event_pump.h"
#include "engine/rounding.h"
#include "session/session_view.h"

#include <algorithm>

namespace quillon {

PageDisplay::PageDisplay(PageState& pages, const BookState& book, SessionView& view, EventPump& events)
    : m_pages(pages)
    , m_book(book)
    , m_view(view)
    , m_events(events)
{
}

void PageDisplay::DisplayPages(qint32& PageNumber)
{
    // 0 stands for the first spread; any other page becomes its spread's left page, and a result
    // of 0 or less ends here without a display.
    PageNumber = PageNumber == 0 ? 1 : spreadOf(PageNumber).left;
    if (PageNumber <= 0)
        return;
    const bool mainWindow = !m_pages.FullScreenMode;
    if (PageNumber <= m_pages.PageCount) {
        m_pages.CurrentPage = PageNumber;
        m_pages.DisplayBusy = true;
        const QString& left = m_pages.PageArray.at(PageNumber - 1);
        // The right page exists only when the left is not the last counted page and PageArray
        // holds it, so page 5 of 5 shows a blank right page.
        const bool hasRight = PageNumber < m_pages.PageCount && PageNumber < m_pages.PageArray.size();
        const QString right = hasRight ? m_pages.PageArray.at(PageNumber) : QString();
        m_view.showPages(mainWindow ? ReadingWindow::Main : ReadingWindow::FullScreen, left, right);
        if (mainWindow) {
            // Back shows unless at page 1; forward shows only when a page follows the right page:
            // at 3 of 5 it shows (4 < 5), at 3 of 4 it hides.
            m_view.setTurnPageVisible(0, m_pages.CurrentPage != 1);
            m_view.setTurnPageVisible(1, m_pages.CurrentPage + 1 < m_pages.PageCount);
        }
    }
    // Pending events run while DisplayBusy is still set, so key and slider handlers that fire then
    // are ignored.
    m_events.processPendingEvents();
    m_pages.CurrentPage = PageNumber;
    if (mainWindow) {
        m_view.setPageLabelVisible(true);
        // The slider appears only when there is more than one spread.
        if (m_pages.PageCount > 2)
            m_view.setSliderVisible(true);
        m_view.setPageLabel(QStringLiteral("%1 of %2").arg(m_pages.CurrentPage).arg(m_pages.PageCount));
    }
    m_pages.DisplayBusy = false;
}

bool PageDisplay::DisplayText(qint16 Pager, const QString& SearchWord)
{
    if (SearchWord.isEmpty())
        return false;
    // Only the main window's page is searched, from its start, and the first match is selected at
    // its character offset.
    const qsizetype found = m_view.pageText(ReadingWindow::Main, Pager).indexOf(SearchWord, 0, Qt::CaseInsensitive);
    if (found < 0)
        return false;
    m_view.selectOnPage(ReadingWindow::Main, Pager, int(found), int(SearchWord.size()));
    return true;
}

qint32 PageDisplay::pageForKey(int key, qint32 currentPage, qint32 pageCount, PageKeys pageKeys)
{
    switch (key) {
    case Qt::Key_PageUp:
        if (pageKeys == PageKeys::Ignore)
            return 0;
        [[fallthrough]];
    case Qt::Key_Left:
        // Back moves two pages, so current 3 gives 1; at page 1 there is nothing to go back to.
        return currentPage > 1 ? currentPage - 2 : 0;
    case Qt::Key_PageDown:
        if (pageKeys == PageKeys::Ignore)
            return 0;
        [[fallthrough]];
    case Qt::Key_Right:
        // Forward needs a page after the current right page: current 3 of 5 gives 5, current 3 of
        // 4 gives 0.
        return (currentPage < pageCount && currentPage < pageCount - 1) ? currentPage + 2 : 0;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        // The left page of the last page's spread.
        return spreadOf(pageCount).left;
    default:
        return 0;
    }
}

bool PageDisplay::turnByKey(int key, PageKeys pageKeys)
{
    // A book without pages has nothing to turn to.
    if (!m_book.BookIsOpen || m_pages.DisplayBusy || m_pages.LoadRunning || m_pages.PageCount == 0)
        return false;
    qint32 page = pageForKey(key, m_pages.CurrentPage, m_pages.PageCount, pageKeys);
    if (page <= 0)
        return false;
    m_pages.CurrentPage = page;
    DisplayPages(page);
    return true;
}

void PageDisplay::turnPageClicked(int index)
{
    // Index 0 steps back two pages and any other index steps forward two; DisplayPages does the
    // correction.
    qint32 page = m_pages.CurrentPage + (index == 0 ? -2 : 2);
    DisplayPages(page);
}

qint32 PageDisplay::sliderPage(double x, double sliderWidth) const
{
    if (sliderWidth <= 0)
        return 0;
    // Scales x across the slider width to a page number: x 60 on a 200-wide slider with 10 pages
    // gives 3. A width of 0 or less gives 0.
    return qint32(roundHalfEven(x / sliderWidth * m_pages.PageCount));
}

void PageDisplay::showSliderPage(qint32 page)
{
    // Pages below 1, such as the 0 at the slider's left end, show the first spread.
    page = std::max<qint32>(1, spreadOf(page).left);
    DisplayPages(page);
}

void PageDisplay::sliderPressed(Qt::MouseButton button, double x, double sliderWidth)
{
    if (button == Qt::LeftButton && !m_pages.DisplayBusy && !m_pages.LoadRunning)
        showSliderPage(sliderPage(x, sliderWidth));
}

void PageDisplay::sliderMoved(Qt::MouseButtons buttons, double x, double sliderWidth)
{
    const qint32 page = sliderPage(x, sliderWidth);
    if (page > 0) {
        m_view.setGotoLabelsVisible(true);
        m_view.setGotoPage(QString::number(page));
    }
    // Moving only updates the goto label unless the left button is held, when the spread follows
    // the pointer.
    if ((buttons & Qt::LeftButton) && !m_pages.DisplayBusy && !m_pages.LoadRunning)
        showSliderPage(page);
}

void PageDisplay::sliderReleased(double x, double sliderWidth)
{
    // A release shows the page even while DisplayBusy is set; only a running load stops it.
    if (m_pages.LoadRunning)
        return;
    showSliderPage(sliderPage(x, sliderWidth));
}

void PageDisplay::pointerLeftSlider()
{
    m_view.setGotoLabelsVisible(false);
}

} // namespace quillon
