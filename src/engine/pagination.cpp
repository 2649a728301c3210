#include "pagination.h"

#include "book_reader.h"
#include "page_break_cache.h"
#include "page_display.h"
#include "page_layout.h"
#include "paginator.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/time_sliced_pump.h"
#include "rounding.h"
#include "session/session_view.h"

#include <QFontMetricsF>

#include <optional>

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
    , m_pageBreakCacheDirectory(PageBreakCache::standardDirectory())
{
}

ReadingWindow Pagination::readingWindow() const
{
    return m_pages.FullScreenMode ? ReadingWindow::FullScreen : ReadingWindow::Main;
}

PageBreakKey Pagination::readingWindowKey() const
{
    const QFont font = m_font.font();
    const QSizeF page = m_view.pageSize(readingWindow());
    // AllowableLines and SpaceString as CleanUpModGUI sets them.
    const int lines = std::max<qint16>(1, linesForPage(page.height(), pageLineHeight(font)));
    return PageBreakKey{{}, false, font, page.width(), lines,
                        spacesToMiddle(font, m_view.pageSize(ReadingWindow::Main).width())};
}

QByteArray Pagination::keptPagesKey(const PageBreakKey& key, const QString& path)
{
    // Kept pages are found without reading the book: all that depends on its
    // bytes is the same while the file is.
    return key.serialized() + "file " + path.toUtf8();
}

bool Pagination::hasKeptPages(const QString& NameOfBookFile) const
{
    return m_keptPages.contains(keptPagesKey(readingWindowKey(), NameOfBookFile));
}

void Pagination::GetPageDim(qint16& Lines, qint16& CharPerLine, QString& Spaces)
{
    const QFont font = m_font.font();
    const QSizeF page = m_view.pageSize(readingWindow());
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

namespace {

// Takes the pages of a load as they are cut, by measuring or from stored
// cuts alike: stores their texts and shows the progress.
class PageCollector {
public:
    PageCollector(const PageState& pages, SessionView& view, TimeSlicedPump& events, qint64 fileLength)
        : m_view(view)
        , m_events(events)
        , m_spaceString(pages.SpaceString)
        , m_showProgress(!pages.FullScreenMode)
        , m_fileLength(fileLength)
    {
    }

    bool take(const QString& text, int amountRemoved)
    {
        if (texts.size() >= MaxPageCount) {
            tooManyPages = true;
            return false;
        }
        m_bookCharacters += amountRemoved;
        texts.append(storedPageText(text, m_spaceString, qint32(texts.size()) + 1));
        lengths.append(amountRemoved);
        if (m_showProgress)
            m_view.setPageLabel(progressCaption(m_bookCharacters, m_fileLength));
        m_events.maybeProcess();
        return true;
    }

    // The book is read to its end: the last pages show no progress.
    void endOfReading() { m_showProgress = false; }

    QStringList texts;
    QList<qint32> lengths; // book text of each page, for the cache
    bool tooManyPages = false;

private:
    SessionView& m_view;
    TimeSlicedPump& m_events;
    const QString m_spaceString;
    bool m_showProgress;
    const qint64 m_fileLength;
    qint64 m_bookCharacters = 0; // book text taken so far, for the progress
};

// Measures the book's text into pages.
void measurePages(BookPieceReader& reader, PageCollector& collector, TimeSlicedPump& events, const QFont& font,
                  qreal width, int allowableLines)
{
    Paginator paginator(font, width, allowableLines,
                        [&collector](const QString& text, int amount) { return collector.take(text, amount); });
    // Events get through inside a long paragraph too, between its windows.
    paginator.setProgress([&events] { events.maybeProcess(); });
    while (!reader.atEnd() && !paginator.stopped()) {
        paginator.addPiece(reader.nextPiece());
        events.maybeProcess();
    }
    collector.endOfReading();
    if (!paginator.stopped())
        paginator.finish();
}

// Cuts the book's text where a pagination cut it before. False, with some
// pages taken, when the text does not end exactly where the last cut does.
bool cutStoredPages(BookPieceReader& reader, const QList<qint32>& cuts, PageCollector& collector)
{
    QString text;
    qsizetype head = 0; // start of the text not yet taken
    qsizetype page = 0;
    while (!reader.atEnd() && page < cuts.size()) {
        text += reader.nextPiece();
        if (reader.atEnd())
            collector.endOfReading();
        for (; page < cuts.size() && text.size() - head >= cuts[page]; ++page) {
            if (!collector.take(text.mid(head, cuts[page]), cuts[page]))
                return false;
            head += cuts[page];
        }
        if (head > (1 << 16) && head > text.size() / 2) {
            text.remove(0, head);
            head = 0;
        }
    }
    return page == cuts.size() && reader.atEnd() && head == text.size();
}

} // namespace

void Pagination::setPageBreakCacheDirectory(const QString& directory)
{
    m_pageBreakCacheDirectory = directory;
}

bool Pagination::LoadBook(const QString& NameOfBookFile, qint16 FileType, qint32& NumberOfPages)
{
    Q_UNUSED(FileType);
    NumberOfPages = 0;
    m_pages.LoadRunning = true;
    CleanUpModGUI(LoadStage::Before, m_pages.AllowableLines, m_pages.SpaceString);
    m_failure = LoadFailure::None;

    const PageBreakKey key = readingWindowKey();
    const QByteArray keptKey = keptPagesKey(key, NameOfBookFile);
    // Taken before the book is read: a file changed during the read is
    // read again the next time.
    const std::optional<FileStamp> stamp = m_files.fileStamp(NameOfBookFile);
    std::optional<TakenPages> taken;
    if (const QStringList* kept = m_keptPages.find(keptKey, stamp)) {
        taken.emplace();
        taken->texts = *kept;
    } else {
        taken = readPages(NameOfBookFile, key);
    }
    if (!taken) {
        m_pages.PageCount = 0;
        m_pages.LoadRunning = false;
        endOfLoadToolbar();
        return false;
    }

    NumberOfPages = qint32(taken->texts.size());
    m_pages.PageArray = std::move(taken->texts);
    m_pages.PageCount = qint16(NumberOfPages);
    m_pages.LoadRunning = false;
    m_keptPages.keep(keptKey, m_pages.PageArray, stamp);

    // The reading position counts stored page texts, as it is written.
    const qint32 position = m_pages.BookmarkPosition;
    const qint32 holding = position != 0 ? findPageOfPosition(position) : 0;
    qint32 shown = 1;
    if (holding != 0)
        shown = holding;
    else if (position > 0 && NumberOfPages > 0)
        shown = NumberOfPages; // the reader had reached the last spread
    m_display.DisplayPages(shown);
    CleanUpModGUI(LoadStage::After, m_pages.AllowableLines, m_pages.SpaceString);
    endOfLoadToolbar();
    // Kept for the next time, once the pages are on display.
    if (!taken->pageLengths.isEmpty())
        PageBreakCache(m_files, m_pageBreakCacheDirectory).store(taken->cacheKey, taken->pageLengths);
    return true;
}

std::optional<TakenPages> Pagination::readPages(const QString& path, PageBreakKey key)
{
    key.needLineFeeds = DoWeNeedLineFeeds(m_files, path);
    BookPieceReader reader(m_files);
    if (!reader.open(path, key.needLineFeeds, ContentHashing::Compute)) {
        m_failure = LoadFailure::Unreadable;
        return std::nullopt;
    }
    if (!m_pages.FullScreenMode)
        m_view.setPageLabelVisible(true);

    key.bookHash = reader.contentHash();
    const QByteArray cacheKey = key.serialized();
    PageBreakCache cache(m_files, m_pageBreakCacheDirectory);
    TimeSlicedPump events(m_events);
    std::optional<PageCollector> collector;
    collector.emplace(m_pages, m_view, events, reader.byteLength());

    std::optional<QList<qint32>> cuts = cache.find(cacheKey, MaxPageCount);
    if (cuts && !cutStoredPages(reader, *cuts, *collector) && !reader.failed()) {
        // Stored cuts that do not fit the text are not used: measured anew.
        cuts.reset();
        collector.emplace(m_pages, m_view, events, reader.byteLength());
        if (!reader.open(path, key.needLineFeeds)) {
            m_failure = LoadFailure::Unreadable;
            return std::nullopt;
        }
    }
    if (!cuts)
        measurePages(reader, *collector, events, key.font, key.width, key.allowableLines);
    if (reader.failed() || collector->tooManyPages) {
        m_failure = collector->tooManyPages ? LoadFailure::TooManyPages : LoadFailure::Unreadable;
        return std::nullopt;
    }
    TakenPages taken;
    taken.texts = std::move(collector->texts);
    if (!cuts) {
        taken.cacheKey = cacheKey;
        taken.pageLengths = std::move(collector->lengths);
    }
    return taken;
}

void Pagination::forgetKeptPages()
{
    m_keptPages.clear();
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
