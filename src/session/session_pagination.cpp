/*
 * Carries out a book load for the reader session. LoadBook clears the main window and records the
 * reading window's page through CleanUpModGUI(Before), then hands the file, the geometry from
 * readingGeometry and the kept pages to paginate, which reports progress on the page label. Only
 * when paginate succeeds are the pages moved into PageState, the spread holding BookmarkPosition
 * shown, the label and slider set through CleanUpModGUI(After), and the page breaks stored. On
 * failure only PageCount, LoadRunning and the toolbar change. The position and offset lookups all
 * pass through to PageState's PageArray.
 */
#include "session/session_pagination.h"

#include "engine/page_break_cache.h"
#include "engine/page_layout.h"
#include "session/page_display.h"
#include "session/session_view.h"

#include <QFontMetricsF>

#include <cmath>

namespace quillon {

namespace {

// The progress caption: the percentage rounded to a whole number, which is
// left out when it is 0.
QString progressCaption(qint64 done, qint64 total)
{
    // A total of 0 or less gives a percent of 0 instead of dividing by zero, so the caption then
    // reads "(%)".
    const double percent = total > 0 ? 100.0 * double(done) / double(total) : 0;
    // Once the percent reaches 100 the caption is empty, so the label is cleared rather than
    // showing 100%.
    if (percent >= 100)
        return {};
    // llround rounds halves away from zero. For example, 2 of 3 is 66.67 and gives "(67%)". 199 of
    // 200 is 99.5 and gives "(100%)", because only the unrounded percent was checked above.
    const long long whole = std::llround(percent);
    return QStringLiteral("(") + (whole == 0 ? QString() : QString::number(whole)) + QStringLiteral("%)");
}

} // namespace

Pagination::Pagination(PageState& pages, DisplayFont& font, SessionView& view, PageDisplay& display,
                       EventPump& events, FileSystem& files)
    : m_pages(pages)
    , m_font(font)
    , m_view(view)
    , m_display(display)
    , m_events(events)
    , m_files(files)
    , m_pageBreakCacheDirectory(PageBreakCache::standardDirectory())
{
}

ReadingWindow Pagination::readingWindow() const
{
    // In full-screen mode the full-screen surface's page size is used; otherwise the main
    // window's.
    return m_pages.FullScreenMode ? ReadingWindow::FullScreen : ReadingWindow::Main;
}

PageGeometry Pagination::readingGeometry() const
{
    // pageGeometryFor also receives the main window's page width, even when the full-screen page
    // is the one measured.
    return pageGeometryFor(m_view.pageSize(readingWindow()), m_font.font(), m_pages.style,
                           m_view.pageSize(ReadingWindow::Main).width());
}

bool Pagination::hasKeptPages(const QString& NameOfBookFile) const
{
    // The key is built from the current geometry together with the file name, so pages cut for any
    // other geometry are not found.
    return m_keptPages.contains(keptPagesKey(readingGeometry(), NameOfBookFile));
}

void Pagination::GetPageDim(qint16& Lines, qint16& CharPerLine, QString& Spaces)
{
    const QFont font = m_font.font();
    const QSizeF page = m_view.pageSize(readingWindow());
    // Recording the size here means GetPageDim also changes PageState; it is not only a query.
    m_pages.PaginatedPageSize = page;
    const PageGeometry geometry = readingGeometry();
    // The page's lines before the one-line floor readingGeometry keeps.
    Lines = linesForPage(page.height() - 2.0 * geometry.layout.margin,
                         spacedLineHeight(font, geometry.layout.lineSpacing));
    const double average = QFontMetricsF(font).averageCharWidth();
    // Characters per line is the text width over the average character width, capped to fit
    // qint16. For example, a width of 600 with an average of 7.5 gives 80. A font that reports an
    // average of 0 gives 0.
    CharPerLine = qint16(average > 0 ? std::min(32767.0, geometry.textWidth() / average) : 0);
    // Spaces is appended to, not replaced, so it holds only the geometry's SpaceString only when
    // the caller passes it in empty.
    Spaces += geometry.SpaceString;
}

void Pagination::CleanUpModGUI(LoadStage stage)
{
    if (stage == LoadStage::Before) {
        // In full-screen mode the main window's pages, slider and buttons are left as they are.
        if (!m_pages.FullScreenMode) {
            m_view.DisableButtons();
            m_view.clearPages(ReadingWindow::Main);
            m_view.setSliderVisible(false);
            m_view.EnableButtons();
        }
        // The page is measured as the load begins; the geometry of the
        // pages held is theirs again when the load fails.
        const PageGeometry geometry = readingGeometry();
        m_pages.PaginatedPageSize = geometry.pageSize;
        m_pages.AllowableLines = geometry.AllowableLines;
        m_pages.SpaceString = geometry.SpaceString;
        // PageCount stays 0 until LoadBook sets it from the new pages.
        m_pages.PageCount = 0;
        return;
    }
    if (!m_pages.FullScreenMode) {
        // The slider appears only when there are more than two pages.
        if (m_pages.PageCount > 2)
            m_view.setSliderVisible(true);
        // CurrentPage has just been set by DisplayPages in LoadBook, so the label reads, for
        // example, "3 of 120".
        m_view.setPageLabel(QStringLiteral("%1 of %2").arg(m_pages.CurrentPage).arg(m_pages.PageCount));
    }
}

void Pagination::setPageBreakCacheDirectory(const QString& directory)
{
    m_pageBreakCacheDirectory = directory;
}

bool Pagination::LoadBook(const QString& NameOfBookFile, qint16 FileType, qint32& NumberOfPages)
{
    Q_UNUSED(FileType);
    NumberOfPages = 0;
    // LoadRunning is set before CleanUpModGUI, so the EnableButtons call inside it keeps the
    // commands disabled while the load runs.
    m_pages.LoadRunning = true;
    CleanUpModGUI(LoadStage::Before);
    const PageGeometry geometry = readingGeometry();
    m_failure = LoadFailure::None;

    // The main window shows the progress on its page label.
    const bool showProgress = !m_pages.FullScreenMode;
    PaginationProgress progress;
    // The callbacks capture this and are used only during the call to paginate.
    progress.readingStarts = [this, showProgress] {
        if (showProgress)
            m_view.setPageLabelVisible(true);
    };
    progress.pageTaken = [this, showProgress](qint64 done, qint64 total) {
        if (showProgress)
            m_view.setPageLabel(progressCaption(done, total));
    };
    Paginated paginated = paginate(NameOfBookFile, geometry, progress,
                                   PaginationSources{m_files, m_events, m_keptPages, m_pageBreakCacheDirectory});
    m_failure = paginated.failure;
    // With no pages, PageArray is left as it was and lastFailure tells why the load failed.
    if (!paginated.pages) {
        m_pages.PageCount = 0;
        m_pages.LoadRunning = false;
        endOfLoadToolbar();
        return false;
    }

    NumberOfPages = qint32(paginated.pages->size());
    // From here the PageArray lookups below see the new pages.
    m_pages.takePages(std::move(*paginated.pages));
    m_pages.PageCount = qint16(NumberOfPages);
    m_pages.LoadRunning = false;

    // The reading position counts stored page texts, as it is written.
    const qint32 position = m_pages.BookmarkPosition;
    // A position of 0 means there is no reading place, so page 1 is shown. A positive position
    // that no page holds gives 0 here and falls to the last page below.
    const qint32 holding = position != 0 ? findPageOfPosition(position) : 0;
    qint32 shown = 1;
    if (holding != 0)
        shown = holding;
    else if (position > 0 && NumberOfPages > 0)
        shown = NumberOfPages; // the reader had reached the last spread
    // The spread is displayed before CleanUpModGUI(After), which reads the CurrentPage it sets.
    m_display.DisplayPages(shown);
    CleanUpModGUI(LoadStage::After);
    endOfLoadToolbar();
    // Kept for the next time, once the pages are on display.
    storePageBreaks(paginated, m_files, m_pageBreakCacheDirectory);
    return true;
}

void Pagination::forgetKeptPages()
{
    m_keptPages.clear();
}

qint32 Pagination::positionOfPage(qint32 pageNumber) const
{
    return m_pages.PageArray.positionOfPage(pageNumber);
}

void Pagination::RememberReadingPosition()
{
    // The position recorded is that of page CurrentPage + 1.
    m_pages.BookmarkPosition = positionOfPage(m_pages.CurrentPage + 1);
}

qint32 Pagination::findPageOfPosition(qint32 position) const
{
    // The search is bounded by the pages PageState counts.
    return m_pages.PageArray.pageHoldingPosition(position, m_pages.countedPages());
}

qint64 Pagination::bookOffsetOfPage(qint32 pageNumber) const
{
    return m_pages.PageArray.bookOffsetOfPage(pageNumber);
}

qint32 Pagination::findPageOfBookOffset(qint64 offset) const
{
    return m_pages.PageArray.pageOfBookOffset(offset, m_pages.countedPages());
}

void Pagination::endOfLoadToolbar()
{
    // The toolbar was kept from reacting while the load ran.
    if (!m_pages.FullScreenMode)
        m_view.EnableButtons();
}

} // namespace quillon
