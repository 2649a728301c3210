#pragma once
// QuillonApp: the running program's windows around one reader session. It
// owns the session, the main window, the bookshelf and move/copy dialogs
// and the search, bookmark, contents and reading style dialogs, runs the
// start sequence and carries each command of the main window's actions to
// the session or to the dialog that serves it.
#include "app/main_window.h"
#include "contents/ui/contents_form.h"
#include "fullscreen/ui/full_screen_form.h"
#include "index/ui/index_form.h"
#include "platform/qt/help_key.h"
#include "bookmarks/ui/bookmark_form.h"
#include "search/ui/find_form.h"
#include "style/ui/reading_style_form.h"

#include "session/reader_session.h"
#include "shelf/book_list_form.h"
#include "shelf/move_copy_form.h"

#include <QString>
#include <QTimer>

namespace quillon {

class QuillonApp {
public:
    // platform's services must outlive the program. defaultProgramDirectory
    // is where a first run puts the program's files (defaultProgramDirectory()
    // of the directory setup for the real program).
    QuillonApp(const Platform& platform, const QString& defaultProgramDirectory);
    QuillonApp(const QuillonApp&) = delete;
    QuillonApp& operator=(const QuillonApp&) = delete;

    // The start sequence of the session, then the maximised window.
    void start();

    // Opens a book named on the command line: the road of a file picked
    // with "Browse Drive", the offer to bring it into the books directory
    // included. True when it was opened.
    bool openBook(const QString& path) { return m_session.openBook(path); }

    // A later Quillon for this bookshelf handed over a book (an absolute
    // path), or none: the reading window comes to the front, and the book
    // opens by the road of openBook as soon as no dialog is up and no long
    // work runs, the moments when the reader could pick it with "Browse
    // Drive". A book handed over while another one waits takes its place.
    void takeHandedBook(const QString& path);
    // The handed book that waits to be opened; empty for none.
    QString waitingHandedBook() const { return m_handedBook; }

    // Puts other bookshelf and move/copy dialogs in place of the windows
    // (scripted ones in tests); null restores the window.
    void useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog);

    // Runs a command, as its action does.
    void runCommand(Command command);
    // Closes the main window, which asks "Quit?"; always false.
    bool EndProgram();

    ReaderSession& session() { return m_session; }
    BookMain& mainWindow() { return m_window; }
    BookListForm& bookListForm() { return m_bookListForm; }
    MoveCopyForm& moveCopyForm() { return m_moveCopyForm; }
    IndexForm& indexForm() { return m_indexForm; }
    FullScreenForm& fullScreenForm() { return m_fullScreenForm; }
    FindForm& findForm() { return m_findForm; }
    BookmarkForm& bookmarkForm() { return m_bookmarkForm; }
    ContentsForm& contentsForm() { return m_contentsForm; }
    ReadingStyleForm& readingStyleForm() { return m_readingStyleForm; }

    // The session's state, read only: it changes by commands alone.
    const BookState& book() const { return m_state.book(); }
    const PageState& pages() const { return m_state.pages(); }
    const DisplayFont& displayFont() const { return m_state.displayFont(); }
    const BookmarkState& bookmarks() const { return m_state.bookmarks(); }
    const ShelfState& shelf() const { return m_state.shelf(); }
    const IndexState& index() const { return m_state.index(); }
    const ProgramNames& names() const { return m_state.names(); }
    const Directories& directories() const { return m_state.directories(); }
    PageDisplay& pageDisplay() { return m_session.pageDisplay(); }

private:
    void bringToFront();
    void openHandedBookWhenFree();

    ReaderSession m_session;
    const ReaderSession& m_state{m_session}; // the same session, read only
    BookMain m_window;
    BookListForm m_bookListForm;
    MoveCopyForm m_moveCopyForm;
    IndexForm m_indexForm;
    HelpKeyFilter m_helpKey;
    FullScreenForm m_fullScreenForm;
    FindForm m_findForm;
    BookmarkForm m_bookmarkForm;
    ContentsForm m_contentsForm;
    ReadingStyleForm m_readingStyleForm;
    QString m_handedBook;
    QTimer m_handedBookRetry;
};

} // namespace quillon
