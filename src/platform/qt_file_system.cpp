#include "platform/qt_file_system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillon {

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Up to this size a written file is read back and compared with what was
// meant to be in it; above it only its size is checked.
constexpr qint64 ReadBackLimit = 1024 * 1024;

// Books are copied in pieces of this size.
constexpr qint64 CopyChunkSize = 64 * 1024;

QString systemErrorText(int code)
{
    return QString::fromStdString(std::generic_category().message(code));
}

const QString NotAnOrdinaryFile =
    QStringLiteral("it is not an ordinary file (a pipe or a device, for example)");

// Opens path for reading without ever waiting and keeps it open in file only
// when it is a regular file; a symbolic link is followed to one. Opened
// plainly, a pipe would wait for a writer and a device might never answer:
// the file is opened non-blocking and what it is is asked of the opened
// descriptor, so nothing swapped in at path between a look and the open gets
// through. A regular file reads the same either way; its reads block as
// usual afterwards.
bool openRegularFile(const QString& path, QFile& file, QString& cause)
{
    if (path.isEmpty()) {
        cause = systemErrorText(ENOENT);
        return false;
    }
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    int handle = -1;
    do
        handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        cause = systemErrorText(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        cause = systemErrorText(errno);
        ::close(handle);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        cause = S_ISDIR(status.st_mode) ? systemErrorText(EISDIR) : NotAnOrdinaryFile;
        ::close(handle);
        return false;
    }
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags != -1)
        ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        cause = file.errorString();
        ::close(handle);
        return false;
    }
    return true;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        cause = info.isDir() ? systemErrorText(EISDIR) : NotAnOrdinaryFile;
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        cause = file.errorString();
        return false;
    }
    return true;
#endif
}

// Why a write may not replace what stands at target, or nothing when it may:
// only a regular file or nothing at all is replaced. The program writes its
// own files; a symbolic link found at one of them (even a dangling one) is
// not followed, so that no write changes or creates a file elsewhere; nor is
// a pipe, a device or a folder replaced. The final rename replaces a name,
// never follows one, so a link put there after this look is replaced by the
// file and what it pointed to stays as it was.
std::optional<QString> whyNotReplaceable(const QString& target)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QString>(systemErrorText(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link, and the program's files are never written through one");
    if (S_ISDIR(status.st_mode))
        return systemErrorText(EISDIR);
    if (!S_ISREG(status.st_mode))
        return NotAnOrdinaryFile;
    return std::nullopt;
#else
    const QFileInfo info(target);
    if (info.isSymLink())
        return QStringLiteral("it is a symbolic link, and the program's files are never written through one");
    if (info.isDir())
        return systemErrorText(EISDIR);
    if (info.exists() && !info.isFile())
        return NotAnOrdinaryFile;
    return std::nullopt;
#endif
}

// Makes what was written to file so far durable; true when the system
// accepted it. Where there is no such call the bytes are left to the system.
bool syncToDisk(QFile& file, QString& cause)
{
#ifdef Q_OS_UNIX
    int result = 0;
    do
        result = ::fsync(file.handle());
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        cause = systemErrorText(errno);
        return false;
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(cause);
#endif
    return true;
}

// Makes a rename in directory durable. A file system that cannot sync a
// directory still has the rename done, so the outcome is not reported.
void syncDirectory(const QString& directory)
{
#ifdef Q_OS_UNIX
    const int handle = ::open(QFile::encodeName(directory).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    while (::fsync(handle) != 0 && errno == EINTR) {
    }
    ::close(handle);
#else
    Q_UNUSED(directory);
#endif
}

// One whole file written so that it either replaces its target completely
// or changes nothing: the bytes go into a new scratch file beside the
// target; every write is checked, the scratch file is synced to the disk,
// its size checked and (when small) its content read back and compared;
// only then is it renamed over the target. A writer that is not committed
// removes its scratch file, so a failure leaves neither a short file nor a
// new empty one. A target that is not a regular file is refused (see
// whyNotReplaceable).
//
// Qt's buffered writes are not used: a buffer that fails to drain when the
// file is closed (a full disk) would go unnoticed and a short file would be
// published.
class CheckedFileWriter {
public:
    explicit CheckedFileWriter(const QString& target)
        : m_target(target)
    {
    }

    ~CheckedFileWriter() { discard(); }

    CheckedFileWriter(const CheckedFileWriter&) = delete;
    CheckedFileWriter& operator=(const CheckedFileWriter&) = delete;

    // Creates the scratch file; false (with the cause) when that fails.
    bool open()
    {
        if (const std::optional<QString> refusal = whyNotReplaceable(m_target))
            return fail(*refusal);
        // The scratch name is short whatever the target's name, so a target
        // whose name nearly fills the file system's limit gets one too. It is
        // new each time, so a file left by a crash or another writer is never
        // reused; NewOnly never opens one that is there.
        const QString stem = QFileInfo(m_target).absolutePath() + QStringLiteral("/.quillon-");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate =
                stem + QString::number(QRandomGenerator::global()->generate64(), 36)
                + QStringLiteral(".part");
            m_scratch.setFileName(candidate);
            if (m_scratch.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
                m_scratchPath = candidate;
                return true;
            }
            if (!QFileInfo::exists(candidate))
                return fail(m_scratch.errorString());
        }
        return fail(QStringLiteral("no free name for a scratch file"));
    }

    bool write(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            const qint64 written = m_scratch.write(data + done, size - done);
            if (written <= 0)
                return fail(m_scratch.errorString());
            done += written;
        }
        m_written += size;
        return true;
    }

    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // Checks the scratch file and renames it over the target. expected,
    // when given, is the whole content the file must hold.
    bool commit(const QByteArray* expected = nullptr)
    {
        if (!m_scratch.flush())
            return fail(m_scratch.errorString());
        QString cause;
        if (!syncToDisk(m_scratch, cause))
            return fail(cause);
        m_scratch.close();
        if (m_scratch.error() != QFileDevice::NoError)
            return fail(m_scratch.errorString());
        if (!verify(expected))
            return false;

        // A file that is replaced keeps who may read and write it.
        if (QFileInfo::exists(m_target))
            QFile::setPermissions(m_scratchPath, QFile::permissions(m_target));

        std::error_code renameError;
        std::filesystem::rename(QFileInfo(m_scratchPath).filesystemFilePath(),
                                QFileInfo(m_target).filesystemFilePath(), renameError);
        if (renameError)
            return fail(QString::fromStdString(renameError.message()));
        m_scratchPath.clear();
        syncDirectory(QFileInfo(m_target).absolutePath());
        return true;
    }

    // Why the last step failed.
    QString cause() const { return m_cause; }

private:
    bool verify(const QByteArray* expected)
    {
        const qint64 size = QFileInfo(m_scratchPath).size();
        if (size != m_written) {
            return fail(QStringLiteral("%1 bytes were written but the file holds %2")
                            .arg(m_written)
                            .arg(size));
        }
        if (!expected || expected->size() > ReadBackLimit)
            return true;
        QFile written(m_scratchPath);
        if (!written.open(QIODevice::ReadOnly))
            return fail(written.errorString());
        const QByteArray readBack = written.readAll();
        if (written.error() != QFileDevice::NoError)
            return fail(written.errorString());
        if (readBack != *expected)
            return fail(QStringLiteral("the file read back differs from what was written"));
        return true;
    }

    bool fail(const QString& cause)
    {
        m_cause = cause;
        discard();
        return false;
    }

    void discard()
    {
        if (m_scratch.isOpen())
            m_scratch.close();
        if (!m_scratchPath.isEmpty()) {
            QFile::remove(m_scratchPath);
            m_scratchPath.clear();
        }
    }

    QString m_target;
    QFile m_scratch;
    QString m_scratchPath; // empty while there is no scratch file to remove
    qint64 m_written = 0;
    QString m_cause;
};

// A hold is a lock file beside the held file, named after it: the lock
// file records the holder's process, so a holder that ended without letting
// go is seen as gone and its hold taken over.
QString holdPath(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".held");
}

class LockFileHold final : public FileSystem::Hold {
public:
    explicit LockFileHold(const QString& path)
        : m_lock(path)
    {
        // Never taken for stale while its holder runs, however long.
        m_lock.setStaleLockTime(0);
    }
    bool take() { return m_lock.tryLock(0); }

private:
    QLockFile m_lock;
};

} // namespace

bool QtFileSystem::exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

FileSystem::Kind QtFileSystem::kind(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Directory;
    return info.isFile() ? Kind::File : Kind::Other;
}

bool QtFileSystem::directoryHasFiles(const QString& directory)
{
    if (directory.isEmpty())
        return false;
    const QDir dir(directory);
    if (!dir.exists())
        return false;
    return !dir.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

bool QtFileSystem::makeDirectory(const QString& directory)
{
    if (directory.isEmpty())
        return false;
    QDir().mkpath(directory);
    return QFileInfo(directory).isDir();
}

bool QtFileSystem::removeFile(const QString& path)
{
    return !path.isEmpty() && QFile::remove(path);
}

bool QtFileSystem::copyFile(const QString& from, const QString& to, QString* error)
{
    auto fail = [&](const QString& file, const QString& cause) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2: %3 (%4)").arg(from, to, cause, file);
        return false;
    };
    if (from.isEmpty() || to.isEmpty() || !exists(from))
        return fail(from, QStringLiteral("the file does not exist"));
    QFile source;
    QString cause;
    if (!openRegularFile(from, source, cause))
        return fail(from, cause);

    CheckedFileWriter target(to);
    if (source.size() <= ReadBackLimit) {
        // Small enough to hold: the copy is compared byte for byte.
        const QByteArray contents = source.readAll();
        if (source.error() != QFileDevice::NoError)
            return fail(from, source.errorString());
        if (!target.open() || !target.write(contents) || !target.commit(&contents))
            return fail(to, target.cause());
        return true;
    }

    if (!target.open())
        return fail(to, target.cause());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunkSize);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(from, source.errorString()); // the writer removes its scratch file
        if (!target.write(chunk))
            return fail(to, target.cause());
    }
    if (!target.commit())
        return fail(to, target.cause());
    return true;
}

bool QtFileSystem::renameFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    return QFile::rename(from, to);
}

QString QtFileSystem::currentDirectory()
{
    return QDir::currentPath();
}

qint64 QtFileSystem::fileSize(const QString& path)
{
    if (!exists(path))
        return -1;
    return QFileInfo(path).size();
}

std::optional<FileStamp> QtFileSystem::fileStamp(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return FileStamp{qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
                     quint64(status.st_dev), quint64(status.st_ino)};
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const auto nanoseconds = [](const QDateTime& time) { return time.toMSecsSinceEpoch() * 1000000; };
    return FileStamp{info.size(), nanoseconds(info.lastModified()),
                     nanoseconds(info.metadataChangeTime()), 0, 0};
#endif
}

std::optional<QByteArray> QtFileSystem::readFile(const QString& path, QString* error)
{
    QFile file;
    QString cause;
    if (!openRegularFile(path, file, cause)) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, cause));
        return std::nullopt;
    }
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return contents;
}

std::unique_ptr<QIODevice> QtFileSystem::openForReading(const QString& path)
{
    auto file = std::make_unique<QFile>();
    QString cause;
    if (!openRegularFile(path, *file, cause))
        return nullptr;
    return file;
}

bool QtFileSystem::replaceFileAtomically(const QString& target, const QByteArray& contents,
                                         QString* error)
{
    if (target.isEmpty()) {
        setError(error, QStringLiteral("Cannot write a file without a name"));
        return false;
    }
    CheckedFileWriter file(target);
    if (!file.open() || !file.write(contents) || !file.commit(&contents)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(target, file.cause()));
        return false;
    }
    return true;
}

std::unique_ptr<FileSystem::Hold> QtFileSystem::hold(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto held = std::make_unique<LockFileHold>(holdPath(path));
    if (!held->take())
        return nullptr;
    return held;
}

bool QtFileSystem::isHeld(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Taking the hold and letting it go at once tells whether anyone has it.
    return hold(path) == nullptr && QFileInfo::exists(holdPath(path));
}

} // namespace quillon
