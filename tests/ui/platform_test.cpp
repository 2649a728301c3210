// Tests of the platform layer: the scripted doubles, the settings store, the
// time-sliced event pump, the file system with its atomic rewrite and fault
// injection, and the Qt dialogs and help window driven headless.
#include "modal_driver.h"
#include "test_support.h"

#include "library/directory_setup.h"
#include "platform/faulty_file_system.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/qt_font_dialog.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_open_file_dialog.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_system.h"
#include "platform/qt_settings_store.h"
#include "platform/scripted_dialogs.h"
#include "platform/scripted_event_pump.h"
#include "platform/scripted_platform.h"
#include "platform/time_sliced_pump.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

using namespace std::chrono_literals;

// Returns the marker "<unreadable>" when the file cannot be opened, so a missing file never
// compares equal to expected contents, not even to an empty expected file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Lists every entry except "." and "..", hidden ones included, sorted by name. A leftover scratch
// file whose name begins with a dot therefore still shows up when a test compares the directory
// listing.
QStringList entriesOf(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// --- Scripted doubles -------------------------------------------------------

TEST(ScriptedMessageBox, AnswersInQueueOrderAndRecordsEveryArgument)
{
    // Three answers are queued and consumed one per show() call, in the order they were queued.
    ScriptedMessageBox box;
    box.queueAnswer(MessageAnswer::Yes);
    box.queueAnswer(MessageAnswer::Ok);
    box.queueAnswer(MessageAnswer::No);

    EXPECT_EQ(box.show("Quit?", MessageButtons::YesNo, "Quillon", 3), MessageAnswer::Yes);
    // The carriage return is recorded verbatim. The scripted box does no line-ending conversion;
    // the Qt box does, as tested further down.
    EXPECT_EQ(box.show("Done\rNext", MessageButtons::Ok, "Quillon", 8), MessageAnswer::Ok);
    EXPECT_EQ(box.show("Remove?", MessageButtons::YesNo, "Other", 12), MessageAnswer::No);

    const QList<ShownMessage> expected = {
        {"Quit?", MessageButtons::YesNo, "Quillon", 3},
        {"Done\rNext", MessageButtons::Ok, "Quillon", 8},
        {"Remove?", MessageButtons::YesNo, "Other", 12},
    };
    // Each call is recorded with all four arguments: text, buttons, title and help context.
    EXPECT_EQ(box.calls, expected);
    // Every call found a queued answer that fits its buttons, so none counts as unexpected.
    EXPECT_EQ(box.unexpectedCalls, 0);
}

// An unscripted or ill-fitting reply must never come out as Yes.
TEST(ScriptedMessageBox, UnscriptedOrIllFittingCallsGetTheHarmlessAnswer)
{
    // One scenario: an optional queued answer, the buttons the caller offers, and the answer the
    // box must give.
    struct Case {
        std::optional<MessageAnswer> queued;
        MessageButtons buttons;
        MessageAnswer expected;
    };
    // With no answer queued, Ok buttons give Ok and YesNo gives No. A queued answer that does not
    // fit the buttons falls back the same way: Ok queued for YesNo gives No, and Yes queued for Ok
    // gives Ok.
    const Case cases[] = {
        {std::nullopt, MessageButtons::Ok, MessageAnswer::Ok},
        {std::nullopt, MessageButtons::YesNo, MessageAnswer::No},
        {MessageAnswer::Ok, MessageButtons::YesNo, MessageAnswer::No},
        {MessageAnswer::Yes, MessageButtons::Ok, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        // A fresh box per case, so the queue and the counters start empty each time.
        ScriptedMessageBox box;
        if (c.queued)
            box.queueAnswer(*c.queued);
        EXPECT_EQ(box.show("text", c.buttons, "Quillon", 1), c.expected);
        // Each of these single calls counts as unexpected, whether nothing was queued or the
        // queued answer did not fit.
        EXPECT_EQ(box.unexpectedCalls, 1);
        // The call is recorded even when it is unexpected.
        EXPECT_EQ(box.calls.size(), 1);
    }
}

TEST(ScriptedInputBox, AnswersCancelsAndDefaults)
{
    ScriptedInputBox input;
    input.queueAnswer("Chapter 2");
    // A queued cancel makes the matching ask() return an empty string, the same result a user's
    // Cancel gives.
    input.queueCancel();

    EXPECT_EQ(input.ask("Name of the bookmark:", "Bookmark", "page 12"), "Chapter 2");
    EXPECT_EQ(input.ask("Word:", "Index", ""), "");
    EXPECT_EQ(input.unexpectedCalls, 0);
    // The queue is now empty, so the answer is empty rather than the proposed "x", and the call
    // counts as unexpected.
    EXPECT_EQ(input.ask("Again?", "Index", "x"), "");
    EXPECT_EQ(input.unexpectedCalls, 1);

    const QList<InputRequest> expected = {
        {"Name of the bookmark:", "Bookmark", "page 12"},
        {"Word:", "Index", ""},
        {"Again?", "Index", "x"},
    };
    EXPECT_EQ(input.calls, expected);
}

TEST(ScriptedOpenFileDialog, AnswersCancelsAndDefaults)
{
    ScriptedOpenFileDialog dialog;
    dialog.queueAnswer("/books/a.txt");
    // The second call gets a cancel and so returns an empty path, even though it proposes "b.txt".
    dialog.queueCancel();
    const QStringList filters = {"Text (*.txt)", "Markup (*.htm*)"};

    EXPECT_EQ(dialog.getOpenFileName(filters, "/books/", ""), "/books/a.txt");
    EXPECT_EQ(dialog.getOpenFileName(filters, "/books/", "b.txt"), "");
    EXPECT_EQ(dialog.unexpectedCalls, 0);
    // An unscripted call with no filters also returns an empty path and counts as unexpected.
    EXPECT_EQ(dialog.getOpenFileName({}, "/", ""), "");
    EXPECT_EQ(dialog.unexpectedCalls, 1);

    ASSERT_EQ(dialog.calls.size(), 3);
    // The parentheses keep the braced initialiser's commas from splitting the macro arguments.
    EXPECT_EQ(dialog.calls[1], (OpenFileRequest{filters, "/books/", "b.txt"}));
}

TEST(ScriptedFontDialog, AnswersCancelsWithThePresetAndDefaults)
{
    ScriptedFontDialog dialog;
    // The preset is what each choose() call receives. A cancel hands it back unchanged.
    const FontChoice preset{"MS Sans Serif", 12};
    dialog.queueAnswer({"DejaVu Serif", 9.75});
    dialog.queueCancel();

    EXPECT_EQ(dialog.choose(preset), (FontChoice{"DejaVu Serif", 9.75}));
    // The queued cancel returns the preset itself.
    EXPECT_EQ(dialog.choose(preset), preset);
    EXPECT_EQ(dialog.unexpectedCalls, 0);
    // An unscripted call returns whatever font it was given, here {"Other", 8}, and counts as
    // unexpected.
    EXPECT_EQ(dialog.choose({"Other", 8}), (FontChoice{"Other", 8}));
    EXPECT_EQ(dialog.unexpectedCalls, 1);
    // The record holds the font passed into each call, not the font returned.
    EXPECT_EQ(dialog.calls, (QList<FontChoice>{preset, preset, {"Other", 8}}));
}

TEST(RecordingHelpViewer, RecordsContentsAndContexts)
{
    RecordingHelpViewer viewer;
    viewer.showContents("/p/Quillon.HLP");
    viewer.showContext("/p/Quillon.HLP", 0);
    viewer.showContext("/p/Quillon.HLP", 17);

    // showContents is recorded with no context (nullopt), which keeps it distinct from showContext
    // with context 0.
    const QList<HelpRequest> expected = {
        {"/p/Quillon.HLP", std::nullopt},
        {"/p/Quillon.HLP", 0},
        {"/p/Quillon.HLP", 17},
    };
    EXPECT_EQ(viewer.calls, expected);
}

TEST(MemorySettingsStore, KeepsValuesPerApplicationSectionAndKey)
{
    MemorySettingsStore store;
    // preset() seeds a value without recording it as a write, so only the two write() calls appear
    // in the writes list.
    store.preset("Quillon", "Startup", "Font", "MS Sans Serif");
    store.write("Quillon", "Startup", "FontSize", "12");
    store.write("Quillon", "Other", "FontSize", "9.75");

    EXPECT_EQ(store.read("Quillon", "Startup", "Font", "x"), "MS Sans Serif");
    EXPECT_EQ(store.read("Quillon", "Startup", "FontSize", "x"), "12");
    EXPECT_EQ(store.read("Quillon", "Other", "FontSize", "x"), "9.75");
    // The same section and key under another application name are a separate entry, so the default
    // "x" comes back.
    EXPECT_EQ(store.read("Elsewhere", "Startup", "FontSize", "x"), "x");
    EXPECT_EQ(store.read("Quillon", "Startup", "HTMLDirectory", ""), "");
    // value() reports a missing key as nullopt, whereas read() hands back the caller's default.
    EXPECT_EQ(store.value("Quillon", "Startup", "HTMLDirectory"), std::nullopt);

    const QList<SettingsCall> writes = {
        {"Quillon", "Startup", "FontSize", "12"},
        {"Quillon", "Other", "FontSize", "9.75"},
    };
    EXPECT_EQ(store.writes, writes);
    // The calls from 200 to 204 make five reads, misses included. value() at 205 is not counted
    // among them.
    EXPECT_EQ(store.reads.size(), 5);
    // The fourth read, the miss for "Elsewhere", is recorded with the default the caller passed.
    EXPECT_EQ(store.reads[3], (SettingsCall{"Elsewhere", "Startup", "FontSize", "x"}));
}

TEST(MemorySettingsStore, FailingWritesAreRecordedAndStoreNothing)
{
    MemorySettingsStore store;
    store.preset("Quillon", "Startup", "Font", "Georgia");
    // While writesFail is set, write() returns false, fills the error and leaves the stored value
    // alone.
    store.writesFail = true;
    QString error;
    EXPECT_FALSE(store.write("Quillon", "Startup", "Font", "Arial", &error));
    // The error mentions the application name, so a message can say which settings failed.
    EXPECT_TRUE(error.contains("Quillon")) << error.toStdString();
    EXPECT_EQ(store.value("Quillon", "Startup", "Font"), "Georgia");
    // The failed write is still recorded, so tests can check that it was attempted.
    EXPECT_EQ(store.writes, (QList<SettingsCall>{{"Quillon", "Startup", "Font", "Arial"}}));

    store.writesFail = false;
    EXPECT_TRUE(store.write("Quillon", "Startup", "Font", "Arial", &error));
    EXPECT_EQ(store.value("Quillon", "Startup", "Font"), "Arial");
}

TEST(ScriptedEventPump, CountsCallsAndRunsTheCallbackEachTime)
{
    ScriptedEventPump pump;
    // This call happens before onProcess is set, so it is counted but no callback runs.
    pump.processPendingEvents();
    QList<int> seen;
    // The callback appends the call count as it stands when the callback runs.
    pump.onProcess = [&] { seen.append(pump.calls); };
    pump.processPendingEvents();
    pump.processPendingEvents();
    EXPECT_EQ(pump.calls, 3);
    // seen is {2, 3}: the counter is increased before the callback runs, and the first call, made
    // with no callback, appears only in the count.
    EXPECT_EQ(seen, (QList<int>{2, 3}));
}

TEST(ScriptedPlatform, HandsOutItsOwnDoublesAndSumsUnexpectedCalls)
{
    ScriptedPlatform scripted;
    // platform() hands out references to the ScriptedPlatform's own doubles, as the address
    // comparisons below show.
    Platform platform = scripted.platform();
    EXPECT_EQ(&platform.messageBox, &scripted.messageBox);
    EXPECT_EQ(&platform.fileSystem, &scripted.fileSystem);
    EXPECT_EQ(&platform.eventPump, &scripted.eventPump);

    platform.messageBox.show("a", MessageButtons::Ok, "Quillon", 1);
    platform.inputBox.ask("b", "c", "d");
    platform.fontDialog.choose({"e", 1});
    // One unscripted call on each of three different doubles; unexpectedCalls() adds up their
    // counts to 3.
    EXPECT_EQ(scripted.unexpectedCalls(), 3);
}

// --- Settings store -----------------------------------------------------------

// Values survive into a fresh store object, which reads the file on disk.
TEST(QtSettingsStore, RoundTripsValuesThroughTheUserConfigDirectory)
{
    // The values cover a dotted number, spaces, an '=' sign, an empty string and non-ASCII text,
    // so the file format's quoting and encoding must round-trip each of them.
    const QStringList values = {"12", "9.75", "MS Sans Serif", "/home/a b/books/", "key = value",
                                "", QString::fromUtf8("Żółw ✓")};
    int index = 0;
    for (const QString& value : values) {
        // A distinct key per value, Key0 to Key6, so an earlier value cannot satisfy a later
        // check.
        const QString key = QStringLiteral("Key%1").arg(index++);
        QtSettingsStore().write("QuillonTest", "Startup", key, value);
        EXPECT_EQ(QtSettingsStore().read("QuillonTest", "Startup", key, "default"), value);
    }

    // The store keeps each application in "<name>/<name>.conf" under the generic config location.
    const QString configFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/QuillonTest/QuillonTest.conf";
    EXPECT_TRUE(QFileInfo::exists(configFile)) << configFile.toStdString();
    EXPECT_TRUE(readAll(configFile).contains("[Startup]"));
    // The config file must lie under XDG_CONFIG_HOME, so the test writes only where the
    // environment points and never into a real user's settings.
    EXPECT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").size() > 0
                && configFile.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

// A file where the settings directory belongs cannot be written through,
// whoever runs the test.
TEST(QtSettingsStore, AWriteThatCannotReachTheDiskIsReported)
{
    const QString configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_TRUE(QDir().mkpath(configHome));
    // A plain file named like the application's settings directory makes creating that directory
    // impossible.
    ASSERT_TRUE(test::writeFile(configHome + "/QuillonBlocked", "not a directory"));

    QtSettingsStore store;
    QString error;
    EXPECT_FALSE(store.write("QuillonBlocked", "Startup", "Font", "Georgia", &error));
    // The error names the full path of the .conf file that could not be written.
    EXPECT_TRUE(error.contains(configHome + "/QuillonBlocked/QuillonBlocked.conf"))
        << error.toStdString();
    // The blocking file is left exactly as it was.
    EXPECT_EQ(readAll(configHome + "/QuillonBlocked"), "not a directory");

    // A successful write leaves the error string alone, which the sentinel text proves.
    error = "untouched";
    EXPECT_TRUE(store.write("QuillonTest", "Startup", "Font", "Georgia", &error));
    EXPECT_EQ(error, "untouched");
}

TEST(QtSettingsStore, MissingKeyOrSectionGivesTheDefault)
{
    QtSettingsStore store;
    store.write("QuillonTest", "Startup", "Present", "yes");
    // A missing key, a missing section (307) and a missing application (308) each give the
    // caller's default.
    EXPECT_EQ(store.read("QuillonTest", "Startup", "Absent", "fallback"), "fallback");
    EXPECT_EQ(store.read("QuillonTest", "Elsewhere", "Present", "fallback"), "fallback");
    EXPECT_EQ(store.read("QuillonOther", "Startup", "Present", ""), "");
}

// --- Event pumps --------------------------------------------------------------

TEST(QtEventPump, RunsQueuedEvents)
{
    bool ran = false;
    // A zero-delay single shot is queued on the application object and runs only when events are
    // processed.
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    QtEventPump().processPendingEvents();
    EXPECT_TRUE(ran);
}

TEST(TimeSlicedPump, ForwardsTheFirstCallThenWaitsForTheInterval)
{
    ScriptedEventPump inner;
    // With an interval of one hour, every maybeProcess() after the first falls inside the same
    // interval.
    TimeSlicedPump pump(inner, std::chrono::hours(1));
    for (int i = 0; i < 1000; ++i)
        pump.maybeProcess();
    // Of the 1000 calls, only the first is forwarded.
    EXPECT_EQ(inner.calls, 1);

    // processNow() forwards at once, whatever time is left in the interval.
    pump.processNow();
    EXPECT_EQ(inner.calls, 2);
    pump.maybeProcess();
    EXPECT_EQ(inner.calls, 2) << "processNow must start a new interval";

    // A zero interval lets every maybeProcess() through: the two calls bring the count from 2 to
    // 4.
    pump.setInterval(0ms);
    pump.maybeProcess();
    pump.maybeProcess();
    EXPECT_EQ(inner.calls, 4);
}

// A busy loop gets its events processed repeatedly, but never twice within
// one interval.
TEST(TimeSlicedPump, ForwardsAtMostOncePerInterval)
{
    ScriptedEventPump inner;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> forwardedAt;
    // Records the elapsed milliseconds of each forwarded call, so the gaps between calls can be
    // measured.
    inner.onProcess = [&] { forwardedAt.append(clock.elapsed()); };

    TimeSlicedPump pump(inner, 15ms);
    EXPECT_EQ(pump.interval(), 15ms);
    // Busy-loops for 120 ms, calling maybeProcess() as fast as it can.
    while (clock.elapsed() < 120)
        pump.maybeProcess();

    ASSERT_GE(forwardedAt.size(), 2);
    // The first call goes through at once and then at most one per 15 ms, so 120 / 15 + 1 = 9
    // forwards at most.
    EXPECT_LE(forwardedAt.size(), 120 / 15 + 1);
    qint64 shortestGap = std::numeric_limits<qint64>::max();
    for (int i = 1; i < forwardedAt.size(); ++i)
        shortestGap = std::min(shortestGap, forwardedAt[i] - forwardedAt[i - 1]);
    // No two forwards may be less than the 15 ms interval apart.
    EXPECT_GE(shortestGap, 15);
}

TEST(TimeSlicedPump, DefaultIntervalIsTwentyMilliseconds)
{
    ScriptedEventPump inner;
    EXPECT_EQ(TimeSlicedPump(inner).interval(), 20ms);
}

// --- File system ----------------------------------------------------------------

class FileSystemTest : public ::testing::Test {
protected:
    // Builds a path inside the test's own temporary directory, which is removed when the fixture
    // is destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes)
    {
        // In a void helper an ASSERT failure records the failure and returns from the helper only;
        // the test itself continues.
        ASSERT_TRUE(test::writeFile(path(name), bytes));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first.
    QtFileSystem m_files;
};

TEST_F(FileSystemTest, ExistsOnlyForFiles)
{
    write("book.txt", "text");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("books"));
    const struct {
        QString path;
        bool expected;
    } cases[] = {
        {path("book.txt"), true},
        {path("books"), false},
        {path("missing.txt"), false},
        {path("missing/book.txt"), false},
        {"", false},
        {QString("bad") + QChar(0) + "name", false},
    };
    // Only the regular file counts as existing. A directory, a missing file, a missing parent, an
    // empty path and a name with an embedded NUL all report false.
    for (const auto& c : cases)
        EXPECT_EQ(m_files.exists(c.path), c.expected) << c.path.toStdString();
#ifdef Q_OS_UNIX
    // Opening a pipe to read it would wait for a writer that never comes.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // A named pipe is not a regular file, so exists() reports false without opening it.
    EXPECT_FALSE(m_files.exists(path("pipe")));
#endif
}

TEST_F(FileSystemTest, DirectoryHasFilesCountsFilesNotSubdirectories)
{
    QDir root(m_dir.path());
    // Three directories: one empty, one holding only a subdirectory, and one that will hold a
    // file.
    ASSERT_TRUE(root.mkpath("empty") && root.mkpath("onlySubdirectory/inner")
                && root.mkpath("withFile"));
    write("withFile/helpfile.txt", "x");

    EXPECT_FALSE(m_files.directoryHasFiles(path("missing")));
    EXPECT_FALSE(m_files.directoryHasFiles(path("empty")));
    // A subdirectory alone does not count as a file.
    EXPECT_FALSE(m_files.directoryHasFiles(path("onlySubdirectory")));
    EXPECT_TRUE(m_files.directoryHasFiles(path("withFile")));
    // A trailing slash on the directory path gives the same answer.
    EXPECT_TRUE(m_files.directoryHasFiles(path("withFile/")));
}

TEST_F(FileSystemTest, MakeDirectoryCreatesMissingParentsAndAcceptsExisting)
{
    // The trailing slash is accepted, and both missing levels are created.
    EXPECT_TRUE(m_files.makeDirectory(path("Quillon/data/")));
    EXPECT_TRUE(QFileInfo(path("Quillon/data")).isDir());
    // Making a directory that already exists counts as success.
    EXPECT_TRUE(m_files.makeDirectory(path("Quillon/data")));
    write("file", "x");
    // A path taken by a regular file cannot become a directory.
    EXPECT_FALSE(m_files.makeDirectory(path("file")));
}

TEST_F(FileSystemTest, CopyReplacesTheTargetAndKeepsTheSource)
{
    write("from.txt", "new contents");
    // The old target is longer than the source, so the check after the copy also proves the target
    // was cut to the new length.
    write("to.txt", "old contents that were longer");
    EXPECT_TRUE(m_files.copyFile(path("from.txt"), path("to.txt")));
    EXPECT_EQ(readAll(path("to.txt")), "new contents");
    EXPECT_EQ(readAll(path("from.txt")), "new contents");

    // A failed copy from a missing source leaves the earlier target untouched.
    EXPECT_FALSE(m_files.copyFile(path("missing.txt"), path("to.txt")));
    EXPECT_EQ(readAll(path("to.txt")), "new contents");
    // The directory holds exactly the two files, with no partial or scratch copy left behind.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"from.txt", "to.txt"}));
}

TEST_F(FileSystemTest, RenameMovesButNeverOverwrites)
{
    write("temp.tmp", "scratch");
    write("BK1.PRF", "old");
    // Renaming onto an existing file is refused, and the target keeps its contents.
    EXPECT_FALSE(m_files.renameFile(path("temp.tmp"), path("BK1.PRF")));
    EXPECT_EQ(readAll(path("BK1.PRF")), "old");

    EXPECT_TRUE(m_files.removeFile(path("BK1.PRF")));
    // Removing a file that is already gone reports failure.
    EXPECT_FALSE(m_files.removeFile(path("BK1.PRF")));
    EXPECT_TRUE(m_files.renameFile(path("temp.tmp"), path("BK1.PRF")));
    EXPECT_EQ(readAll(path("BK1.PRF")), "scratch");
    // After a successful rename the source name no longer exists.
    EXPECT_FALSE(m_files.exists(path("temp.tmp")));
}

TEST_F(FileSystemTest, FileSizeIsMinusOneWhenThereIsNoFile)
{
    write("five.txt", "12345");
    write("empty.txt", "");
    EXPECT_EQ(m_files.fileSize(path("five.txt")), 5);
    EXPECT_EQ(m_files.fileSize(path("empty.txt")), 0);
    EXPECT_EQ(m_files.fileSize(path("missing.txt")), -1);
    // A directory has no file size either, so it also gives -1.
    EXPECT_EQ(m_files.fileSize(m_dir.path()), -1);
    EXPECT_EQ(m_files.currentDirectory(), QDir::currentPath());
}

TEST_F(FileSystemTest, ReadFileGivesTheExactBytesOrNothingWithTheReason)
{
    // The explicit length of 16 keeps the embedded NUL and "three" after it. "one\r\n" is 5 bytes,
    // "two\n" 4, "\xff" 1, "\x00" 1 and "three" 5, which makes 16.
    const QByteArray bytes("one\r\ntwo\n\xff\x00three", 16);
    write("book.txt", bytes);
    write("empty.txt", "");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("books"));
    EXPECT_EQ(m_files.readFile(path("book.txt")), bytes);
    // An empty file reads as an empty array, which is distinct from the nullopt that signals
    // failure.
    EXPECT_EQ(m_files.readFile(path("empty.txt")), QByteArray());
    // A missing file, a directory and an empty path all fail, and each error begins with "Cannot
    // read " followed by the path.
    for (const QString& unreadable : {path("missing.txt"), path("books"), QString()}) {
        QString error;
        EXPECT_FALSE(m_files.readFile(unreadable, &error)) << unreadable.toStdString();
        EXPECT_TRUE(error.startsWith("Cannot read " + unreadable)) << error.toStdString();
    }
}

TEST_F(FileSystemTest, OpenForReadingStreamsTheFileOrGivesNothing)
{
    write("book.txt", "abc\r\ndef");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("books"));
    const std::unique_ptr<QIODevice> device = m_files.openForReading(path("book.txt"));
    ASSERT_TRUE(device);
    // The device streams: reading 3 bytes and then the rest gives back the file in order, with
    // "\r\n" unchanged.
    EXPECT_EQ(device->read(3), "abc");
    EXPECT_EQ(device->readAll(), "\r\ndef");
    EXPECT_TRUE(device->atEnd());
    // For paths that cannot be read, openForReading returns a null pointer rather than a device.
    for (const QString& unreadable : {path("missing.txt"), path("books"), QString()})
        EXPECT_FALSE(m_files.openForReading(unreadable)) << unreadable.toStdString();
}

TEST_F(FileSystemTest, ReplaceFileAtomicallyWritesExactlyTheNewContents)
{
    const QByteArray contents = "Books in list:\r\nEnd of book list.\r\n";
    QString error = "untouched";
    // The target does not exist yet, so the rewrite also creates new files.
    EXPECT_TRUE(m_files.replaceFileAtomically(path("Book.prf"), contents, &error));
    EXPECT_EQ(readAll(path("Book.prf")), contents);

    // 5000 bytes replaced by "short" must leave exactly 5 bytes, with no tail of the old contents.
    write("BK0.PRF", QByteArray(5000, 'o'));
    // A null error pointer is accepted.
    EXPECT_TRUE(m_files.replaceFileAtomically(path("BK0.PRF"), "short", nullptr));
    EXPECT_EQ(readAll(path("BK0.PRF")), "short");
    // The earlier successful call left the sentinel error text untouched.
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"BK0.PRF", "Book.prf"}))
        << "no scratch file may be left behind";
}

TEST_F(FileSystemTest, EmptyContentsAndAnEmptySourceGiveEmptyFiles)
{
    write("empty.txt", "");
    write("BK0.PRF", "old");
    // Empty contents produce a zero-length file rather than a failure.
    EXPECT_TRUE(m_files.replaceFileAtomically(path("BK0.PRF"), QByteArray(), nullptr));
    EXPECT_TRUE(m_files.copyFile(path("empty.txt"), path("copy.txt")));
    EXPECT_EQ(m_files.fileSize(path("BK0.PRF")), 0);
    EXPECT_EQ(m_files.fileSize(path("copy.txt")), 0);
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"BK0.PRF", "copy.txt", "empty.txt"}));
}

// A large file is copied in pieces and checked by its size.
TEST_F(FileSystemTest, CopyOfALargeFileIsExact)
{
    QByteArray book;
    // Adds lines until the book passes 3 MiB plus 17 bytes, so the size is not a whole number of
    // mebibytes.
    for (int line = 0; book.size() < 3 * 1024 * 1024 + 17; ++line)
        book += "Line " + QByteArray::number(line) + " of a long book.\r\n";
    write("book.txt", book);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("books"));
    // An older, shorter file already sits at the target and must be replaced completely.
    write("books/book.txt", "an older copy");
    EXPECT_TRUE(m_files.copyFile(path("book.txt"), path("books/book.txt")));
    // A plain == keeps a failure from printing megabytes of text.
    EXPECT_TRUE(readAll(path("books/book.txt")) == book);
    // The target directory ends up holding only the copied file.
    EXPECT_EQ(entriesOf(path("books")), QStringList{"book.txt"});
}

#ifdef Q_OS_UNIX
// A rewrite keeps who may read the file. The program's files are never
// written through a symbolic link: a rewrite or a copy onto a link is
// refused with an error naming the file, and the link and the file it points
// to stay as they were.
TEST_F(FileSystemTest, ReplaceFileAtomicallyKeepsPermissionsAndRefusesLinks)
{
    write("BK0.PRF", "old");
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The file is made readable and writable by its owner only before it is rewritten.
    ASSERT_TRUE(QFile::setPermissions(path("BK0.PRF"), ownerOnly));
    EXPECT_TRUE(m_files.replaceFileAtomically(path("BK0.PRF"), "new", nullptr));
    EXPECT_EQ(readAll(path("BK0.PRF")), "new");
    // Owner, group and others; the "user" flags depend on who runs the test.
    const QFile::Permissions modeBits(0x7077);
    // After the rewrite the owner, group and other bits are the same owner-only set.
    EXPECT_EQ(QFile::permissions(path("BK0.PRF")) & modeBits, ownerOnly);

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("real"));
    write("real/Book.prf", "old list");
    // Book.prf becomes a symbolic link to real/Book.prf.
    ASSERT_TRUE(QFile::link(path("real/Book.prf"), path("Book.prf")));
    QString error;
    EXPECT_FALSE(m_files.replaceFileAtomically(path("Book.prf"), "new list", &error));
    EXPECT_TRUE(error.contains(path("Book.prf"))) << error.toStdString();
    // The error says that the target is a symbolic link.
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
    error.clear();
    // A copy onto the link is refused as well, and its error names the link.
    EXPECT_FALSE(m_files.copyFile(path("BK0.PRF"), path("Book.prf"), &error));
    EXPECT_TRUE(error.contains(path("Book.prf"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path("Book.prf")).isSymLink());
    EXPECT_EQ(readAll(path("real/Book.prf")), "old list");
    EXPECT_EQ(entriesOf(path("real")), QStringList{"Book.prf"});
    // Neither directory gains a scratch file, and the link itself remains.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"BK0.PRF", "Book.prf", "real"}));
    // Reads follow the link.
    EXPECT_EQ(m_files.readFile(path("Book.prf")), "old list");
}

// The scratch file beside the target has a short name of its own, so a
// target whose name is near the file system's limit of 255 bytes is written
// and copied like any other.
TEST_F(FileSystemTest, AFileNameOfTwoHundredAndFiftyBytesIsWrittenAndCopied)
{
    // 246 characters plus ".txt" make 250 characters. They are all ASCII, so the encoded name is
    // also 250 bytes.
    const QString name = QString(246, u'n') + ".txt";
    ASSERT_EQ(QFile::encodeName(name).size(), 250);
    write("source.txt", "A book with a long name.\r\n");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("books"));
    QString error;
    // The copy goes into a subdirectory, where the long name is the only entry.
    EXPECT_TRUE(m_files.copyFile(path("source.txt"), path("books/" + name), &error)) << error.toStdString();
    EXPECT_EQ(readAll(path("books/" + name)), "A book with a long name.\r\n");
    EXPECT_TRUE(m_files.replaceFileAtomically(path("books/" + name), "Converted.\r\n", &error))
        << error.toStdString();
    EXPECT_EQ(readAll(path("books/" + name)), "Converted.\r\n");
    // After both writes the directory holds only the long-named file.
    EXPECT_EQ(entriesOf(path("books")), QStringList{name}) << "no scratch file may be left behind";
}
#endif

TEST_F(FileSystemTest, ReplaceFileAtomicallyReportsATargetItCannotWrite)
{
    // A directory occupies the name Book.prf, so it cannot be rewritten as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Book.prf"));
    // Three failing targets: a missing parent directory, a directory in the way, and an empty
    // path.
    for (const QString& target : {path("missing/Book.prf"), path("Book.prf"), QString()}) {
        QString error;
        EXPECT_FALSE(m_files.replaceFileAtomically(target, "contents", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
    }
    // The directory in the way is not replaced.
    EXPECT_TRUE(QFileInfo(path("Book.prf")).isDir());
    // No scratch file is left beside the targets.
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"Book.prf"});
}

#ifdef Q_OS_UNIX
// A write that fails part way (here: the file size limit is reached) must
// leave the old file whole.
TEST_F(FileSystemTest, ReplaceFileAtomicallyKeepsTheOldFileWhenWritingFails)
{
    write("BK3.PRF", "old preference file");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Caps the size of any file this process writes at 4096 bytes, far below the 256 KiB the
    // rewrite attempts.
    limited.rlim_cur = 4096;
    // Ignoring SIGXFSZ makes the oversized write fail with an error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    QString error;
    const bool written =
        m_files.replaceFileAtomically(path("BK3.PRF"), QByteArray(256 * 1024, 'n'), &error);

    // The limit and the handler are restored before any check, so a failed expectation cannot
    // leave later tests running under the cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(path("BK3.PRF"))) << error.toStdString();
    EXPECT_EQ(readAll(path("BK3.PRF")), "old preference file");
    // The part-written scratch file is gone as well.
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList{"BK3.PRF"});
}

TEST_F(FileSystemTest, ReplaceFileAtomicallyKeepsTheOldFileInAReadOnlyDirectory)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("data"));
    write("data/Book.prf", "old list");
    // The directory allows reading and listing but not creating files.
    QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::ExeOwner);
    // Probes whether this user can still create files there; if so, permissions are restored and
    // the test is skipped.
    const bool stillWritable = test::writeFile(path("data/probe"), "x");
    if (stillWritable) {
        QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this user can write into read-only directories";
    }

    QString error;
    const bool written = m_files.replaceFileAtomically(path("data/Book.prf"), "new list", &error);
    // Write permission is restored before the checks, so the temporary directory can always be
    // removed.
    QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(path("data/Book.prf"))) << error.toStdString();
    // The old file stays whole when no scratch file can be created beside it.
    EXPECT_EQ(readAll(path("data/Book.prf")), "old list");
}
#endif

// --- Fault injection ----------------------------------------------------------------

class FaultyFileSystemTest : public FileSystemTest {
protected:
    // Wraps the real file system of the base fixture, which is constructed before this member.
    FaultyFileSystem m_faulty{m_files};
};

TEST_F(FaultyFileSystemTest, PassesCallsThroughAndRecordsThem)
{
    write("a.txt", "abc");
    EXPECT_TRUE(m_faulty.exists(path("a.txt")));
    EXPECT_TRUE(m_faulty.copyFile(path("a.txt"), path("b.txt")));
    EXPECT_EQ(m_faulty.fileSize(path("b.txt")), 3);

    // Each record holds the operation, the first path, the second path (empty when unused) and
    // whether a failure was injected.
    const QList<FileCall> expected = {
        {FileOperation::Exists, path("a.txt"), {}, false},
        {FileOperation::CopyFile, path("a.txt"), path("b.txt"), false},
        {FileOperation::FileSize, path("b.txt"), {}, false},
    };
    EXPECT_EQ(m_faulty.calls, expected);
    EXPECT_EQ(m_faulty.injectedFailures, 0);
}

// Each operation can be made to fail, and a failing call changes nothing on disk.
TEST_F(FaultyFileSystemTest, AnyOperationCanBeMadeToFail)
{
    write("a.txt", "abc");
    write("old.txt", "old");
    const struct {
        FileOperation operation;
        // Returns true when the operation did its job on the given file system.
        std::function<bool(FileSystem&)> succeeds;
    } cases[] = {
        {FileOperation::Exists, [&](FileSystem& f) { return f.exists(path("a.txt")); }},
        {FileOperation::DirectoryHasFiles,
         [&](FileSystem& f) { return f.directoryHasFiles(m_dir.path()); }},
        {FileOperation::MakeDirectory, [&](FileSystem& f) { return f.makeDirectory(path("d")); }},
        {FileOperation::RemoveFile, [&](FileSystem& f) { return f.removeFile(path("a.txt")); }},
        {FileOperation::CopyFile,
         [&](FileSystem& f) { return f.copyFile(path("a.txt"), path("old.txt")); }},
        {FileOperation::RenameFile,
         [&](FileSystem& f) { return f.renameFile(path("a.txt"), path("c.txt")); }},
        {FileOperation::CurrentDirectory,
         [&](FileSystem& f) { return !f.currentDirectory().isEmpty(); }},
        {FileOperation::FileSize, [&](FileSystem& f) { return f.fileSize(path("a.txt")) == 3; }},
        {FileOperation::FileStamp, [&](FileSystem& f) { return f.fileStamp(path("a.txt")).has_value(); }},
        {FileOperation::ReplaceFileAtomically,
         [&](FileSystem& f) { return f.replaceFileAtomically(path("old.txt"), "new", nullptr); }},
        {FileOperation::ReadFile, [&](FileSystem& f) { return f.readFile(path("a.txt")) == "abc"; }},
        {FileOperation::OpenForReading,
         [&](FileSystem& f) { return f.openForReading(path("a.txt")) != nullptr; }},
    };
    for (const auto& c : cases) {
        // A fresh wrapper per case, with a fault on just that case's operation.
        FaultyFileSystem faulty(m_files);
        faulty.failOn(c.operation);
        // The integer value of the operation is printed with any failure, to show which case it
        // was.
        EXPECT_FALSE(c.succeeds(faulty)) << int(c.operation);
        EXPECT_EQ(faulty.injectedFailures, 1);
        // The injected failure is recorded as the only call, and it is marked as failed.
        ASSERT_EQ(faulty.calls.size(), 1);
        EXPECT_TRUE(faulty.calls[0].failed);
    }
    // No case removed, renamed, created or rewrote anything on disk.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"a.txt", "old.txt"}));
    EXPECT_EQ(readAll(path("old.txt")), "old");
}

TEST_F(FaultyFileSystemTest, FaultsMatchByPathAndCanSkipCalls)
{
    for (const char* name : {"a.txt", "BK1.PRF", "BK2.PRF", "BK3.PRF"})
        write(name, "x");
    // Removals of paths matching "BK" fail once the first matching call has been let through;
    // a.txt does not match and is not counted.
    m_faulty.failOn(FileOperation::RemoveFile, "BK", 1);

    EXPECT_TRUE(m_faulty.removeFile(path("a.txt")));
    EXPECT_TRUE(m_faulty.removeFile(path("BK1.PRF")));
    EXPECT_FALSE(m_faulty.removeFile(path("BK2.PRF")));
    EXPECT_FALSE(m_faulty.removeFile(path("BK3.PRF")));
    // BK1.PRF was the skipped call, so only BK2 and BK3 got injected failures.
    EXPECT_EQ(m_faulty.injectedFailures, 2);
    // The two files whose removal failed are still on disk.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"BK2.PRF", "BK3.PRF"}));

    m_faulty.clearFaults();
    // With the faults cleared, the removal goes through.
    EXPECT_TRUE(m_faulty.removeFile(path("BK2.PRF")));
}

TEST_F(FaultyFileSystemTest, AFailedReadSaysWhichFile)
{
    write("Book.prf", "list");
    m_faulty.failOn(FileOperation::ReadFile, "Book.prf");
    QString error;
    EXPECT_FALSE(m_faulty.readFile(path("Book.prf"), &error));
    // The injected read failure names the file in its error.
    EXPECT_TRUE(error.contains(path("Book.prf"))) << error.toStdString();
    // other.prf does not match the fault. It is also missing, so the real read fails and nullopt
    // passes through.
    EXPECT_EQ(m_faulty.readFile(path("other.prf")), std::nullopt) << "a missing file passes through";
    write("other.prf", "other");
    EXPECT_EQ(m_faulty.readFile(path("other.prf")), "other");
}

TEST_F(FaultyFileSystemTest, FailedRewriteReportsAnErrorAndKeepsTheTarget)
{
    write("Book.prf", "old list");
    m_faulty.failOn(FileOperation::ReplaceFileAtomically, "Book.prf");
    QString error;
    EXPECT_FALSE(m_faulty.replaceFileAtomically(path("Book.prf"), "new list", &error));
    EXPECT_TRUE(error.contains(path("Book.prf")));
    EXPECT_EQ(readAll(path("Book.prf")), "old list");
    // A rewrite of another path is not affected by the fault.
    EXPECT_TRUE(m_faulty.replaceFileAtomically(path("other.prf"), "other", &error));
}

TEST(FaultyFileSystem, DefaultConstructedWorksOnTheRealDisk)
{
    QTemporaryDir dir;
    // A default-constructed wrapper has a real file system underneath.
    FaultyFileSystem files;
    EXPECT_TRUE(files.replaceFileAtomically(dir.filePath("x"), "abc", nullptr));
    EXPECT_EQ(files.fileSize(dir.filePath("x")), 3);
}

// --- Qt dialogs -----------------------------------------------------------------------

QAbstractButton* messageButton(QWidget* dialog, QMessageBox::StandardButton which)
{
    // Null when the modal dialog is not a message box; button() also gives null for a button the
    // box lacks.
    auto* box = qobject_cast<QMessageBox*>(dialog);
    return box ? box->button(which) : nullptr;
}

struct SeenMessageBox {
    // Stays false unless inspect() actually found a message box.
    bool found = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons;
};

SeenMessageBox inspect(QWidget* dialog)
{
    // Copies the box's text, title, icon and buttons while it is still open, since the box is gone
    // once show() returns.
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box)
        return {};
    return {true, box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
}

TEST(QtMessageBox, ShowsTheTextAndReturnsTheButtonPressed)
{
    using Press = std::function<void(QWidget*)>;
    // Builds a press action that clicks the given standard button of the shown box.
    const auto click = [](QMessageBox::StandardButton which) -> Press {
        return [which](QWidget* dialog) {
            QTest::mouseClick(messageButton(dialog, which), Qt::LeftButton);
        };
    };
    // Escape on a Yes/No box must come back as No.
    const Press escape = [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
    const struct {
        MessageButtons buttons;
        Press press;
        MessageAnswer expected;
        QMessageBox::StandardButtons shown;
    } cases[] = {
        {MessageButtons::Ok, click(QMessageBox::Ok), MessageAnswer::Ok, QMessageBox::Ok},
        {MessageButtons::YesNo, click(QMessageBox::Yes), MessageAnswer::Yes,
         QMessageBox::Yes | QMessageBox::No},
        {MessageButtons::YesNo, click(QMessageBox::No), MessageAnswer::No,
         QMessageBox::Yes | QMessageBox::No},
        {MessageButtons::YesNo, escape, MessageAnswer::No, QMessageBox::Yes | QMessageBox::No},
    };
    for (const auto& c : cases) {
        RecordingHelpViewer help;
        QtMessageBox messageBox(help, "/p/Quillon.HLP");
        SeenMessageBox seen;
        // The callback runs on the next modal dialog while show() waits for it: it records what is
        // shown, then answers.
        test::onNextModal([&](QWidget* dialog) {
            seen = inspect(dialog);
            c.press(dialog);
        });
        const MessageAnswer answer =
            messageBox.show("First line\rSecond line\r\nThird", c.buttons, "Quillon", 4);

        EXPECT_EQ(answer, c.expected);
        ASSERT_TRUE(seen.found);
        // A lone "\r" and a "\r\n" both become "\n".
        EXPECT_EQ(seen.text, "First line\nSecond line\nThird");
        EXPECT_EQ(seen.title, "Quillon");
        // Messages are shown without an icon.
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, c.shown);
        // Without F1 the help viewer is never opened.
        EXPECT_TRUE(help.calls.isEmpty());
    }
}

TEST(QtMessageBox, F1OpensTheHelpViewerAtTheMessagesContext)
{
    RecordingHelpViewer help;
    QtMessageBox messageBox(help, "/old/Quillon.HLP");
    // setHelpFile replaces the help file given to the constructor; help must open at the new path.
    messageBox.setHelpFile("/p/Quillon.HLP");
    QList<HelpRequest> helpWhileShown;
    test::onNextModal([&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        // Captured before the box is closed, which shows that F1 opens help while the message is
        // still up.
        helpWhileShown = help.calls;
        QTest::mouseClick(messageButton(dialog, QMessageBox::Yes), Qt::LeftButton);
    });

    EXPECT_EQ(messageBox.show("Remove it?", MessageButtons::YesNo, "Quillon", 23),
              MessageAnswer::Yes);
    EXPECT_EQ(helpWhileShown, (QList<HelpRequest>{{"/p/Quillon.HLP", 23}}));
    // Closing the box adds no further help request.
    EXPECT_EQ(help.calls, helpWhileShown);
}

// True when inner's frame is centred on outer's inner area, to a pixel.
bool centredOn(const QWidget& inner, const QWidget& outer)
{
    const QPoint innerCentre = inner.frameGeometry().center();
    // The outer widget's client area in global coordinates; the inner frame's centre must be
    // within 2 pixels of its centre in Manhattan distance, which allows for rounding.
    const QPoint outerCentre = QRect(outer.mapToGlobal(QPoint(0, 0)), outer.size()).center();
    return (innerCentre - outerCentre).manhattanLength() <= 2;
}

// A message comes up in the middle of the window it belongs to, and stays
// there while that window is still being placed (a window mapped and
// maximised as the message comes up); while that window is hidden (the main
// window during full-screen reading) it belongs to the window the reader
// sees.
TEST(QtMessageBox, IsCentredOnItsWindow)
{
    for (const bool ownerShown : {true, false}) {
        SCOPED_TRACE(ownerShown);
        QWidget owner;
        owner.setGeometry(40, 30, 500, 360);
        QWidget reading;
        reading.setGeometry(200, 120, 560, 440);
        owner.show();
        if (!ownerShown) {
            // The owner window is hidden and another window becomes active, as during full-screen
            // reading.
            owner.hide();
            reading.show();
            reading.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&reading));
        }
        QWidget& expected = ownerShown ? owner : reading;
        RecordingHelpViewer help;
        // The owner passed here is the parent the box should use whenever that window is visible.
        QtMessageBox messageBox(help, "/p/Quillon.HLP", &owner);
        bool parentRight = false, centredAtFirst = false, centredAfterMove = false;
        test::onNextModal([&](QWidget* dialog) {
            // The parent is the owner when it is shown, and the active reading window when the
            // owner is hidden.
            parentRight = dialog->parentWidget() == &expected;
            centredAtFirst = centredOn(*dialog, expected);
            // The parent is moved and enlarged while the box is open, and its pending events are
            // processed before centring is checked again.
            expected.setGeometry(10, 10, 700, 520);
            QApplication::processEvents();
            centredAfterMove = centredOn(*dialog, expected);
            QTest::mouseClick(messageButton(dialog, QMessageBox::Ok), Qt::LeftButton);
        });
        messageBox.show("Can't find the specified file.", MessageButtons::Ok, "Quillon", 8);
        EXPECT_TRUE(parentRight);
        EXPECT_TRUE(centredAtFirst);
        EXPECT_TRUE(centredAfterMove);
    }
}

TEST(QtInputBox, ReturnsTheEditedTextOrEmptyWhenCancelled)
{
    for (const bool accept : {true, false}) {
        QtInputBox input;
        QString label, title, proposed;
        test::onNextModal([&](QWidget* dialog) {
            auto* inputDialog = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(inputDialog, nullptr);
            label = inputDialog->labelText();
            title = inputDialog->windowTitle();
            // The proposed text is what the dialog starts with.
            proposed = inputDialog->textValue();
            // The text is edited even in the cancel case, so the empty result shows that a cancel
            // discards edits.
            inputDialog->setTextValue("edited");
            if (accept)
                inputDialog->accept();
            else
                inputDialog->reject();
        });
        const QString answer = input.ask("Name:\rof the mark", "Bookmark", "page 7");
        EXPECT_EQ(answer, accept ? "edited" : "");
        // A "\r" in the prompt becomes a line break.
        EXPECT_EQ(label, "Name:\nof the mark");
        EXPECT_EQ(title, "Bookmark");
        EXPECT_EQ(proposed, "page 7");
    }
}

// A question asked while a dialog of the program's window is active belongs
// to that dialog, so the focus goes back to it afterwards; with any other
// window active it belongs to the program's window.
TEST(QtInputBox, BelongsToTheActiveDialogOfItsWindow)
{
    QWidget window;
    QWidget dialog(&window, Qt::Dialog);
    QWidget stranger;
    window.show();
    // The same window, its dialog and an unrelated window each take a turn as the active window.
    for (QWidget* active : {&window, &dialog, &stranger}) {
        active->show();
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        QtInputBox input(&window);
        QWidget* owner = nullptr;
        test::onNextModal([&](QWidget* box) {
            owner = box->parentWidget();
            qobject_cast<QDialog*>(box)->reject();
        });
        input.ask("Name:", "Bookmark", "");
        // The parent is the active window when that is the program's window or its dialog, and the
        // program's window when the stranger is active.
        EXPECT_EQ(owner, active == &stranger ? &window : active);
    }
}

TEST(QtFontDialog, ReturnsTheChosenFontOrThePresetWhenCancelled)
{
    const FontChoice preset{"DejaVu Serif", 14};
    for (const bool accept : {true, false}) {
        QtFontDialog fonts;
        QFont shown;
        test::onNextModal([&](QWidget* dialog) {
            auto* fontDialog = qobject_cast<QFontDialog*>(dialog);
            ASSERT_NE(fontDialog, nullptr);
            // The dialog opens showing the preset family and size.
            shown = fontDialog->currentFont();
            if (accept) {
                QFont chosen("DejaVu Sans");
                chosen.setPointSize(11);
                fontDialog->setCurrentFont(chosen);
                fontDialog->accept();
            } else {
                fontDialog->reject();
            }
        });
        const FontChoice answer = fonts.choose(preset);
        EXPECT_EQ(shown.family(), "DejaVu Serif");
        EXPECT_EQ(shown.pointSizeF(), 14);
        // An accepted dialog gives the chosen family and point size; a cancelled one gives the
        // preset back.
        EXPECT_EQ(answer, (accept ? FontChoice{"DejaVu Sans", 11} : preset));
    }
}

TEST(QtOpenFileDialog, ReturnsThePickedPathOrEmptyWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("story.txt"), "text"));
    const QStringList filters = {"Text files (*.txt)", "Markup files (*.htm*)"};
    for (const bool accept : {true, false}) {
        QtOpenFileDialog open;
        QStringList shownFilters;
        QString shownDirectory;
        test::onNextModal([&](QWidget* dialog) {
            auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(fileDialog, nullptr);
            shownFilters = fileDialog->nameFilters();
            shownDirectory = fileDialog->directory().absolutePath();
            if (accept) {
                // Points the dialog at the file before the name is typed.
                fileDialog->selectFile(dir.filePath("story.txt"));
                // Typed as a user would: the dialog's directory listing loads
                // in the background, so a file cannot be selected in it yet.
                auto* nameEdit = fileDialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(nameEdit, nullptr);
                QTest::keyClicks(nameEdit, "story.txt");
                QTest::keyClick(nameEdit, Qt::Key_Return);
            } else {
                fileDialog->reject();
            }
        });
        // The directory is passed with a trailing slash, and the dialog shows that directory.
        const QString picked = open.getOpenFileName(filters, dir.path() + "/", "");
        // Accepting gives the full path of the picked file; cancelling gives an empty string.
        EXPECT_EQ(picked, accept ? dir.filePath("story.txt") : "");
        EXPECT_EQ(shownFilters, filters);
        EXPECT_EQ(shownDirectory, QDir(dir.path()).absolutePath());
    }
}

// --- Help window --------------------------------------------------------------------------

class QtHelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QByteArray html = "<html><body><h1>Contents</h1>";
        // Forty topics, each with an anchor "context-N" and ten paragraphs, so the page is far
        // taller than the window and each topic lies at a different scroll position.
        for (int topic = 1; topic <= 40; ++topic) {
            html += "<h2><a name=\"context-" + QByteArray::number(topic) + "\"></a>Topic "
                + QByteArray::number(topic) + "</h2>";
            for (int line = 0; line < 10; ++line)
                html += "<p>Some explaining text about this topic.</p>";
        }
        html += "</body></html>";
        ASSERT_TRUE(test::writeFile(m_helpFile, html));
    }

    // Closes the help window so no window outlives the test.
    void TearDown() override { m_viewer.close(); }

    int scrollPosition() const { return m_viewer.browser()->verticalScrollBar()->value(); }

    QTemporaryDir m_dir;
    // Initialised from m_dir, which works because m_dir is declared first.
    QString m_helpFile = m_dir.filePath("Quillon.HLP");
    QtHelpViewer m_viewer;
};

TEST_F(QtHelpViewerTest, ShowsTheTopicAnchorAndThenTheTopWithoutBeingModal)
{
    m_viewer.showContext(m_helpFile, 30);
    EXPECT_TRUE(m_viewer.isVisible());
    EXPECT_FALSE(m_viewer.isModal());
    // The file is shown by its local-file URL.
    EXPECT_EQ(m_viewer.browser()->source(), QUrl::fromLocalFile(m_helpFile));
    EXPECT_TRUE(m_viewer.browser()->toPlainText().contains("Topic 30"));
    const int atTopic30 = scrollPosition();
    // Topic 30 lies far down the page, so showing it scrolls away from the top.
    EXPECT_GT(atTopic30, 0);

    m_viewer.showContext(m_helpFile, 10);
    EXPECT_GT(scrollPosition(), 0);
    // Topic 10 lies above topic 30, so its position is smaller but not zero.
    EXPECT_LT(scrollPosition(), atTopic30);

    m_viewer.showContents(m_helpFile);
    // showContents goes back to the top of the page.
    EXPECT_EQ(scrollPosition(), 0);
}

TEST_F(QtHelpViewerTest, ShowsAChangedFileAgainAndSaysWhenTheFileIsMissing)
{
    m_viewer.showContents(m_helpFile);
    ASSERT_TRUE(test::writeFile(m_helpFile, "<html><body><p>Rewritten help</p></body></html>"));
    QFile rewritten(m_helpFile);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
    // The modification time is set 10 seconds ahead, so the rewrite is seen as a change even
    // within a coarse file-time resolution.
    rewritten.setFileTime(QDateTime::currentDateTime().addSecs(10),
                          QFileDevice::FileModificationTime);
    rewritten.close();
    m_viewer.showContents(m_helpFile);
    // Showing the same path again loads the new contents.
    EXPECT_EQ(m_viewer.browser()->toPlainText().trimmed(), "Rewritten help");

    // With no file, the program's own copy is shown.
    m_viewer.showContents(m_dir.filePath("missing.HLP"));
    EXPECT_EQ(m_viewer.browser()->source(), builtInHelpUrl());
    // The built-in text starts with "Quillon Help", and the window stays visible.
    EXPECT_TRUE(m_viewer.browser()->toPlainText().startsWith("Quillon Help"));
    EXPECT_TRUE(m_viewer.isVisible());
}

// A program folder that cannot take the help file: the help window shows
// the copy the program carries, at the top and at a topic, and writes
// nothing.
TEST(QtHelpViewerBuiltIn, AReadOnlyProgramFolderShowsTheBuiltInHelp)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    // Creates the program folder and its data, books and temp subfolders.
    for (const char* folder : {"", "/data", "/books", "/temp"})
        ASSERT_TRUE(QDir().mkpath(program + folder));
    const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The program folder becomes read and list only, before the directories are set up.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QtFileSystem realFiles;
    FaultyFileSystem files(realFiles);
    // A user who may write anyway (root) gets the refusal from the file
    // system double instead.
    if (test::writeFile(program + "/probe", "x")) {
        QFile::remove(program + "/probe");
        // Makes the help-file rewrite fail through the double, by its file name.
        files.failOn(FileOperation::ReplaceFileAtomically, QString(HelpFileName));
    }
    MemorySettingsStore settings;
    // Setting up the directories would place the help file in the program folder, which cannot
    // take it.
    const Directories directories = DirectorySetup(settings, files, program);
    // Write permission is restored at once, so the temporary directory can be removed.
    QFile::setPermissions(program, writable);
    // The setup left no help file behind.
    ASSERT_FALSE(QFileInfo::exists(directories.HelpFilePath));

    QtHelpViewer viewer;
    viewer.showContents(directories.HelpFilePath);
    EXPECT_EQ(viewer.browser()->source(), builtInHelpUrl());
    const QString shown = viewer.browser()->toPlainText();
    EXPECT_TRUE(shown.startsWith("Quillon Help"));
    // The built-in copy is shown without any missing-file notice.
    EXPECT_FALSE(shown.contains("cannot be found"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);

    viewer.showContext(directories.HelpFilePath, 16);
    // A topic in the built-in help scrolls below the top, just as with a file on disk.
    EXPECT_GT(viewer.browser()->verticalScrollBar()->value(), 0);
    // Showing help still creates no file in the program folder.
    EXPECT_FALSE(QFileInfo::exists(directories.HelpFilePath));
    viewer.close();
}

} // namespace
} // namespace quillon
