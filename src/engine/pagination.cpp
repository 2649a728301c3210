#include "pagination.h"

#include "book_reader.h"
#include "page_break_cache.h"
#include "page_layout.h"
#include "paginator.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/time_sliced_pump.h"
#include "rounding.h"

#include <QFontMetricsF>

#include <optional>

namespace quillon {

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

PageGeometry pageGeometryFor(const QSizeF& pageSize, const QFont& font, const ReadingStyle& style,
                             double mainPageWidth)
{
    PageTextLayout layout;
    const double shorterSide = std::min(pageSize.width(), pageSize.height());
    layout.margin = std::clamp(style.pageMargin, 0, std::max(0, int(shorterSide / 4)));
    layout.lineSpacing = std::clamp(style.lineSpacing, MinLineSpacing, MaxLineSpacing);
    layout.justify = style.justify;
    const double textHeight = pageSize.height() - 2.0 * layout.margin;
    // However large the font, a page holds at least one line, so the fill
    // loop always moves on.
    const qint16 lines =
        std::max<qint16>(1, linesForPage(textHeight, spacedLineHeight(font, layout.lineSpacing)));
    PageGeometry geometry;
    geometry.pageSize = pageSize;
    geometry.font = font;
    geometry.AllowableLines = lines;
    geometry.SpaceString = spacesToMiddle(font, mainPageWidth - 2.0 * layout.margin);
    geometry.layout = layout;
    geometry.paragraphs = style.paragraphs;
    return geometry;
}

namespace {

// Takes the pages of a load as they are cut, by measuring or from stored
// cuts alike: stores their texts and tells of the progress.
class PageCollector {
public:
    PageCollector(const PageGeometry& geometry, const PaginationProgress& progress, TimeSlicedPump& events,
                  qint64 fileLength)
        : m_progress(progress)
        , m_events(events)
        , m_spaceString(geometry.SpaceString)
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
        if (m_showProgress && m_progress.pageTaken)
            m_progress.pageTaken(m_bookCharacters, m_fileLength);
        m_events.maybeProcess();
        return true;
    }

    // The book is read to its end: the last pages show no progress.
    void endOfReading() { m_showProgress = false; }

    QStringList texts;
    QList<qint32> lengths; // book text of each page, for the cache
    bool tooManyPages = false;

private:
    const PaginationProgress& m_progress;
    TimeSlicedPump& m_events;
    const QString m_spaceString;
    bool m_showProgress = true;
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

namespace {

// What the cuts of pages for geometry depend on, the book's bytes left out.
// Justified lines break where ragged ones do: the cuts do not depend on it.
PageBreakKey pageBreakKey(const PageGeometry& geometry)
{
    PageBreakKey key{{}, false, geometry.font, geometry.textWidth(), geometry.AllowableLines,
                     geometry.SpaceString};
    key.margin = geometry.layout.margin;
    key.lineSpacing = geometry.layout.lineSpacing;
    key.paragraphs = geometry.paragraphs;
    return key;
}

// Reads the book, cutting its pages where the page-break cache says or else
// measuring them; the failure is set when it cannot.
Paginated readPages(const QString& path, const PageGeometry& geometry, const PaginationProgress& progress,
                    const PaginationSources& sources)
{
    Paginated result;
    PageBreakKey key = pageBreakKey(geometry);
    key.needLineFeeds = DoWeNeedLineFeeds(sources.files, path);
    BookPieceReader reader(sources.files);
    if (!reader.open(path, key.needLineFeeds, ContentHashing::Compute, geometry.paragraphs)) {
        result.failure = LoadFailure::Unreadable;
        return result;
    }
    if (progress.readingStarts)
        progress.readingStarts();

    key.bookHash = reader.contentHash();
    const QByteArray cacheKey = key.serialized();
    PageBreakCache cache(sources.files, sources.cacheDirectory);
    TimeSlicedPump events(sources.events);
    std::optional<PageCollector> collector;
    collector.emplace(geometry, progress, events, reader.byteLength());

    std::optional<QList<qint32>> cuts = cache.find(cacheKey, MaxPageCount);
    if (cuts && !cutStoredPages(reader, *cuts, *collector) && !reader.failed()) {
        // Stored cuts that do not fit the text are not used: measured anew.
        cuts.reset();
        collector.emplace(geometry, progress, events, reader.byteLength());
        if (!reader.open(path, key.needLineFeeds, ContentHashing::Skip, geometry.paragraphs)) {
            result.failure = LoadFailure::Unreadable;
            return result;
        }
    }
    if (!cuts)
        measurePages(reader, *collector, events, key.font, key.width, key.allowableLines);
    if (reader.failed() || collector->tooManyPages) {
        result.failure = collector->tooManyPages ? LoadFailure::TooManyPages : LoadFailure::Unreadable;
        return result;
    }
    result.pages.emplace(std::move(collector->texts), geometry);
    if (!cuts) {
        result.cacheKey = cacheKey;
        result.pageLengths = std::move(collector->lengths);
    }
    return result;
}

} // namespace

QByteArray keptPagesKey(const PageGeometry& geometry, const QString& path)
{
    // Kept pages are found without reading the book: all that depends on its
    // bytes is the same while the file is.
    return pageBreakKey(geometry).serialized() + "file " + path.toUtf8();
}

Paginated paginate(const QString& path, const PageGeometry& geometry, const PaginationProgress& progress,
                   PaginationSources sources)
{
    const QByteArray keptKey = keptPagesKey(geometry, path);
    // Taken before the book is read: a file changed during the read is
    // read again the next time.
    const std::optional<FileStamp> stamp = sources.files.fileStamp(path);
    if (const PageRecords* kept = sources.kept.find(keptKey, stamp)) {
        // Kept for the same key: cut alike, perhaps for a page of another
        // height that holds as many lines. They are put in for this one.
        Paginated result;
        result.pages.emplace(kept->texts(), geometry);
        return result;
    }
    Paginated result = readPages(path, geometry, progress, sources);
    if (result.pages)
        sources.kept.keep(keptKey, *result.pages, stamp);
    return result;
}

void storePageBreaks(const Paginated& paginated, FileSystem& files, const QString& directory)
{
    if (!paginated.pageLengths.isEmpty())
        PageBreakCache(files, directory).store(paginated.cacheKey, paginated.pageLengths);
}

} // namespace quillon
