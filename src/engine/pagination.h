#pragma once
// Pagination of a book file: reads it piece by piece into the measuring
// page and returns the pages taken, as PageRecords, or why there are none.
// Where the pages were cut is kept in a PageBreakCache, so that the same
// book at the same page size and font is cut again without measuring, and
// the pages of the open book are kept in memory (KeptPages) for the reading
// surfaces it was paginated for. Events are processed in time slices while
// the book is read, so the windows stay responsive; what is shown of the
// progress is the caller's part.
#include "kept_pages.h"
#include "page_break_cache.h"
#include "page_records.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quillon {

class EventPump;
class FileSystem;

// Largest number of pages a book may have.
constexpr qint32 MaxPageCount = 32767;

// Display lines of book text on a page of pageHeight, given the height of
// one line: the nearest whole number of lines less the four lines of
// decoration and one spare.
qint16 linesForPage(double pageHeight, double lineHeight);

// Smallest run of spaces after which "10" reaches half of pageWidth.
QString spacesToMiddle(const QFont& font, double pageWidth);

// Narrowest and widest line spacing pages are laid out with, in percent:
// below MinLineSpacing the glyphs of the last line of a page could reach
// beyond it.
constexpr int MinLineSpacing = 70;
constexpr int MaxLineSpacing = 300;

// What pages of pageSize in font, laid out as style says, are cut for.
// mainPageWidth is the width of the main window's page, which the page
// number is centred on. The margin is at most a quarter of the page's
// shorter side, so the text keeps half of each; the line spacing is kept
// within MinLineSpacing and MaxLineSpacing. The default style gives the
// program's own page: text width the page width, the lines of linesForPage.
PageGeometry pageGeometryFor(const QSizeF& pageSize, const QFont& font, const ReadingStyle& style,
                             double mainPageWidth);

// Why the last load failed.
enum class LoadFailure { None, Unreadable, TooManyPages };

// What a pagination tells of its progress, as it happens.
struct PaginationProgress {
    // The book file is open and about to be read (pages kept in memory are
    // taken without reading).
    std::function<void()> readingStarts;
    // A page was taken while the book was still being read: done characters
    // of book text of total bytes of the file.
    std::function<void(qint64 done, qint64 total)> pageTaken;
};

// What pagination works with.
struct PaginationSources {
    FileSystem& files;
    EventPump& events;
    KeptPages& kept;
    QString cacheDirectory; // where page breaks are kept; empty: nowhere
};

// The outcome of a pagination.
struct Paginated {
    std::optional<PageRecords> pages; // none when the pagination failed
    LoadFailure failure = LoadFailure::None;
    // Where measured pages were cut, for the page-break cache; empty when
    // they came from it or from memory. Stored with storePageBreaks once
    // the pages are on display.
    QByteArray cacheKey;
    QList<qint32> pageLengths;
};

// The key pages of path cut for geometry are kept in memory under.
QByteArray keptPagesKey(const PageGeometry& geometry, const QString& path);

// Paginates the book file at path for geometry. Pages this book had before
// for the same geometry, while the file is as it was then, are taken back
// from sources.kept; new pages are kept there.
Paginated paginate(const QString& path, const PageGeometry& geometry, const PaginationProgress& progress,
                   PaginationSources sources);

// Keeps where the pages of a pagination were cut in the page-break cache at
// directory, when they were measured.
void storePageBreaks(const Paginated& paginated, FileSystem& files, const QString& directory);

} // namespace quillon
