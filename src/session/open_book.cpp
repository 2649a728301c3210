/*
 * Takes a chosen book from the shelf dialog or the command line to an open, displayed book.
 * openChoice picks a kind from the extension, or from the content type for a listed book.
 * openChoiceAs then converts markup to text, offers to bring an unlisted file into the books
 * directory, closes any open book, records the new one in BookState, loads it through the session
 * and sets the toolbar for it. Each failure inside openChoiceAs ends in endQuietly; the dialogs
 * given to useDialogs may be null.
 */
#include "open_book.h"

#include "engine/book_reader.h"
#include "index/book_index.h"
#include "library/book_kind.h"
#include "library/directory_setup.h"
#include "library/settings.h"
#include "markup/markup_converter.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "session/session_requests.h"
#include "session/session_view.h"

#include <QDir>

namespace quillon {

BookOpener::BookOpener(LibraryContext& context, SessionView& view, Bookshelf& shelf, MarkupConverter& converter,
                       BookIndex& index, MessageBox& messages, SettingsStore& settings, SessionRequests& session)
    : m_context(context)
    , m_view(view)
    , m_shelf(shelf)
    , m_converter(converter)
    , m_index(index)
    , m_messages(messages)
    , m_settings(settings)
    , m_session(session)
{
}

void BookOpener::useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopy)
{
    m_shelfDialog = shelfDialog;
    m_moveCopy = moveCopy;
}

void BookOpener::OpenBookCommand()
{
    // Nothing starts while a long load runs, and without a shelf dialog no book can be chosen.
    if (m_session.longWorkRunning() || !m_shelfDialog)
        return;
    if (const std::optional<ShelfChoice> choice = m_shelfDialog->OfferBookList())
        openChoice(*choice);
    else
        // The dialog may have unlisted the book being read.
        m_view.EnableButtons();
}

bool BookOpener::openFromCommandLine(const QString& path)
{
    // Refused while long work runs, reported as false like any other failure.
    if (m_session.longWorkRunning())
        return false;
    const std::optional<ShelfChoice> choice = m_shelf.chooseFile(path);
    // Without a shelf choice for the path the open is refused with no message.
    if (!choice)
        return false;
    // Named from outside (the desktop offers Quillon for every text and
    // HTML file), so the content type decides, not the extension.
    const BookKindAnswer answer = bookKindOfFile(m_context.fileSystem, path);
    // The message gives the reason from the same answer; nothing was made busy yet, so no clean-up
    // is needed.
    if (answer.kind == BookKind::NotABook) {
        m_messages.show(notABookMessage(path, answer), MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
        return false;
    }
    return openChoiceAs(*choice, answer.kind);
}

// Clears the busy pointer and empties the status line; every failure exit of openChoiceAs and its
// success path end here.
void BookOpener::endQuietly()
{
    m_view.setBusy(false);
    m_view.UpdateProcessLabel(QString());
}

std::optional<QString> BookOpener::convertMarkupBook(const QString& markupPath)
{
    m_view.UpdateProcessLabel(QStringLiteral("Converting markup file to text"));
    // The text book goes into the books directory under the markup file's name without directory
    // and extension, plus .txt: a markup file guide.html becomes guide.txt there.
    const QString textPath =
        m_context.directories.BooksDirectory + GetShortName(markupPath) + QStringLiteral(".txt");
    // Runs before the conversion, so it happens whether or not the conversion succeeds.
    RememberMarkupDirectory(m_settings, markupPath);
    // The conversion shows its progress on the page label; a failed one
    // gives the label back to the book that stays open.
    const NavigationState before = m_view.display().surface(ReadingWindow::Main).navigation;
    m_view.setBusy(true);
    // The window's events run during the conversion: no command may start.
    m_view.DisableButtons();
    const bool converted = m_converter.ConvertFromHTML(markupPath, textPath);
    m_view.setBusy(false);
    // On success the buttons stay disabled; openChoiceAs makes the pointer busy again before
    // loading.
    if (converted)
        return textPath;
    // The converter's progress overwrote the page label, so the saved text and visibility are put
    // back.
    m_view.setPageLabel(before.pageLabel);
    m_view.setPageLabelVisible(before.pageLabelVisible);
    m_view.EnableButtons();
    endQuietly();
    return std::nullopt;
}

IntakeResult BookOpener::OfferCopyMove(const QString& CurrentPath, QString& NewPath)
{
    const QString books = m_context.directories.BooksDirectory;
    // A file already in the books directory needs no move or copy, and no dialog is shown.
    if (isInBooksDirectory(CurrentPath, books))
        return IntakeResult::NothingDone;
    // Without a dialog the choice is Leave, which still goes through intakeFile for its result.
    const IntakeChoice choice = m_moveCopy ? m_moveCopy->chooseIntake() : IntakeChoice::Leave;
    const IntakeOutcome outcome = intakeFile(CurrentPath, choice, books, m_context.fileSystem);
    if (!outcome.ok) {
        m_messages.show(QStringLiteral("'") + GetShortName(CurrentPath) + QStringLiteral("' could not be brought into ")
                            + QDir::toNativeSeparators(books) + QLatin1Char('\r') + outcome.error,
                        MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
        return IntakeResult::Failed;
    }
    // NewPath is written only on success; after Failed it keeps what the caller passed.
    NewPath = outcome.newPath;
    return outcome.result;
}

bool BookOpener::openChoice(const ShelfChoice& choice)
{
    qint16 fileType = 0;
    // Only the returned extension decides the kind here; the type code filled in is not used.
    const QString extension = GetFileType(choice.path, fileType);
    if (extension == u"QLF" || extension == u"RTF") {
        m_messages.show(QStringLiteral("Not implemented yet."), MessageButtons::Ok, ProgramName,
                        HelpContext::Contents);
        return false;
    }
    if (extension == u"HTM" || extension == u"HTML")
        return openChoiceAs(choice, BookKind::Markup);
    if (extension == u"TXT")
        return openChoiceAs(choice, BookKind::Text);
    // A book put on the shelf after it came in from the command line is
    // read again as it was then, by its content type.
    if (choice.listed) {
        const BookKindAnswer answer = bookKindOfFile(m_context.fileSystem, choice.path);
        if (answer.kind != BookKind::NotABook)
            return openChoiceAs(choice, answer.kind);
    }
    return false;
}

bool BookOpener::openChoiceAs(const ShelfChoice& choice, BookKind kind)
{
    BookState& book = m_context.book;
    QString path = choice.path;
    // Every book is loaded as text, because a markup book has been converted by the time it loads.
    const qint16 fileType = FileTypeCode::Text; // markup is read after its conversion
    if (kind == BookKind::Markup) {
        const std::optional<QString> textPath = convertMarkupBook(path);
        if (!textPath)
            return false;
        path = *textPath;
    }

    if (!choice.listed) {
        QString newPath;
        const IntakeResult intake = OfferCopyMove(path, newPath);
        if (intake == IntakeResult::Failed) {
            endQuietly();
            return false;
        }
        // Any intake result other than Copied or Moved keeps the path as it was.
        if (intake == IntakeResult::Copied || intake == IntakeResult::Moved) {
            path = newPath;
            m_messages.show(QStringLiteral("'") + GetShortName(path) + QStringLiteral("' has been ")
                                + (intake == IntakeResult::Copied ? QStringLiteral("copied") : QStringLiteral("moved"))
                                + QStringLiteral(" to ") + m_context.directories.BooksDirectory,
                            MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
        }
    }
    // Stops before the open book is closed, so that book stays as it was.
    if (path.isEmpty()) {
        endQuietly();
        return false;
    }

    m_view.setBusy(true);
    m_view.UpdateProcessLabel(QStringLiteral("Opening Book"));
    // The current book is closed without asking only after the new one has passed every check
    // above, so a refused choice leaves it open.
    if (book.BookIsOpen)
        m_session.CloseCurrentBook(CloseQuestion::DontAsk);
    book.CurrentBookPath = path;
    book.CurrentFileType = fileType;
    book.BookIsListed = choice.listed;
    if (choice.listed) {
        book.CurrentShelfIndex = choice.row;
        book.ListedPreferenceFile = choice.preferenceFile;
    } else
        m_context.pages.BookmarkPosition = 0; // a book from the drive starts at its beginning
    // The buttons stay disabled through the load; afterwards single commands are switched on
    // rather than through EnableButtons.
    m_view.DisableButtons();

    // ChangeFonts::Yes applies the book's stored font preferences and drops pages kept from
    // earlier paginations of another book.
    if (!m_session.LoadBookWithPreferences(path, fileType, ChangeFonts::Yes)) {
        endQuietly();
        m_session.tellWhyBookDidNotOpen(path);
        return false;
    }
    m_view.UpdateProcessLabel(QStringLiteral("Getting bookmarks"));
    book.BookIsOpen = true;
    // The previous book's index is emptied before a listed book's index is loaded.
    m_index.clear();
    m_session.showBookCaption();

    m_view.UpdateProcessLabel(QStringLiteral("Formatting pages"));
    for (Command command : {Command::Close, Command::Search, Command::FullScreen, Command::Contents})
        m_view.SetButtonState(command, true);
    if (book.BookIsListed) {
        // The listed book's preference file is held until CloseCurrentBook resets the hold; Add is
        // switched off because the book is already on the shelf.
        m_session.holdListedBookFile();
        m_view.SetButtonState(Command::Add, false);
        // Only a listed book gets an index, bookmarks and the Index command; an unlisted book can
        // be added to the shelf instead.
        book.IndexIsLoaded = true;
        m_view.UpdateProcessLabel(QStringLiteral("Loading index"));
        m_index.LoadPreviousIndex();
        m_view.SetButtonState(Command::Bookmarks, true);
        m_view.SetButtonState(Command::Index, true);
    } else {
        m_view.SetButtonState(Command::Add, true);
        book.IndexIsLoaded = false;
    }
    m_view.notify(Change::Book);
    endQuietly();
    return true;
}

} // namespace quillon
