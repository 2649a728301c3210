// Tests of the guard that keeps one Quillon per bookshelf: the program
// directory it guards is the one the directory setup then uses; the socket
// is named for the user and the folder and open to the user alone; a later
// process hands its book to the holder; a lock left by a killed holder does
// not keep the next one out; a holder that does not answer is reported; and
// messages that are too long or not a path get no acknowledgement.
#include "program/instance_guard.h"

#include "library/directory_setup.h"
#include "library/settings.h"
#include "platform/memory_settings_store.h"
#include "platform/qt_file_system.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

using Claim = InstanceGuard::Claim;
using namespace std::chrono_literals;

// The size field of a hand-over message that claims length bytes.
QByteArray header(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        // Sockets go to a runtime directory of the test's own (only the
        // user may enter one), which the second processes inherit.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        m_folder = m_root.path() + QStringLiteral("/program/data/");
    }

    void TearDown() override
    {
        for (QProcess* process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
    }

    // Starts the second process with the data folder and arguments.
    QProcess& start(const QStringList& arguments = {})
    {
        auto* process = new QProcess;
        m_processes.append(process);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(QUILLON_GUARD_HOLDER), QStringList{m_folder} + arguments);
        return *process;
    }

    // The next line the process prints, or "(nothing)" after 10 s.
    static QString nextLine(QProcess& process)
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return QStringLiteral("(nothing)");
        }
        return QString::fromUtf8(process.readLine()).chopped(1);
    }

    // Whether the process has ended, within 10 s. One whose end an event
    // loop has already seen is not waited for: waitForFinished would say no.
    static bool finished(QProcess& process)
    {
        return process.state() == QProcess::NotRunning || process.waitForFinished(10000);
    }

    // A process that holds the guard of m_folder and listens.
    QProcess& startHolder()
    {
        QProcess& holder = start();
        EXPECT_EQ(nextLine(holder), QStringLiteral("held"));
        EXPECT_EQ(nextLine(holder), QStringLiteral("listening"));
        return holder;
    }

    QString lockFile() const { return m_folder + QLatin1StringView(InstanceLockFileName); }

    QTemporaryDir m_root;
    QTemporaryDir m_runtime;
    QString m_folder;
    QtFileSystem m_files;
    QList<QProcess*> m_processes;
};

TEST_F(InstanceGuardTest, GuardedProgramDirectoryIsTheOneTheDirectorySetupUses)
{
    const QString stored = m_root.path() + QStringLiteral("/stored");
    const QString fallback = m_root.path() + QStringLiteral("/default");
    struct Case {
        const char* name;
        bool storeDirectory;
        bool storedHasShelf;
        QString defaultDirectory;
    };
    const Case cases[] = {
        {"stored directory with its bookshelf list", true, true, fallback},
        {"stored directory without a bookshelf list", true, false, fallback},
        {"nothing stored", false, false, fallback},
        {"nothing stored and no default: the working directory", false, false, QString()},
    };
    const QString workingDirectory = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        QDir(stored).removeRecursively();
        QDir(fallback).removeRecursively();
        if (c.storedHasShelf) {
            ASSERT_TRUE(QDir().mkpath(stored + QStringLiteral("/data")));
            ASSERT_TRUE(test::writeFile(stored + QStringLiteral("/data/Book.prf"), "shelf\r\n"));
        }
        MemorySettingsStore settings;
        if (c.storeDirectory)
            settings.preset(SettingsAppName, SettingsSection, StartupDirectoryKey, stored);

        const QString run = ProgramDirectoryOfRun(settings, m_files, c.defaultDirectory);
        // Choosing writes nothing: no setting, no directory.
        EXPECT_TRUE(settings.writes.isEmpty());
        EXPECT_EQ(QFileInfo::exists(fallback), false);
        EXPECT_EQ(QDir(work.path()).isEmpty(), true);

        // The start, given the guarded directory as its default, uses it.
        const Directories directories = DirectorySetup(settings, m_files, run);
        EXPECT_EQ(dataFolderOf(run), directories.DataDirectory);
        EXPECT_EQ(QFileInfo(dataFolderOf(run)).canonicalFilePath(),
                  QFileInfo(directories.DataDirectory).canonicalFilePath());
    }
    ASSERT_TRUE(QDir::setCurrent(workingDirectory));
}

TEST_F(InstanceGuardTest, SocketIsNamedForTheUserAndTheFolderInTheRuntimeDirectory)
{
    const QString other = m_root.path() + QStringLiteral("/other/data/");
    const QString link = m_root.path() + QStringLiteral("/link");
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::link(m_root.path() + QStringLiteral("/program"), link));

    const QString name = instanceServerName(m_folder);
    EXPECT_TRUE(name.startsWith(m_runtime.path() + QStringLiteral("/quillon-") + QString::number(::getuid()) + u'-'))
        << name.toStdString();
    EXPECT_EQ(instanceServerName(link + QStringLiteral("/data")), name);
    EXPECT_EQ(instanceServerName(m_folder + QStringLiteral("../data")), name);
    EXPECT_NE(instanceServerName(other), name);
}

TEST_F(InstanceGuardTest, HandOverMessagesAreReadWholeAndChecked)
{
    using Status = HandOverRead::Status;
    const QByteArray book = handOverMessage(QStringLiteral("/books/Ærø.txt"));
    struct Case {
        const char* name;
        QByteArray received;
        Status status;
        QString bookPath;
    };
    const Case cases[] = {
        {"nothing yet", QByteArray(), Status::Incomplete, QString()},
        {"part of the size", header(12).left(3), Status::Incomplete, QString()},
        {"part of the path", book.chopped(2), Status::Incomplete, QString()},
        {"a book", book, Status::Complete, QStringLiteral("/books/Ærø.txt")},
        {"no book", handOverMessage(QString()), Status::Complete, QString()},
        {"the longest path", header(MaxHandOverBytes) + '/' + QByteArray(MaxHandOverBytes - 1, 'a'), Status::Complete,
         u'/' + QString(MaxHandOverBytes - 1, u'a')},
        {"a size past the longest", header(MaxHandOverBytes + 1), Status::Invalid, QString()},
        {"a huge size", header(0xFFFFFFFFu), Status::Invalid, QString()},
        {"bytes past the end", book + 'x', Status::Invalid, QString()},
        {"a relative path", handOverMessage(QStringLiteral("books/a.txt")), Status::Invalid, QString()},
        {"not UTF-8", header(4) + "/\xff\xfe" "a", Status::Invalid, QString()},
        {"a NUL in the path", header(4) + QByteArray("/a\0b", 4), Status::Invalid, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOverRead read = readHandOver(c.received);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bookPath, c.bookPath);
    }
}

TEST_F(InstanceGuardTest, LaterProcessesHandTheirBookToTheHolder)
{
    InstanceGuard guard(m_files, m_folder);
    ASSERT_EQ(guard.claim(QString()), Claim::Held);
    ASSERT_TRUE(guard.listen());
    EXPECT_TRUE(QFile::exists(lockFile()));
    // Only the user may reach the socket.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(guard.serverName()).permissions() & others, QFile::Permissions());

    QSignalSpy handed(&guard, &InstanceGuard::handedOver);
    // A book with a name outside ASCII, then a launch without a book.
    for (const QString& book : {QStringLiteral("/shelf/Smörgås Tales.txt"), QString()}) {
        QProcess& later = start(book.isEmpty() ? QStringList() : QStringList{QStringLiteral("--book"), book});
        ASSERT_TRUE(handed.wait(10000));
        EXPECT_EQ(handed.takeFirst().at(0).toString(), book);
        EXPECT_EQ(nextLine(later), QStringLiteral("handed-over"));
        ASSERT_TRUE(finished(later));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
    }
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(InstanceGuardTest, HolderProcessReceivesTheBookOfAGuardThatFindsTheFolderTaken)
{
    QProcess& holder = startHolder();
    InstanceGuard later(m_files, m_folder);
    EXPECT_EQ(later.claim(QStringLiteral("/shelf/B.txt")), Claim::HandedOver);
    EXPECT_EQ(nextLine(holder), QStringLiteral("book:/shelf/B.txt"));
}

TEST_F(InstanceGuardTest, LockOfAKilledHolderDoesNotKeepTheNextOneOut)
{
    QProcess& holder = startHolder();
    holder.kill();
    ASSERT_TRUE(finished(holder));
    ASSERT_EQ(holder.exitStatus(), QProcess::CrashExit);
    // The killed holder left its lock file and its socket behind.
    ASSERT_TRUE(QFile::exists(lockFile()));

    {
        InstanceGuard next(m_files, m_folder);
        ASSERT_EQ(next.claim(QString()), Claim::Held);
        ASSERT_TRUE(next.listen());
        // The left socket was replaced: a later process reaches this one.
        QSignalSpy handed(&next, &InstanceGuard::handedOver);
        QProcess& later = start({QStringLiteral("--book"), QStringLiteral("/shelf/C.txt")});
        ASSERT_TRUE(handed.wait(10000));
        EXPECT_EQ(handed.takeFirst().at(0).toString(), QStringLiteral("/shelf/C.txt"));
        EXPECT_EQ(nextLine(later), QStringLiteral("handed-over"));
    }
    // Let go with the guard.
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(InstanceGuardTest, HolderThatDoesNotAnswerIsReported)
{
    QProcess& deaf = start({QStringLiteral("--deaf")});
    ASSERT_EQ(nextLine(deaf), QStringLiteral("held"));
    InstanceGuard later(m_files, m_folder);
    EXPECT_EQ(later.claim(QStringLiteral("/shelf/B.txt"), 300ms), Claim::NoAnswer);
    // The holder keeps its guard.
    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_EQ(deaf.state(), QProcess::Running);
}

TEST_F(InstanceGuardTest, UnreadableMessagesGetNoAcknowledgement)
{
    InstanceGuard guard(m_files, m_folder);
    ASSERT_EQ(guard.claim(QString()), Claim::Held);
    ASSERT_TRUE(guard.listen());
    QSignalSpy handed(&guard, &InstanceGuard::handedOver);

    // Sends bytes from this process, answered from its own event loop; the
    // answer received once the holder has ended the connection.
    const auto send = [&guard](const QByteArray& bytes) {
        QLocalSocket socket;
        QSignalSpy ended(&socket, &QLocalSocket::disconnected);
        socket.connectToServer(guard.serverName());
        socket.write(bytes);
        const bool closed = ended.wait(10000);
        return closed ? socket.readAll() : QByteArray("(still open)");
    };
    const QByteArray refused[] = {
        header(0x7FFFFFFF) + QByteArray(64 * 1024, 'a'),
        header(MaxHandOverBytes + 1),
        handOverMessage(QStringLiteral("relative/book.txt")),
        header(3) + "/\xc3\x28",
    };
    for (const QByteArray& bytes : refused)
        EXPECT_EQ(send(bytes), QByteArray()) << bytes.left(16).toHex().constData();
    EXPECT_TRUE(handed.isEmpty());

    // The holder goes on taking hand-overs.
    EXPECT_EQ(send(handOverMessage(QStringLiteral("/shelf/D.txt"))), QByteArray(1, HandOverAck));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.takeFirst().at(0).toString(), QStringLiteral("/shelf/D.txt"));
}

} // namespace
} // namespace quillon
