/*
 * Takes a book chosen on the shelf or named on the command line through to a loaded book.
 * openChoice checks the file type and converts markup through the optional converter. It offers
 * intake for unlisted files, closes the book being read, fills BookState and loads the new book.
 * It then sets toolbar elements through the engine hooks. Failure paths from the markup step on
 * end in endQuietly, which clears the busy cursor and the process label.
 */
#include "open_book.h"

#include "engine/book_loader.h"
#include "engine/book_reader.h"
#include "engine/reading_view.h"
#include "library/directory_setup.h"
#include "platform/message_box.h"

#include <QDir>

namespace quillon {

namespace {

const QString ProgramName = QStringLiteral("Quillon");

} // namespace

QString bookCaption(const LibraryContext& context)
{
    const BookState& book = context.book;
    // The index is checked against ShelfTableRows before ShelfTable is read, so an unset or stale
    // index falls back to the path.
    if (book.BookIsListed && book.CurrentShelfIndex >= 0 && book.CurrentShelfIndex < ShelfTableRows) {
        const QString title = context.shelf.ShelfTable[book.CurrentShelfIndex].Title.trimmed();
        if (!title.isEmpty())
            return title;
    }
    return book.CurrentBookPath;
}

BookOpener::BookOpener(LibraryContext& context, IndexState& index, Bookshelf& shelf, BookLoader& loader,
                       ReadingView& view, EngineHooks& hooks, MessageBox& messages, BookshelfDialog& shelfDialog,
                       MoveCopyDialog& moveCopy)
    : m_context(context)
    , m_index(index)
    , m_shelf(shelf)
    , m_loader(loader)
    , m_view(view)
    , m_hooks(hooks)
    , m_messages(messages)
    , m_shelfDialog(shelfDialog)
    , m_moveCopy(moveCopy)
{
}

void BookOpener::OpenBookCommand()
{
    if (m_context.pages.LoadRunning)
        return;
    if (const std::optional<ShelfChoice> choice = m_shelfDialog.OfferBookList())
        openChoice(*choice);
}

bool BookOpener::openFromCommandLine(const QString& path)
{
    // Refuses while a load is running and reports false, as for any book not opened.
    if (m_context.pages.LoadRunning)
        return false;
    const std::optional<ShelfChoice> choice = m_shelf.chooseFile(path);
    return choice && openChoice(*choice);
}

void BookOpener::endQuietly()
{
    m_view.setBusyCursor(false);
    m_view.updateProcessLabel(QString());
}

qint16 BookOpener::OfferCopyMove(const QString& CurrentPath, QString& NewPath)
{
    const QString books = m_context.directories.BooksDirectory;
    // Files already in the books directory never reach the dialog, and NewPath is left unchanged.
    if (isInBooksDirectory(CurrentPath, books))
        return IntakeResult::NothingDone;
    const IntakeOutcome outcome = intakeFile(CurrentPath, m_moveCopy.chooseIntake(), books, m_context.fileSystem);
    // intakeFile never removes the source on failure, so the user is told, with the error after a
    // CR, and the original file stays where it was.
    if (!outcome.ok) {
        m_messages.show(QStringLiteral("'") + GetShortName(CurrentPath) + QStringLiteral("' could not be brought into ")
                            + QDir::toNativeSeparators(books) + QLatin1Char('\r') + outcome.error,
                        MessageButtons::Ok, ProgramName, 8);
        return IntakeFailed;
    }
    NewPath = outcome.newPath;
    return outcome.result;
}

bool BookOpener::openChoice(const ShelfChoice& choice)
{
    BookState& book = m_context.book;
    QString path = choice.path;
    qint16 fileType = 0;
    // Only TXT, HTM and HTML go on: QLF and RTF get a message, and any other extension returns
    // false without one.
    const QString extension = GetFileType(path, fileType);
    if (extension == u"QLF" || extension == u"RTF") {
        m_messages.show(QStringLiteral("Not implemented yet."), MessageButtons::Ok, ProgramName, 0);
        return false;
    }
    if (extension == u"HTM" || extension == u"HTML") {
        m_view.updateProcessLabel(QStringLiteral("Converting markup file to text"));
        // With no converter the path becomes empty and the message below explains why; an empty
        // result from a converter gets no second message.
        path = m_convertMarkup ? m_convertMarkup(path) : QString();
        if (path.isEmpty()) {
            if (!m_convertMarkup)
                m_messages.show(QStringLiteral("'") + GetShortName(choice.path)
                                    + QStringLiteral("' is a markup book, which this version cannot convert."),
                                MessageButtons::Ok, ProgramName, 0);
            endQuietly();
            return false;
        }
        // The converted book is loaded as text, whatever type was given for the markup file.
        fileType = FileTypeCode::Text;
    } else if (extension != u"TXT") {
        return false;
    }

    if (!choice.listed) {
        QString newPath;
        const qint16 intake = OfferCopyMove(path, newPath);
        if (intake == IntakeFailed) {
            endQuietly();
            return false;
        }
        // NothingDone keeps the chosen path; this covers Leave and files already in the books
        // directory. Only Copied or Moved switch to the new path and are announced.
        if (intake == IntakeResult::Copied || intake == IntakeResult::Moved) {
            path = newPath;
            m_messages.show(QStringLiteral("'") + GetShortName(path) + QStringLiteral("' has been ")
                                + (intake == IntakeResult::Copied ? QStringLiteral("copied") : QStringLiteral("moved"))
                                + QStringLiteral(" to ") + m_context.directories.BooksDirectory,
                            MessageButtons::Ok, ProgramName, 8);
        }
    }
    // An empty path stops here, before the book being read is closed.
    if (path.isEmpty()) {
        endQuietly();
        return false;
    }

    m_view.setBusyCursor(true);
    m_view.updateProcessLabel(QStringLiteral("Opening Book"));
    // Closed before CurrentBookPath and CurrentShelfIndex are overwritten, so it still gets the
    // old book's shelf row.
    if (book.BookIsOpen)
        m_shelf.CloseCurrentBook(true, book.CurrentShelfIndex);
    book.CurrentBookPath = path;
    book.CurrentFileType = fileType;
    book.BookIsListed = choice.listed;
    // An unlisted book keeps the old CurrentShelfIndex, which bookCaption ignores because
    // BookIsListed is now false.
    if (choice.listed)
        book.CurrentShelfIndex = choice.row;
    else
        m_context.pages.BookmarkPosition = 0; // a book from the drive starts at its beginning
    m_view.disableButtons();

    // A failed load clears only the cursor and label; BookState already holds the new path.
    if (!m_loader.LoadBookWithPreferences(path, fileType, true)) {
        endQuietly();
        return false;
    }
    m_view.updateProcessLabel(QStringLiteral("Getting bookmarks"));
    book.BookIsOpen = true;
    callHook(m_hooks.clearIndexLists);
    callHook(m_hooks.showBookCaption);

    m_view.updateProcessLabel(QStringLiteral("Formatting pages"));
    // Elements 1, 11 and 8 are enabled for every opened book, while 2, 3 and 4 depend on whether
    // it is listed.
    for (int element : {1, 11, 8})
        callHook(m_hooks.setButtonState, element, true);
    // IndexIsLoaded is set before the loadPreviousIndex hook runs; an unlisted book leaves it
    // false with element 2 enabled instead.
    if (book.BookIsListed) {
        callHook(m_hooks.setButtonState, 2, false);
        book.IndexIsLoaded = true;
        m_view.updateProcessLabel(QStringLiteral("Loading index"));
        callHook(m_hooks.loadPreviousIndex);
        callHook(m_hooks.setButtonState, 3, true);
        callHook(m_hooks.setButtonState, 4, true);
    } else {
        callHook(m_hooks.setButtonState, 2, true);
        book.IndexIsLoaded = false;
    }
    endQuietly();
    return true;
}

} // namespace quillon
