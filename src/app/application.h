#pragma once
// QuillonApp: the running program. It owns the reader's state (the book, its
// pages, the display font), the platform services, the engine units and the
// main window, wires them together, and opens books.
#include "main_window.h"

#include "engine/book_loader.h"
#include "engine/engine_hooks.h"
#include "engine/page_display.h"
#include "engine/pagination.h"
#include "engine/reader_state.h"
#include "platform/qt_event_pump.h"

#include <QString>

namespace quillon {

class QuillonApp {
public:
    QuillonApp();
    ~QuillonApp();
    QuillonApp(const QuillonApp&) = delete;
    QuillonApp& operator=(const QuillonApp&) = delete;

    // Opens a plain-text book and shows its first spread. False when the
    // file is not a text book or cannot be read; no message is shown.
    bool openBook(const QString& path);

    BookMain& mainWindow() { return m_window; }
    BookState& book() { return m_book; }
    PageState& pages() { return m_pages; }
    DisplayFont& displayFont() { return m_font; }
    EngineHooks& hooks() { return m_hooks; }
    PageDisplay& pageDisplay() { return m_display; }
    Pagination& pagination() { return m_pagination; }

private:
    void connectHooks();

    // Declared in the order they depend on each other: the engine units
    // refer to the window, the window to the state.
    BookState m_book;
    PageState m_pages;
    DisplayFont m_font;
    QtEventPump m_events;
    EngineHooks m_hooks;
    BookMain m_window;
    PageDisplay m_display;
    Pagination m_pagination;
    BookLoader m_loader;
};

} // namespace quillon
