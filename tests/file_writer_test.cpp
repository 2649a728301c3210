// Whole-file writes on a real disk that refuses the bytes part way: a child
// process whose file size limit stops the write (EFBIG) and, where the tests
// may mount one, a tiny tmpfs filled to the brim (ENOSPC). Either way the old
// file stays byte for byte, no scratch file and no new empty file is left,
// and the error names the file and the cause. Small writes matter most: they
// fit in a write buffer, so the disk's refusal only shows when it drains.
#include "test_support.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "platform/memory_settings_store.h"
#include "platform/qt_file_system.h"
#include "platform/qt_settings_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

#ifdef Q_OS_UNIX

QString systemText(int code)
{
    return QString::fromStdString(std::generic_category().message(code));
}

// size bytes of numbered text lines; seed tells one file's text from another's.
QByteArray linesOfText(qsizetype size, char seed)
{
    QByteArray bytes;
    bytes.reserve(size + 32);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += seed + QByteArray::number(line) + " of a file Quillon keeps\r\n";
    bytes.truncate(size);
    return bytes;
}

QStringList linesOf(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("C:/books/Book number %1.txt-792ff-Title %1").arg(i));
    return lines;
}

// Every entry under directory, hidden ones included, with the bytes of each
// file: two equal snapshots mean nothing was changed, added or left behind.
QMap<QString, QByteArray> snapshot(const QString& directory)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System
                        | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(directory).relativeFilePath(path);
        entries.insert(name, it.fileInfo().isDir() ? QByteArray("<directory>")
                                                   : test::readBytes(path));
    }
    return entries;
}

std::string describe(const QMap<QString, QByteArray>& entries)
{
    std::string text;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        text += it.key().toStdString() + " (" + std::to_string(it.value().size()) + " bytes) ";
    return text;
}

// Exactly the entries of expected are under directory, each file with
// exactly its bytes.
void expectEntries(const QString& directory, const QMap<QString, QByteArray>& expected)
{
    const QMap<QString, QByteArray> entries = snapshot(directory);
    EXPECT_TRUE(entries == expected)
        << "expected: " << describe(expected) << "\nfound: " << describe(entries);
}

// What a piece of work run in a child process gave.
struct ChildOutcome {
    bool finished = false; // the work ran to its end and the child exited
    bool succeeded = false;
    QString error;
};

// Runs work in a child process whose files may grow to at most limit bytes.
// SIGXFSZ is ignored there, so a write past the limit fails with EFBIG
// instead of ending the child. The child only writes files and leaves with
// _exit; its result comes back through the exit status and its error text
// through a pipe.
ChildOutcome underFileSizeLimit(rlim_t limit, const std::function<bool(QString*)>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        rlimit limited{};
        if (::getrlimit(RLIMIT_FSIZE, &limited) != 0)
            ::_exit(3);
        limited.rlim_cur = limit;
        if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limited) != 0)
            ::_exit(3);
        QString error;
        const bool succeeded = work(&error);
        const QByteArray report = error.toUtf8();
        qsizetype sent = 0;
        while (sent < report.size()) {
            const ssize_t written = ::write(channel[1], report.constData() + sent,
                                            static_cast<size_t>(report.size() - sent));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ::_exit(3);
            sent += written;
        }
        ::_exit(succeeded ? 0 : 1);
    }

    ::close(channel[1]);
    QByteArray report;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        report.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome outcome;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.error = QString::fromUtf8(report);
    return outcome;
}

// --- A file size limit in a child process (any user) --------------------------

class FileSizeLimitTest : public ::testing::Test {
protected:
    // A page's worth; every new content below is larger, the controls smaller.
    static constexpr rlim_t Limit = 4096;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(name)).path()));
        ASSERT_TRUE(test::writeFile(path(name), bytes));
    }

    // The work was refused with an error that names file and says the file
    // grew too large.
    static void expectRefused(const ChildOutcome& outcome, const QString& file)
    {
        EXPECT_TRUE(outcome.finished) << "the child did not finish its work";
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.error.contains(file)) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(systemText(EFBIG))) << outcome.error.toStdString();
    }

    QTemporaryDir m_dir;
    QtFileSystem m_files;
};

// The sizes of new content: one that fits in a write buffer (the case that
// once published an empty file), one a little larger, one copied in pieces.
const qsizetype NewSizes[] = {5000, 64 * 1024, 2 * 1024 * 1024};

TEST_F(FileSizeLimitTest, ARewritePastTheLimitKeepsTheOldFileByteForByte)
{
    for (const qsizetype size : NewSizes) {
        SCOPED_TRACE(size);
        write("Book.prf", linesOfText(3000, 'o'));
        const auto before = snapshot(m_dir.path());

        const ChildOutcome outcome = underFileSizeLimit(Limit, [&](QString* error) {
            return m_files.replaceFileAtomically(path("Book.prf"), linesOfText(size, 'n'), error);
        });

        expectRefused(outcome, path("Book.prf"));
        expectEntries(m_dir.path(), before);
    }
}

TEST_F(FileSizeLimitTest, ANewFilePastTheLimitIsNotCreated)
{
    for (const qsizetype size : NewSizes) {
        SCOPED_TRACE(size);
        const ChildOutcome outcome = underFileSizeLimit(Limit, [&](QString* error) {
            return m_files.replaceFileAtomically(path("BK1.PRF"), linesOfText(size, 'n'), error);
        });

        expectRefused(outcome, path("BK1.PRF"));
        expectEntries(m_dir.path(), {});
    }
}

// A small source is copied whole and compared; a large one in pieces.
TEST_F(FileSizeLimitTest, ACopyPastTheLimitKeepsTheOldTargetAndMakesNoNewOne)
{
    int caseNumber = 0;
    for (const qsizetype size : {qsizetype(5000), qsizetype(2 * 1024 * 1024)}) {
        for (const QString target : {"helpfile.txt", "new.txt"}) {
            SCOPED_TRACE(std::to_string(size) + " bytes onto " + target.toStdString());
            const QString folder = QStringLiteral("case%1/").arg(caseNumber++);
            write(folder + "source.txt", linesOfText(size, 's'));
            if (target == "helpfile.txt")
                write(folder + target, linesOfText(700, 'o'));
            const auto before = snapshot(path(folder));

            const ChildOutcome outcome = underFileSizeLimit(Limit, [&](QString* error) {
                return m_files.copyFile(path(folder + "source.txt"), path(folder + target), error);
            });

            expectRefused(outcome, path(folder + target));
            expectEntries(path(folder), before);
        }
    }
}

// The bookshelf list and the preference files are rewritten through a
// scratch file of their own; a failed rewrite leaves neither a short list
// nor the scratch file.
TEST_F(FileSizeLimitTest, ALineFileRewritePastTheLimitKeepsTheFileAndLeavesNoScratchFile)
{
    for (const int lineCount : {100, 2000}) {
        SCOPED_TRACE(lineCount);
        write("Book.prf", joinFileLines(linesOf(3)));
        const auto before = snapshot(m_dir.path());

        const ChildOutcome outcome = underFileSizeLimit(Limit, [&](QString* error) {
            return rewriteFileLines(m_files, path("Book.prf"), linesOf(lineCount), error);
        });

        expectRefused(outcome, path("Book.prf"));
        expectEntries(m_dir.path(), before);
    }
}

// The limit stops only what passes it: the same calls with less to write
// succeed in the child, and leave exactly the files they were asked for.
TEST_F(FileSizeLimitTest, WritesWithinTheLimitSucceedInTheChild)
{
    write("Book.prf", linesOfText(3000, 'o'));
    write("source.txt", linesOfText(1000, 's'));
    const ChildOutcome outcome = underFileSizeLimit(Limit, [&](QString* error) {
        return m_files.replaceFileAtomically(path("Book.prf"), linesOfText(2000, 'n'), error)
            && m_files.replaceFileAtomically(path("BK1.PRF"), linesOfText(1000, 'p'), error)
            && m_files.copyFile(path("source.txt"), path("copy.txt"), error)
            && rewriteFileLines(m_files, path("BK0.PRF"), linesOf(20), error);
    });

    EXPECT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.succeeded) << outcome.error.toStdString();
    const QMap<QString, QByteArray> expected = {
        {"BK0.PRF", joinFileLines(linesOf(20))},
        {"BK1.PRF", linesOfText(1000, 'p')},
        {"Book.prf", linesOfText(2000, 'n')},
        {"copy.txt", linesOfText(1000, 's')},
        {"source.txt", linesOfText(1000, 's')},
    };
    expectEntries(m_dir.path(), expected);
}

#endif // Q_OS_UNIX

#ifdef Q_OS_LINUX

// --- A full tmpfs (root only) ---------------------------------------------------

// Each test gets a 64 KB tmpfs of its own, mounted in a temporary directory
// and unmounted afterwards whatever the outcome.
class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_TRUE(m_dir.isValid());
        // The tmpfs is mounted where only this process sees it, so a test
        // that dies half way leaves nothing mounted behind.
        [[maybe_unused]] static const bool ownMounts = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_disk = m_dir.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(m_disk));
        if (::mount("tmpfs", QFile::encodeName(m_disk).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755")
            != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << systemText(errno).toStdString();
        }
        m_mounted = true;
    }

    void TearDown() override
    {
        if (!m_mounted)
            return;
        const QByteArray disk = QFile::encodeName(m_disk);
        if (::umount2(disk.constData(), 0) != 0)
            ::umount2(disk.constData(), MNT_DETACH);
        m_mounted = false;
    }

    QString onDisk(const QString& name) const { return m_disk + u'/' + name; }
    QString outside(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(test::writeFile(path, bytes)) << path.toStdString();
    }

    // Fills the disk to its last byte with the file "filler"; gives the
    // errno of the write that found no more room.
    int fill()
    {
        const int handle = ::open(QFile::encodeName(onDisk("filler")).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (handle < 0)
            return errno;
        const QByteArray block(4096, 'f');
        int refusal = 0;
        // Whole blocks first, then single bytes for any room a block no longer fits.
        for (const qsizetype piece : {qsizetype(4096), qsizetype(1)}) {
            for (;;) {
                const ssize_t written =
                    ::write(handle, block.constData(), static_cast<size_t>(piece));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0) {
                    refusal = written < 0 ? errno : 0;
                    break;
                }
            }
        }
        ::close(handle);
        return refusal;
    }

    // The call was refused with an error that names file and says the disk is full.
    static void expectRefused(bool succeeded, const QString& error, const QString& file)
    {
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(systemText(ENOSPC))) << error.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_disk;
    bool m_mounted = false;
    QtFileSystem m_files;
};

TEST_F(FullDiskTest, ARewriteOnAFullDiskKeepsTheOldFileByteForByte)
{
    write(onDisk("data/Book.prf"), linesOfText(3000, 'o'));
    ASSERT_EQ(fill(), ENOSPC);
    const auto before = snapshot(m_disk);

    // 200 bytes fit in any write buffer: this is the rewrite that once left
    // the bookshelf list empty.
    for (const qsizetype size : {qsizetype(200), qsizetype(40 * 1024), qsizetype(300 * 1024)}) {
        SCOPED_TRACE(size);
        QString error;
        const bool written =
            m_files.replaceFileAtomically(onDisk("data/Book.prf"), linesOfText(size, 'n'), &error);
        expectRefused(written, error, onDisk("data/Book.prf"));
        expectEntries(m_disk, before);
    }
}

TEST_F(FullDiskTest, ANewFileOnAFullDiskIsNotCreated)
{
    write(outside("small.txt"), linesOfText(200, 's'));
    write(outside("book.txt"), linesOfText(2 * 1024 * 1024, 'b'));
    ASSERT_TRUE(QDir().mkpath(onDisk("data")));
    ASSERT_EQ(fill(), ENOSPC);
    const auto before = snapshot(m_disk);

    QString error;
    expectRefused(m_files.replaceFileAtomically(onDisk("data/BK1.PRF"), "Title = T\r\n", &error),
                  error, onDisk("data/BK1.PRF"));
    error.clear();
    expectRefused(m_files.copyFile(outside("small.txt"), onDisk("helpfile.txt"), &error), error,
                  onDisk("helpfile.txt"));
    error.clear();
    expectRefused(m_files.copyFile(outside("book.txt"), onDisk("book.txt"), &error), error,
                  onDisk("book.txt"));
    expectEntries(m_disk, before);
}

TEST_F(FullDiskTest, ACopyOntoAFullDiskKeepsTheOldTarget)
{
    write(outside("small.txt"), linesOfText(200, 's'));
    write(outside("book.txt"), linesOfText(2 * 1024 * 1024, 'b'));
    write(onDisk("books/old.txt"), linesOfText(5000, 'o'));
    ASSERT_EQ(fill(), ENOSPC);
    const auto before = snapshot(m_disk);

    for (const QString source : {"small.txt", "book.txt"}) {
        SCOPED_TRACE(source.toStdString());
        QString error;
        expectRefused(m_files.copyFile(outside(source), onDisk("books/old.txt"), &error), error,
                      onDisk("books/old.txt"));
        expectEntries(m_disk, before);
    }
}

// Adding a book and closing a listed one rewrite their files this way.
TEST_F(FullDiskTest, ALineFileRewriteOnAFullDiskKeepsTheFileAndLeavesNoScratchFile)
{
    write(onDisk("data/Book.prf"), joinFileLines(linesOf(3)));
    write(onDisk("data/BK0.PRF"), joinFileLines({"Title = T", "Font = Georgia"}));
    ASSERT_EQ(fill(), ENOSPC);
    const auto before = snapshot(m_disk);

    for (const QString target : {"data/Book.prf", "data/BK0.PRF", "data/BK1.PRF"}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        expectRefused(rewriteFileLines(m_files, onDisk(target), linesOf(4), &error), error,
                      onDisk(target));
        expectEntries(m_disk, before);
    }
}

// The first run writes the reading guide and copies it into books/; on a
// full disk neither may be left as an empty file.
TEST_F(FullDiskTest, AFirstRunOnAFullDiskLeavesNoEmptyGuide)
{
    ASSERT_EQ(fill(), ENOSPC);

    MemorySettingsStore settings;
    const Directories directories = DirectorySetup(settings, m_files, onDisk("Quillon"));

    EXPECT_EQ(directories.ProgramDirectory, onDisk("Quillon/"));
    EXPECT_FALSE(QFileInfo::exists(directories.ProgramDirectory + GuideFileName));
    EXPECT_FALSE(QFileInfo::exists(directories.BooksDirectory + GuideFileName));
    const auto entries = snapshot(m_disk);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << "empty file left: " << it.key().toStdString();
}

// The failures above come from the full disk: with room again, the same
// writes succeed and leave exactly their files.
TEST_F(FullDiskTest, WithRoomAgainTheSameWritesSucceed)
{
    write(onDisk("data/Book.prf"), linesOfText(3000, 'o'));
    write(outside("small.txt"), linesOfText(200, 's'));
    ASSERT_EQ(fill(), ENOSPC);
    ASSERT_TRUE(QFile::remove(onDisk("filler")));

    QString error;
    EXPECT_TRUE(m_files.replaceFileAtomically(onDisk("data/Book.prf"), linesOfText(200, 'n'),
                                              &error))
        << error.toStdString();
    EXPECT_TRUE(m_files.replaceFileAtomically(onDisk("data/BK1.PRF"), "Title = T\r\n", &error));
    EXPECT_TRUE(m_files.copyFile(outside("small.txt"), onDisk("helpfile.txt"), &error));
    EXPECT_TRUE(rewriteFileLines(m_files, onDisk("data/BK0.PRF"), linesOf(4), &error));
    const QMap<QString, QByteArray> expected = {
        {"data", "<directory>"},
        {"data/BK0.PRF", joinFileLines(linesOf(4))},
        {"data/BK1.PRF", "Title = T\r\n"},
        {"data/Book.prf", linesOfText(200, 'n')},
        {"helpfile.txt", linesOfText(200, 's')},
    };
    expectEntries(m_disk, expected);
}

// The settings store says when the settings file could not be written, and
// the old file stays as it was.
TEST_F(FullDiskTest, ASettingsWriteOnAFullDiskIsReported)
{
    const QString config = onDisk("config");
    write(config + "/QuillonTest/QuillonTest.conf", "[Startup]\nFont=Georgia\n");
    ASSERT_EQ(fill(), ENOSPC);
    const auto before = snapshot(m_disk);

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QtSettingsStore store;
    QString error;
    const bool written = store.write("QuillonTest", "Startup", "Font", "Arial", &error);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(config + "/QuillonTest/QuillonTest.conf")) << error.toStdString();
    expectEntries(m_disk, before);
}

#endif // Q_OS_LINUX

} // namespace
} // namespace quillon
