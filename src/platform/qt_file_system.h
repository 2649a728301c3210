#pragma once
// QtFileSystem: the file system operations carried out with QFile and QDir
// on the real disk. Every whole file it writes (a rewrite or a copy) goes
// through one checked writer: a scratch file beside the target, every write
// and the sync to the disk checked, the written file's size (and, for a
// small file, its content read back) verified, and only then renamed over
// the target.
#include "platform/file_system.h"

namespace quillon {

class QtFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) override;
    Kind kind(const QString& path) override;
    bool directoryHasFiles(const QString& directory) override;
    bool makeDirectory(const QString& directory) override;
    bool removeFile(const QString& path) override;
    bool copyFile(const QString& from, const QString& to, QString* error = nullptr) override;
    bool renameFile(const QString& from, const QString& to) override;
    QString currentDirectory() override;
    qint64 fileSize(const QString& path) override;
    std::optional<FileStamp> fileStamp(const QString& path) override;
    std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr) override;
    std::unique_ptr<QIODevice> openForReading(const QString& path) override;
    bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                               QString* error) override;
    std::unique_ptr<Hold> hold(const QString& path) override;
    bool isHeld(const QString& path) override;
};

} // namespace quillon
