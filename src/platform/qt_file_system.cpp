#include "platform/qt_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillon {

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

bool QtFileSystem::exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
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
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(from, source.errorString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return fail(to, target.errorString());
    constexpr qint64 chunkSize = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(from, source.errorString()); // QSaveFile discards the scratch file
        if (target.write(chunk) != chunk.size())
            return fail(to, target.errorString());
    }
    if (!target.commit())
        return fail(to, target.errorString());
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

std::optional<QByteArray> QtFileSystem::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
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
    auto file = std::make_unique<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        return false;
    }
    if (file.write(contents) != contents.size()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        setError(error, QStringLiteral("Cannot write %1: %2").arg(target, cause));
        return false;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        return false;
    }
    return true;
}

} // namespace quillon
