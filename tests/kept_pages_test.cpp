// The pages kept in memory for the open book: at most one entry for each of
// the last few page sizes, found only for the file as it was when they were
// made: a file rewritten in place, even to the same size, is read again.
#include "engine/kept_pages.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace quillon;

namespace {

const FileStamp Stamp{100, 1'700'000'000'123'456'789, 1'700'000'000'123'456'789, 2049, 4711};

} // namespace

TEST(KeptPagesTest, KeepsTheMostRecentlyUsed)
{
    KeptPages kept;
    const QList<QByteArray> keys{"main", "full screen", "maximised"};
    for (const QByteArray& key : keys)
        kept.keep(key, {QString::fromLatin1(key)}, Stamp);
    // Finding the oldest makes it the newest, so the next one in is dropped.
    ASSERT_NE(kept.find("main", Stamp), nullptr);
    kept.keep("larger font", {QStringLiteral("larger font")}, Stamp);
    EXPECT_EQ(kept.find("full screen", Stamp), nullptr);
    for (const QByteArray& key : {QByteArray("main"), QByteArray("maximised"), QByteArray("larger font")}) {
        const PageRecords* pages = kept.find(key, Stamp);
        ASSERT_NE(pages, nullptr) << key.constData();
        EXPECT_EQ(*pages, QStringList{QString::fromLatin1(key)});
    }
    // Kept again under the same key: replaced, not added.
    kept.keep("main", {QStringLiteral("again")}, Stamp);
    EXPECT_EQ(*kept.find("main", Stamp), QStringList{QStringLiteral("again")});
    EXPECT_NE(kept.find("maximised", Stamp), nullptr);
}

// Any part of the stamp that differs makes the entry stale, and a stale
// entry is let go whatever is asked next.
TEST(KeptPagesTest, AFileWithAnotherStampFindsNothing)
{
    const auto changed = [](auto change) {
        FileStamp stamp = Stamp;
        change(stamp);
        return std::optional<FileStamp>(stamp);
    };
    const struct {
        const char* what;
        std::optional<FileStamp> now;
    } rows[] = {
        {"the file is gone", std::nullopt},
        {"another size", changed([](FileStamp& s) { ++s.size; })},
        {"modified a nanosecond later", changed([](FileStamp& s) { ++s.modified; })},
        {"its status changed", changed([](FileStamp& s) { ++s.changed; })},
        {"another file", changed([](FileStamp& s) { ++s.inode; })},
        {"another device", changed([](FileStamp& s) { ++s.device; })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        KeptPages kept;
        kept.keep("main", {QStringLiteral("page")}, Stamp);
        EXPECT_EQ(kept.find("main", row.now), nullptr);
        EXPECT_EQ(kept.find("main", Stamp), nullptr);
        EXPECT_TRUE(kept.isEmpty());
    }
    KeptPages kept;
    kept.keep("main", {QStringLiteral("page")}, std::nullopt);
    EXPECT_TRUE(kept.isEmpty()) << "pages of a file without a stamp are not kept";
    kept.keep("main", {QStringLiteral("page")}, Stamp);
    kept.clear();
    EXPECT_TRUE(kept.isEmpty());
}

// On the real disk: a book rewritten in place with the same size, even with
// its modification time put back, or replaced by a file of the same size and
// time, no longer finds the pages kept for it.
TEST(KeptPagesTest, ABookRewrittenToTheSameSizeFindsNothingOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString book = dir.filePath(QStringLiteral("book.txt"));
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    QtFileSystem files;
    const auto timeOf = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mtim;
    };
    const auto setTime = [](const QString& path, const timespec& time) {
        const timespec times[2] = {time, time};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
    };
    // A file system stamps files with a clock that may tick more coarsely
    // than a nanosecond; a change within the tick of the first write would
    // carry the same times. Kernels with fine-grained stamps pass at once.
    const auto waitForTheClockToTick = [&] {
        const QString probe = dir.filePath(QStringLiteral("probe"));
        for (int attempt = 0; attempt < 2000; ++attempt) {
            if (test::writeFile(probe, "x") && later(timeOf(probe), timeOf(book)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    const struct {
        const char* what;
        std::function<bool()> change;
    } rows[] = {
        {"rewritten in place", [&] { return test::writeFile(book, "The second text."); }},
        {"rewritten with its time put back",
         [&] {
             const timespec before = timeOf(book);
             return test::writeFile(book, "The second text.") && setTime(book, before);
         }},
        {"replaced by another file",
         [&] {
             return test::writeFile(other, "The second text.") && setTime(other, timeOf(book))
                 && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(book).constData()) == 0;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(test::writeFile(book, "The first text.."));
        KeptPages kept;
        const std::optional<FileStamp> first = files.fileStamp(book);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->size, 16);
        kept.keep("main", {QStringLiteral("The first text..")}, first);
        ASSERT_NE(kept.find("main", files.fileStamp(book)), nullptr) << "an unchanged file finds its pages";
        ASSERT_TRUE(waitForTheClockToTick());
        ASSERT_TRUE(row.change());
        ASSERT_EQ(files.fileStamp(book)->size, first->size);
        EXPECT_EQ(kept.find("main", files.fileStamp(book)), nullptr);
    }
    EXPECT_FALSE(files.fileStamp(dir.path())) << "a folder has no stamp";
    EXPECT_FALSE(files.fileStamp(dir.filePath(QStringLiteral("missing.txt"))));
}
