#include "pagination.h"

#include "book_reader.h"
#include "page_display.h"
#include "page_layout.h"
#include "paginator.h"
#include "platform/event_pump.h"
#include "platform/time_sliced_pump.h"
#include "rounding.h"
#include "session/session_view.h"

#include <QFontMetricsF>

namespace quillon {

namespace {

const QString PageBreak = QStringLiteral("\r\n\r\n");

// The progress caption: the percentage rounded to a whole number, which is
// left out when it is 0.
QString progressCaption(qint64 done, qint64 total)
{
    const double percent = total > 0 ? 100.0 * double(done) / double(total) : 0;
    if (percent >= 100)
        return {};
    const long long whole = std::llround(percent);
    return QStringLiteral("(") + (whole == 0 ? QString() : QString::number(whole)) + QStringLiteral("%)");
}

} // namespace

QString storedPageText(const QString& bookText, const QString& SpaceString, qint32 number)
{
    return PageBreak + bookText + PageBreak + SpaceString + QString::number(number);
}

qsizetype pageDecorationLength(const QString& SpaceString, qint32 number)
{
    return 2 * PageBreak.size() + SpaceString.size() + QString::number(number).size();
}

qint16 linesForPage(double pageHeight, double lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    const long long lines = roundHalfEven(pageHeight / lineHeight) - 5;
    return qint16(std::clamp<long long>(lines, -32768, 32767));
}

QString spacesToMiddle(const QFont& font, double pageWidth)
{
    QString caption = QStringLiteral("10");
    QString spaces;
    const QFontMetricsF metrics(font);
    // Bounded, so that a degenerate font cannot hang the loop.
    while (metrics.horizontalAdvance(caption) < pageWidth / 2 && spaces.size() < 4096) {
        caption.prepend(QLatin1Char(' '));
        spaces.append(QLatin1Char(' '));
    }
    return spaces;
}

Pagination::Pagination(PageState& pages, DisplayFont& font, SessionView& view, PageDisplay& display,
                       EventPump& events, FileSystem& files)
    : m_pages(pages)
    , m_font(font)
    , m_view(view)
    , m_display(display)
    , m_events(events)
    , m_files(files)
{
}

void Pagination::GetPageDim(qint16& Lines, qint16& CharPerLine, QString& Spaces)
{
    const QFont font = m_font.font();
    const ReadingWindow filled = m_pages.FullScreenMode ? ReadingWindow::FullScreen : ReadingWindow::Main;
    const QSizeF page = m_view.pageSize(filled);
    m_pages.PaginatedPageSize = page;
    Lines = linesForPage(page.height(), pageLineHeight(font));
    const double average = QFontMetricsF(font).averageCharWidth();
    CharPerLine = qint16(average > 0 ? std::min(32767.0, page.width() / average) : 0);
    Spaces += spacesToMiddle(font, m_view.pageSize(ReadingWindow::Main).width());
}

void Pagination::CleanUpModGUI(LoadStage stage, qint16& AllowableLines, QString& SpaceString)
{
    if (stage == LoadStage::Before) {
        if (!m_pages.FullScreenMode) {
            m_view.DisableButtons();
            m_view.clearPages(ReadingWindow::Main);
            m_view.setSliderVisible(false);
            m_view.EnableButtons();
        }
        qint16 lines = 0;
        qint16 charPerLine = 0;
        QString spaces;
        GetPageDim(lines, charPerLine, spaces);
        // However large the font, a page holds at least one line, so the
        // fill loop always moves on.
        AllowableLines = std::max<qint16>(1, lines);
        SpaceString = spaces;
        m_pages.PageCount = 0;
        return;
    }
    if (!m_pages.FullScreenMode) {
        if (m_pages.PageCount > 2)
            m_view.setSliderVisible(true);
        m_view.setPageLabel(QStringLiteral("%1 of %2").arg(m_pages.CurrentPage).arg(m_pages.PageCount));
    }
}

bool Pagination::LoadBook(const QString& NameOfBookFile, qint16 FileType, qint32& NumberOfPages)
{
    Q_UNUSED(FileType);
    NumberOfPages = 0;
    m_pages.LoadRunning = true;
    CleanUpModGUI(LoadStage::Before, m_pages.AllowableLines, m_pages.SpaceString);

    const bool needLineFeeds = DoWeNeedLineFeeds(m_files, NameOfBookFile);
    BookPieceReader reader(m_files);
    m_failure = LoadFailure::None;
    auto fail = [this](LoadFailure failure) {
        m_failure = failure;
        m_pages.PageCount = 0;
        m_pages.LoadRunning = false;
        endOfLoadToolbar();
        return false;
    };
    if (!reader.open(NameOfBookFile, needLineFeeds))
        return fail(LoadFailure::Unreadable);
    if (!m_pages.FullScreenMode)
        m_view.setPageLabelVisible(true);

    const ReadingWindow filled = m_pages.FullScreenMode ? ReadingWindow::FullScreen : ReadingWindow::Main;
    const qint64 fileLength = reader.byteLength();
    TimeSlicedPump events(m_events);
    QStringList pages;
    qint64 bookCharacters = 0;   // book text taken so far, for the progress
    qint64 storedCharacters = 0; // stored page texts so far, decorations included
    qint32 startPage = 0;
    bool tooManyPages = false;
    bool readingLoop = true;
    const QString spaceString = m_pages.SpaceString;
    const qint32 position = m_pages.BookmarkPosition;

    auto takePage = [&](const QString& text, int amountRemoved) {
        if (pages.size() >= MaxPageCount) {
            tooManyPages = true;
            return false;
        }
        QString stored = storedPageText(text, spaceString, qint32(pages.size()) + 1);
        // The reading position counts stored page texts, as it is written.
        if (startPage == 0 && position >= storedCharacters && position < storedCharacters + stored.size())
            startPage = qint32(pages.size()) + 1;
        storedCharacters += stored.size();
        bookCharacters += amountRemoved;
        pages.append(std::move(stored));
        if (readingLoop && !m_pages.FullScreenMode)
            m_view.setPageLabel(progressCaption(bookCharacters, fileLength));
        events.maybeProcess();
        return true;
    };

    Paginator paginator(m_font.font(), m_view.pageSize(filled).width(), m_pages.AllowableLines, takePage);
    // Events get through inside a long paragraph too, between its windows.
    paginator.setProgress([&events] { events.maybeProcess(); });
    while (!reader.atEnd() && !paginator.stopped()) {
        paginator.addPiece(reader.nextPiece());
        events.maybeProcess();
    }
    readingLoop = false;
    if (!paginator.stopped())
        paginator.finish();
    if (reader.failed() || tooManyPages)
        return fail(tooManyPages ? LoadFailure::TooManyPages : LoadFailure::Unreadable);

    NumberOfPages = qint32(pages.size());
    m_pages.PageArray = std::move(pages);
    m_pages.PageCount = qint16(NumberOfPages);
    m_pages.LoadRunning = false;

    qint32 shown = 1;
    if (position != 0 && startPage != 0)
        shown = startPage;
    else if (position > 0 && position >= storedCharacters && NumberOfPages > 0)
        shown = NumberOfPages; // the reader had reached the last spread
    m_display.DisplayPages(shown);
    CleanUpModGUI(LoadStage::After, m_pages.AllowableLines, m_pages.SpaceString);
    endOfLoadToolbar();
    return true;
}

qint32 Pagination::positionOfPage(qint32 pageNumber) const
{
    qint64 total = 0;
    const qint32 last = std::min<qint32>(pageNumber - 1, qint32(m_pages.PageArray.size()));
    for (qint32 i = 0; i < last; ++i)
        total += m_pages.PageArray.at(i).size();
    return qint32(std::min<qint64>(total, std::numeric_limits<qint32>::max()));
}

void Pagination::RememberReadingPosition()
{
    m_pages.BookmarkPosition = positionOfPage(m_pages.CurrentPage + 1);
}

qint32 Pagination::findPageOfPosition(qint32 position) const
{
    qint64 start = 0;
    for (qint32 i = 0; i < m_pages.PageCount && i < m_pages.PageArray.size(); ++i) {
        const qint64 end = start + m_pages.PageArray.at(i).size();
        if (start <= position && position < end)
            return i + 1;
        start = end;
    }
    return 0;
}

qint64 Pagination::bookOffsetOfPage(qint32 pageNumber) const
{
    qint64 total = 0;
    const qint32 last = std::min<qint32>(pageNumber - 1, qint32(m_pages.PageArray.size()));
    for (qint32 i = 0; i < last; ++i)
        total += m_pages.PageArray.at(i).size() - pageDecorationLength(m_pages.SpaceString, i + 1);
    return total;
}

qint32 Pagination::findPageOfBookOffset(qint64 offset) const
{
    const qint32 count = std::min<qint32>(m_pages.PageCount, qint32(m_pages.PageArray.size()));
    qint64 start = 0;
    for (qint32 i = 0; i < count; ++i) {
        start += m_pages.PageArray.at(i).size() - pageDecorationLength(m_pages.SpaceString, i + 1);
        if (offset < start)
            return i + 1;
    }
    return count;
}

void Pagination::endOfLoadToolbar()
{
    // The toolbar was kept from reacting while the load ran.
    if (!m_pages.FullScreenMode)
        m_view.EnableButtons();
}

} // namespace quillon
