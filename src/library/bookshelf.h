#pragma once
// What the bookshelf dialog does, without the dialog: choosing a listed book
// or a file from the drive, unlisting and the summary of an entry. A choice
// is only remembered here; the book being read stays open until the open
// command is about to load the chosen one, so a choice that comes to
// nothing (a format that cannot be read, a failed copy) leaves the reader
// where they were.
#include "library/library_context.h"
#include "library/preference_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillon {

class MessageBox;
class OpenFileDialog;

// The book the bookshelf dialog ended with.
struct ShelfChoice {
    QString path;
    bool listed = false; // a shelf entry rather than a file from the drive
    qint16 row = -1;     // the entry's row when listed
    QString preferenceFile; // the entry's preference file when listed
};

// What a change the bookshelf made touched: the shelf's rows, whether the
// book being read is listed, or both.
struct ShelfChange {
    bool rows = false;
    bool bookListing = false;
};
// Whom the bookshelf tells of its changes (the session, which passes them on
// to the windows).
using ShelfChanged = std::function<void(ShelfChange)>;

// The open-file dialog's filters for books.
QStringList bookFileFilters();

class Bookshelf {
public:
    // Changes of the shelf are told to changed.
    // index is the open book's index, which its summary writes with it.
    Bookshelf(LibraryContext& context, const IndexState& index, MessageBox& messages, OpenFileDialog& fileDialog,
              ShelfChanged changed);

    // Loads the list file into the shelf table; returns the titles to list,
    // blanks at both ends removed. LastShelfIndex becomes count - 1.
    QStringList loadShelf();
    // The row of the book being read when it is on the shelf, else -1; as
    // the last loadShelf found it.
    qint16 openBookRow() const;

    // "Open" or a double click on row: the entry's book when its file
    // exists. Otherwise asks whether to unlist the entry (and unlists it
    // after its own question); unlisted is then set.
    std::optional<ShelfChoice> OpeningAFile(qint16 row, bool* unlisted = nullptr);

    // "Browse Drive": a book file picked with the open-file dialog.
    std::optional<ShelfChoice> GetNewFileName();

    // A file named on the command line: the same road as "Browse Drive".
    std::optional<ShelfChoice> chooseFile(const QString& path);

    // "Unlist a Book": asks, then removes row from the shelf and its
    // preference file. True when the row was removed.
    bool UnlistSelection(qint16 row);

    // Title, author, font and notes of row for the summary dialog; an entry
    // whose preference file is missing shows its shelf title alone.
    PreferenceSummary ViewSummaryInfo(qint16 row);
    // "Save" in the summary: row's preference file gets the fields (a
    // missing file is made). False after telling the reader why not.
    bool SaveSummary(qint16 row, const SummaryFields& fields);
    // "Clear Bookmark" was checked in the summary.
    void ClearBookmarkChecked();

private:
    // The message for a path that is no book file to open.
    QString whyNoBook(const QString& path);

    LibraryContext& m_context;
    const IndexState& m_index;
    MessageBox& m_messages;
    OpenFileDialog& m_fileDialog;
    ShelfChanged m_changed;
};

} // namespace quillon
