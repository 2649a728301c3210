#include "library/shelf_list.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_file.h"
#include "platform/file_system.h"
#include "platform/input_box.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"

namespace quillon {

namespace {

const QString ListStart = QStringLiteral("Books in list:");
const QString ListEnd = QStringLiteral("End of book list.");
const QStringList NewFileHeader{QStringLiteral("Font = Default"),
                                QStringLiteral("Font size = Default")};

const QString TitlePrompt = QStringLiteral("What title would you like to give this book?");
constexpr int ShelfFullHelpContext = HelpContext::Bookshelf;

// Where the parts of a list file lie, as line numbers (0-based).
struct ShelfLayout {
    qsizetype listStart = -1; // the "Books in list:" line, or -1 when there is none
    qsizetype listEnd = 0;    // the "End of book list." line, or the end of the file
    bool hasEnd = false;
    QList<qsizetype> entries; // the lines between them that are not blank
};

bool isBlank(const QString& line)
{
    return trimBlanks(line).isEmpty();
}

ShelfLayout parseShelf(const QStringList& lines)
{
    ShelfLayout layout;
    layout.listEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (sameText(lines.at(i), ListStart)) {
            layout.listStart = i;
            break;
        }
    }
    if (layout.listStart < 0)
        return layout;
    for (qsizetype i = layout.listStart + 1; i < lines.size(); ++i) {
        if (sameText(lines.at(i), ListEnd)) {
            layout.listEnd = i;
            layout.hasEnd = true;
            break;
        }
        if (!isBlank(lines.at(i)))
            layout.entries.append(i);
    }
    return layout;
}

// An entry line, read as far as it goes: a line without its separators
// gives the fields it has and leaves the others empty.
ShelfEntry parseEntry(const QString& line)
{
    ShelfEntry entry;
    const qsizetype first = line.indexOf(RecordSeparator);
    if (first < 0) {
        entry.Path = unescapeField(trimBlanks(line));
        return entry;
    }
    entry.Path = unescapeField(trimBlanks(line.left(first)));
    const QString rest = line.mid(first + RecordSeparator.size());
    const qsizetype second = rest.indexOf(RecordSeparator);
    if (second < 0) {
        entry.PreferenceFile = unescapeField(trimBlanks(rest));
        return entry;
    }
    entry.PreferenceFile = unescapeField(trimBlanks(rest.left(second)));
    entry.Title = unescapeField(trimBlanks(rest.mid(second + RecordSeparator.size())));
    return entry;
}

QString entryLine(const QString& path, const QString& preferenceFile, const QString& title)
{
    return escapeField(path) + RecordSeparator + escapeField(preferenceFile) + RecordSeparator
        + escapeField(title);
}

bool isRow(qint16 row)
{
    return row >= 0 && row < ShelfTableRows;
}

// The line of the first entry of lines that is the book at path with that
// preference file, or -1.
qsizetype entryLineOf(const QStringList& lines, const ShelfLayout& layout, const QString& path,
                      const QString& preferenceFile)
{
    for (const qsizetype line : layout.entries) {
        if (IsEntryOf(parseEntry(lines.at(line)), path, preferenceFile))
            return line;
    }
    return -1;
}

// The list file with newLine appended to its entries.
QStringList withEntry(const QStringList& old, const QString& newLine)
{
    QStringList lines;
    if (old.isEmpty()) {
        lines << NewFileHeader << ListStart << newLine << ListEnd;
        return lines;
    }
    const ShelfLayout layout = parseShelf(old);
    if (layout.listStart < 0) {
        // Whatever the file holds stays, as header lines of a new list.
        lines << old << ListStart << newLine << ListEnd;
        return lines;
    }
    lines << old.mid(0, layout.listEnd) << newLine;
    lines << (layout.hasEnd ? old.at(layout.listEnd) : ListEnd);
    if (layout.hasEnd)
        lines << old.mid(layout.listEnd + 1);
    return lines;
}

// The lines of the list file; an empty list when there is no file. Nothing
// when a file is there but cannot be read: it must not be written over.
std::optional<QStringList> readShelfLines(FileSystem& fileSystem, const QString& path,
                                          QString* error)
{
    QString readError;
    if (std::optional<QStringList> lines = readFileLines(fileSystem, path, &readError))
        return lines;
    if (fileSystem.kind(path) != FileSystem::Kind::Missing) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    return QStringList();
}

// The list file without the entry on line gone: the header as it is, the
// other entries in their order (an entry with nothing in it is dropped on
// the way), the end line as the program writes it and whatever followed it.
QStringList withoutEntry(const QStringList& old, const ShelfLayout& layout, qsizetype gone)
{
    QStringList lines = old.mid(0, layout.listStart + 1);
    for (const qsizetype line : layout.entries) {
        const ShelfEntry entry = parseEntry(old.at(line));
        const bool empty = entry.Path.isEmpty() && entry.PreferenceFile.isEmpty() && entry.Title.isEmpty();
        if (line != gone && !empty)
            lines << old.at(line);
    }
    lines << ListEnd;
    if (layout.hasEnd)
        lines << old.mid(layout.listEnd + 1);
    return lines;
}

} // namespace

void ReloadShelf(LibraryContext& context)
{
    context.shelf.LastShelfIndex = qint16(LoadBookListForm(context) - 1);
    FindListedBook(context);
}

qint16 LoadBookListForm(LibraryContext& context)
{
    const QString& path = context.directories.ShelfFilePath;
    if (!context.fileSystem.exists(path))
        return 0;
    const std::optional<QStringList> lines = readFileLines(context.fileSystem, path);
    if (!lines)
        return 0;
    const ShelfLayout layout = parseShelf(*lines);
    qint16 count = 0;
    for (const qsizetype line : layout.entries) {
        if (count >= ShelfTableRows)
            break; // the rest stays in the file
        context.shelf.ShelfTable[count] = parseEntry(lines->at(line));
        ++count;
    }
    return count;
}

bool ModifyUserPreferenceFile(const QString& TitleText, LibraryContext& context, QString* error)
{
    const qint16 row = context.shelf.LastShelfIndex;
    if (!isRow(row))
        return false;
    const QString newLine = entryLine(context.book.CurrentBookPath,
                                      context.shelf.ShelfTable[row].PreferenceFile, TitleText);
    const LineEdit append = [&](const std::optional<QStringList>& old, QStringList& lines, QString*) {
        lines = withEntry(old.value_or(QStringList()), newLine);
        return true;
    };
    return updateFileLines(context.fileSystem, context.directories.ShelfFilePath, append, error);
}

bool FindListedBook(LibraryContext& context)
{
    BookState& book = context.book;
    if (!book.BookIsListed)
        return false;
    const ShelfState& shelf = context.shelf;
    for (qint16 row = 0; row <= shelf.LastShelfIndex && row < ShelfTableRows; ++row) {
        if (IsEntryOf(shelf.ShelfTable[row], book.CurrentBookPath, book.ListedPreferenceFile)) {
            book.CurrentShelfIndex = row;
            return true;
        }
    }
    // Unlisted since it was opened, here or by another Quillon: its file,
    // and the index in it, are no longer the book's.
    book.BookIsListed = false;
    book.IndexIsLoaded = false;
    return false;
}

std::optional<QList<ShelfEntry>> ReadShelfEntries(const LibraryContext& context, QString* error)
{
    const std::optional<QStringList> lines =
        readShelfLines(context.fileSystem, context.directories.ShelfFilePath, error);
    if (!lines)
        return std::nullopt;
    QList<ShelfEntry> entries;
    for (const qsizetype line : parseShelf(*lines).entries)
        entries.append(parseEntry(lines->at(line)));
    return entries;
}

bool IsEntryOf(const ShelfEntry& entry, const QString& path, const QString& preferenceFile)
{
    return entry.Path == path && sameText(entry.PreferenceFile, preferenceFile);
}

bool UnlistShelfEntry(qint16 row, LibraryContext& context, QString* error)
{
    ShelfState& shelf = context.shelf;
    if (!isRow(row) || row > shelf.LastShelfIndex)
        return false;
    const ShelfEntry removed = shelf.ShelfTable[row];

    // Only this entry's line goes: entries another Quillon added since the
    // table was loaded stay, and an entry already gone is not looked for.
    // Unset until the file could be read.
    std::optional<bool> found;
    const LineEdit remove = [&](const std::optional<QStringList>& old, QStringList& lines, QString*) {
        const QStringList current = old.value_or(QStringList());
        const ShelfLayout layout = parseShelf(current);
        const qsizetype gone = entryLineOf(current, layout, removed.Path, removed.PreferenceFile);
        found = gone >= 0;
        if (*found)
            lines = withoutEntry(current, layout, gone);
        return *found;
    };
    if (!updateFileLines(context.fileSystem, context.directories.ShelfFilePath, remove, error)
        && found.value_or(true))
        return false;
    ReloadShelf(context);
    if (!*found)
        return true;

    const QString preferencePath =
        PreferenceFilePath(context.directories, removed.PreferenceFile);
    if (preferencePath.isEmpty())
        return true;
    for (qint16 k = 0; k <= shelf.LastShelfIndex; ++k) {
        if (sameText(shelf.ShelfTable[k].PreferenceFile, removed.PreferenceFile))
            return true; // still the file of another entry
    }
    if (context.fileSystem.exists(preferencePath))
        context.fileSystem.removeFile(preferencePath);
    return true;
}

AddToShelfResult AddItToTheList(LibraryContext& context, InputBox& inputBox,
                                MessageBox& messageBox, const AddToShelfSteps& steps)
{
    ShelfState& shelf = context.shelf;
    BookState& book = context.book;

    // The row of the new entry must be its place in the file, and a full
    // shelf must be known before the user is asked anything.
    shelf.LastShelfIndex = qint16(LoadBookListForm(context) - 1);
    if (shelf.LastShelfIndex >= ShelfTableRows - 1) {
        messageBox.show(QStringLiteral("The bookshelf is full: it already holds %1 books.")
                                .arg(ShelfTableRows)
                            + u'\r' + QStringLiteral("Unlist a book before you add another one."),
                        MessageButtons::Ok, ProgramName, ShelfFullHelpContext);
        return AddToShelfResult::ShelfFull;
    }

    const QString answer = inputBox.ask(TitlePrompt, ProgramName, GetShortName(book.CurrentBookPath));
    if (answer.isEmpty())
        return AddToShelfResult::Cancelled;

    const QString preferenceFile = NewPreferenceFileName(context);
    const qint16 savedLast = shelf.LastShelfIndex;
    const qint16 savedCurrent = book.CurrentShelfIndex;
    const QString savedListed = book.ListedPreferenceFile;
    const qint16 row = qint16(shelf.LastShelfIndex + 1);
    const ShelfEntry savedRow = shelf.ShelfTable[row];

    shelf.LastShelfIndex = row;
    shelf.ShelfTable[row] = ShelfEntry{book.CurrentBookPath, answer, preferenceFile};
    book.CurrentShelfIndex = row;
    book.ListedPreferenceFile = preferenceFile;

    QString error;
    if (!ModifyUserPreferenceFile(answer, context, &error)) {
        shelf.ShelfTable[row] = savedRow;
        shelf.LastShelfIndex = savedLast;
        book.CurrentShelfIndex = savedCurrent;
        book.ListedPreferenceFile = savedListed;
        messageBox.show(QStringLiteral("The book could not be added to the bookshelf.") + u'\r' + error,
                        MessageButtons::Ok, ProgramName, ShelfFullHelpContext);
        return AddToShelfResult::NotSaved;
    }

    book.BookIsListed = true;
    book.StoredIndexWords.clear();
    book.StoredBookmarkLines.clear();
    // Another Quillon may have added books meanwhile: the row is the
    // entry's place in the file as it is now.
    ReloadShelf(context);
    if (book.BookIsListed)
        shelf.ShelfTable[book.CurrentShelfIndex].Title = answer; // as typed, until the next load
    if (steps.RememberReadingPosition)
        steps.RememberReadingPosition();
    // A preference file that cannot be written now is written when the
    // book is closed; the entry is on the shelf either way.
    if (!WriteBookPreferenceFile(FromSummary::No, book.CurrentShelfIndex, context, {}, {}, &error))
        messageBox.show(QStringLiteral("'") + answer
                            + QStringLiteral("' is on the bookshelf, but its notes file could not be written yet;"
                                             " it is written again when the book is closed.")
                            + u'\r' + error,
                        MessageButtons::Ok, ProgramName, ShelfFullHelpContext);
    book.IndexIsLoaded = book.BookIsListed;
    if (steps.showListedBook)
        steps.showListedBook(answer);
    return AddToShelfResult::Added;
}

} // namespace quillon
