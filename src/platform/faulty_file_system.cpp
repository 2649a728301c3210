/*
 * Wraps another FileSystem so tests can make chosen operations fail. failOn adds faults, and
 * clearFaults removes them. Every operation except hold and isHeld first goes through record,
 * which logs the call in calls and decides whether it fails. Only a call that does not fail
 * reaches the inner file system. A failed call returns that operation's failure value (false,
 * Missing, empty, -1, nothing or null), and a message when an error pointer is given.
 */
#include "platform/faulty_file_system.h"

namespace quillon {

// m_ownFileSystem is declared before m_inner, so this object's own file system is built before the
// reference to it is used.
FaultyFileSystem::FaultyFileSystem()
    : m_inner(m_ownFileSystem)
{
}

FaultyFileSystem::FaultyFileSystem(FileSystem& inner)
    : m_inner(inner)
{
}

void FaultyFileSystem::failOn(FileOperation operation, const QString& pathPart, int skipMatches)
{
    m_faults.append({operation, pathPart, skipMatches});
}

void FaultyFileSystem::clearFaults()
{
    m_faults.clear();
}

bool FaultyFileSystem::record(FileOperation operation, const QString& path,
                              const QString& secondPath)
{
    bool fails = false;
    // The loop goes on past a fault that already decided failure, so every matching fault counts
    // down its skip on each call. With failOn(RemoveFile, "book", 1), the first matching removal
    // passes and lowers the skip to 0. The second matching removal fails, and so does each later
    // one.
    for (Fault& fault : m_faults) {
        if (fault.operation != operation)
            continue;
        // An empty pathPart matches every call of the operation, CurrentDirectory's empty path
        // included. A non-empty one matches either path, so it can match the target of a copy or
        // rename.
        const bool matches = fault.pathPart.isEmpty() || path.contains(fault.pathPart)
            || secondPath.contains(fault.pathPart);
        if (!matches)
            continue;
        if (fault.skipMatches > 0)
            --fault.skipMatches;
        else
            fails = true;
    }
    // Passing calls are logged too, in order, with failed set only on those made to fail.
    calls.append({operation, path, secondPath, fails});
    if (fails)
        ++injectedFailures;
    return fails;
}

bool FaultyFileSystem::exists(const QString& path)
{
    // The && skips the inner call when record says fail, so a failed call never touches the disk.
    return !record(FileOperation::Exists, path) && m_inner.exists(path);
}

FileSystem::Kind FaultyFileSystem::kind(const QString& path)
{
    return record(FileOperation::Kind, path) ? Kind::Missing : m_inner.kind(path);
}

bool FaultyFileSystem::directoryHasFiles(const QString& directory)
{
    return !record(FileOperation::DirectoryHasFiles, directory)
        && m_inner.directoryHasFiles(directory);
}

bool FaultyFileSystem::makeDirectory(const QString& directory)
{
    return !record(FileOperation::MakeDirectory, directory) && m_inner.makeDirectory(directory);
}

bool FaultyFileSystem::removeFile(const QString& path)
{
    return !record(FileOperation::RemoveFile, path) && m_inner.removeFile(path);
}

bool FaultyFileSystem::copyFile(const QString& from, const QString& to, QString* error)
{
    if (record(FileOperation::CopyFile, from, to)) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2: the copy failed.").arg(from, to);
        return false;
    }
    return m_inner.copyFile(from, to, error);
}

bool FaultyFileSystem::renameFile(const QString& from, const QString& to)
{
    return !record(FileOperation::RenameFile, from, to) && m_inner.renameFile(from, to);
}

QString FaultyFileSystem::currentDirectory()
{
    if (record(FileOperation::CurrentDirectory, {}))
        return {};
    return m_inner.currentDirectory();
}

qint64 FaultyFileSystem::fileSize(const QString& path)
{
    if (record(FileOperation::FileSize, path))
        return -1;
    return m_inner.fileSize(path);
}

std::optional<FileStamp> FaultyFileSystem::fileStamp(const QString& path)
{
    if (record(FileOperation::FileStamp, path))
        return std::nullopt;
    return m_inner.fileStamp(path);
}

std::optional<QByteArray> FaultyFileSystem::readFile(const QString& path, QString* error)
{
    if (record(FileOperation::ReadFile, path)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: injected failure").arg(path);
        return std::nullopt;
    }
    return m_inner.readFile(path, error);
}

std::unique_ptr<QIODevice> FaultyFileSystem::openForReading(const QString& path)
{
    if (record(FileOperation::OpenForReading, path))
        return nullptr;
    return m_inner.openForReading(path);
}

bool FaultyFileSystem::replaceFileAtomically(const QString& target, const QByteArray& contents,
                                             QString* error)
{
    if (record(FileOperation::ReplaceFileAtomically, target)) {
        // Like a real failed rewrite: the target stays as it was.
        if (error)
            *error = QStringLiteral("Cannot write %1: injected failure").arg(target);
        return false;
    }
    return m_inner.replaceFileAtomically(target, contents, error);
}

// No FileOperation names hold or isHeld, so these pass straight through, unlogged and never
// failed.
std::unique_ptr<FileSystem::Hold> FaultyFileSystem::hold(const QString& path)
{
    return m_inner.hold(path);
}

bool FaultyFileSystem::isHeld(const QString& path)
{
    return m_inner.isHeld(path);
}

} // namespace quillon
