#pragma once
// FileSystem: the file operations the program performs on files and
// directories. Every file the program reads and every change it makes on
// disk goes through here, so tests can watch and fail any of them. Every
// operation reports failure through its result and never throws.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace quillon {

// What tells one version of a file from another without reading it: a file
// rewritten in place, even to the same size and with its modification time
// set back, or replaced by another file, has another stamp.
struct FileStamp {
    qint64 size = 0;
    qint64 modified = 0; // the modification time, in nanoseconds since the epoch
    qint64 changed = 0;  // the status change time: every write moves it, no call sets it
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when a regular file (or a link to one) exists at path. A
    // directory, a pipe or a device gives false, as does any error: reading
    // a pipe could wait for ever.
    virtual bool exists(const QString& path) = 0;

    // What stands at path, for telling the user why it cannot be read.
    enum class Kind { Missing, File, Directory, Other };
    virtual Kind kind(const QString& path) = 0;

    // True when directory exists and holds at least one visible file;
    // subdirectories do not count.
    virtual bool directoryHasFiles(const QString& directory) = 0;

    // Creates directory and any missing parents; true when it exists afterwards.
    virtual bool makeDirectory(const QString& directory) = 0;

    virtual bool removeFile(const QString& path) = 0;

    // Copies from onto to, replacing a file already there. The target is
    // replaced atomically: a failed copy leaves an old target as it was and
    // creates no file where there was none, and *error (when given) receives
    // a message naming the file and the cause.
    virtual bool copyFile(const QString& from, const QString& to, QString* error = nullptr) = 0;

    // Renames or moves a file; fails when a file named to already exists.
    virtual bool renameFile(const QString& from, const QString& to) = 0;

    // The process's current directory, without a trailing separator.
    virtual QString currentDirectory() = 0;

    // Size in bytes of the file at path, or -1 when it cannot be read.
    virtual qint64 fileSize(const QString& path) = 0;

    // The stamp of the regular file at path (a symbolic link is followed),
    // or nothing when there is none.
    virtual std::optional<FileStamp> fileStamp(const QString& path) = 0;

    // The whole contents of the file at path, or nothing when it cannot be
    // read; *error (when given) then names the file and the cause. Only a
    // regular file is read (a symbolic link is followed to one); a pipe or a
    // device is refused at once, never waited on.
    virtual std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr) = 0;

    // The file at path opened for reading from its start to its end, or null
    // when it cannot be opened. Callers must not rely on seeking: a file that
    // is read twice is opened twice. Like readFile, only a regular file is
    // opened and the call never waits.
    virtual std::unique_ptr<QIODevice> openForReading(const QString& path) = 0;

    // Writes contents into a scratch file beside target and, once all of it
    // is written and checked, renames the scratch file over target. On
    // failure target is left as it was (a target that did not exist is not
    // created), the scratch file is removed, and *error (when given)
    // receives a message naming target and the cause. The program's files
    // are never written through a symbolic link: a target that is a link
    // (even a dangling one), a pipe, a device or a folder is refused and
    // left as it is. The same holds for the target of copyFile.
    virtual bool replaceFileAtomically(const QString& target, const QByteArray& contents,
                                       QString* error) = 0;

    // A mark that this program is using the file at path (which need not
    // exist), kept until the hold is dropped. A program that ends without
    // dropping it, by a crash say, holds nothing.
    class Hold {
    public:
        virtual ~Hold() = default;
    };
    // Null when path is held already, here or by another running program,
    // or the mark cannot be made.
    virtual std::unique_ptr<Hold> hold(const QString& path) = 0;
    // True while path is held, by this program or another running one.
    virtual bool isHeld(const QString& path) = 0;
};

} // namespace quillon
