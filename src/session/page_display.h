#pragma once
// Shows spreads of two facing pages and moves through the book: the keys of
// both reading windows, the page-turning buttons and the page slider all end
// in DisplayPages. Also marks a word on a page for the search and index.
#include "engine/reader_state.h"

#include <QString>
#include <Qt>

namespace quillon {

class EventPump;
class SessionView;

class PageDisplay {
public:
    PageDisplay(PageState& pages, const BookState& book, SessionView& view, EventPump& events);

    // Shows the spread holding PageNumber; corrects it to the left page shown.
    void DisplayPages(qint32& PageNumber);
    void showSpreadOf(qint32 pageNumber) { DisplayPages(pageNumber); }

    // Finds SearchWord (case ignored) on page Pager (0 left, 1 right) of the
    // main window and selects its first occurrence.
    bool DisplayText(qint16 Pager, const QString& SearchWord);

    // A key seen by the main window; true when it turned a page.
    bool mainWindowKey(int key) { return turnByKey(key, PageKeys::Turn); }
    // A key seen by the full-screen window, where Page Up and Page Down
    // turn nothing; true when it turned a page.
    bool fullScreenKey(int key) { return turnByKey(key, PageKeys::Ignore); }
    // A click on TurnPage element index (0 back, 1 forward).
    void turnPageClicked(int index);

    // The page under the slider at x (uncorrected; may be 0 or PageCount).
    qint32 sliderPage(double x, double sliderWidth) const;
    void sliderPressed(Qt::MouseButton button, double x, double sliderWidth);
    void sliderMoved(Qt::MouseButtons buttons, double x, double sliderWidth);
    void sliderReleased(double x, double sliderWidth);
    // The mouse moved over the window background or a page.
    void pointerLeftSlider();

    // Whether Page Up and Page Down turn pages, besides the arrow keys.
    enum class PageKeys { Turn, Ignore };
    // The new left page a navigation key asks for, or 0 for none.
    static qint32 pageForKey(int key, qint32 currentPage, qint32 pageCount, PageKeys pageKeys);

private:
    bool turnByKey(int key, PageKeys pageKeys);
    void showSliderPage(qint32 page);

    PageState& m_pages;
    const BookState& m_book;
    SessionView& m_view;
    EventPump& m_events;
};

} // namespace quillon
