// The pages of a pagination as a value: its position arithmetic on a table
// of small cases (no pages, one page, the boundaries, beyond the end), the
// spread rule, and the same answers as a plain walk over the stored texts
// on the pages of a real book.
#include "book_generator.h"
#include "engine/kept_pages.h"
#include "engine/page_records.h"
#include "engine/pagination.h"
#include "platform/qt_file_system.h"
#include "platform/scripted_event_pump.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace quillon;
using namespace quillon::test;

namespace {

// The arithmetic as a walk over every page, as it was done before the
// pages kept their running totals.
struct LinearPages {
    QStringList texts;
    QString spaces;
    qint32 limit;

    qint32 positionOfPage(qint32 page) const
    {
        qint64 total = 0;
        for (qint32 i = 0; i < std::min<qint32>(page - 1, qint32(texts.size())); ++i)
            total += texts.at(i).size();
        return qint32(std::min<qint64>(total, std::numeric_limits<qint32>::max()));
    }
    qint32 pageHoldingPosition(qint64 position) const
    {
        qint64 start = 0;
        for (qint32 i = 0; i < limit && i < texts.size(); ++i) {
            const qint64 end = start + texts.at(i).size();
            if (start <= position && position < end)
                return i + 1;
            start = end;
        }
        return 0;
    }
    qint32 pageReachingPosition(qint64 position) const
    {
        const qint32 count = std::min<qint32>(limit, qint32(texts.size()));
        qint64 before = 0;
        for (qint32 i = 0; i < count; ++i) {
            const qint64 through = before + texts.at(i).size();
            if (before <= position && position <= through)
                return i + 1;
            before = through;
        }
        return count;
    }
    qint64 bookOffsetOfPage(qint32 page) const
    {
        qint64 total = 0;
        for (qint32 i = 0; i < std::min<qint32>(page - 1, qint32(texts.size())); ++i)
            total += texts.at(i).size() - pageDecorationLength(spaces, i + 1);
        return total;
    }
    qint32 pageOfBookOffset(qint64 offset) const
    {
        const qint32 count = std::min<qint32>(limit, qint32(texts.size()));
        qint64 start = 0;
        for (qint32 i = 0; i < count; ++i) {
            start += texts.at(i).size() - pageDecorationLength(spaces, i + 1);
            if (offset < start)
                return i + 1;
        }
        return count;
    }
};

// Every query of records agrees with the walk at every position from before
// the start to beyond the end, in steps.
void expectSameAsWalk(const PageRecords& records, const LinearPages& walk, qint64 step, const char* name)
{
    qint64 storedTotal = 0;
    for (const QString& text : walk.texts)
        storedTotal += text.size();
    for (qint64 at = -2; at <= storedTotal + 2; at += (at < 2 || at > storedTotal - 2) ? 1 : step) {
        ASSERT_EQ(records.pageHoldingPosition(at, walk.limit), walk.pageHoldingPosition(at)) << name << " at " << at;
        ASSERT_EQ(records.pageReachingPosition(at, walk.limit), walk.pageReachingPosition(at)) << name << " at " << at;
        ASSERT_EQ(records.pageOfBookOffset(at, walk.limit), walk.pageOfBookOffset(at)) << name << " at " << at;
    }
    for (qint32 page = -1; page <= qint32(walk.texts.size()) + 2; ++page) {
        ASSERT_EQ(records.positionOfPage(page), walk.positionOfPage(page)) << name << " page " << page;
        ASSERT_EQ(records.bookOffsetOfPage(page), walk.bookOffsetOfPage(page)) << name << " page " << page;
    }
}

PageRecords pagesOf(const QStringList& bookTexts, const QString& spaces)
{
    QStringList stored;
    for (qsizetype i = 0; i < bookTexts.size(); ++i)
        stored.append(storedPageText(bookTexts.at(i), spaces, qint32(i) + 1));
    return PageRecords(stored, PageGeometry{QSizeF(300, 400), QFont(), 20, spaces});
}

} // namespace

TEST(PageRecordsTest, AnswersPositionQueries)
{
    // Pages of book text "abc", "", "defgh" with two spaces: stored lengths
    // 8 + 2 + 1 + 3 = 14, 11 and 16; book text 3, 0 and 5.
    const PageRecords three = pagesOf({QStringLiteral("abc"), QString(), QStringLiteral("defgh")}, QStringLiteral("  "));
    const PageRecords none;
    const PageRecords one = pagesOf({QStringLiteral("x")}, QString());
    struct Case {
        const char* name;
        const PageRecords& pages;
        qint32 limit;
        qint64 at;
        qint32 holding;  // pageHoldingPosition
        qint32 reaching; // pageReachingPosition
        qint32 ofOffset; // pageOfBookOffset
    };
    const Case cases[] = {
        {"no pages", none, 0, 0, 0, 0, 0},
        {"no pages, beyond", none, 5, 7, 0, 0, 0},
        {"one page, start", one, 1, 0, 1, 1, 1},
        {"one page, its end", one, 1, 10, 0, 1, 1},
        {"one page, beyond", one, 1, 11, 0, 1, 1},
        {"before the start", three, 3, -1, 0, 3, 1},
        {"start", three, 3, 0, 1, 1, 1},
        {"last of page 1", three, 3, 13, 1, 1, 3},
        {"page 1 ends", three, 3, 14, 2, 1, 3},
        {"page 2 ends", three, 3, 25, 3, 2, 3},
        {"last of the pages", three, 3, 40, 3, 3, 3},
        {"the end", three, 3, 41, 0, 3, 3},
        {"beyond the end", three, 3, 1000, 0, 3, 3},
        {"limited to one page", three, 1, 20, 0, 1, 1},
        {"limited to none", three, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pages.pageHoldingPosition(c.at, c.limit), c.holding) << c.name;
        EXPECT_EQ(c.pages.pageReachingPosition(c.at, c.limit), c.reaching) << c.name;
        EXPECT_EQ(c.pages.pageOfBookOffset(c.at, c.limit), c.ofOffset) << c.name;
    }
    // Book offsets: page 2 holds no book text, so no offset is on it.
    const struct {
        qint64 offset;
        qint32 page;
    } offsets[] = {{-1, 1}, {0, 1}, {2, 1}, {3, 3}, {7, 3}, {8, 3}, {100, 3}};
    for (const auto& o : offsets)
        EXPECT_EQ(three.pageOfBookOffset(o.offset, 3), o.page) << "offset " << o.offset;
    const struct {
        qint32 page;
        qint32 position;
        qint64 bookOffset;
    } starts[] = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 14, 3}, {3, 25, 3}, {4, 41, 8}, {9, 41, 8}};
    for (const auto& s : starts) {
        EXPECT_EQ(three.positionOfPage(s.page), s.position) << "page " << s.page;
        EXPECT_EQ(three.bookOffsetOfPage(s.page), s.bookOffset) << "page " << s.page;
    }
    EXPECT_EQ(none.positionOfPage(3), 0);
    EXPECT_EQ(none.bookOffsetOfPage(3), 0);
}

TEST(PageRecordsTest, OddPagesAreLeftPages)
{
    const struct {
        qint32 page;
        Spread spread;
    } cases[] = {{1, {1, 0}}, {2, {1, 1}}, {3, {3, 0}}, {10, {9, 1}}, {0, {-1, 1}}, {-1, {-1, 0}}, {-2, {-3, 1}}};
    for (const auto& c : cases) {
        EXPECT_EQ(spreadOf(c.page).left, c.spread.left) << c.page;
        EXPECT_EQ(spreadOf(c.page).pane, c.spread.pane) << c.page;
    }
}

// Pages put together by hand keep their totals as they grow, and a copy
// shares the texts.
TEST(PageRecordsTest, HandMadePagesKeepTheirTotals)
{
    const QString spaces = QStringLiteral("   ");
    PageRecords pages = pagesOf({QStringLiteral("first")}, spaces);
    pages.append(storedPageText(QStringLiteral("second"), spaces, 2));
    EXPECT_EQ(pages.bookOffsetOfPage(3), 11);
    EXPECT_EQ(pages.pageOfBookOffset(5, 2), 2);
    const PageRecords copy = pages;
    EXPECT_TRUE(copy.texts().at(1).isSharedWith(pages.texts().at(1)));
    pages.clear();
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(pages.geometry().SpaceString, spaces);
    EXPECT_EQ(pages.pageOfBookOffset(0, 5), 0);
    EXPECT_EQ(copy.size(), 2);
}

// On the pages of a real book, paginated as the reader does, every query
// gives what the walk over the stored texts gives.
TEST(PageRecordsTest, AgreesWithAWalkOverARealPagination)
{
    QTemporaryDir dir;
    BookShape shape;
    shape.targetBytes = 60000;
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    writeFile(path, generateBook(shape));
    QtFileSystem files;
    ScriptedEventPump events;
    KeptPages kept;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    const PageGeometry geometry{QSizeF(400, 500), font, 18, QStringLiteral("       ")};
    const Paginated paginated = paginate(path, geometry, {}, PaginationSources{files, events, kept, QString()});
    ASSERT_TRUE(paginated.pages);
    const PageRecords& pages = *paginated.pages;
    ASSERT_GT(pages.size(), 10);
    for (const qint32 limit : {qint32(pages.size()), qint32(pages.size()) / 2, 0}) {
        const LinearPages walk{pages.texts(), geometry.SpaceString, limit};
        expectSameAsWalk(pages, walk, 97, "real book");
    }
}
