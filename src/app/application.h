#pragma once
// QuillonApp: the running program. It owns the reader's state (the book, its
// pages, the display font, the program's names and directories), the engine
// units and the main window, and uses the platform services it is given.
// It wires them together, runs the start sequence, the toolbar's commands
// and the closing steps, and opens books.
#include "main_window.h"
#include "start_stop.h"

#include "engine/book_loader.h"
#include "engine/engine_hooks.h"
#include "engine/page_display.h"
#include "engine/pagination.h"
#include "engine/reader_state.h"
#include "library/bookshelf.h"
#include "library/directories.h"
#include "library/library_context.h"
#include "library/open_book.h"
#include "library/shelf_list.h"
#include "library/shelf_state.h"
#include "platform/platform.h"
#include "shelf/book_list_form.h"
#include "shelf/move_copy_form.h"

#include <QString>

namespace quillon {

class QuillonApp {
public:
    // platform's services must outlive the program. defaultProgramDirectory
    // is where a first run puts the program's files (defaultProgramDirectory()
    // of the directory setup for the real program).
    QuillonApp(const Platform& platform, const QString& defaultProgramDirectory);
    ~QuillonApp();
    QuillonApp(const QuillonApp&) = delete;
    QuillonApp& operator=(const QuillonApp&) = delete;

    // The start sequence: the names, the caption, the directories, the
    // stored display font, the toolbar for no book, and the maximised
    // window.
    void start();

    // Opens a book named on the command line: the road of a file picked
    // with "Browse Drive", the offer to bring it into the books directory
    // included. True when it was opened.
    bool openBook(const QString& path);

    // Puts other bookshelf and move/copy dialogs in place of the windows
    // (scripted ones in tests); null restores the window.
    void useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog);

    // The toolbar's commands; runCommand runs the one of an element.
    void runCommand(int element);
    void openBookCommand();
    void closeBookCommand();
    void addToShelfCommand();
    // Commands that later work fills; each does nothing visible yet.
    void bookmarksCommand();
    void indexCommand();
    void fontCommand();
    void aboutCommand();
    void fullScreenCommand();
    void stringSearchCommand();
    void helpCommand();
    // Closes the main window, which asks "Quit?"; always false.
    bool EndProgram();
    // Closes the open book; asks first unless dontAsk. The one way every
    // command and the closing steps close a book.
    void closeCurrentBook(bool dontAsk);

    // The caption the index dialog gets when it is shown.
    QString indexCaption() const { return m_indexCaption; }

    BookMain& mainWindow() { return m_window; }
    BookState& book() { return m_book; }
    PageState& pages() { return m_pages; }
    DisplayFont& displayFont() { return m_font; }
    BookmarkState& bookmarks() { return m_bookmarks; }
    ShelfState& shelf() { return m_shelfState; }
    IndexState& index() { return m_index; }
    Bookshelf& bookshelf() { return m_bookshelf; }
    BookListForm& bookListForm() { return m_bookListForm; }
    MoveCopyForm& moveCopyForm() { return m_moveCopyForm; }
    const ProgramNames& names() const { return m_names; }
    const Directories& directories() const { return m_directories; }
    EngineHooks& hooks() { return m_hooks; }
    PageDisplay& pageDisplay() { return m_display; }
    Pagination& pagination() { return m_pagination; }

private:
    // Hands each question to the dialog in use: the window, or a stand-in.
    struct DialogSwitch : BookshelfDialog, MoveCopyDialog {
        BookshelfDialog* shelf = nullptr;
        MoveCopyDialog* moveCopy = nullptr;
        std::optional<ShelfChoice> OfferBookList() override { return shelf->OfferBookList(); }
        IntakeChoice chooseIntake() override { return moveCopy->chooseIntake(); }
    };

    void connectHooks();
    void connectCloseSteps();
    // The look of the window with no book: pages, labels, slider and turn
    // buttons gone, the caption the program's name and version.
    void clearReadingDisplay();
    // The toolbar and caption of a book just put on the shelf.
    void showListedBook(const QString& title);
    // The closing steps, asked by the main window before it closes.
    bool mayEndProgram();

    Platform m_platform;
    QString m_defaultProgramDirectory;

    // Declared in the order they depend on each other: the engine units
    // refer to the window, the window to the state.
    BookState m_book;
    PageState m_pages;
    DisplayFont m_font;
    BookmarkState m_bookmarks;
    ProgramNames m_names;
    Directories m_directories;
    EngineHooks m_hooks;
    BookMain m_window;
    PageDisplay m_display;
    Pagination m_pagination;
    BookLoader m_loader;
    ShelfState m_shelfState;
    IndexState m_index;
    LibraryContext m_context;
    CloseBookSteps m_closeSteps;
    Bookshelf m_bookshelf;
    BookListForm m_bookListForm;
    MoveCopyForm m_moveCopyForm;
    DialogSwitch m_dialogs;
    BookOpener m_opener;
    QString m_indexCaption;
};

} // namespace quillon
