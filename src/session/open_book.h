#pragma once
// The Open command, from the choice of a book to its first spread: the
// bookshelf dialog, the file type, converting a markup book into a text
// book, bringing a file from elsewhere into the books directory, closing
// the book being read, loading the chosen one and setting the toolbar for
// it. The dialogs come in through small interfaces, so the whole road runs
// in tests with scripted answers.
#include "library/book_kind.h"
#include "library/bookshelf.h"
#include "library/file_intake.h"
#include "library/library_context.h"
#include "session/session_observer.h"

#include <QString>

#include <optional>

namespace quillon {

class BookIndex;
class MarkupConverter;
class MessageBox;
class SessionRequests;
class SessionView;
class SettingsStore;

// The bookshelf dialog: the book the user chose, or nothing.
class BookshelfDialog {
public:
    virtual ~BookshelfDialog() = default;
    virtual std::optional<ShelfChoice> OfferBookList() = 0;
};

// The move/copy dialog for a file from outside the books directory.
class MoveCopyDialog {
public:
    virtual ~MoveCopyDialog() = default;
    virtual IntakeChoice chooseIntake() = 0;
};

class BookOpener {
public:
    // The book, its pages, the directories and the file system are reached
    // through context. session closes the book being read, loads the chosen
    // one and shows it; the opened book's index is filled through index.
    BookOpener(LibraryContext& context, SessionView& view, Bookshelf& shelf, MarkupConverter& converter,
               BookIndex& index, MessageBox& messages, SettingsStore& settings, SessionRequests& session);

    // The dialogs that ask the reader; a question without one is left
    // unanswered (no book chosen, the file left where it is).
    void useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopy);

    // The toolbar's Open command.
    void OpenBookCommand();
    // A book named on the command line, taken as if picked with "Browse
    // Drive", but read as its content type says: plain text (or a type
    // derived from it) as a text book, HTML or XHTML as a markup book;
    // anything else is refused with the reason. True when it was opened.
    bool openFromCommandLine(const QString& path);

    // Offers to bring a file from outside the books directory into it.
    // Returns what was done (NewPath then set), or Failed after telling the
    // user what went wrong.
    IntakeResult OfferCopyMove(const QString& CurrentPath, QString& NewPath);

private:
    // True when the chosen book was opened. openChoice goes by the file's
    // extension; openChoiceAs reads it as the kind given.
    bool openChoice(const ShelfChoice& choice);
    bool openChoiceAs(const ShelfChoice& choice, BookKind kind);
    // Converts the markup book into a text book in the books directory and
    // returns the text book's path, or nothing after the converter told why
    // not; the open book then stays as it was.
    std::optional<QString> convertMarkupBook(const QString& markupPath);
    void endQuietly();

    LibraryContext& m_context;
    SessionView& m_view;
    Bookshelf& m_shelf;
    MarkupConverter& m_converter;
    BookIndex& m_index;
    MessageBox& m_messages;
    SettingsStore& m_settings;
    SessionRequests& m_session;
    BookshelfDialog* m_shelfDialog = nullptr;
    MoveCopyDialog* m_moveCopy = nullptr;
};

} // namespace quillon
