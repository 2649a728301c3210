#pragma once
// The bookshelf while the program runs: a fixed table of rows in the order
// of the bookshelf list file. A row number is a book's identity for the run
// (CurrentShelfIndex in BookState names the row of the book being read).
#include <QString>

#include <array>

namespace quillon {

// Rows of the shelf table: 0 to 1000.
inline constexpr qint16 ShelfTableRows = 1001;

struct ShelfEntry {
    QString Path;           // full path of the book file
    QString Title;          // the title the user gave the book
    QString PreferenceFile; // name of the book's preference file, without directory
};

struct ShelfState {
    // Rows 0 to LastShelfIndex hold the shelf; rows above it are stale.
    std::array<ShelfEntry, ShelfTableRows> ShelfTable;
    // Number of entries minus 1: -1 for an empty shelf. It is 0 until the
    // list file is first loaded.
    qint16 LastShelfIndex = 0;
};

} // namespace quillon
