#pragma once
// FileSystem: the file operations the program performs on whole files and
// directories. Every operation reports failure through its result and never
// throws; reading and writing the contents of text files is left to the
// callers, except for the atomic rewrite every changed file goes through.
#include <QByteArray>
#include <QString>

namespace quillon {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when a file (not a directory) exists at path; any error gives false.
    virtual bool exists(const QString& path) = 0;

    // True when directory exists and holds at least one visible file;
    // subdirectories do not count.
    virtual bool directoryHasFiles(const QString& directory) = 0;

    // Creates directory and any missing parents; true when it exists afterwards.
    virtual bool makeDirectory(const QString& directory) = 0;

    virtual bool removeFile(const QString& path) = 0;

    // Copies from onto to, replacing a file already there. The target is
    // replaced atomically: a failed copy leaves an old target as it was, and
    // *error (when given) receives a message naming the file and the cause.
    virtual bool copyFile(const QString& from, const QString& to, QString* error = nullptr) = 0;

    // Renames or moves a file; fails when a file named to already exists.
    virtual bool renameFile(const QString& from, const QString& to) = 0;

    // The process's current directory, without a trailing separator.
    virtual QString currentDirectory() = 0;

    // Size in bytes of the file at path, or -1 when it cannot be read.
    virtual qint64 fileSize(const QString& path) = 0;

    // Writes contents into a scratch file beside target and, once all of it
    // is written, renames the scratch file over target. On failure target is
    // left as it was, the scratch file is removed, and *error (when given)
    // receives a message naming target and the cause.
    virtual bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                                       QString* error) = 0;
};

} // namespace quillon
