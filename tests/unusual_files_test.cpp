// Something other than a regular file where the program reads or writes
// one, on the real disk: a symbolic link to a file elsewhere, a dangling
// link, a pipe. Reads follow a link to a regular file and refuse anything
// else at once; the program's own files and the books it copies are never
// written through a link, so what a link points to is neither changed nor
// created, and a pipe is neither read nor replaced. Every call returns within
// a second: a call still waiting on a pipe then is set free by opening the
// pipe's other end, so a hang fails the test instead of blocking it.
#include "engine/book_reader.h"
#include "engine/page_break_cache.h"
#include "library/directory_setup.h"
#include "library/line_file.h"
#include "platform/memory_settings_store.h"
#include "platform/qt_file_system.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Runs call; true when it returned within a second. After that second a
// watchdog keeps opening pipe (empty: nothing to free) for reading and
// writing, which never waits and releases a reader waiting for a writer,
// and closes it again, which gives that reader the end of the file.
bool returnsWithinASecond(const std::function<void()>& call, const QString& pipe = {})
{
    // A writer freed this way would find its reader gone.
    std::signal(SIGPIPE, SIG_IGN);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool rescued = false;
    const QByteArray pipeName = QFile::encodeName(pipe);
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, 1s, [&] { return done; }))
            return;
        rescued = true;
        while (!finished.wait_for(lock, 10ms, [&] { return done; })) {
            if (pipeName.isEmpty())
                continue;
            const int handle = ::open(pipeName.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (handle < 0)
                continue;
            char buffer[4096];
            while (::read(handle, buffer, sizeof buffer) > 0) {
            }
            ::close(handle);
        }
    });
    QElapsedTimer clock;
    clock.start();
    call();
    const qint64 elapsed = clock.elapsed();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return !rescued && elapsed < 1000;
}

enum class Oddity { LinkToFile, DanglingLink, Pipe };

const char* nameOf(Oddity oddity)
{
    switch (oddity) {
    case Oddity::LinkToFile:
        return "LinkToFile";
    case Oddity::DanglingLink:
        return "DanglingLink";
    case Oddity::Pipe:
        return "Pipe";
    }
    return "?";
}

const QByteArray LinkedText = "Precious text kept elsewhere.\r\n";

// One temporary directory: the program directory "program", a file "elsewhere/linked.txt"
// a link may point to, and the name "elsewhere/never.txt" a dangling link points to.
struct Scene {
    QTemporaryDir root;
    QtFileSystem files;
    MemorySettingsStore settings;
    Oddity oddity = Oddity::Pipe;
    QString target; // where the oddity stands

    QString path(const QString& name) const { return root.filePath(name); }
    QString program(const QString& name) const { return path(QStringLiteral("program/") + name); }
    QString cache() const { return path(QStringLiteral("cache")); }
    QString pipe() const { return oddity == Oddity::Pipe ? target : QString(); }

    bool run(const std::function<void()>& call) const { return returnsWithinASecond(call, pipe()); }

    void setUpDirectories() { DirectorySetup(settings, files, path(QStringLiteral("program"))); }
};

// A file the program reads or writes, and what it does with it.
struct Target {
    const char* name;
    QString relativePath;
    // Brings the scene to the state before the oddity is put in place.
    std::function<void(Scene&)> prepare;
    // Each call is timed and must leave the oddity as it was.
    std::function<void(Scene&)> read;
    std::function<void(Scene&)> write;
};

void expectLineFileRead(Scene& scene)
{
    std::optional<QStringList> lines;
    QString error;
    EXPECT_TRUE(scene.run([&] { lines = readFileLines(scene.files, scene.target, &error); }));
    if (scene.oddity == Oddity::LinkToFile) {
        EXPECT_EQ(lines, QStringList{QStringLiteral("Precious text kept elsewhere.")}) << "a read follows a link";
    } else {
        EXPECT_FALSE(lines);
        EXPECT_TRUE(error.contains(scene.target)) << error.toStdString();
    }
}

void expectLineFileRewriteRefused(Scene& scene)
{
    bool written = true;
    QString error;
    const LineEdit edit = [](const std::optional<QStringList>&, QStringList& lines, QString*) {
        lines = {QStringLiteral("Books in list:")};
        return true;
    };
    EXPECT_TRUE(scene.run([&] { written = updateFileLines(scene.files, scene.target, edit, &error); }));
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(scene.target)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scene.program(QStringLiteral("data/temp.tmp"))));
}

const QByteArray CacheKey = "the key of a pagination";
const QList<qint32> CacheCuts{120, 340, 80};

void storeInCache(Scene& scene)
{
    PageBreakCache(scene.files, scene.cache()).store(CacheKey, CacheCuts);
}

void expectCacheMiss(Scene& scene)
{
    std::optional<QList<qint32>> found = CacheCuts;
    EXPECT_TRUE(scene.run([&] { found = PageBreakCache(scene.files, scene.cache()).find(CacheKey, 1000); }));
    EXPECT_FALSE(found);
}

void storeAgain(Scene& scene)
{
    EXPECT_TRUE(scene.run([&] { storeInCache(scene); }));
}

void setUpDirectories(Scene& scene)
{
    EXPECT_TRUE(scene.run([&] { scene.setUpDirectories(); }));
}

void expectBookRead(Scene& scene)
{
    bool opened = false;
    bool lineFeeds = true;
    QString piece;
    EXPECT_TRUE(scene.run([&] {
        lineFeeds = DoWeNeedLineFeeds(scene.files, scene.target);
        BookPieceReader reader(scene.files);
        opened = reader.open(scene.target, false, ContentHashing::Compute);
        if (opened && !reader.atEnd())
            piece = reader.nextPiece();
    }));
    EXPECT_FALSE(lineFeeds);
    EXPECT_EQ(opened, scene.oddity == Oddity::LinkToFile) << "only a link to a book opens";
    if (scene.oddity == Oddity::LinkToFile) {
        EXPECT_TRUE(piece.startsWith(QStringLiteral("Precious text"))) << piece.toStdString();
    }
}

void expectBookCopyRefused(Scene& scene)
{
    const QString source = scene.path(QStringLiteral("source.txt"));
    ASSERT_TRUE(test::writeFile(source, "A book to copy.\r\n"));
    bool copied = true;
    QString error;
    EXPECT_TRUE(scene.run([&] { copied = scene.files.copyFile(source, scene.target, &error); }));
    EXPECT_FALSE(copied);
    EXPECT_TRUE(error.contains(scene.target)) << error.toStdString();
}

const Target Targets[] = {
    {"PageBreakCacheSlot", QStringLiteral("cache/slot-0.breaks"), storeInCache, expectCacheMiss, storeAgain},
    {"PageBreakCacheIndex", QStringLiteral("cache/index"), storeInCache, expectCacheMiss, storeAgain},
    {"HelpFile", QStringLiteral("program/Quillon.HLP"), [](Scene&) {}, nullptr, setUpDirectories},
    {"Guide", QStringLiteral("program/helpfile.txt"), [](Scene&) {}, nullptr, setUpDirectories},
    // books/ holds nothing else, so the first run copies the guide there.
    {"GuideCopyInBooks", QStringLiteral("program/books/helpfile.txt"), [](Scene&) {}, nullptr, setUpDirectories},
    {"ShelfList", QStringLiteral("program/data/Book.prf"), [](Scene& s) { s.setUpDirectories(); }, expectLineFileRead,
     expectLineFileRewriteRefused},
    {"PreferenceFile", QStringLiteral("program/data/BK0.PRF"), [](Scene& s) { s.setUpDirectories(); },
     expectLineFileRead, expectLineFileRewriteRefused},
    {"Book", QStringLiteral("program/books/story.txt"), [](Scene& s) { s.setUpDirectories(); }, expectBookRead,
     expectBookCopyRefused},
};

class UnusualFileTest : public ::testing::TestWithParam<std::tuple<int, Oddity>> {
protected:
    // Puts the oddity at the target's path.
    void placeOddity()
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(scene.target).path()));
        QFile::remove(scene.target);
        const QByteArray target = QFile::encodeName(scene.target);
        switch (scene.oddity) {
        case Oddity::LinkToFile:
            ASSERT_EQ(::symlink(QFile::encodeName(linked()).constData(), target.constData()), 0);
            break;
        case Oddity::DanglingLink:
            ASSERT_EQ(::symlink(QFile::encodeName(never()).constData(), target.constData()), 0);
            break;
        case Oddity::Pipe:
            ASSERT_EQ(::mkfifo(target.constData(), 0600), 0);
            break;
        }
    }

    // The oddity stands as it was put, and nothing it points to changed.
    void expectOddityUntouched()
    {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(scene.target).constData(), &status), 0) << "the oddity is gone";
        if (scene.oddity == Oddity::Pipe) {
            EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
        } else {
            ASSERT_TRUE(S_ISLNK(status.st_mode)) << "the link was replaced";
            EXPECT_EQ(QFileInfo(scene.target).symLinkTarget(),
                      scene.oddity == Oddity::LinkToFile ? linked() : never());
        }
        EXPECT_EQ(test::readBytes(linked()), LinkedText) << "the file linked to was changed";
        EXPECT_FALSE(QFileInfo::exists(never())) << "the target of a dangling link was created";
    }

    // No scratch file is left anywhere.
    void expectNoScratchFiles()
    {
        QDirIterator it(scene.root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(it.fileName().endsWith(QStringLiteral(".part"))) << path.toStdString();
        }
    }

    QString linked() const { return scene.path(QStringLiteral("elsewhere/linked.txt")); }
    QString never() const { return scene.path(QStringLiteral("elsewhere/never.txt")); }

    Scene scene;
};

TEST_P(UnusualFileTest, IsReadWithoutWaitingAndNeverWrittenThrough)
{
    const Target& target = Targets[std::get<0>(GetParam())];
    scene.oddity = std::get<1>(GetParam());
    scene.target = scene.path(target.relativePath);
    ASSERT_TRUE(scene.root.isValid());
    ASSERT_TRUE(QDir(scene.root.path()).mkdir(QStringLiteral("elsewhere")));
    ASSERT_TRUE(test::writeFile(linked(), LinkedText));
    target.prepare(scene);
    placeOddity();
    if (target.read) {
        SCOPED_TRACE("read");
        target.read(scene);
        expectOddityUntouched();
    }
    SCOPED_TRACE("write");
    target.write(scene);
    expectOddityUntouched();
    expectNoScratchFiles();
}

INSTANTIATE_TEST_SUITE_P(EveryFileAndOddity, UnusualFileTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(Targets))),
                                            ::testing::Values(Oddity::LinkToFile, Oddity::DanglingLink,
                                                              Oddity::Pipe)),
                         [](const ::testing::TestParamInfo<UnusualFileTest::ParamType>& testCase) {
                             return std::string(Targets[std::get<0>(testCase.param)].name) + "_"
                                 + nameOf(std::get<1>(testCase.param));
                         });

// A pipe put in the place of the open book, then a new page size: the book is
// read again for it, and the pipe is refused at once. The user is told what
// stands there, and the pages stay as they were.
TEST(UnusualBookTest, APipeInPlaceOfTheOpenBookIsRefusedOnARepagination)
{
    test::ReaderRig rig;
    QByteArray text;
    for (int line = 0; line < 400; ++line)
        text += "A line of the book, number " + QByteArray::number(line) + ".\r\n";
    const QString path = rig.elsewhere(QStringLiteral("story.txt"), text);
    ASSERT_TRUE(rig.session.openBook(path));
    const QStringList pages = rig.pages.PageArray;
    ASSERT_GT(pages.size(), 4);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    rig.platform.messageBox.calls.clear();
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    const QSizeF page = rig.view.mainPage();
    EXPECT_TRUE(returnsWithinASecond(
        [&] {
            rig.view.setMainPage(page * 1.5);
            rig.session.pageSizeSettled();
        },
        path));

    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_EQ(rig.platform.messageBox.calls[0].text,
              notAnOrdinaryFileMessage(path) + QStringLiteral("\rIts pages stay as they were."));
    EXPECT_EQ(rig.pages.PageArray, pages);
    EXPECT_TRUE(rig.book.BookIsOpen);
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Books are often links: a book opened through one reads the file linked to.
TEST(UnusualBookTest, ABookOpensThroughASymbolicLink)
{
    test::ReaderRig rig;
    const QString book = rig.elsewhere(QStringLiteral("real.txt"), "The linked book's first line.\r\n");
    const QString link = rig.root.filePath(QStringLiteral("elsewhere/link.txt"));
    ASSERT_TRUE(QFile::link(book, link));
    ASSERT_TRUE(rig.session.openBook(link));
    ASSERT_GE(rig.pages.PageCount, 1);
    EXPECT_TRUE(rig.pages.PageArray.at(0).contains(QStringLiteral("The linked book's first line.")));
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
}

} // namespace
