#pragma once
// A whole reader without windows, for tests of the roads through the
// program: program directories in a temporary folder, the book engine over a
// RecordingView, the bookshelf and the Open command with scripted dialogs.
#include "engine/book_loader.h"
#include "engine/page_display.h"
#include "engine/pagination.h"
#include "library/bookshelf.h"
#include "library/open_book.h"
#include "library/shelf_list.h"
#include "platform/scripted_platform.h"
#include "recording_view.h"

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

struct ReaderRig {
    ReaderRig();

    QString elsewhere(const QString& name, const QByteArray& bytes);
    // Puts the open book on the shelf under title.
    AddToShelfResult addToShelf(const QString& title);

    QTemporaryDir root;
    ScriptedPlatform platform;
    Directories directories;
    PageState pages;
    BookState book;
    DisplayFont font;
    BookmarkState bookmarks;
    IndexState index;
    ShelfState shelfState;
    RecordingView view;
    EngineHooks hooks;
    CloseBookSteps closeSteps;
    LibraryContext context{directories, platform.fileSystem, shelfState, book, pages, font, bookmarks};
    PageDisplay display{pages, book, view, platform.eventPump};
    Pagination pagination{pages, book, font, view, display, platform.eventPump, hooks,
                          platform.fileSystem};
    BookLoader loader{book, pagination, hooks};
    Bookshelf shelf{context, index, platform.messageBox, platform.openFileDialog, hooks, closeSteps};
    ScriptedBookshelfDialog shelfDialog{shelf};
    ScriptedMoveCopyDialog moveCopy;
    BookOpener opener{context, index, shelf, loader, view, hooks, platform.messageBox, shelfDialog, moveCopy};
    QList<QPair<int, bool>> buttonStates;
    QStringList captions;
};

} // namespace quillon::test
