#include "library/preference_file.h"

#include "engine/book_reader.h"
#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_document.h"
#include "platform/file_system.h"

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

// The lines of the preference file at path, or nothing. *missing tells
// whether there is no file at all (as opposed to one that cannot be read,
// which *error then explains).
std::optional<QStringList> readPreferenceLines(FileSystem& fileSystem, const QString& path,
                                               bool* missing, QString* error)
{
    QString readError;
    std::optional<QStringList> lines = readFileLines(fileSystem, path, &readError);
    *missing = !lines && !fileSystem.exists(path);
    if (!lines && !*missing && error)
        *error = readError;
    return lines;
}

// The preference file of shelf row row; nothing when the row has none or
// it cannot be read (*error, when given, then says why).
std::optional<PreferenceDocument> readDocument(const LibraryContext& context, qint16 row,
                                               QString* error = nullptr)
{
    const QString path = rowPreferencePath(context, row);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> lines = readFileLines(context.fileSystem, path, error);
    if (!lines)
        return std::nullopt;
    return PreferenceDocument::fromLines(*lines);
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
        if (context.fileSystem.exists(context.directories.DataDirectory + name))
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

bool WriteBookPreferenceFile(FromSummary fromSummary, qint16 BookNum, LibraryContext& context,
                             const SummaryFields& summary, const QStringList& IndexList,
                             QString* error)
{
    const bool FromSummary = fromSummary == FromSummary::Yes;
    const BookState& book = context.book;
    // The summary of a book is saved into that book's own file; every other
    // write concerns the book being read.
    const qint16 row = FromSummary ? BookNum : book.CurrentShelfIndex;
    if (!isRow(BookNum))
        return false;
    const QString path = rowPreferencePath(context, row);
    if (path.isEmpty())
        return false;

    bool missing = false;
    const std::optional<QStringList> old =
        readPreferenceLines(context.fileSystem, path, &missing, error);
    if (!old && !missing)
        return false;

    // The file of the book being read gets its font, position, index and
    // bookmarks from the program's state; another book's file keeps its own.
    const bool ofOpenBook = !FromSummary
        || (book.BookIsOpen && book.BookIsListed && BookNum == book.CurrentShelfIndex);
    const bool clearPosition = FromSummary && summary.BookmarkCheck;
    const ShelfEntry& entry = context.shelf.ShelfTable[BookNum];

    PreferenceDocument document = PreferenceDocument::fromLines(old.value_or(QStringList()));
    document.completeIdentity(entry.Title, entry.Path, entry.PreferenceFile);
    if (FromSummary) {
        document.setTitle(summary.TitleText);
        document.setAuthor(summary.AuthorText);
        document.setNotes(summary.NoteText);
    }
    if (ofOpenBook || !old) {
        // A new file gets the display font whichever book it is for.
        document.setReadingPosition(ofOpenBook && !clearPosition ? context.pages.BookmarkPosition
                                                                 : 0);
        document.setFont(context.font);
    } else if (clearPosition) {
        document.setReadingPosition(0);
    }
    if (ofOpenBook) {
        document.setIndexWords(indexWordsOf(IndexList));
        document.setBookmarks(context.bookmarks.Bookmarks);
    }
    return rewriteFileLines(context.fileSystem, context.directories.TempFilePath, path,
                            document.toLines(), error);
}

void GetBookPreferences(ChangeFonts changeFonts, LibraryContext& context)
{
    const bool ChangeFonts = changeFonts == ChangeFonts::Yes;
    const std::optional<PreferenceDocument> document =
        readDocument(context, context.book.CurrentShelfIndex);
    if (!document)
        return;
    if (ChangeFonts) {
        const PreferenceFont& stored = document->font;
        DisplayFont& font = context.font;
        font.name = stored.name.value_or(font.name);
        font.size = stored.size.value_or(font.size);
        font.bold = stored.bold.value_or(font.bold);
        font.italic = stored.italic.value_or(font.italic);
        font.strikethru = stored.strikethru.value_or(font.strikethru);
        font.underline = stored.underline.value_or(font.underline);
    }
    if (document->readingPosition)
        context.pages.BookmarkPosition = *document->readingPosition;
    context.book.IndexWords.append(document->indexWords);
    // Formatting an open book anew keeps the bookmarks it has.
    if (ChangeFonts)
        context.bookmarks.Bookmarks.append(document->bookmarks);
}

QStringList ReadIndexWords(const LibraryContext& context)
{
    const std::optional<PreferenceDocument> document =
        readDocument(context, context.book.CurrentShelfIndex);
    return document ? document->indexWords : QStringList();
}

bool ReplaceIndexSection(LibraryContext& context, const QStringList& IndexList, QString* error)
{
    const qint16 row = context.book.CurrentShelfIndex;
    std::optional<PreferenceDocument> document = readDocument(context, row, error);
    if (!document)
        return false;
    document->setIndexWords(indexWordsOf(IndexList));
    return rewriteFileLines(context.fileSystem, context.directories.TempFilePath,
                            rowPreferencePath(context, row), document->toLines(), error);
}

std::optional<PreferenceSummary> ReadPreferenceSummary(const LibraryContext& context, qint16 row)
{
    const std::optional<PreferenceDocument> document = readDocument(context, row);
    if (!document)
        return std::nullopt;
    PreferenceSummary summary;
    summary.TitleText = unescapeField(document->headLineValue(0));
    summary.AuthorText = unescapeField(document->headLineValue(1));
    summary.FontNameText = document->headLineValue(4);
    summary.FontSizeText = document->headLineValue(5);
    summary.NoteText = document->notes.join(u'\n');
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
