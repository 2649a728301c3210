#pragma once
// The Open command, from the choice of a book to its first spread: the
// bookshelf dialog, the file type, bringing a file from elsewhere into the
// books directory, closing the book being read, loading the chosen one and
// setting the toolbar for it. The dialogs come in through small interfaces,
// so the whole road runs in tests with scripted answers.
#include "library/bookshelf.h"
#include "library/file_intake.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillon {

class BookLoader;
class MessageBox;
class ReadingView;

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

// Failure code of OfferCopyMove besides the result codes: nothing to open.
constexpr qint16 IntakeFailed = -1;

// The caption for the book being read: its shelf title, blanks removed, or
// its path when it is not listed or the title is empty.
QString bookCaption(const LibraryContext& context);

class BookOpener {
public:
    BookOpener(LibraryContext& context, IndexState& index, Bookshelf& shelf, BookLoader& loader, ReadingView& view,
               EngineHooks& hooks, MessageBox& messages, BookshelfDialog& shelfDialog, MoveCopyDialog& moveCopy);

    void setMarkupConverter(MarkupConverter converter) { m_convertMarkup = std::move(converter); }

    // The toolbar's Open command.
    void OpenBookCommand();
    // A book named on the command line, taken as if picked with "Browse Drive".
    // True when it was opened.
    bool openFromCommandLine(const QString& path);

    // Offers to bring a file from outside the books directory into it.
    // Returns a result code (NewPath then set) or IntakeFailed after telling
    // the user what went wrong.
    qint16 OfferCopyMove(const QString& CurrentPath, QString& NewPath);

private:
    // True when the chosen book was opened.
    bool openChoice(const ShelfChoice& choice);
    void endQuietly();

    LibraryContext& m_context;
    IndexState& m_index;
    Bookshelf& m_shelf;
    BookLoader& m_loader;
    ReadingView& m_view;
    EngineHooks& m_hooks;
    MessageBox& m_messages;
    BookshelfDialog& m_shelfDialog;
    MoveCopyDialog& m_moveCopy;
    MarkupConverter m_convertMarkup;
};

} // namespace quillon
