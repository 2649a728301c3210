#include "instance_guard.h"

#include "library/directory_setup.h"
#include "library/settings.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quillon {

namespace {

constexpr qsizetype LengthBytes = 4;
// A connection that has not sent its whole message by then is dropped.
constexpr std::chrono::milliseconds ConnectionLife{5000};
// The pause between attempts to reach a holder that does not listen yet.
constexpr unsigned long ConnectRetryMs = 50;

bool isSeparator(QChar character)
{
    return character == u'/' || character == u'\\';
}

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME", QStringLiteral("user"));
#endif
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

QString dataFolderOf(const QString& programDirectory)
{
    QString folder = programDirectory;
    if (folder.isEmpty() || !isSeparator(folder.back()))
        folder += u'/';
    return folder + DataSubdirectory;
}

QString instanceServerName(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("quillon-") + userId() + u'-' + QString::fromLatin1(hash);
    // The runtime directory belongs to the user alone; without one, Qt puts
    // the socket in the temporary directory, where the user id in the name
    // still keeps users apart.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + u'/' + name;
}

QByteArray handOverMessage(const QString& bookPath)
{
    const QByteArray path = bookPath.toUtf8();
    QByteArray message(LengthBytes, '\0');
    qToBigEndian(quint32(path.size()), message.data());
    return message + path;
}

HandOverRead readHandOver(const QByteArray& received)
{
    HandOverRead read;
    if (received.size() < LengthBytes)
        return read;
    const quint32 length = qFromBigEndian<quint32>(received.constData());
    if (length > quint32(MaxHandOverBytes) || received.size() > LengthBytes + qsizetype(length)) {
        read.status = HandOverRead::Status::Invalid;
        return read;
    }
    if (received.size() < LengthBytes + qsizetype(length))
        return read;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = decoder(QByteArrayView(received).sliced(LengthBytes));
    const bool usable = !decoder.hasError() && !path.contains(QChar(u'\0'))
        && (path.isEmpty() || QDir::isAbsolutePath(path));
    read.status = usable ? HandOverRead::Status::Complete : HandOverRead::Status::Invalid;
    if (usable)
        read.bookPath = path;
    return read;
}

InstanceGuard::InstanceGuard(FileSystem& files, const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_dataFolder(dataFolder)
{
    if (!m_dataFolder.isEmpty() && !isSeparator(m_dataFolder.back()))
        m_dataFolder += u'/';
}

// The lock file is removed with the guard.
InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Claim InstanceGuard::claim(const QString& bookPath, std::chrono::milliseconds answerTime)
{
    // A first run has no data folder yet; the lock file goes in it.
    m_files.makeDirectory(m_dataFolder);
    m_serverName = instanceServerName(m_dataFolder);
    m_lock = std::make_unique<QLockFile>(m_dataFolder + QLatin1StringView(InstanceLockFileName));
    // Held for the whole run, however long: only a lock whose process is
    // gone is stale, never an old one.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Claim::Held;
    if (m_lock->error() != QLockFile::LockFailedError)
        return Claim::Unguarded;
    return handOver(bookPath, answerTime) ? Claim::HandedOver : Claim::NoAnswer;
}

bool InstanceGuard::handOver(const QString& bookPath, std::chrono::milliseconds answerTime)
{
    const QDeadlineTimer deadline(answerTime);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(remainingMs(deadline)))
            break;
        // The holder may still be starting and not listen yet.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ConnectRetryMs);
    }
    socket.write(handOverMessage(bookPath));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == HandOverAck;
}

bool InstanceGuard::listen()
{
    if (!m_lock || !m_lock->isLocked())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::takeConnection);
    // The lock is ours, so a socket of this name was left by a holder that
    // crashed.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

void InstanceGuard::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        const auto readMessage = [this, socket, received] {
            // Never more than one byte past the longest message: that byte
            // is enough to refuse it.
            received->append(socket->read(LengthBytes + MaxHandOverBytes + 1 - received->size()));
            const HandOverRead read = readHandOver(*received);
            if (read.status == HandOverRead::Status::Incomplete)
                return;
            if (read.status == HandOverRead::Status::Invalid) {
                socket->abort();
                return;
            }
            socket->disconnect(this);
            // Sent at once: the later Quillon is waiting for it.
            socket->write(&HandOverAck, 1);
            socket->flush();
            socket->disconnectFromServer();
            // Told from the event loop, never from inside the socket's own
            // signal: the slot may run a nested event loop (opening a book
            // does), in which the socket goes away.
            QMetaObject::invokeMethod(
                this, [this, path = read.bookPath] { emit handedOver(path); }, Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, this, readMessage);
        if (socket->bytesAvailable() > 0)
            readMessage();
        QTimer::singleShot(ConnectionLife, socket, [socket] { socket->abort(); });
    }
}

} // namespace quillon
