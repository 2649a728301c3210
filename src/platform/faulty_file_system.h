#pragma once
// FaultyFileSystem: a test double that passes every operation on to a real
// file system until it is told to make an operation fail, so tests can
// interrupt a rewrite at any step. It records every call it receives.
#include "platform/file_system.h"
#include "platform/qt_file_system.h"

#include <QList>
#include <QString>

namespace quillon {

enum class FileOperation {
    Exists,
    DirectoryHasFiles,
    MakeDirectory,
    RemoveFile,
    CopyFile,
    RenameFile,
    CurrentDirectory,
    FileSize,
    ReplaceFileAtomically,
    ReadFile,
    OpenForReading,
    Kind,
    FileStamp,
};

struct FileCall {
    FileOperation operation;
    QString path;       // the first path argument (empty for CurrentDirectory)
    QString secondPath; // the target of CopyFile and RenameFile
    bool failed = false;

    bool operator==(const FileCall&) const = default;
};

class FaultyFileSystem final : public FileSystem {
public:
    // Passes calls on to a QtFileSystem of its own.
    FaultyFileSystem();
    // Passes calls on to inner, which must outlive this object.
    explicit FaultyFileSystem(FileSystem& inner);

    // From now on, calls of operation whose paths contain pathPart (any path
    // when empty) fail after the first skipMatches of them have passed.
    // A failing call does not reach the wrapped file system.
    void failOn(FileOperation operation, const QString& pathPart = {}, int skipMatches = 0);
    // Removes every fault; calls pass through again.
    void clearFaults();

    bool exists(const QString& path) override;
    Kind kind(const QString& path) override;
    bool directoryHasFiles(const QString& directory) override;
    bool makeDirectory(const QString& directory) override;
    bool removeFile(const QString& path) override;
    bool copyFile(const QString& from, const QString& to, QString* error = nullptr) override;
    bool renameFile(const QString& from, const QString& to) override;
    QString currentDirectory() override;
    qint64 fileSize(const QString& path) override;
    std::optional<quillon::FileStamp> fileStamp(const QString& path) override;
    std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr) override;
    std::unique_ptr<QIODevice> openForReading(const QString& path) override;
    bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                               QString* error) override;
    std::unique_ptr<Hold> hold(const QString& path) override;
    bool isHeld(const QString& path) override;

    // Every call in order, with whether it was made to fail.
    QList<FileCall> calls;
    // How many calls were made to fail.
    int injectedFailures = 0;

private:
    struct Fault {
        FileOperation operation;
        QString pathPart;
        int skipMatches;
    };

    // Records the call and tells whether it must fail.
    bool record(FileOperation operation, const QString& path, const QString& secondPath = {});

    QtFileSystem m_ownFileSystem;
    FileSystem& m_inner;
    QList<Fault> m_faults;
};

} // namespace quillon
