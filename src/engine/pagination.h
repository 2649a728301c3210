#pragma once
// Pagination of the open book: measures the reading area, reads the book
// file piece by piece into the measuring page, stores each page taken in
// PageArray with its decorations, and shows the spread of the reading
// position. Also computes reading positions from pages and back. Progress
// goes to the page label; events are processed in time slices so the window
// stays responsive. Where the pages were cut is kept in a PageBreakCache, so
// that the same book at the same page size and font is cut again without
// measuring. Reopening the book around a pagination (its
// preferences, index and caption) is the reader session's part.
#include "kept_pages.h"
#include "page_break_cache.h"
#include "reader_state.h"
#include "session/display_state.h"

#include <QString>

#include <optional>

namespace quillon {

class EventPump;
class FileSystem;
class PageDisplay;
class SessionView;

// Largest number of pages a book may have.
constexpr qint32 MaxPageCount = 32767;

// The stored text of page `number`: two empty lines, the book text, two line
// breaks, then SpaceString and the page number as the last line.
QString storedPageText(const QString& bookText, const QString& SpaceString, qint32 number);

// The characters storedPageText adds around the book text of page `number`.
qsizetype pageDecorationLength(const QString& SpaceString, qint32 number);

// Display lines of book text on a page of pageHeight, given the height of
// one line: the nearest whole number of lines less the four lines of
// decoration and one spare.
qint16 linesForPage(double pageHeight, double lineHeight);

// Smallest run of spaces after which "10" reaches half of pageWidth.
QString spacesToMiddle(const QFont& font, double pageWidth);

// Why the last load failed.
enum class LoadFailure { None, Unreadable, TooManyPages };

// The pages of a load, before they are put in place.
struct TakenPages {
    QStringList texts; // the stored page texts
    // Where measured pages were cut, for the page-break cache; empty when
    // they came from it.
    QByteArray cacheKey;
    QList<qint32> pageLengths;
};

// The two moments CleanUpModGUI tidies the window for.
enum class LoadStage { Before, After };

class Pagination {
public:
    // files reads the book files.
    Pagination(PageState& pages, DisplayFont& font, SessionView& view, PageDisplay& display,
               EventPump& events, FileSystem& files);

    // Paginates the book file; false, with PageArray untouched and
    // PageCount 0, when it cannot be read or has too many pages. Pages this
    // book had before at the same size and font, while it stays open, are
    // taken back as they were.
    bool LoadBook(const QString& NameOfBookFile, qint16 FileType, qint32& NumberOfPages);
    LoadFailure lastFailure() const { return m_failure; }
    // Where the page breaks of loads are kept (empty: nowhere); the per-user
    // cache directory unless told otherwise.
    void setPageBreakCacheDirectory(const QString& directory);
    const QString& pageBreakCacheDirectory() const { return m_pageBreakCacheDirectory; }
    // Lets go of the pages kept from earlier paginations: the book closes,
    // or another is opened.
    void forgetKeptPages();
    // Whether pages of the book file kept from an earlier pagination fit
    // the reading window as it is now.
    bool hasKeptPages(const QString& NameOfBookFile) const;
    // Measures the page of the reading window; records the size in
    // PaginatedPageSize.
    void GetPageDim(qint16& Lines, qint16& CharPerLine, QString& Spaces);
    void CleanUpModGUI(LoadStage stage, qint16& AllowableLines, QString& SpaceString);
    void RememberReadingPosition();

    // Total length of the stored texts of pages 1 .. pageNumber - 1.
    qint32 positionOfPage(qint32 pageNumber) const;
    // Number of the page whose stored text holds position, or 0.
    qint32 findPageOfPosition(qint32 position) const;

    // Book text (decorations left out) before page pageNumber.
    qint64 bookOffsetOfPage(qint32 pageNumber) const;
    // Number of the page whose book text holds the character at offset, or
    // the last page for an offset beyond the book; 0 without pages.
    qint32 findPageOfBookOffset(qint64 offset) const;

private:
    ReadingWindow readingWindow() const;
    // What the pages of the reading window as it is now are cut for, the
    // book's bytes left out.
    PageBreakKey readingWindowKey() const;
    static QByteArray keptPagesKey(const PageBreakKey& key, const QString& path);
    // Reads the book, cutting its pages where the page-break cache says or
    // else measuring them; sets m_failure when it cannot.
    std::optional<TakenPages> readPages(const QString& path, PageBreakKey key);
    void endOfLoadToolbar();

    PageState& m_pages;
    DisplayFont& m_font;
    SessionView& m_view;
    PageDisplay& m_display;
    EventPump& m_events;
    FileSystem& m_files;
    LoadFailure m_failure = LoadFailure::None;
    QString m_pageBreakCacheDirectory;
    KeptPages m_keptPages;
};

} // namespace quillon
