#pragma once
// A whole reader without windows, for tests of the roads through the
// program: a reader session over scripted platform services, its program
// directories in a temporary folder, scripted bookshelf and move/copy
// dialogs, and a RecordingView observing what the windows would show.
#include "platform/scripted_platform.h"
#include "recording_view.h"
#include "session/reader_session.h"

#include <QQueue>
#include <QTemporaryDir>

#include <functional>

namespace quillon::test {

// Answers the bookshelf dialog with queued steps, each acting on the
// bookshelf as the dialog's buttons would.
class ScriptedBookshelfDialog : public BookshelfDialog {
public:
    using Step = std::function<std::optional<ShelfChoice>(Bookshelf&)>;
    explicit ScriptedBookshelfDialog(Bookshelf& shelf)
        : m_shelf(shelf)
    {
    }
    void queue(Step step) { m_steps.enqueue(std::move(step)); }
    std::optional<ShelfChoice> OfferBookList() override
    {
        m_shelf.loadShelf();
        return m_steps.isEmpty() ? std::nullopt : m_steps.dequeue()(m_shelf);
    }

private:
    Bookshelf& m_shelf;
    QQueue<Step> m_steps;
};

class ScriptedMoveCopyDialog : public MoveCopyDialog {
public:
    QQueue<IntakeChoice> answers;
    int calls = 0;
    IntakeChoice chooseIntake() override
    {
        ++calls;
        return answers.isEmpty() ? IntakeChoice::Leave : answers.dequeue();
    }
};

// Setting a session's state up for a test. Each helper makes the change
// through the session's commands or has the session tell its observers (the
// windows) of it, as the real change would.

// The open book's flags and page count as the command rules read them, for
// tests of what the windows make of each state; no book is loaded.
struct BookFlags {
    bool open = false;
    bool listed = false;
    bool indexLoaded = false;
    qint16 pageCount = 0;
};
void setBookFlags(ReaderSession& session, const BookFlags& flags);
// Marks a load as running, or as over, as a load does at its start and end.
void setLoadRunning(ReaderSession& session, bool running);
// Adds a bookmark for page at character position through the bookmark
// list, answering its question for the name with name. True when added.
bool addBookmark(ReaderSession& session, ScriptedInputBox& input, const QString& name, qint32 page,
                 qint32 position);

struct ReaderRig {
    // A started session whose pages are 360 pixels wide and 20 lines of
    // book text high in DejaVu Sans 10.
    ReaderRig();
    // The same over the program directory of another rig: a second Quillon
    // on the same bookshelf.
    explicit ReaderRig(const QString& sharedProgramDirectory);

    QString elsewhere(const QString& name, const QByteArray& bytes);
    // Puts the open book on the shelf under title.
    AddToShelfResult addToShelf(const QString& title);
    // Opens text as books/story.txt and puts it on the shelf under title.
    // True when both worked.
    bool openListedBook(const QByteArray& text, const QString& title);
    // Opens a listed book of 2000 one-sentence lines, many spreads long, on
    // the spread of page 41, and returns the first 40 characters of that
    // page's book text (empty when the book did not open).
    QString openLongListedBookAtPage41();
    // Puts pages of these book texts in place of an open book, each stored
    // as pagination stores it, and shows the first spread.
    void openPages(const QStringList& bookTexts);

    QTemporaryDir root;
    QString programDirectory; // root/program unless shared
    ScriptedPlatform platform;
    ReaderSession session{platform.platform(), programDirectory};
    RecordingView view{session.view()};
    ScriptedBookshelfDialog shelfDialog{session.bookshelf()};
    ScriptedMoveCopyDialog moveCopy;

    // The session's state and units, by their short names.
    const Directories& directories = session.directories();
    BookState& book = session.book();
    PageState& pages = session.pages();
    DisplayFont& font = session.displayFont();
    BookmarkState& bookmarks = session.bookmarks();
    IndexState& index = session.index();
    ShelfState& shelfState = session.shelf();
    LibraryContext& context = session.context();
    PageDisplay& display = session.pageDisplay();
    Pagination& pagination = session.pagination();
    Bookshelf& shelf = session.bookshelf();
    BookOpener& opener = session.opener();
};

} // namespace quillon::test
