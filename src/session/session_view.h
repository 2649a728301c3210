#pragma once
// SessionView: what the windows show of the reader session (page texts,
// navigation controls, status line, busy pointer, caption, enabled
// commands), kept as values, and the observers that are told of every
// change. The engine and the session's units change what is shown only
// through here; they never touch a window.
#include "display_state.h"
#include "session/commands.h"
#include "session/session_observer.h"

#include <QList>

namespace quillon {

class EventPump;

class SessionView {
public:
    SessionView(const BookState& book, const PageState& pages, EventPump& events);

    void addObserver(SessionObserver* observer);
    void removeObserver(SessionObserver* observer);
    // Tells every observer, in the order they registered.
    void notify(Changes changes);

    const DisplayState& display() const { return m_display; }
    const CommandState& commands() const { return m_commands; }

    // The measured size of a page of window; set by the window.
    QSizeF pageSize(ReadingWindow window) const { return m_display.surface(window).pageSize; }
    void setPageSize(ReadingWindow window, const QSizeF& size);

    // Pages of a reading surface.
    void showPages(ReadingWindow window, const QString& left, const QString& right);
    void clearPages(ReadingWindow window);
    QString pageText(ReadingWindow window, int pager) const;
    void selectOnPage(ReadingWindow window, int pager, int start, int length);

    // Navigation controls of the main window.
    void setTurnPageVisible(int index, bool visible);
    void setSliderVisible(bool visible);
    void setPageLabel(const QString& caption);
    void setPageLabelVisible(bool visible);
    void setGotoLabelsVisible(bool visible);
    void setGotoPage(const QString& caption);

    // Shows a status text (the empty string clears it) and lets the windows
    // paint it at once.
    void UpdateProcessLabel(const QString& InString);
    void setBusy(bool busy);
    // The book's part of the window caption; empty for none.
    void setBookCaption(const QString& caption);

    // The toolbar's rules. EnableButtons sets every command for the state of
    // the book, except while a load runs, when it keeps everything but Help
    // from reacting. Both let the windows process pending events.
    void SetButtonState(Command command, bool enable);
    void EnableButtons();
    void DisableButtons();
    // Puts every command back as it was before a piece of work held them;
    // lets the windows process pending events.
    void restoreCommands(const CommandState& commands);

private:
    NavigationState& navigation() { return m_display.surface(ReadingWindow::Main).navigation; }

    const BookState& m_book;
    const PageState& m_pages;
    EventPump& m_events;
    DisplayState m_display;
    CommandState m_commands;
    QList<SessionObserver*> m_observers;
};

} // namespace quillon
