/*
 * Holds what the windows display as plain values in DisplayState and CommandState, and turns every
 * setter into a notification to the registered observers, tagged with the kind of change. All
 * navigation setters write the main window's surface, whatever mode is active. The status and
 * command setters then call processPendingEvents, so the windows repaint at once. EnableButtons
 * checks PageState's LoadRunning, so a load in progress keeps the commands disabled.
 */
#include "session_view.h"

#include "platform/event_pump.h"

namespace quillon {

SessionView::SessionView(const BookState& book, const PageState& pages, EventPump& events)
    : m_book(book)
    , m_pages(pages)
    , m_events(events)
{
}

void SessionView::addObserver(SessionObserver* observer)
{
    // Null and already registered observers are ignored, so each observer is told once per change.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void SessionView::removeObserver(SessionObserver* observer)
{
    m_observers.removeAll(observer);
}

void SessionView::notify(Changes changes)
{
    // A copy: an observer may register or leave while it is told.
    const QList<SessionObserver*> observers = m_observers;
    for (SessionObserver* observer : observers) {
        // This check skips an observer that an earlier one removed during this round. An observer
        // added during the round is told only from the next change.
        if (m_observers.contains(observer))
            observer->sessionChanged(changes);
    }
}

void SessionView::setPageSize(ReadingWindow window, const QSizeF& size)
{
    // Setting the size sends no notification.
    m_display.surface(window).pageSize = size;
}

void SessionView::showPages(ReadingWindow window, const QString& left, const QString& right)
{
    SurfaceState& surface = m_display.surface(window);
    surface.left = left;
    surface.right = right;
    // New page texts drop any selection, whose offsets belonged to the old texts.
    surface.selection = {};
    notify(Change::Spread);
}

void SessionView::clearPages(ReadingWindow window)
{
    showPages(window, QString(), QString());
}

QString SessionView::pageText(ReadingWindow window, int pager) const
{
    const SurfaceState& surface = m_display.surface(window);
    // Pager 0 is the left page and 1 the right; any other value gives an empty string.
    return pager == 0 ? surface.left : pager == 1 ? surface.right : QString();
}

void SessionView::selectOnPage(ReadingWindow window, int pager, int start, int length)
{
    // An out-of-range pager is ignored, with no notification.
    if (pager != 0 && pager != 1)
        return;
    m_display.surface(window).selection = {pager, start, length};
    notify(Change::Selection);
}

void SessionView::setTurnPageVisible(int index, bool visible)
{
    if (index != 0 && index != 1)
        return;
    // Index 0 and 1 are the only slots of turnPageVisible that this writes.
    navigation().turnPageVisible[std::size_t(index)] = visible;
    notify(Change::Navigation);
}

void SessionView::setSliderVisible(bool visible)
{
    navigation().sliderVisible = visible;
    notify(Change::Navigation);
}

void SessionView::setPageLabel(const QString& caption)
{
    navigation().pageLabel = caption;
    notify(Change::Navigation);
}

void SessionView::setPageLabelVisible(bool visible)
{
    navigation().pageLabelVisible = visible;
    notify(Change::Navigation);
}

void SessionView::setGotoLabelsVisible(bool visible)
{
    navigation().gotoLabelsVisible = visible;
    notify(Change::Navigation);
}

void SessionView::setGotoPage(const QString& caption)
{
    navigation().gotoPage = caption;
    notify(Change::Navigation);
}

void SessionView::UpdateProcessLabel(const QString& InString)
{
    m_display.status.processLabel = InString;
    notify(Change::Status);
    // The label is painted before the caller carries on.
    m_events.processPendingEvents();
}

void SessionView::setBusy(bool busy)
{
    // An unchanged busy state sends nothing, so repeated calls cause no extra notifications.
    if (m_display.status.busy == busy)
        return;
    m_display.status.busy = busy;
    notify(Change::Busy);
}

void SessionView::setBookCaption(const QString& caption)
{
    m_display.status.bookCaption = caption;
    notify(Change::Caption);
}

void SessionView::SetButtonState(Command command, bool enable)
{
    m_commands.SetButtonState(command, enable);
    notify(Change::Commands);
}

void SessionView::EnableButtons()
{
    if (m_pages.LoadRunning)
        // A click now would start new work in the middle of the load.
        m_commands.DisableButtons();
    else
        m_commands.EnableButtons(m_book, m_pages);
    notify(Change::Commands);
    m_events.processPendingEvents();
}

void SessionView::DisableButtons()
{
    m_commands.DisableButtons();
    notify(Change::Commands);
    m_events.processPendingEvents();
}

void SessionView::restoreCommands(const CommandState& commands)
{
    m_commands = commands;
    notify(Change::Commands);
    m_events.processPendingEvents();
}

} // namespace quillon
