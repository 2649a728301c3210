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
#include "contents/book_contents.h"
#include "session/page_display.h"
#include "engine/reader_state.h"
#include "index/book_index.h"
#include "library/bookshelf.h"
#include "library/directories.h"
#include "library/library_context.h"
#include "library/preference_file.h"
#include "library/shelf_list.h"
#include "library/shelf_state.h"
#include "markup/markup_converter.h"
#include "navigation/go_to_page.h"
#include "platform/platform.h"
#include "search/text_search.h"
#include "session/commands.h"
#include "session/full_screen_reading.h"
#include "session/book_lifecycle.h"
#include "session/command_unit.h"
#include "session/open_book.h"
#include "session/session_pagination.h"
#include "platform/file_system.h"
#include "session/session_requests.h"
#include "session/session_view.h"
#include "session/start_stop.h"
#include "style/reading_style_setting.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

namespace quillon {

// The session is what its units ask things of (SessionRequests); it builds
// them with only the state and services each one uses.
class ReaderSession : public SessionRequests {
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
    // Runs a command that needs no window of its own: the toolbar's here,
    // any other by the unit that runs it. False for a command that is a
    // window's to carry out (Exit, Index, Full Screen).
    bool runCommand(Command command);
    // The Open command: the bookshelf dialog, then the chosen book.
    void openBookCommand();
    // A book named on the command line, taken as if picked with "Browse
    // Drive". True when it was opened.
    bool openBook(const QString& path);
    // Closes the book being read, asking first when question says so. A
    // listed book's place and preferences are written. False when the
    // reader answered No.
    bool CloseCurrentBook(CloseQuestion question) override;
    // The Close command and the closing of the program: closes the open book
    // unless a load runs, then sets the commands for no book. False when
    // nothing was closed.
    bool closeBook(CloseQuestion question);
    // Puts the open book on the shelf under a title the reader gives.
    AddToShelfResult addToShelf() override;
    // Asks "Quit?"; on Yes closes the open book, saves the display font and
    // lets go of the pages, and the program may end.
    bool mayEndProgram();
    // The Font command: a font chosen in the font dialog becomes the display
    // font; an open book is paginated again at the reader's place, else the
    // font is stored as the program's default.
    void ChangeUserFont();
    // The Help command: the help file from its top.
    void ShowHelp();
    // F1: the help file at the topic of a help context (its top for none).
    void showHelpTopic(int context);
    // The About command.
    void ShowAbout();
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
    // paginated for. Reported while long work runs (the book being opened
    // included), it is carried out once, after that work, for the size the
    // window has then.
    void pageSizeSettled();
    // Whether the main window's pages for its page size as it is now are at
    // hand without measuring: the book was paginated for that size last, or
    // its pages for that size were kept. A settled size is then shown at
    // once.
    bool mainPagesAtHand() const;
    // Paginates the open book again (a font change, a full-screen switch).
    // Asked for while a load runs, it is done once, after that load.
    void ReloadPageArray();
    // Paginates again and shows the spread that holds the first character
    // of the left page the reader was on.
    void repaginateKeepingPlace();
    // Paginates again and shows the spread that holds the character at
    // bookOffset in the book text. Only while no long work runs.
    void repaginateShowing(qint64 bookOffset) override;
    // Where the reader is, in book text: the first character of the left
    // page, or the place the last re-pagination showed while the reader has
    // not turned away from its spread.
    qint64 readingPlace() const override;
    // The Full Screen command, and Escape in the full-screen window: the
    // other window reads from now on, at the same place. Asked for while
    // long work runs, the switch is carried out once, after it.
    void ToggleFullScreen();

    // Opens the book file with its preferences when it is listed (with
    // ChangeFonts::Yes its stored font becomes the display font) and
    // paginates it. True when it was loaded and is shown.
    bool LoadBookWithPreferences(const QString& path, qint16 fileType, ChangeFonts fonts) override;
    // The window caption for the book being read: its shelf title, blanks
    // removed, or its path when it is not listed or the title is empty.
    QString bookCaption() const;
    // Shows the caption of the book being read.
    void showBookCaption() override;
    // Marks the open listed book's preference file as in use until the book
    // is closed, so that no other Quillon gives its name to another book.
    void holdListedBookFile() override;
    // Tells the reader why the book at path could not be opened, and takes
    // the load's progress off the page label.
    void tellWhyBookDidNotOpen(const QString& path) override;

    // True while a load or the index's search for pages runs: commands
    // that would change the pages wait or are refused.
    bool longWorkRunning() const override { return m_pages.LoadRunning || m_index.Updating; }
    // Runs, from the event loop, a re-pagination asked for while long work
    // ran, or one for a page size that changed during a load.
    void runWaitingWork() override;
    bool lastPaginationFailed() const override { return m_pagination.lastFailure() != LoadFailure::None; }

    // State. Windows read it through the const accessors and change it
    // only by commands; the writable ones are the session's units' own.
    const BookState& book() const { return m_book; }
    BookState& book() { return m_book; }
    PageState& pages() { return m_pages; }
    const PageState& pages() const { return m_pages; }
    DisplayFont& displayFont() { return m_font; }
    const DisplayFont& displayFont() const { return m_font; }
    // Makes font the display font of every page.
    void setDisplayFont(const DisplayFont& font);
    // How the reader likes the pages to look beyond the font.
    const ReadingStyle& readingStyle() const { return m_pages.style; }
    // The Reading Style dialog's OK: the style is kept and shown at once;
    // one that changes how pages are cut paginates the open book again at
    // the reader's place.
    void setReadingStyle(const ReadingStyle& style) { m_readingStyle.setStyle(style); }
    BookmarkState& bookmarks() { return m_bookmarks; }
    const BookmarkState& bookmarks() const { return m_bookmarks; }
    ShelfState& shelf() { return m_shelf; }
    IndexState& index() { return m_index; }
    const ShelfState& shelf() const { return m_shelf; }
    const IndexState& index() const { return m_index; }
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
    BookIndex& bookIndex() { return m_bookIndex; }
    TextSearch& search() { return m_search; }
    BookmarkList& bookmarkList() { return m_bookmarkList; }
    BookContents& contents() { return m_contents; }
    const BookContents& contents() const { return m_contents; }
    ReadingStyleSetting& readingStyleSetting() { return m_readingStyle; }
    const ReadingStyleSetting& readingStyleSetting() const { return m_readingStyle; }

private:
    // Work asked for while long work ran, done after it; a later kind
    // includes the earlier ones. SizeChange: the main window's page size may
    // no longer be the one its pages were made for.
    enum class Waiting { Nothing, SizeChange, Reload, KeepingPlace, FullScreenSwitch };

    // Makes the main window's pages fit its page size as it is now, when it
    // reads: paginates again, keeping the place, when they were made for
    // another size, and shows them again when a size change took them down.
    void fitMainPagesToWindow();

    // Paginates the open book again. The new pages are put in place only
    // when it succeeds; else the pages held stay. True when the new pages
    // are in place.
    bool paginateAgain();
    // Tells the reader why a new pagination failed and the pages stayed.
    void tellWhyPagesStay();
    // The no-book look: pages emptied, label, slider and turn buttons
    // hidden, caption back to the program's name and version.
    void clearReadingDisplay();
    // The commands and caption of a book just put on the shelf.
    void showListedBook(const QString& title);
    // A caption of the markup conversion's progress, on the page label.
    void showConversionProgress(const QString& caption);
    // What the bookshelf changed, passed on to the windows.
    void shelfChanged(ShelfChange change);
    // Tells every unit on the lifecycle list, in its order.
    void tellUnits(void (BookLifecycle::*event)());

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
    MarkupConverter m_markupConverter;
    BookIndex m_bookIndex;
    BookOpener m_opener;
    FullScreenReading m_fullScreen;
    TextSearch m_search;
    BookmarkList m_bookmarkList;
    BookContents m_contents;
    // The units that keep something of the open book, in the order they
    // hear of its life: on a close, full-screen reading ends, the pages kept
    // from earlier paginations go, then the bookmarks, the strings found,
    // the index and the contents. Units whose class is no BookLifecycle take
    // part through a hook.
    OnBookClosed m_fullScreenEnds{[this] { m_fullScreen.bookClosed(); }};
    OnBookClosed m_keptPagesGo{[this] { m_pagination.forgetKeptPages(); }};
    const std::vector<BookLifecycle*> m_units{&m_fullScreenEnds, &m_keptPagesGo, &m_bookmarkList, &m_search,
                                              &m_bookIndex, &m_contents};
    // The units that run commands of their own.
    GoToPage m_goToPage{m_pages, m_book, m_pageDisplay, m_platform.inputBox, m_platform.messageBox, *this};
    ReadingStyleSetting m_readingStyle{m_pages.style, m_book, m_bookmarks, m_platform.fileSystem, m_view,
                                       m_platform.settingsStore, m_platform.messageBox, *this};
    const std::vector<CommandUnit*> m_commandUnits{&m_goToPage, &m_contents, &m_readingStyle};

    Waiting m_waiting = Waiting::Nothing;
    std::unique_ptr<FileSystem::Hold> m_preferenceHold;
    qint64 m_carriedPlace = -1; // the place the last re-pagination showed
    QObject m_deferredWork; // owns the queued re-pagination
};

} // namespace quillon
