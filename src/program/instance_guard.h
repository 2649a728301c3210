#pragma once
// InstanceGuard: one Quillon per bookshelf. The first Quillon to start with
// a data folder holds a lock file in it and listens on a local socket named
// for the user and the folder. A later Quillon for the same folder finds
// the lock held and hands its book (or none) to the running one over that
// socket, then ends; the running one brings its window to the front and
// opens the book.
//
// The lock is the guard of last resort: a Quillon that crashed leaves its
// lock file behind, and the next one sees that the process named in it is
// gone and takes the lock over. The socket only carries the hand-over.
//
// Hand-over message: a 4-byte big-endian length, then that many bytes of
// UTF-8, the absolute path of the book (none for just coming to the front).
// The running Quillon answers with one acknowledgement byte once it has the
// whole message. What arrives is only a request: the book is opened by the
// program's usual road, which checks the file.
#include "platform/file_system.h"
#include "platform/settings_store.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace quillon {

// The data folder under a program directory, ending with "/".
QString dataFolderOf(const QString& programDirectory);

// The lock file's name in the data folder.
inline constexpr char InstanceLockFileName[] = "Quillon.lock";

// The local socket's full name for a data folder: in the user's runtime
// directory, named for the user and a short hash of the folder's canonical
// path, so that every spelling of one folder meets at one socket.
QString instanceServerName(const QString& dataFolder);

// The longest book path a hand-over carries, in UTF-8 bytes.
inline constexpr qint32 MaxHandOverBytes = 16 * 1024;
// The byte that acknowledges a whole hand-over message.
inline constexpr char HandOverAck = '\x06';

// The hand-over message for a book path (empty for none).
QByteArray handOverMessage(const QString& bookPath);

// Reads a hand-over message from the bytes received so far.
struct HandOverRead {
    enum class Status {
        Incomplete, // more bytes are to come
        Complete,   // bookPath holds the book, or nothing
        Invalid,    // too long, not UTF-8, bytes past its end, or not an absolute path
    };
    Status status = Status::Incomplete;
    QString bookPath;
};
HandOverRead readHandOver(const QByteArray& received);

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Held,       // this Quillon guards the folder
        HandedOver, // the Quillon that guards it took the book
        NoAnswer,   // the folder is guarded, but its Quillon did not answer
        Unguarded,  // no lock file could be made (a read-only folder): runs without a guard
    };

    // files makes the data folder when it is missing; it must outlive the guard.
    InstanceGuard(FileSystem& files, const QString& dataFolder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Takes the guard of the data folder, or hands bookPath (absolute, or
    // empty for none) to the Quillon that holds it, waiting at most
    // answerTime for it to take the message.
    Claim claim(const QString& bookPath, std::chrono::milliseconds answerTime = std::chrono::seconds(3));

    // Once the guard is held: takes hand-overs from later Quillons, each
    // told by handedOver. A socket left by a crashed holder is replaced.
    // False when the socket could not be made.
    bool listen();

    QString serverName() const { return m_serverName; }

signals:
    // A later Quillon for this folder handed over a book path, or nothing.
    void handedOver(const QString& bookPath);

private:
    bool handOver(const QString& bookPath, std::chrono::milliseconds answerTime);
    void takeConnection();

    FileSystem& m_files;
    QString m_dataFolder;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace quillon
