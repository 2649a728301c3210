#pragma once
// ReaderSession: one reader at work. It owns the state of the program (the
// book, its pages, the display font, the shelf, the index, the bookmarks,
// the program's names and directories, what the windows show) and every
// core unit that reads or changes it, builds them in one place and runs the
// reader's commands: opening, closing and shelving books, paginating again,
// turning pages, ending the program. It uses QtCore and QtGui only.
//
// Windows observe it (addObserver) and send it commands and events; they
// hold no reading logic. Tests build a session directly over scripted
// platform services.
#include "bookmarks/bookmark_list.h"
#include "engine/page_display.h"
#include "engine/pagination.h"
#include "engine/reader_state.h"
#include "library/bookshelf.h"
#include "library/directories.h"
#include "library/library_context.h"
#include "library/preference_file.h"
#include "library/shelf_list.h"
#include "library/shelf_state.h"
#include "platform/platform.h"
#include "search/text_search.h"
#include "session/commands.h"
#include "session/open_book.h"
#include "session/session_view.h"
#include "session/start_stop.h"

#include <QObject>
#include <QString>

namespace quillon {

// Whether closing a book asks "Close the current book?" first.
enum class CloseQuestion { Ask, DontAsk };

class ReaderSession {
public:
    // platform's services must outlive the session. defaultProgramDirectory
    // is where a first run puts the program's files.
    ReaderSession(const Platform& platform, const QString& defaultProgramDirectory);
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // The start: names, directories, the stored display font and the
    // commands for no book.
    void start();

    // Observers are told of every change until they leave.
    void addObserver(SessionObserver* observer) { m_view.addObserver(observer); }
    void removeObserver(SessionObserver* observer) { m_view.removeObserver(observer); }

    // Puts other bookshelf and move/copy dialogs in place (the windows, or
    // scripted ones in tests); null leaves that question unanswered.
    void useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog);

    // Commands.
    // The Open command: the bookshelf dialog, then the chosen book.
    void openBookCommand();
    // A book named on the command line, taken as if picked with "Browse
    // Drive". True when it was opened.
    bool openBook(const QString& path);
    // Closes the book being read, asking first when question says so. A
    // listed book's place and preferences are written. False when the
    // reader answered No.
    bool CloseCurrentBook(CloseQuestion question);
    // The Close command and the closing of the program: closes the open book
    // unless a load runs, then sets the commands for no book. False when
    // nothing was closed.
    bool closeBook(CloseQuestion question);
    // Puts the open book on the shelf under a title the reader gives.
    AddToShelfResult addToShelf();
    // Asks "Quit?"; on Yes closes the open book, saves the display font and
    // lets go of the pages, and the program may end.
    bool mayEndProgram();
    // The main window's caption: the product title, and " - " with the
    // book's caption when a book is shown.
    QString windowCaption() const;
    // The caption of the index dialog for the window caption shown now.
    QString indexCaption() const;

    // Events of the reading windows.
    // The window measured a page of its reading surface anew.
    void setPageSize(ReadingWindow window, const QSizeF& size) { m_view.setPageSize(window, size); }
    // The window's size is changing: the pages no longer fit, and are
    // taken down until the size settles.
    void pageSizeChanging();
    // A size change has settled: paginates again for the new page size,
    // keeping the place, or shows the spread again at the size the book was
    // paginated for.
    void pageSizeSettled();
    // Paginates the open book again (a font change, a full-screen switch).
    // Asked for while a load runs, it is done once, after that load.
    void ReloadPageArray();
    // Paginates again and shows the spread that holds the first character
    // of the left page the reader was on.
    void repaginateKeepingPlace();

    // Opens the book file with its preferences when it is listed (with
    // ChangeFonts::Yes its stored font becomes the display font) and
    // paginates it. True when it was loaded and is shown.
    bool LoadBookWithPreferences(const QString& path, qint16 fileType, ChangeFonts fonts);
    // The window caption for the book being read: its shelf title, blanks
    // removed, or its path when it is not listed or the title is empty.
    QString bookCaption() const;
    // Shows the caption of the book being read.
    void showBookCaption();
    // Reloads the index entries of the open listed book.
    void loadPreviousIndex();
    // Tells the reader why the book at path could not be opened, and takes
    // the load's progress off the page label.
    void tellWhyBookDidNotOpen(const QString& path);

    // State.
    const BookState& book() const { return m_book; }
    BookState& book() { return m_book; }
    PageState& pages() { return m_pages; }
    const PageState& pages() const { return m_pages; }
    DisplayFont& displayFont() { return m_font; }
    const DisplayFont& displayFont() const { return m_font; }
    // Makes font the display font of every page.
    void setDisplayFont(const DisplayFont& font);
    BookmarkState& bookmarks() { return m_bookmarks; }
    ShelfState& shelf() { return m_shelf; }
    IndexState& index() { return m_index; }
    const ProgramNames& names() const { return m_names; }
    const Directories& directories() const { return m_directories; }
    LibraryContext& context() { return m_context; }

    // What the windows show, and the commands they offer.
    SessionView& view() { return m_view; }
    const DisplayState& display() const { return m_view.display(); }
    const CommandState& commands() const { return m_view.commands(); }

    // Units.
    PageDisplay& pageDisplay() { return m_pageDisplay; }
    Pagination& pagination() { return m_pagination; }
    Bookshelf& bookshelf() { return m_bookshelf; }
    BookOpener& opener() { return m_opener; }
    TextSearch& search() { return m_search; }
    BookmarkList& bookmarkList() { return m_bookmarkList; }

private:
    // A re-pagination asked for while a load ran, done after it.
    enum class Waiting { Nothing, Reload, KeepingPlace };

    void afterLoad();
    // Paginates the open book again; on failure the pages are put back as
    // they were before (PageArray itself is only replaced on success). True
    // when the new pages are in place.
    bool paginateAgain(const PageState& before);
    // Tells the reader why a new pagination failed and the pages stayed.
    void tellWhyPagesStay();
    // The no-book look: pages emptied, label, slider and turn buttons
    // hidden, caption back to the program's name and version.
    void clearReadingDisplay();
    // The commands and caption of a book just put on the shelf.
    void showListedBook(const QString& title);

    Platform m_platform;
    QString m_defaultProgramDirectory;

    BookState m_book;
    PageState m_pages;
    DisplayFont m_font;
    BookmarkState m_bookmarks;
    ShelfState m_shelf;
    IndexState m_index;
    ProgramNames m_names;
    Directories m_directories;

    SessionView m_view;
    LibraryContext m_context;
    PageDisplay m_pageDisplay;
    Pagination m_pagination;
    Bookshelf m_bookshelf;
    BookOpener m_opener;
    TextSearch m_search;
    BookmarkList m_bookmarkList;

    Waiting m_waiting = Waiting::Nothing;
    QObject m_deferredWork; // owns the queued re-pagination
};

} // namespace quillon
