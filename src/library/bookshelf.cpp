/*
 * Carries out the bookshelf dialog's actions on the shared LibraryContext, asking and reporting
 * through MessageBox and picking files through OpenFileDialog. Choices come back as ShelfChoice
 * values or nullopt. Each change to the rows or to whether the open book is listed goes to the
 * ShelfChanged callback, found by comparing BookIsListed before and after. Saving a summary writes
 * the open book's index lines with it.
 */
#include "bookshelf.h"

#include "engine/book_reader.h"
#include "library/line_file.h"
#include "library/shelf_list.h"
#include "platform/file_system.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"

#include <utility>

namespace quillon {

QStringList bookFileFilters()
{
    return {QStringLiteral("ASCII Text File (*.txt)"), QStringLiteral("Markup Language (*.htm*)")};
}

Bookshelf::Bookshelf(LibraryContext& context, const IndexState& index, MessageBox& messages,
                     OpenFileDialog& fileDialog, ShelfChanged changed)
    : m_context(context)
    , m_index(index)
    , m_messages(messages)
    , m_fileDialog(fileDialog)
    , m_changed(std::move(changed))
{
}

QStringList Bookshelf::loadShelf()
{
    // The rows may have moved since the open book was opened, or its entry
    // gone: another Quillon may share the shelf.
    const bool wasListed = m_context.book.BookIsListed;
    ReloadShelf(m_context);
    // Only a flip of the listed flag is reported here; the rows are reported below in any case.
    if (wasListed != m_context.book.BookIsListed)
        m_changed({.bookListing = true});
    QStringList titles;
    // Rows run from 0 to LastShelfIndex inclusive; an index of -1 gives an empty list.
    for (qint16 row = 0; row <= m_context.shelf.LastShelfIndex; ++row)
        titles.append(m_context.shelf.ShelfTable[row].Title.trimmed());
    m_changed({.rows = true});
    return titles;
}

qint16 Bookshelf::openBookRow() const
{
    const BookState& book = m_context.book;
    if (!book.BookIsOpen || !book.BookIsListed || book.CurrentShelfIndex < 0
        || book.CurrentShelfIndex > m_context.shelf.LastShelfIndex)
        return -1;
    return book.CurrentShelfIndex;
}

std::optional<ShelfChoice> Bookshelf::OpeningAFile(qint16 row, bool* unlisted)
{
    // Cleared first so every return, early or not, leaves false unless the removal really
    // happened.
    if (unlisted)
        *unlisted = false;
    // A row outside the shelf gives no choice and no message.
    if (row < 0 || row > m_context.shelf.LastShelfIndex)
        return std::nullopt;
    const ShelfEntry& entry = m_context.shelf.ShelfTable[row];
    if (FileExists(m_context.fileSystem, entry.Path))
        return ShelfChoice{.path = entry.Path, .listed = true, .row = row, .preferenceFile = entry.PreferenceFile};
    const QString path = entry.Path;
    const QString question = QStringLiteral("The file ") + path + QStringLiteral(" seems to be missing.")
        + QLatin1Char('\r') + QStringLiteral("Shall I delete it?");
    const MessageAnswer answer = m_messages.show(question, MessageButtons::YesNo, ProgramName, HelpContext::Bookshelf);
    if (answer == MessageAnswer::Yes) {
        // UnlistSelection asks its own confirmation, so the entry goes only after two Yes answers
        // and a successful save.
        const bool removed = UnlistSelection(row);
        if (unlisted)
            *unlisted = removed;
    }
    // A missing file never yields a choice, whether or not its entry was removed.
    return std::nullopt;
}

std::optional<ShelfChoice> Bookshelf::GetNewFileName()
{
    const QString chosen = m_fileDialog.getOpenFileName(bookFileFilters(), m_context.directories.OpenDialogDirectory,
                                                        QString());
    if (chosen.isEmpty())
        return std::nullopt;
    return chooseFile(chosen);
}

QString Bookshelf::whyNoBook(const QString& path)
{
    switch (m_context.fileSystem.kind(path)) {
    case FileSystem::Kind::Directory:
        return QStringLiteral("'") + path + QStringLiteral("' is a folder, not a book.");
    case FileSystem::Kind::Other:
        return notAnOrdinaryFileMessage(path);
    // Missing and File both fall through to the generic can't-find message.
    case FileSystem::Kind::Missing:
    case FileSystem::Kind::File:
        break;
    }
    return QStringLiteral("Can't find the specified file.");
}

std::optional<ShelfChoice> Bookshelf::chooseFile(const QString& path)
{
    if (!FileExists(m_context.fileSystem, path)) {
        m_messages.show(whyNoBook(path), MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
        return std::nullopt;
    }
    ShelfChoice choice; // from the drive: not listed, no row
    choice.path = path;
    return choice;
}

bool Bookshelf::UnlistSelection(qint16 row)
{
    if (row < 0 || row > m_context.shelf.LastShelfIndex)
        return false;
    const QString question = QStringLiteral("All notes amd memos for this file will be lost") + QLatin1Char('\r')
        + QStringLiteral("but not the file itself... continue?");
    if (m_messages.show(question, MessageButtons::YesNo, ProgramName, HelpContext::Unlisting) != MessageAnswer::Yes)
        return false;
    QString error;
    // Read before unlisting so the difference after it can be reported as a listing change.
    const bool wasListed = m_context.book.BookIsListed;
    // On failure nothing is reported to m_changed and the reader sees the error text.
    if (!UnlistShelfEntry(row, m_context, &error)) {
        m_messages.show(QStringLiteral("The bookshelf could not be saved, so the book stays on it.")
                            + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::Unlisting);
        return false;
    }
    // The book being read is no longer listed when its own row went.
    m_changed({.rows = true, .bookListing = wasListed != m_context.book.BookIsListed});
    return true;
}

PreferenceSummary Bookshelf::ViewSummaryInfo(qint16 row)
{
    // A summary read from the preference file wins; otherwise only the trimmed shelf title is
    // filled, and an out-of-range row leaves even that empty.
    if (const std::optional<PreferenceSummary> summary = ReadPreferenceSummary(m_context, row))
        return *summary;
    PreferenceSummary fallback;
    if (row >= 0 && row < ShelfTableRows)
        fallback.TitleText = m_context.shelf.ShelfTable[row].Title.trimmed();
    return fallback;
}

bool Bookshelf::SaveSummary(qint16 row, const SummaryFields& fields)
{
    QString error;
    // The open book's current index lines are passed so the file is written with them.
    if (!WriteBookPreferenceFile(FromSummary::Yes, row, m_context, fields, m_index.IndexList, &error)) {
        // The title for the message is guarded by ShelfTableRows, so a bad row gives an empty
        // name.
        const QString title = row >= 0 && row < ShelfTableRows ? m_context.shelf.ShelfTable[row].Title.trimmed()
                                                               : QString();
        m_messages.show(QStringLiteral("The notes on '") + title + QStringLiteral("' could not be saved.")
                            + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::Summary);
        return false;
    }
    BookState& book = m_context.book;
    const ShelfEntry& entry = m_context.shelf.ShelfTable[row];
    // The flag is set only when the saved entry is the open, listed book itself, matched both by
    // path and by preference file name.
    if (fields.BookmarkCheck && book.BookIsOpen && book.BookIsListed && entry.Path == book.CurrentBookPath
        && sameText(entry.PreferenceFile, book.ListedPreferenceFile))
        // Closing the book would otherwise store the page it is on.
        book.ReadingPositionCleared = true;
    return true;
}

void Bookshelf::ClearBookmarkChecked()
{
    // Only tells the reader; the reset itself comes from BookmarkCheck in SaveSummary.
    m_messages.show(QStringLiteral("This will reset your bookmark."), MessageButtons::Ok, ProgramName,
                    HelpContext::ClearBookmark);
}

} // namespace quillon
