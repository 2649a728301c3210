#include "library/preference_file.h"

#include "engine/book_reader.h"
#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_document.h"
#include "library/preference_merge.h"
#include "library/shelf_list.h"
#include "platform/file_system.h"

#include <algorithm>
#include <limits>

namespace quillon {

namespace {

bool isRow(qint16 row)
{
    return row >= 0 && row < ShelfTableRows;
}

// The preference file of shelf row row; empty for a row outside the table
// or one without a usable file name.
QString rowPreferencePath(const LibraryContext& context, qint16 row)
{
    if (!isRow(row))
        return {};
    return PreferenceFilePath(context.directories, context.shelf.ShelfTable[row].PreferenceFile);
}

// The preference file at path; nothing when path is empty or the file
// cannot be read.
std::optional<PreferenceDocument> readDocumentAt(const LibraryContext& context, const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> lines = readFileLines(context.fileSystem, path);
    if (!lines)
        return std::nullopt;
    return PreferenceDocument::fromLines(*lines);
}

// The preference file of the open listed book.
std::optional<PreferenceDocument> readOpenBookDocument(const LibraryContext& context)
{
    return readDocumentAt(context, PreferenceFilePath(context.directories, context.book.ListedPreferenceFile));
}

// The words of the index list: the word part of every entry that has one.
QStringList indexWordsOf(const QStringList& IndexList)
{
    QStringList words;
    for (const QString& entry : IndexList) {
        const std::optional<QString> word = indexEntryWord(entry);
        if (word && !word->isEmpty())
            words.append(*word);
    }
    return words;
}

} // namespace

QString NewPreferenceFileName(const LibraryContext& context)
{
    const ShelfState& shelf = context.shelf;
    auto usedByShelf = [&](const QString& name) {
        for (qint16 row = 0; row <= shelf.LastShelfIndex && row < ShelfTableRows; ++row) {
            if (sameText(shelf.ShelfTable[row].PreferenceFile, name))
                return true;
        }
        return false;
    };
    for (qint64 number = 0; number < std::numeric_limits<qint32>::max(); ++number) {
        const QString name = QStringLiteral("BK%1.PRF").arg(number);
        if (usedByShelf(name))
            continue;
        // A name whose book another Quillon still has open is not free
        // either, though its entry and file may be gone.
        const QString path = context.directories.DataDirectory + name;
        if (context.fileSystem.exists(path) || context.fileSystem.isHeld(path))
            continue;
        return name;
    }
    return QString();
}

bool IsPlainPreferenceFileName(const QString& name, const Directories& directories)
{
    if (name.isEmpty() || name == u"." || name.contains(u".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    const QString reserved[] = {QString(ShelfFileName), QString(TempFileName),
                                fileNameOf(directories.ShelfFilePath),
                                fileNameOf(directories.TempFilePath)};
    for (const QString& other : reserved) {
        if (!other.isEmpty() && sameText(name, other))
            return false;
    }
    return true;
}

QString PreferenceFilePath(const Directories& directories, const QString& name)
{
    if (!IsPlainPreferenceFileName(name, directories))
        return QString();
    QString directory = directories.DataDirectory;
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        directory += u'/';
    return directory + name;
}

namespace {

// The shelf entry a write concerns: the book and its preference file.
struct WriteTarget {
    QString bookPath;
    QString preferenceFile;
    QString path; // the preference file in the data directory
};

// The open listed book's own preference file.
WriteTarget openBookTarget(const LibraryContext& context)
{
    const BookState& book = context.book;
    return {book.CurrentBookPath, book.ListedPreferenceFile,
            PreferenceFilePath(context.directories, book.ListedPreferenceFile)};
}

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Whether the file may be written for target: its entry is on the shelf as
// the list file is now, and the file is not another listed book's (its
// own Path line names another book that has an entry with this file).
bool mayWrite(const LibraryContext& context, const WriteTarget& target,
              const std::optional<PreferenceDocument>& old, QString* error)
{
    if (target.path.isEmpty())
        return false;
    const std::optional<QList<ShelfEntry>> entries = ReadShelfEntries(context, error);
    if (!entries)
        return false;
    const auto entryOf = [&](const QString& bookPath) {
        return std::any_of(entries->cbegin(), entries->cend(), [&](const ShelfEntry& entry) {
            return IsEntryOf(entry, bookPath, target.preferenceFile);
        });
    };
    if (!entryOf(target.bookPath))
        return failWith(error, QStringLiteral("'%1' is no longer on the bookshelf.").arg(target.bookPath));
    if (old && old->path() && *old->path() != target.bookPath && entryOf(*old->path()))
        return failWith(error, QStringLiteral("%1 is the file of another book (%2).")
                                   .arg(target.path, *old->path()));
    return true;
}

// Sets the open book's index words and bookmarks in document: the reader's
// own changes applied to what the file holds now.
void putOpenBookLists(PreferenceDocument& document, bool fileExisted, const LibraryContext& context,
                      const QStringList& IndexList)
{
    const BookState& book = context.book;
    const QStringList words = indexWordsOf(IndexList);
    const QList<BookmarkRecord>& bookmarks = context.bookmarks.Bookmarks;
    // A file that is gone tells nothing of what another writer did.
    document.setIndexWords(fileExisted ? mergeIndexWords(book.StoredIndexWords, words, document.indexWords())
                                       : words);
    document.setBookmarks(fileExisted ? mergeBookmarks(book.StoredBookmarkLines, bookmarks, document.bookmarks())
                                      : bookmarks);
}

// After the open book's file was written from document: what it holds now
// is what the reader read, and each bookmark is as stored.
void rememberWrittenLists(const PreferenceDocument& document, LibraryContext& context)
{
    context.book.StoredIndexWords = document.indexWords();
    context.book.StoredBookmarkLines.clear();
    for (const BookmarkRecord& bookmark : document.bookmarks())
        context.book.StoredBookmarkLines.append(bookmarkLine(bookmark));
    for (BookmarkRecord& bookmark : context.bookmarks.Bookmarks)
        bookmark.storedLine = bookmarkLine(bookmark);
}

} // namespace

bool WriteBookPreferenceFile(FromSummary fromSummary, qint16 BookNum, LibraryContext& context,
                             const SummaryFields& summary, const QStringList& IndexList,
                             QString* error)
{
    const bool FromSummary = fromSummary == FromSummary::Yes;
    const BookState& book = context.book;
    if (!isRow(BookNum))
        return false;
    // The summary of a book is saved into that book's own file; every other
    // write concerns the book being read.
    const ShelfEntry& entry = context.shelf.ShelfTable[BookNum];
    const WriteTarget target = FromSummary
        ? WriteTarget{entry.Path, entry.PreferenceFile, rowPreferencePath(context, BookNum)}
        : openBookTarget(context);
    if (target.path.isEmpty())
        return false;

    // The file of the book being read gets its font, position, index and
    // bookmarks from the program's state; another book's file keeps its own.
    const bool ofOpenBook = !FromSummary
        || (book.BookIsOpen && book.BookIsListed && target.bookPath == book.CurrentBookPath
            && sameText(target.preferenceFile, book.ListedPreferenceFile));
    const bool clearPosition = FromSummary && summary.BookmarkCheck;

    PreferenceDocument written;
    const LineEdit edit = [&](const std::optional<QStringList>& old, QStringList& lines, QString* why) {
        std::optional<PreferenceDocument> current;
        if (old)
            current = PreferenceDocument::fromLines(*old);
        if (!mayWrite(context, target, current, why))
            return false;
        PreferenceDocument document = current.value_or(PreferenceDocument::fromLines({}));
        document.completeIdentity(entry.Title, target.bookPath, target.preferenceFile);
        if (FromSummary) {
            document.setTitle(summary.TitleText);
            document.setAuthor(summary.AuthorText);
            document.setNotes(summary.NoteText);
        }
        if (ofOpenBook || !old) {
            // A new file gets the display font whichever book it is for.
            document.setReadingPosition(ofOpenBook && !clearPosition ? context.pages.BookmarkPosition : 0);
            document.setFont(context.font);
        } else if (clearPosition) {
            document.setReadingPosition(0);
        }
        if (ofOpenBook)
            putOpenBookLists(document, old.has_value(), context, IndexList);
        lines = document.toLines();
        written = document;
        return true;
    };
    if (!updateFileLines(context.fileSystem, target.path, edit, error))
        return false;
    if (ofOpenBook)
        rememberWrittenLists(written, context);
    return true;
}

void GetBookPreferences(ChangeFonts changeFonts, LibraryContext& context)
{
    const bool ChangeFonts = changeFonts == ChangeFonts::Yes;
    const std::optional<PreferenceDocument> document = readOpenBookDocument(context);
    if (!document)
        return;
    if (ChangeFonts) {
        const PreferenceFont& stored = document->font();
        DisplayFont& font = context.font;
        font.name = stored.name.value_or(font.name);
        font.size = stored.size.value_or(font.size);
        font.bold = stored.bold.value_or(font.bold);
        font.italic = stored.italic.value_or(font.italic);
        font.strikethru = stored.strikethru.value_or(font.strikethru);
        font.underline = stored.underline.value_or(font.underline);
    }
    if (document->readingPosition())
        context.pages.BookmarkPosition = *document->readingPosition();
    context.book.IndexWords.append(document->indexWords());
    // Formatting an open book anew keeps the bookmarks it has.
    if (ChangeFonts) {
        context.bookmarks.Bookmarks.append(document->bookmarks());
        context.book.StoredIndexWords = document->indexWords();
        context.book.StoredBookmarkLines = storedLinesOf(document->bookmarks());
    }
}

QStringList ReadIndexWords(const LibraryContext& context)
{
    const std::optional<PreferenceDocument> document = readOpenBookDocument(context);
    return document ? document->indexWords() : QStringList();
}

bool ReplaceIndexSection(LibraryContext& context, const QStringList& IndexList, QString* error)
{
    const WriteTarget target = openBookTarget(context);
    QStringList words;
    const LineEdit edit = [&](const std::optional<QStringList>& old, QStringList& lines, QString* why) {
        if (!old)
            return failWith(why, QStringLiteral("The preference file %1 is missing.").arg(target.path));
        PreferenceDocument document = PreferenceDocument::fromLines(*old);
        if (!mayWrite(context, target, document, why))
            return false;
        words = mergeIndexWords(context.book.StoredIndexWords, indexWordsOf(IndexList), document.indexWords());
        document.setIndexWords(words);
        lines = document.toLines();
        return true;
    };
    if (target.path.isEmpty() || !updateFileLines(context.fileSystem, target.path, edit, error))
        return false;
    context.book.StoredIndexWords = words;
    return true;
}

std::optional<PreferenceSummary> ReadPreferenceSummary(const LibraryContext& context, qint16 row)
{
    const std::optional<PreferenceDocument> document = readDocumentAt(context, rowPreferencePath(context, row));
    if (!document)
        return std::nullopt;
    PreferenceSummary summary;
    summary.TitleText = unescapeField(document->headLineValue(0));
    summary.AuthorText = unescapeField(document->headLineValue(1));
    summary.FontNameText = document->headLineValue(4);
    summary.FontSizeText = document->headLineValue(5);
    summary.NoteText = document->notes().join(u'\n');
    return summary;
}

std::optional<QString> indexEntryWord(const QString& entry)
{
    // A word may hold hyphens of its own ("x-ray"): its pages follow the
    // last " - ". An entry without one is read up to its first "-".
    const qsizetype separator = entry.lastIndexOf(QStringLiteral(" - "));
    const qsizetype end = separator >= 0 ? separator : entry.indexOf(u'-');
    if (end < 0)
        return std::nullopt;
    return trimBlanks(entry.left(end));
}

} // namespace quillon
