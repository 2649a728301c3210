#pragma once
// The Open command, from the choice of a book to its first spread: the
// bookshelf dialog, the file type, bringing a file from elsewhere into the
// books directory, closing the book being read, loading the chosen one and
// setting the toolbar for it. The dialogs come in through small interfaces,
// so the whole road runs in tests with scripted answers.
#include "library/bookshelf.h"
#include "library/file_intake.h"
#include "session/session_observer.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillon {

class MessageBox;
class ReaderSession;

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

// Converts a markup book into a text book; returns the text book's path, or
// the empty string after telling the user why it could not.
using MarkupConverter = std::function<QString(const QString& markupPath)>;

class BookOpener {
public:
    BookOpener(ReaderSession& session, Bookshelf& shelf, MessageBox& messages);

    // The dialogs that ask the reader; a question without one is left
    // unanswered (no book chosen, the file left where it is).
    void useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopy);
    void setMarkupConverter(MarkupConverter converter) { m_convertMarkup = std::move(converter); }

    // The toolbar's Open command.
    void OpenBookCommand();
    // A book named on the command line, taken as if picked with "Browse Drive".
    // True when it was opened.
    bool openFromCommandLine(const QString& path);

    // Offers to bring a file from outside the books directory into it.
    // Returns what was done (NewPath then set), or Failed after telling the
    // user what went wrong.
    IntakeResult OfferCopyMove(const QString& CurrentPath, QString& NewPath);

private:
    // True when the chosen book was opened.
    bool openChoice(const ShelfChoice& choice);
    void endQuietly();

    ReaderSession& m_session;
    Bookshelf& m_shelf;
    MessageBox& m_messages;
    BookshelfDialog* m_shelfDialog = nullptr;
    MoveCopyDialog* m_moveCopy = nullptr;
    MarkupConverter m_convertMarkup;
};

} // namespace quillon
