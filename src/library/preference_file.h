#pragma once
// The per-book preference file "BK<n>.PRF" in the data directory: creating,
// rewriting and reading it, and replacing its index section. Each function
// reads the file into a PreferenceDocument (preference_document.h, which also
// shows the file's layout), changes the value, and writes the whole new file
// in place of the old one in one step, so a failure leaves the old file as it
// was. Keeps no state of its own: it reads into and writes from the
// LibraryContext. No dialog is shown here; the fields of the summary and
// index dialogs come in as values.
#include "library/library_context.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

// The summary dialog's entries that a rewrite takes when FromSummary is set.
struct SummaryFields {
    QString TitleText;
    QString AuthorText;
    QString NoteText;           // lines separated by line breaks
    bool BookmarkCheck = false; // "Clear Bookmark": the reading position becomes 0
};

// What the summary view shows of a preference file.
struct PreferenceSummary {
    QString TitleText;
    QString AuthorText;
    QString FontNameText;
    QString FontSizeText;
    QString NoteText; // note lines joined by "\n"
};

// The name, without directory, of the first "BK" + n + ".PRF" (n = 0, 1, ...)
// that no file in DataDirectory has and no shelf row 0 .. LastShelfIndex uses.
QString NewPreferenceFileName(const LibraryContext& context);

// True when name may be joined to DataDirectory: a plain file name, with no
// directory part, no "..", and not the name of the bookshelf list or the
// scratch file.
bool IsPlainPreferenceFileName(const QString& name, const Directories& directories);

// DataDirectory + name, or the empty string when name is not a plain file
// name (such a row counts as having no preference file).
QString PreferenceFilePath(const Directories& directories, const QString& name);

// Whether a rewrite takes the summary dialog's fields.
enum class FromSummary : bool { No, Yes };
// Whether reading a preference file makes its font the display font: when
// a book is opened, not when the open book is paginated anew.
enum class ChangeFonts : bool { No, Yes };

// Creates or rewrites a preference file.
// Without FromSummary: the file of row CurrentShelfIndex (callers pass that
// row as BookNum). A missing file is created with the 17 lines of a new book:
// title, path and file name of row BookNum, the current font and
// BookmarkPosition, empty sections. An existing file keeps its title, author,
// path, file name and notes; the font lines, position, index words (the word
// part of each IndexList entry) and bookmarks are written afresh. Lines of
// the bookmark section that are no bookmark (no name, a position that is not
// above 0) are kept after the bookmarks.
// With FromSummary: the file of row BookNum gets summary's title, author and
// notes (and position 0 when BookmarkCheck). Its font, position, index and
// bookmark lines are written afresh only when row BookNum is the book being
// read; for any other row they are kept as they are.
// A file in an older layout, shorter than expected or without some of its
// section end lines is written in the current layout; lines that have no
// place in it are kept at its end. Returns false, with the old file
// untouched, when nothing could be written; also false when the row has no
// preference file.
bool WriteBookPreferenceFile(FromSummary fromSummary, qint16 BookNum, LibraryContext& context,
                             const SummaryFields& summary = {},
                             const QStringList& IndexList = {}, QString* error = nullptr);

// Reads the preference file of row CurrentShelfIndex: with ChangeFonts the
// stored font becomes the display font; the reading position becomes
// BookmarkPosition; the index words are appended to IndexWords; with
// ChangeFonts the bookmarks are appended to Bookmarks. Nothing is emptied
// first. A missing file, or a row without a preference file, changes nothing.
// Values that cannot be converted are skipped; reading goes on.
void GetBookPreferences(ChangeFonts changeFonts, LibraryContext& context);

// The lines of the index section of the preference file of row
// CurrentShelfIndex, as GetBookPreferences reads them; none when the file or
// the row's file name is missing.
QStringList ReadIndexWords(const LibraryContext& context);

// Replaces the index section of the preference file of row CurrentShelfIndex
// by the word part of each IndexList entry; every other line stays.
bool ReplaceIndexSection(LibraryContext& context, const QStringList& IndexList,
                         QString* error = nullptr);

// Title, author, font name and size (by position, lines 1, 2, 5 and 6 of
// those before the first section: the text after the first "=", blanks
// removed) and the notes of the preference file of shelf row row; nothing
// when it cannot be read.
std::optional<PreferenceSummary> ReadPreferenceSummary(const LibraryContext& context, qint16 row);

// The word part of an index list entry: the text before its last " - "
// (before its first "-" when it has no " - "), blanks removed; nothing for
// an entry without "-".
std::optional<QString> indexEntryWord(const QString& entry);

} // namespace quillon
