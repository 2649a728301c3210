#pragma once
// The state of the book being read, held in plain structs that the
// reader session owns and hands to the units that read or change it.
#include "page_records.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace quillon {

// File-type code, path and flags of the open book.
struct BookState {
    QString CurrentBookPath;
    qint16 CurrentFileType = 0;
    bool BookIsOpen = false;
    bool BookIsListed = false;
    bool IndexIsLoaded = false;
    qint16 CurrentShelfIndex = 0;
    // The name of the open listed book's preference file. With
    // CurrentBookPath it is the book's place on the shelf: whatever writes
    // the file finds the entry by these two in the list file as it is then,
    // since another Quillon may have moved the rows or unlisted the book.
    QString ListedPreferenceFile;
    QStringList IndexWords; // index words read from the preference file
    // The reader cleared the book's stored place in its summary: the book
    // reopens at its start, whatever page it is closed on.
    bool ReadingPositionCleared = false;
    // The index words and bookmark lines as this reader last read or wrote
    // them in the preference file: a rewrite applies only the changes made
    // since to what the file holds then.
    QStringList StoredIndexWords;
    QStringList StoredBookmarkLines;
};

// The pages of the open book and the spread on display.
struct PageState {
    // The pages of the last pagination: element k is the stored text of
    // page k + 1; the value also answers where pages start and end.
    PageRecords PageArray;
    qint16 PageCount = 0;          // 0 while a load runs
    qint32 CurrentPage = 0;        // left page on display, odd after a display
    qint32 BookmarkPosition = 0;   // where the book reopens; 0 is the start
    bool FullScreenMode = false;   // the full-screen window is the reading window
    bool DisplayBusy = false;      // on while DisplayPages runs
    // The geometry of PageArray, or of the pages a running load cuts.
    qint16 AllowableLines = 0;     // display lines of book text on one page
    QString SpaceString;           // brings a two-digit page number to mid-page
    bool LoadRunning = false;      // a load or re-pagination is under way
    QSizeF PaginatedPageSize;      // the page size the book was last paginated for
    // How the reader likes the pages laid out; the next pagination cuts
    // them for it (the pages in place keep the layout they were cut for, in
    // PageArray's geometry, which the windows draw them with).
    ReadingStyle style;

    // Pages counted by the arithmetic: none while a load runs.
    qint32 countedPages() const { return std::min<qint32>(PageCount, qint32(PageArray.size())); }
    // Puts the pages of a pagination in place, with their geometry.
    void takePages(PageRecords pages)
    {
        PageArray = std::move(pages);
        takeGeometryOfPages();
    }
    // The geometry is PageArray's again (a load failed and the pages stay).
    void takeGeometryOfPages()
    {
        AllowableLines = PageArray.geometry().AllowableLines;
        SpaceString = PageArray.geometry().SpaceString;
        PaginatedPageSize = PageArray.geometry().pageSize;
    }
};

// The index of the open book: one line per word, "word - pages", which the
// preference file's index section is written from.
struct IndexState {
    QStringList IndexList;     // "word - pages" lines, sorted, letter case ignored
    QList<qint32> PageList;    // the "Go to:" pages of the selected line
    qsizetype SelectedEntry = -1; // row of IndexList, -1 when none is selected
    bool Updating = false;     // the pages of index words are being found
};

// One named bookmark of the open book.
struct BookmarkRecord {
    qint32 CharPos = 0; // character position in the stored page texts
    qint32 PageNo = 0;  // page of the bookmark in the current pagination
    QString Notes;
    QString Name;
    // Book text before the bookmark's page, decorations left out: its place
    // whatever the pagination. -1 until it has been placed on pages; held
    // in memory only.
    qint64 bookOffset = -1;
    // The preference file line the bookmark was read from (empty for a new
    // one). While the bookmark is as that line says, the line is written
    // back exactly as it was read.
    QString storedLine;
};

// The bookmarks of the open book.
struct BookmarkState {
    QList<BookmarkRecord> Bookmarks; // BookmarkCount is Bookmarks.size()
    qint16 BookmarkLimit = 100;
};

// The smallest and largest font sizes, in points, that a stored font may
// give (the settings, a book's preference file); anything outside them is
// taken as a damaged value. The upper bound is the largest size the font
// dialog lets the user type.
inline constexpr float SmallestFontSize = 1.0f;
inline constexpr float LargestFontSize = 512.0f;

// The display font given to every control that shows or measures page text.
struct DisplayFont {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;

    QFont font() const
    {
        QFont f(name);
        f.setPointSizeF(size);
        f.setBold(bold);
        f.setItalic(italic);
        f.setStrikeOut(strikethru);
        f.setUnderline(underline);
        return f;
    }
};

} // namespace quillon
