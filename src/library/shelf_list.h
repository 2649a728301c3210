#pragma once
// The bookshelf list file "Book.prf" in the data directory, and putting the
// open book on the shelf. The file is
//   header lines (written as "Font = Default" and "Font size = Default",
//     never read, kept as they are)
//   Books in list:
//   Path-792ff-PreferenceFile-792ff-Title   one entry a line, oldest first
//   End of book list.
// The shelf table holds the first ShelfTableRows entries; the rows are read
// and written here, the window only shows them. Every rewrite builds the
// whole new file and replaces the old one in one step; lines this code does
// not understand, and entries beyond the table, are kept.
#include "library/library_context.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillon {

class InputBox;
class MessageBox;

// Loads the entries of the list file into rows 0 .. count - 1 of ShelfTable
// and returns count (at most ShelfTableRows). Without a list file it returns
// 0 and leaves the table as it was. LastShelfIndex is left to the caller.
qint16 LoadBookListForm(LibraryContext& context);

// Appends the entry of row LastShelfIndex (path CurrentBookPath, that row's
// PreferenceFile, title TitleText as typed) to the list file, creating the
// file when there is none. False, with the file untouched, on failure.
bool ModifyUserPreferenceFile(const QString& TitleText, LibraryContext& context,
                              QString* error = nullptr);

// Finds the open listed book (CurrentBookPath, ListedPreferenceFile) in
// rows 0 .. LastShelfIndex and makes its row CurrentShelfIndex. A book no
// longer there is no longer listed (nor its index loaded). True when found.
bool FindListedBook(LibraryContext& context);

// Loads the list file into the table (LastShelfIndex included) and finds
// the open listed book's row in it again (FindListedBook).
void ReloadShelf(LibraryContext& context);

// The entries of the list file as it is now (none without a file); nothing
// when the file is there but cannot be read.
std::optional<QList<ShelfEntry>> ReadShelfEntries(const LibraryContext& context, QString* error = nullptr);

// True when entry is the book at path with that preference file.
bool IsEntryOf(const ShelfEntry& entry, const QString& path, const QString& preferenceFile);

// Unlists the entry of row: removes its line from the list file as the file
// is now (an entry already gone is not looked for), loads the table again
// from the file, and deletes the entry's preference file unless another
// entry still uses it. CurrentShelfIndex keeps naming the book being read;
// when that book is the one unlisted, it is no longer listed and its index
// no longer loaded. False, with table and files unchanged, when the list
// file cannot be rewritten.
bool UnlistShelfEntry(qint16 row, LibraryContext& context, QString* error = nullptr);

enum class AddToShelfResult {
    Added,
    Cancelled, // the title was left empty: nothing changed
    ShelfFull, // the shelf holds ShelfTableRows books; the user was told
    NotSaved,  // the list file could not be written: the user was told, nothing changed
};

// What the window does around putting a book on the shelf.
struct AddToShelfSteps {
    // Sets BookmarkPosition from the page being read.
    std::function<void()> RememberReadingPosition;
    // Updates the toolbar and shows title in the window caption.
    std::function<void(const QString& title)> showListedBook;
};

// The "Add" command: asks for a title (offering the book's short name) and
// puts the book being read on the shelf with a new preference file. The shelf is loaded from the list file
// first, so the new row is the entry's place in the file.
AddToShelfResult AddItToTheList(LibraryContext& context, InputBox& inputBox,
                                MessageBox& messageBox, const AddToShelfSteps& steps);

} // namespace quillon
