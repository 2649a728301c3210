// Loading a book into pages: the stored page format, the reading position,
// the page limit, progress and time-sliced events, and re-pagination.
#include "book_generator.h"
#include "engine/book_reader.h"
#include "engine/content_hash.h"
#include "engine/page_break_cache.h"
#include "engine/page_layout.h"
#include "engine/pagination.h"
#include "library/preference_file.h"
#include "platform/qt_file_system.h"
#include "reader_rig.h"
#include "reference_paginator.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace quillon;
using namespace quillon::test;

namespace {

class PaginationTest : public ::testing::Test {
protected:
    PaginationTest()
    {
        view.setMainPageWidth(400);
        setLinesPerPage(20);
        pagination.setPageBreakCacheDirectory(cacheDirectory());
    }

    QString cacheDirectory() const { return dir.filePath(QStringLiteral("cache/page-breaks")); }

    // Page height that gives `lines` lines of book text.
    void setLinesPerPage(int lines) { view.setMainPageHeight((lines + 5) * pageLineHeight(font.font())); }

    QString writeBook(const QByteArray& bytes, const QString& name = QStringLiteral("book.txt"))
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    bool load(const QString& path)
    {
        book.CurrentBookPath = path;
        book.CurrentFileType = 1;
        return rig.session.LoadBookWithPreferences(path, 1, ChangeFonts::Yes);
    }

    QByteArray sampleBook(qsizetype bytes = 30000)
    {
        BookShape shape;
        shape.targetBytes = bytes;
        return generateBook(shape);
    }

    QTemporaryDir dir;
    ReaderRig rig;
    PageState& pages = rig.pages;
    BookState& book = rig.book;
    DisplayFont& font = rig.font;
    RecordingView& view = rig.view;
    ScriptedEventPump& events = rig.platform.eventPump;
    PageDisplay& display = rig.display;
    Pagination& pagination = rig.pagination;
    ReaderSession& session = rig.session;
};

} // namespace

TEST_F(PaginationTest, StoredPageTextByteForByte)
{
    ASSERT_TRUE(load(writeBook("Alpha beta.\r\nGamma")));
    ASSERT_EQ(pages.PageCount, 1);
    const QString spaces = pages.SpaceString;
    EXPECT_EQ(pages.PageArray.at(0), QStringLiteral("\r\n\r\nAlpha beta.\r\nGamma \r\n\r\n") + spaces + QStringLiteral("1"));
    EXPECT_EQ(view.left, pages.PageArray.at(0));
    EXPECT_EQ(view.pageLabel, QStringLiteral("1 of 1"));

    // The spaces bring "10" just to the middle of the page: one fewer does not.
    const QFontMetricsF metrics(font.font());
    const double half = view.mainPage().width() / 2;
    EXPECT_GE(metrics.horizontalAdvance(spaces + QStringLiteral("10")), half);
    EXPECT_LT(metrics.horizontalAdvance(spaces.mid(1) + QStringLiteral("10")), half);
    EXPECT_EQ(storedPageText(QStringLiteral("x"), spaces, 123), QStringLiteral("\r\n\r\nx\r\n\r\n") + spaces + QStringLiteral("123"));
}

TEST_F(PaginationTest, PageLinesFromThePageHeight)
{
    struct Case {
        double height, lineHeight;
        qint16 lines;
    };
    // The nearest whole number of lines, an exact half to the even one, less five.
    const Case cases[] = {{300, 10, 25}, {305, 10, 25}, {315, 10, 27}, {306, 10, 26}, {20, 10, -3}};
    for (const Case& c : cases)
        EXPECT_EQ(linesForPage(c.height, c.lineHeight), c.lines) << c.height;
    qint16 lines = 0, perLine = 0;
    QString spaces;
    pagination.GetPageDim(lines, perLine, spaces);
    EXPECT_EQ(lines, 20);
}

TEST_F(PaginationTest, EmptyBookHasNoPage)
{
    ASSERT_TRUE(load(writeBook("")));
    EXPECT_EQ(pages.PageCount, 0);
    EXPECT_TRUE(book.BookIsOpen);
    EXPECT_EQ(view.pageLabel, QStringLiteral("1 of 0"));
    EXPECT_EQ(view.left, QString());
}

// Closing on a spread and reopening at the same size and font shows that
// spread again, the last spread of an odd page count included.
TEST_F(PaginationTest, ReopensOnTheSpreadLeft)
{
    const QString path = writeBook(sampleBook());
    ASSERT_TRUE(load(path));
    const qint16 count = pages.PageCount;
    ASSERT_GT(count, 12);
    const qint32 lastSpread = count % 2 == 0 ? count - 1 : count;
    for (qint32 spread : {1, 3, 9, lastSpread - 2, lastSpread}) {
        qint32 page = spread;
        display.DisplayPages(page);
        pagination.RememberReadingPosition();
        pages.CurrentPage = 0;
        ASSERT_TRUE(load(path));
        EXPECT_EQ(pages.CurrentPage, spread) << "position " << pages.BookmarkPosition;
    }
    pages.BookmarkPosition = 0;
    ASSERT_TRUE(load(path));
    EXPECT_EQ(pages.CurrentPage, 1);
}

TEST_F(PaginationTest, FindsThePageOfAPosition)
{
    ASSERT_TRUE(load(writeBook(sampleBook(8000))));
    const qint32 secondPageStart = qint32(pages.PageArray.at(0).size());
    EXPECT_EQ(pagination.findPageOfPosition(0), 1);
    EXPECT_EQ(pagination.findPageOfPosition(secondPageStart - 1), 1);
    EXPECT_EQ(pagination.findPageOfPosition(secondPageStart), 2);
    EXPECT_EQ(pagination.positionOfPage(2), secondPageStart);
    EXPECT_EQ(pagination.findPageOfPosition(1 << 30), 0);
}

// A book of more than 32767 pages is refused without touching the pages held.
TEST_F(PaginationTest, TooManyPagesFailsCleanly)
{
    ASSERT_TRUE(load(writeBook("Small book.")));
    const QStringList before = pages.PageArray;
    setLinesPerPage(1);
    QByteArray lines;
    for (int i = 0; i < 33000; ++i)
        lines += "x.\r\n";
    EXPECT_FALSE(load(writeBook(lines, QStringLiteral("long.txt"))));
    EXPECT_FALSE(book.BookIsOpen);
    EXPECT_EQ(pages.PageCount, 0);
    EXPECT_EQ(pages.PageArray, before);
    EXPECT_FALSE(pages.LoadRunning);
}

// A hard-wrapped book reads as joined paragraphs whatever its line ends:
// its LF and CR copies give the pages of its CR LF original.
TEST_F(PaginationTest, SamePagesWhateverTheLineEnds)
{
    const QByteArray crLf = sampleBook(40000);
    ASSERT_TRUE(load(writeBook(crLf)));
    const QStringList crLfPages = pages.PageArray;
    ASSERT_GT(crLfPages.size(), 3);
    for (const char* end : {"\n", "\r"}) {
        ASSERT_TRUE(load(writeBook(QByteArray(crLf).replace("\r\n", end), QStringLiteral("copy.txt"))));
        EXPECT_TRUE(pages.PageArray == crLfPages) << (*end == '\n' ? "LF" : "CR");
    }
}

TEST_F(PaginationTest, TinyPageStillHoldsOneLine)
{
    view.setMainPageHeight(1);
    ASSERT_TRUE(load(writeBook("one two three\r\n\r\nfour.")));
    EXPECT_EQ(pages.AllowableLines, 1);
    EXPECT_EQ(pages.PageCount, 4);
}

TEST_F(PaginationTest, UnreadableBookFails)
{
    EXPECT_FALSE(load(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(book.BookIsOpen);
    EXPECT_EQ(pages.PageCount, 0);
    EXPECT_FALSE(session.LoadBookWithPreferences(writeBook("x", QStringLiteral("x.rtf")), 0, ChangeFonts::Yes));
}

// Events are processed in time slices, not after every piece, while the page
// label still shows the progress.
TEST_F(PaginationTest, ProgressWithTimeSlicedEvents)
{
    const QByteArray bytes = sampleBook(400 * 1024);
    ASSERT_TRUE(load(writeBook(bytes)));
    const int lines = int(bytes.count('\n'));
    EXPECT_LT(events.calls, lines / 20);
    QStringList progress = view.pageLabelHistory.filter(QStringLiteral("%)"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(view.pageLabel, QStringLiteral("1 of %1").arg(pages.PageCount));
}

// A re-pagination asked for while a load runs waits for it and runs once.
TEST_F(PaginationTest, RepaginationNeverStartsInsideALoad)
{
    const QString path = writeBook(sampleBook(600 * 1024));
    int asked = 0;
    int loads = 0;
    events.onProcess = [&] {
        if (pages.LoadRunning && asked < 2) {
            ++asked;
            loads = view.pagesNotices;
            if (asked == 1)
                session.ReloadPageArray();
            else
                session.repaginateKeepingPlace();
            EXPECT_EQ(view.pagesNotices, loads);
        }
    };
    ASSERT_TRUE(load(path));
    events.onProcess = nullptr;
    ASSERT_EQ(asked, 2);
    loads = view.pagesNotices;
    QCoreApplication::processEvents();
    EXPECT_EQ(view.pagesNotices, loads + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.pagesNotices, loads + 1);
}

// A page size that changes while a book is loaded gets pages of its own
// once, after the load, whenever the window reports the size as settled:
// while the pages are cut, as they go on display before the book counts as
// open, or not before the load is over.
TEST_F(PaginationTest, SizeChangedDuringALoadIsPaginatedForAfterIt)
{
    const QString path = writeBook(sampleBook(200 * 1024));
    view.setMainPageWidth(600);
    ASSERT_TRUE(load(path));
    const qint16 widePages = pages.PageCount;
    enum class Settled { WhileCutting, AsShown, AfterTheLoad };
    for (const Settled settled : {Settled::WhileCutting, Settled::AsShown, Settled::AfterTheLoad}) {
        SCOPED_TRACE(int(settled));
        ASSERT_TRUE(session.CloseCurrentBook(CloseQuestion::DontAsk));
        view.setMainPageWidth(400);
        bool changed = false;
        events.onProcess = [&] {
            const bool cutting = pages.LoadRunning && view.pageLabel.endsWith(QStringLiteral("%)"));
            const bool shown = !pages.LoadRunning && pages.PageCount > 0 && !book.BookIsOpen;
            if (changed || !(settled == Settled::AsShown ? shown : cutting))
                return;
            changed = true;
            view.setMainPageWidth(600);
            if (settled != Settled::AfterTheLoad)
                session.pageSizeSettled();
        };
        ASSERT_TRUE(load(path));
        events.onProcess = nullptr;
        ASSERT_TRUE(changed);
        EXPECT_EQ(pages.PaginatedPageSize.width(), 400);
        const int loads = view.pagesNotices;
        QCoreApplication::processEvents();
        EXPECT_EQ(view.pagesNotices, loads + 1);
        EXPECT_EQ(pages.PaginatedPageSize, view.mainPage());
        EXPECT_EQ(pages.PageCount, widePages);
        EXPECT_EQ(view.left, pages.PageArray.at(0));
        QCoreApplication::processEvents();
        EXPECT_EQ(view.pagesNotices, loads + 1);
    }
}

// After the page size changes the reader stays where they were reading: the
// first character of the old left page is on the new spread.
TEST_F(PaginationTest, RepaginationKeepsThePlace)
{
    ASSERT_TRUE(load(writeBook(sampleBook())));
    const int loads = view.pagesNotices;
    for (double factor : {0.6, 1.5}) {
        qint32 page = 9;
        display.DisplayPages(page);
        const qint64 place = pagination.bookOffsetOfPage(9);
        view.setMainPageWidth(view.mainPage().width() * factor);
        session.repaginateKeepingPlace();
        const qint32 left = pages.CurrentPage;
        EXPECT_LE(pagination.bookOffsetOfPage(left), place) << factor;
        EXPECT_GT(pagination.bookOffsetOfPage(left + 2), place) << factor;
        EXPECT_NE(left, 9) << factor;
        EXPECT_EQ(view.left, pages.PageArray.at(left - 1)) << factor;
    }
    EXPECT_EQ(view.pagesNotices, loads + 2);
}

// A narrower page and back, with no page turned between, comes back to
// the same spread: the place kept is the one the reader left, not the start
// of the spread the narrow pages showed it on.
TEST_F(PaginationTest, RepaginationThereAndBackReturnsToTheSpread)
{
    ASSERT_TRUE(load(writeBook(sampleBook(120000))));
    const double width = view.mainPage().width();
    for (const qint32 spread : {9, 41}) {
        qint32 page = spread;
        display.DisplayPages(page);
        for (const double there : {0.55, 0.8, 1.35}) {
            view.setMainPageWidth(width * there);
            session.repaginateKeepingPlace();
            view.setMainPageWidth(width);
            session.repaginateKeepingPlace();
            EXPECT_EQ(pages.CurrentPage, spread) << there;
        }
    }
}

// Opening a listed book takes the font from its preference file; paginating
// it anew keeps the font in use. The index words read are let go once the
// book is loaded.
TEST_F(PaginationTest, ListedBookBringsItsFontOnlyWhenOpened)
{
    const QString path = writeBook("Call me Ishmael.");
    rig.shelfState.ShelfTable[0] = ShelfEntry{path, QStringLiteral("Moby"), QStringLiteral("BK0.PRF")};
    rig.shelfState.LastShelfIndex = 0;
    ASSERT_TRUE(test::writeFile(rig.directories.ShelfFilePath,
                                "Books in list:\r\n" + path.toUtf8() + "-792ff-BK0.PRF-792ff-Moby\r\nEnd of book list.\r\n"));
    book.CurrentShelfIndex = 0;
    book.CurrentBookPath = path;
    book.ListedPreferenceFile = QStringLiteral("BK0.PRF");
    book.BookIsListed = true;
    const DisplayFont reading = font;
    DisplayFont stored = font;
    stored.name = QStringLiteral("DejaVu Serif");
    stored.size = 14;
    session.setDisplayFont(stored);
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, rig.context));
    session.setDisplayFont(reading);

    book.IndexWords = {QStringLiteral("whale")};
    ASSERT_TRUE(load(path));
    EXPECT_EQ(font.name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(book.IndexWords.isEmpty());

    session.setDisplayFont(reading);
    ASSERT_TRUE(session.LoadBookWithPreferences(path, 1, ChangeFonts::No));
    EXPECT_EQ(font.name, QStringLiteral("DejaVu Sans"));
}

namespace {

// The book text of a stored page: its decorations left out.
QString bookTextOf(const QString& stored, const QString& spaces, qint32 number)
{
    return stored.mid(4, stored.size() - 8 - spaces.size() - QString::number(number).size());
}

} // namespace

// The session paginates for the style the reader set, and the pages carry
// the layout they were cut for, which the windows draw them with.
TEST_F(PaginationTest, PaginatesForTheStyleSet)
{
    const QString path = writeBook(sampleBook());
    ASSERT_TRUE(load(path));
    EXPECT_EQ(pages.PageArray.geometry().layout, PageTextLayout{});
    EXPECT_EQ(pages.AllowableLines, 20);

    pages.style.pageMargin = 30;
    pages.style.lineSpacing = 150;
    pages.style.paragraphs = ParagraphRule::Joined;
    ASSERT_TRUE(load(path));
    const PageGeometry& geometry = pages.PageArray.geometry();
    EXPECT_EQ(geometry.layout, (PageTextLayout{30, 150, false}));
    EXPECT_EQ(geometry.paragraphs, ParagraphRule::Joined);
    EXPECT_EQ(geometry.textWidth(), view.mainPage().width() - 60);
    EXPECT_EQ(pages.AllowableLines,
              linesForPage(view.mainPage().height() - 60, pageLineHeight(font.font()) * 1.5));
}

// Reopening at the same size and font takes the pages from the stored
// breaks, byte for byte as measured; breaks that do not fit the book's text
// exactly are not used, and the book is measured anew.
TEST_F(PaginationTest, ReopensFromTheStoredBreaks)
{
    const QByteArray bytes = sampleBook(40000);
    const QString path = writeBook(bytes);
    ASSERT_TRUE(load(path));
    const QStringList measured = pages.PageArray;
    ASSERT_GT(measured.size(), 3);
    ASSERT_TRUE(load(path));
    EXPECT_TRUE(pages.PageArray == measured);

    QString text;
    QList<qint32> lengths;
    for (qint32 i = 0; i < measured.size(); ++i) {
        text += bookTextOf(measured[i], pages.SpaceString, i + 1);
        lengths.append(qint32(text.size()) - std::accumulate(lengths.begin(), lengths.end(), 0));
    }
    QList<qint32> shifted = lengths;
    shifted[0] += 1;
    shifted[1] -= 1;
    QStringList shiftedPages;
    for (qint32 i = 0, at = 0; i < shifted.size(); at += shifted[i], ++i)
        shiftedPages.append(storedPageText(text.mid(at, shifted[i]), pages.SpaceString, i + 1));

    const QByteArray key = PageBreakKey{ContentHash::of(bytes), false, font.font(), view.mainPage().width(),
                                        pages.AllowableLines, pages.SpaceString}
                               .serialized();
    const struct {
        const char* name;
        QList<qint32> cuts;
        QStringList pages;
    } cases[] = {
        {"breaks that fit the text are taken as they stand", shifted, shiftedPages},
        {"breaks that end before the text", lengths.first(lengths.size() - 1), measured},
        {"breaks that reach beyond the text", lengths + QList<qint32>{5}, measured},
    };
    for (const auto& c : cases) {
        PageBreakCache(rig.platform.fileSystem, cacheDirectory()).store(key, c.cuts);
        ASSERT_TRUE(load(path)) << c.name;
        EXPECT_TRUE(pages.PageArray == c.pages) << c.name;
    }
}

// A cache directory that is missing and cannot be made, read-only or full,
// unreadable or deleted between loads only costs measuring again: the pages
// are the same and the reader is told nothing.
TEST_F(PaginationTest, WorksWhateverBecomesOfTheCache)
{
    const QString path = writeBook(sampleBook(40000));
    pagination.setPageBreakCacheDirectory(QString());
    ASSERT_TRUE(load(path));
    const QStringList measured = pages.PageArray;

    FaultyFileSystem& files = rig.platform.fileSystem;
    const QString cache = QStringLiteral("page-breaks");
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void(const QString&)> between;
    } cases[] = {
        {"missing and cannot be made", [&] { files.failOn(FileOperation::MakeDirectory, cache); }, nullptr},
        {"read-only or full", [&] { files.failOn(FileOperation::ReplaceFileAtomically, cache); }, nullptr},
        {"unreadable", [&] { files.failOn(FileOperation::ReadFile, cache); }, nullptr},
        {"deleted between loads", nullptr, [](const QString& directory) { QDir(directory).removeRecursively(); }},
    };
    int run = 0;
    for (const auto& c : cases) {
        const QString directory = dir.filePath(QStringLiteral("cache-%1/page-breaks").arg(++run));
        pagination.setPageBreakCacheDirectory(directory);
        if (c.before)
            c.before();
        ASSERT_TRUE(load(path)) << c.name;
        EXPECT_TRUE(pages.PageArray == measured) << c.name;
        if (c.between)
            c.between(directory);
        ASSERT_TRUE(load(path)) << c.name;
        EXPECT_TRUE(pages.PageArray == measured) << c.name;
        files.clearFaults();
    }
    EXPECT_GT(files.injectedFailures, 0);
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
}

// Pagination alone: it shows nothing, tells its progress through the
// callbacks, keeps its pages for the same geometry and gives them back for
// a page of another height that holds as many lines, with that page's size.
TEST(PaginateTest, TellsItsProgressAndKeepsItsPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    BookShape shape;
    // Large enough to be read in many pieces: pages taken once the book is
    // read to its end tell no progress.
    shape.targetBytes = 400 * 1024;
    ASSERT_TRUE(writeFile(path, generateBook(shape)));
    QtFileSystem files;
    ScriptedEventPump events;
    KeptPages kept;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    PageGeometry geometry{QSizeF(400, 500), font, 16, QStringLiteral("    ")};
    int starts = 0;
    QList<qint64> done;
    qint64 total = 0;
    PaginationProgress progress;
    progress.readingStarts = [&] { ++starts; };
    progress.pageTaken = [&](qint64 characters, qint64 bytes) {
        done.append(characters);
        total = bytes;
    };
    const Paginated first = paginate(path, geometry, progress, PaginationSources{files, events, kept, QString()});
    ASSERT_TRUE(first.pages);
    EXPECT_EQ(first.failure, LoadFailure::None);
    EXPECT_EQ(starts, 1);
    ASSERT_FALSE(done.isEmpty());
    EXPECT_LE(done.size(), first.pages->size());
    EXPECT_TRUE(std::is_sorted(done.cbegin(), done.cend()));
    EXPECT_EQ(total, QFileInfo(path).size());
    EXPECT_EQ(first.pageLengths.size(), first.pages->size());
    EXPECT_GT(events.calls, 0);

    geometry.pageSize.setHeight(501);
    const Paginated again = paginate(path, geometry, progress, PaginationSources{files, events, kept, QString()});
    ASSERT_TRUE(again.pages);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(*again.pages == first.pages->texts());
    EXPECT_EQ(again.pages->geometry().pageSize, geometry.pageSize);
    EXPECT_TRUE(again.pageLengths.isEmpty());
}

// Why a pagination fails, on a real file system: nothing is returned or
// kept. (Too many pages: TooManyPagesFailsCleanly, above.)
TEST(PaginateTest, SaysWhyItFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QtFileSystem files;
    ScriptedEventPump events;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    const struct {
        const char* name;
        QString path;
        LoadFailure failure;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.txt")), LoadFailure::Unreadable},
        {"a folder", dir.filePath(QStringLiteral("folder")), LoadFailure::Unreadable},
    };
    for (const auto& c : cases) {
        KeptPages kept;
        const PageGeometry geometry{QSizeF(400, 500), font, 1, QString()};
        const Paginated paginated = paginate(c.path, geometry, {}, PaginationSources{files, events, kept, QString()});
        EXPECT_FALSE(paginated.pages) << c.name;
        EXPECT_EQ(paginated.failure, c.failure) << c.name;
        EXPECT_TRUE(kept.isEmpty()) << c.name;
    }
}

namespace {

// The pieces the reference pages are made from: the book read with rule.
QStringList piecesOfBook(const QString& path, ParagraphRule rule)
{
    QtFileSystem files;
    BookPieceReader reader(files);
    QStringList pieces;
    if (reader.open(path, DoWeNeedLineFeeds(files, path), ContentHashing::Skip, rule))
        while (!reader.atEnd())
            pieces.append(reader.nextPiece());
    return pieces;
}

ReadingStyle styleOf(int margin, int lineSpacing, bool justify, ParagraphRule paragraphs = ParagraphRule::Design)
{
    ReadingStyle style;
    style.pageMargin = margin;
    style.lineSpacing = lineSpacing;
    style.justify = justify;
    style.paragraphs = paragraphs;
    return style;
}

} // namespace

// Pages of every layout are the reference measuring page's: the book's
// pieces cut at the width the margins leave into the lines the margins and
// the line spacing leave. Justified pages are cut as ragged ones; joined
// paragraphs paginate their own pieces alike.
TEST(PaginateTest, EveryLayoutPaginatesAsTheReference)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    BookShape shape;
    shape.targetBytes = 12000;
    ASSERT_TRUE(writeFile(path, generateBook(shape)));
    QtFileSystem files;
    ScriptedEventPump events;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    const QSizeF sizes[] = {{400, 500}, {641, 900}, {300, 260}};
    const ReadingStyle styles[] = {
        {},
        styleOf(48, 100, false),
        styleOf(0, 150, false),
        styleOf(-1, 100, true),
        styleOf(20, 80, true),
        styleOf(-1, 100, false, ParagraphRule::Joined),
        styleOf(30, 125, true, ParagraphRule::Joined),
    };
    for (const QSizeF& size : sizes) {
        for (const ReadingStyle& style : styles) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", margin "
                                            << style.pageMargin << ", spacing " << style.lineSpacing
                                            << (style.justify ? ", justified" : "")
                                            << (style.paragraphs == ParagraphRule::Joined ? ", joined" : ""));
            const PageGeometry geometry = pageGeometryFor(size, font, style, size.width());
            const int margin = std::max(0, style.pageMargin);
            const qreal width = size.width() - 2 * margin;
            const int lines = std::max<int>(
                1, linesForPage(size.height() - 2 * margin, pageLineHeight(font) * style.lineSpacing / 100.0));
            EXPECT_EQ(geometry.textWidth(), width);
            EXPECT_EQ(geometry.AllowableLines, lines);
            EXPECT_EQ(geometry.layout, (PageTextLayout{margin, style.lineSpacing, style.justify}));

            KeptPages kept;
            const QString cache = dir.filePath(QStringLiteral("page-breaks"));
            const Paginated paginated = paginate(path, geometry, {}, PaginationSources{files, events, kept, cache});
            ASSERT_TRUE(paginated.pages);
            QStringList bookTexts;
            for (qsizetype i = 0; i < paginated.pages->size(); ++i)
                bookTexts.append(bookTextOf(paginated.pages->at(i), geometry.SpaceString, qint32(i) + 1));
            EXPECT_EQ(bookTexts, referencePages(piecesOfBook(path, style.paragraphs), font, width, lines));

            // Cut again from the stored breaks, the pages are the same. (The
            // justified pages find the ragged pages' breaks already.)
            storePageBreaks(paginated, files, cache);
            KeptPages none;
            const Paginated again = paginate(path, geometry, {}, PaginationSources{files, events, none, cache});
            ASSERT_TRUE(again.pages);
            EXPECT_TRUE(again.pageLengths.isEmpty());
            EXPECT_TRUE(*again.pages == *paginated.pages);
        }
    }
}

// With no style set the keys of pages stay what they always were, so the
// page breaks kept before are found; a margin, a line spacing or the joined
// rule each make keys of their own, while justified pages share the ragged
// pages' cuts.
TEST(PaginateTest, TheDefaultStyleKeepsTheKeys)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    const QSizeF size(400, 500);
    const QString path = QStringLiteral("/books/book.txt");
    const PageGeometry design{size, font, std::max<qint16>(1, linesForPage(size.height(), pageLineHeight(font))),
                              spacesToMiddle(font, size.width())};
    const PageGeometry byStyle = pageGeometryFor(size, font, ReadingStyle{}, size.width());
    EXPECT_EQ(byStyle.AllowableLines, design.AllowableLines);
    EXPECT_EQ(byStyle.SpaceString, design.SpaceString);
    EXPECT_EQ(keptPagesKey(byStyle, path), keptPagesKey(design, path));

    // The stored key ends with the spaces, as it always did.
    const PageBreakKey key{QByteArray("hash"), false, font, 400, 20, QStringLiteral("  ")};
    EXPECT_TRUE(key.serialized().endsWith("\nspaces   |\n")) << key.serialized().toStdString();

    const QByteArray defaultKey = keptPagesKey(byStyle, path);
    EXPECT_EQ(keptPagesKey(pageGeometryFor(size, font, styleOf(0, 100, true), size.width()), path), defaultKey);
    QSet<QByteArray> keys{defaultKey};
    for (const ReadingStyle& style : {styleOf(24, 100, false), styleOf(0, 120, false),
                                      styleOf(-1, 100, false, ParagraphRule::Joined)})
        keys.insert(keptPagesKey(pageGeometryFor(size, font, style, size.width()), path));
    EXPECT_EQ(keys.size(), 4);
}
