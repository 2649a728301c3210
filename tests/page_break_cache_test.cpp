// Page breaks kept between runs: an entry is found only under exactly the
// key it was stored with, never when damaged, and the cache stays within its
// bounds by dropping the least recently used entries.
#include "engine/content_hash.h"
#include "engine/page_break_cache.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace quillon;
using namespace quillon::test;

namespace {

QFont font(const char* family, double size)
{
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(size);
    return f;
}

PageBreakKey sampleKey()
{
    return {ContentHash::of("It was a dark and stormy night."), false, font("DejaVu Serif", 12), 600, 45,
            QStringLiteral("          ")};
}

QByteArray keyOfWidth(double width)
{
    PageBreakKey key = sampleKey();
    key.width = width;
    return key.serialized();
}

QList<qint32> cutsOf(int pages)
{
    QList<qint32> cuts;
    for (int i = 0; i < pages; ++i)
        cuts.append(1000 + i % 17);
    return cuts;
}

class PageBreakCacheTest : public ::testing::Test {
protected:
    QString directory() const { return dir.filePath(QStringLiteral("page-breaks")); }
    QString slotFile() const { return directory() + QStringLiteral("/slot-0.breaks"); }

    QTemporaryDir dir;
    QtFileSystem files;
    PageBreakCache cache{files, directory()};
    const QList<qint32> cuts = cutsOf(3);
};

} // namespace

// The same book, font and page find the entry; a change in any of them, in
// the book's bytes, in how its lines are read or in the page-number spacing
// does not.
TEST_F(PageBreakCacheTest, FoundOnlyUnderItsOwnKey)
{
    cache.store(sampleKey().serialized(), cuts);
    EXPECT_EQ(cache.find(sampleKey().serialized(), 32767), cuts);

    const struct {
        const char* change;
        std::function<void(PageBreakKey&)> apply;
    } changes[] = {
        {"book content", [](PageBreakKey& k) { k.bookHash = ContentHash::of("It was a dark and stormy night!"); }},
        {"font family", [](PageBreakKey& k) { k.font = font("DejaVu Sans", 12); }},
        {"font size", [](PageBreakKey& k) { k.font = font("DejaVu Serif", 12.5); }},
        {"font style", [](PageBreakKey& k) { k.font.setItalic(true); }},
        {"page width", [](PageBreakKey& k) { k.width = 600.5; }},
        {"lines per page", [](PageBreakKey& k) { k.allowableLines = 44; }},
        {"page-number spacing", [](PageBreakKey& k) { k.spaceString.chop(1); }},
        {"line reading", [](PageBreakKey& k) { k.needLineFeeds = true; }},
    };
    for (const auto& change : changes) {
        PageBreakKey other = sampleKey();
        change.apply(other);
        EXPECT_EQ(cache.find(other.serialized(), 32767), std::nullopt) << change.change;
    }
}

// An entry that is damaged, cut short, holds another key's breaks or more
// pages than allowed is a miss, and the next store replaces it.
TEST_F(PageBreakCacheTest, DamagedEntriesAreNeverUsed)
{
    QByteArray otherEntry;
    {
        QTemporaryDir otherDir;
        PageBreakCache other(files, otherDir.path());
        other.store(keyOfWidth(500), cuts);
        otherEntry = readBytes(otherDir.filePath(QStringLiteral("slot-0.breaks")));
    }
    const struct {
        const char* damage;
        std::function<QByteArray(QByteArray)> apply;
        qint32 maxPages;
    } damages[] = {
        {"a byte changed", [](QByteArray b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x20); return b; }, 32767},
        {"cut in half", [](QByteArray b) { return b.first(b.size() / 2); }, 32767},
        {"last byte missing", [](QByteArray b) { b.chop(1); return b; }, 32767},
        {"a byte too many", [](QByteArray b) { return b + 'x'; }, 32767},
        {"empty", [](QByteArray) { return QByteArray(); }, 32767},
        {"another key's entry", [&](QByteArray) { return otherEntry; }, 32767},
        {"more pages than allowed", [](QByteArray b) { return b; }, 2},
    };
    for (const auto& damage : damages) {
        cache.store(sampleKey().serialized(), cuts);
        ASSERT_TRUE(writeFile(slotFile(), damage.apply(readBytes(slotFile()))));
        EXPECT_EQ(cache.find(sampleKey().serialized(), damage.maxPages), std::nullopt) << damage.damage;
    }
    cache.store(sampleKey().serialized(), cuts);
    EXPECT_EQ(cache.find(sampleKey().serialized(), 32767), cuts);

    ASSERT_TRUE(writeFile(directory() + QStringLiteral("/index"), "0 not-a-digest 12\n\x01\x02 garbage"));
    EXPECT_EQ(cache.find(sampleKey().serialized(), 32767), std::nullopt) << "damaged index";
}

// Many small entries are bounded by their number, a few large ones by their
// bytes; an entry used again stays while the least recently used go.
TEST_F(PageBreakCacheTest, DropsTheLeastRecentlyUsed)
{
    const struct {
        const char* entries;
        int pages;
    } rows[] = {{"small", 3}, {"large", 30000}};
    for (const auto& row : rows) {
        QTemporaryDir rowDir;
        PageBreakCache bounded(files, rowDir.path());
        const QByteArray kept = keyOfWidth(100);
        bounded.store(kept, cutsOf(row.pages));
        for (int i = 1; i <= PageBreakCache::MaxEntries; ++i) {
            bounded.store(keyOfWidth(100 + i), cutsOf(row.pages));
            ASSERT_TRUE(bounded.find(kept, 32767)) << row.entries << " entries, after " << i;
        }
        EXPECT_FALSE(bounded.find(keyOfWidth(101), 32767)) << row.entries << " entries";
        EXPECT_TRUE(bounded.find(keyOfWidth(100 + PageBreakCache::MaxEntries), 32767)) << row.entries << " entries";

        const QFileInfoList stored = QDir(rowDir.path()).entryInfoList(QDir::Files);
        qint64 bytes = 0;
        for (const QFileInfo& file : stored)
            bytes += file.size();
        EXPECT_LE(stored.size(), PageBreakCache::MaxEntries + 1) << row.entries << " entries";
        EXPECT_LE(bytes, PageBreakCache::MaxBytes + 4096) << row.entries << " entries";
    }
}
