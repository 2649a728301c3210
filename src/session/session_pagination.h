#pragma once
// Pagination as the reader sees it: the session's side of paginating the
// open book. It measures the page of the reading window, has the book
// paginated for it (engine/pagination.h), shows the progress on the page
// label, puts the new pages in place only when the pagination succeeds and
// shows the spread of the reading position; the page breaks of measured
// pages are kept once the pages are on display. Reopening the book around a
// pagination (its preferences, index and caption) is the reader session's
// part.
#include "engine/kept_pages.h"
#include "engine/pagination.h"
#include "engine/reader_state.h"
#include "session/display_state.h"

#include <QString>

namespace quillon {

class EventPump;
class FileSystem;
class PageDisplay;
class SessionView;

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
    // What pages for the reading window as it is now are cut for, laid out
    // as PageState::style says.
    PageGeometry readingGeometry() const;
    // Before: the main window's pages are taken down, the page of the
    // reading window is measured (PaginatedPageSize, AllowableLines and
    // SpaceString) and PageCount is 0 until the load ends. After: the page
    // count and slider are shown.
    void CleanUpModGUI(LoadStage stage);
    void RememberReadingPosition();

    // The arithmetic of the pages in place (see PageRecords).
    qint32 positionOfPage(qint32 pageNumber) const;
    qint32 findPageOfPosition(qint32 position) const;
    qint64 bookOffsetOfPage(qint32 pageNumber) const;
    qint32 findPageOfBookOffset(qint64 offset) const;

private:
    ReadingWindow readingWindow() const;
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
