// Tests of the program directory decision, the first run that builds the
// directory tree and places the reading guide, later runs, start-up with
// directories that cannot be made, and GetShortName.
#include "test_support.h"

#include "library/directory_setup.h"
#include "library/settings.h"
#include "platform/faulty_file_system.h"
#include "platform/help_contexts.h"
#include "platform/memory_settings_store.h"
#include "platform/qt_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// googletest uses a PrintTo overload for the printed type, so a failing EXPECT_EQ on a QString, or
// on the std::optional<QString> from storedDirectory, shows the text in quotes rather than as raw
// bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace quillon;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// the same, and both differ from the non-empty guide and help texts.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// False both for a path that does not exist and for a regular file, which is the difference the
// books and data checks rely on.
bool isDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Each test gets a fresh temporary root, an in-memory settings store that starts with nothing
// stored and records every write in `writes`, and the real file system, which some tests wrap in
// FaultyFileSystem.
class DirectorySetupTest : public ::testing::Test {
protected:
    // Stops the test before any path is built under a temporary root that could not be made.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    // A path under the test's own temporary directory.
    QString path(const QString& relative) const { return m_root.path() + u'/' + relative; }

    // Makes dir/data/Book.prf, as a run that put a book on the shelf leaves it.
    void makeShelf(const QString& directory)
    {
        // mkpath also makes the directory itself and any missing parents, so makeShelf works on a
        // directory that does not exist yet.
        ASSERT_TRUE(QDir().mkpath(directory + "/data"));
        // Only the file's presence counts for DirectorySetup; the text is arbitrary.
        ASSERT_TRUE(test::writeFile(directory + "/data/Book.prf", "shelf\r\n"));
    }

    // Reads back the start-up directory that DirectorySetup stored under the program's settings
    // key.
    std::optional<QString> storedDirectory() const
    {
        return m_settings.value(SettingsAppName, SettingsSection, StartupDirectoryKey);
    }

    // Removed, with everything under it, when the fixture is destroyed.
    QTemporaryDir m_root;
    MemorySettingsStore m_settings;
    QtFileSystem m_files;
};

} // namespace

// Comparing counts checks the line ends without splitting: "a\r\nb\n" has two "\n" but one "\r\n"
// and fails the first check, and "a\rb\r\n" fails the second.
TEST(ReadingGuide, ShipsAsCrLfTextThatNamesTheToolbar)
{
    const QByteArray guide = readingGuideText();
    ASSERT_FALSE(guide.isEmpty());
    EXPECT_TRUE(guide.startsWith("Reading with Quillon\r\n"));
    EXPECT_TRUE(guide.endsWith("\r\n"));
    EXPECT_EQ(guide.count("\n"), guide.count("\r\n")) << "every line ends with CR LF";
    EXPECT_EQ(guide.count("\r"), guide.count("\r\n")) << "no CR stands alone";
    for (const char* word : {"Open", "Close", "Add", "Mark", "Index", "Font", "About", "Exit",
                             "Full Screen", "String Search", "Help", "Page Up", "Page Down",
                             "Home", "End", "Escape", "Enter", "bookshelf", "Bookmarks"})
        EXPECT_TRUE(guide.contains(word)) << word;
}

// The default is passed without a trailing separator; every directory returned ends with "/", and
// each file path is built on top of one.
TEST_F(DirectorySetupTest, FirstRunBuildsTheTreeAndStoresTheDirectory)
{
    const QString program = path("share/Quillon");

    const Directories directories = DirectorySetup(m_settings, m_files, program);

    const struct {
        QString actual;
        QString expected;
    } paths[] = {
        {directories.ProgramDirectory, program + "/"},
        {directories.DataDirectory, program + "/data/"},
        {directories.BooksDirectory, program + "/books/"},
        {directories.TempDirectory, program + "/temp/"},
        {directories.TempFilePath, program + "/data/temp.tmp"},
        {directories.ShelfFilePath, program + "/data/Book.prf"},
        {directories.HelpFilePath, program + "/Quillon.HLP"},
        {directories.OpenDialogDirectory, program + "/books/"},
    };
    for (const auto& row : paths)
        EXPECT_EQ(row.actual, row.expected);

    EXPECT_EQ(storedDirectory(), program);
    for (const char* subdirectory : {"/data", "/books", "/temp"})
        EXPECT_TRUE(isDirectory(program + subdirectory)) << subdirectory;
    // The guide is placed twice, beside the program and in the books directory, while the shelf
    // file is left for the first book.
    EXPECT_EQ(readAll(program + "/helpfile.txt"), readingGuideText());
    EXPECT_EQ(readAll(program + "/books/helpfile.txt"), readingGuideText());
    EXPECT_EQ(readAll(program + "/Quillon.HLP"), builtInHelpText());
    EXPECT_FALSE(QFileInfo::exists(program + "/data/Book.prf")) << "the shelf starts empty";
}

// Until a book is put on the shelf, each start follows the default directory;
// from then on the stored directory stays.
TEST_F(DirectorySetupTest, LaterRunsKeepTheStoredDirectoryOnlyWhileItsShelfExists)
{
    // Neither first nor second has a shelf, so the second run replaces the stored first with its
    // own default; only after makeShelf does a third default lose to the stored second.
    const QString first = path("first");
    const QString second = path("second");

    EXPECT_EQ(DirectorySetup(m_settings, m_files, first).ProgramDirectory, first + "/");
    EXPECT_EQ(DirectorySetup(m_settings, m_files, second).ProgramDirectory, second + "/");
    EXPECT_EQ(storedDirectory(), second);
    EXPECT_TRUE(isDirectory(second + "/books"));

    makeShelf(second);
    // Cleared so that the empty check below covers only the third run.
    m_settings.writes.clear();
    const QString third = path("third");
    EXPECT_EQ(DirectorySetup(m_settings, m_files, third).ProgramDirectory, second + "/");
    EXPECT_TRUE(m_settings.writes.isEmpty()) << "a kept directory is not written again";
    EXPECT_FALSE(QFileInfo::exists(third)) << "the default is not touched";
}

// Five rows are each replaced: nothing stored, a data directory without Book.prf, a missing
// directory, a Book.prf that is a directory, and a path below a regular file. The fourth row shows
// that the shelf test needs a file, not just any entry.
TEST_F(DirectorySetupTest, StoredDirectoryWithoutItsShelfIsReplacedByTheDefault)
{
    ASSERT_TRUE(QDir().mkpath(path("noShelf/data")));
    ASSERT_TRUE(QDir().mkpath(path("shelfIsADirectory/data/Book.prf")));
    ASSERT_TRUE(test::writeFile(path("aFile"), "x"));
    const QString stored[] = {
        QString(),
        path("noShelf"),
        path("missing"),
        path("shelfIsADirectory"),
        path("aFile/below"),
    };
    const QString program = path("default");
    for (const QString& directory : stored) {
        SCOPED_TRACE(directory.toStdString());
        // A fresh store for each row, so `writes` holds only that row's single call storing the
        // default.
        MemorySettingsStore settings;
        // The empty row stands for a store in which nothing was ever written.
        if (!directory.isEmpty())
            settings.preset(SettingsAppName, SettingsSection, StartupDirectoryKey, directory);

        EXPECT_EQ(DirectorySetup(settings, m_files, program).ProgramDirectory, program + "/");
        const QList<SettingsCall> expected = {
            {SettingsAppName, SettingsSection, StartupDirectoryKey, program}};
        EXPECT_EQ(settings.writes, expected);
    }
}

// A stored directory that already ends with a separator gets no second one,
// in the shelf test or in the paths.
TEST_F(DirectorySetupTest, StoredDirectoryWithTrailingSeparatorIsUsedAsItIs)
{
    const QString stored = path("kept/");
    makeShelf(stored);
    m_settings.preset(SettingsAppName, SettingsSection, StartupDirectoryKey, stored);
    // With no failOn, the wrapper passes each operation through to the real file system and
    // records it in `calls`.
    FaultyFileSystem files(m_files);

    const Directories directories = DirectorySetup(m_settings, files, path("default"));

    EXPECT_EQ(directories.ProgramDirectory, stored);
    EXPECT_EQ(directories.ShelfFilePath, stored + "data/Book.prf");
    EXPECT_EQ(directories.BooksDirectory, stored + "books/");
    ASSERT_FALSE(files.calls.isEmpty());
    const FileCall expectedFirst{FileOperation::Exists, stored + "data/Book.prf", {}, false};
    // The first recorded check is on "kept/data/Book.prf"; a doubled separator would show here as
    // "kept//data/Book.prf".
    EXPECT_EQ(files.calls.first(), expectedFirst);
    EXPECT_TRUE(m_settings.writes.isEmpty());
}

// The guide is copied back into the books directory whenever that directory holds no files.
// Subdirectories do not count, and the copy comes from the program directory's guide, not from the
// built-in text.
TEST_F(DirectorySetupTest, BooksDirectoryWithoutFilesGetsAFreshGuideAtEveryStart)
{
    const QString program = path("p");
    const Directories directories = DirectorySetup(m_settings, m_files, program);
    const QString bookGuide = directories.BooksDirectory + "helpfile.txt";

    // Nothing, or only subdirectories: the guide comes back.
    ASSERT_TRUE(QFile::remove(bookGuide));
    DirectorySetup(m_settings, m_files, program);
    EXPECT_EQ(readAll(bookGuide), readingGuideText());

    ASSERT_TRUE(QFile::remove(bookGuide));
    // A subdirectory alone still leaves the books directory without files.
    ASSERT_TRUE(QDir().mkpath(directories.BooksDirectory + "sub"));
    DirectorySetup(m_settings, m_files, program);
    EXPECT_EQ(readAll(bookGuide), readingGuideText());

    // The program directory's guide is the one copied, as the user left it.
    ASSERT_TRUE(QFile::remove(bookGuide));
    // The edited guide beside the program is what gets copied, so the user's text reaches the
    // books directory.
    ASSERT_TRUE(test::writeFile(program + "/helpfile.txt", "my own notes\r\n"));
    DirectorySetup(m_settings, m_files, program);
    EXPECT_EQ(readAll(bookGuide), "my own notes\r\n");
}

// Once a book file is present, the missing guide is not put back.
TEST_F(DirectorySetupTest, BooksDirectoryWithABookIsLeftAlone)
{
    const QString program = path("p");
    const Directories directories = DirectorySetup(m_settings, m_files, program);
    ASSERT_TRUE(QFile::remove(directories.BooksDirectory + "helpfile.txt"));
    ASSERT_TRUE(test::writeFile(directories.BooksDirectory + "story.txt", "Once\r\n"));

    DirectorySetup(m_settings, m_files, program);

    EXPECT_FALSE(QFileInfo::exists(directories.BooksDirectory + "helpfile.txt"));
    EXPECT_EQ(QDir(directories.BooksDirectory).entryList(QDir::Files),
              QStringList{"story.txt"});
}

TEST_F(DirectorySetupTest, GuideAndHelpInTheProgramDirectoryArePlacedOnlyWhenMissing)
{
    const QString program = path("p");
    // Made before setup so that the edited file can be written into the program directory ahead of
    // the first run.
    ASSERT_TRUE(QDir().mkpath(program));
    const struct {
        const char* name;
        QByteArray builtIn;
    } files[] = {{"/helpfile.txt", readingGuideText()}, {"/Quillon.HLP", builtInHelpText()}};
    // For each file, an edited copy survives a run untouched, and only a removed copy is replaced
    // with the built-in text.
    for (const auto& file : files) {
        ASSERT_TRUE(test::writeFile(program + file.name, "edited\r\n"));
        DirectorySetup(m_settings, m_files, program);
        EXPECT_EQ(readAll(program + file.name), "edited\r\n") << file.name;

        ASSERT_TRUE(QFile::remove(program + file.name));
        DirectorySetup(m_settings, m_files, program);
        EXPECT_EQ(readAll(program + file.name), file.builtIn) << file.name;
    }
}

// Every help context a message or a control can open has its topic.
TEST(BuiltInHelp, HasATopicForEveryHelpContext)
{
    // For each context N, the help page must carry the anchor `<a name="context-N">`.
    const QByteArray help = builtInHelpText();
    ASSERT_TRUE(help.startsWith("<!DOCTYPE html>"));
    for (const int context : HelpContext::All)
        EXPECT_TRUE(help.contains("<a name=\"context-" + QByteArray::number(context) + "\">")) << context;
}

// A default directory under a regular file cannot be made: start-up still
// gives every path, stores the directory and makes nothing anywhere else.
TEST_F(DirectorySetupTest, ProgramDirectoryThatCannotBeMadeStillGivesEveryPath)
{
    // Because aFile is a regular file, no directory can be made below it. The listing at the end
    // shows that nothing besides aFile appeared under the root.
    ASSERT_TRUE(test::writeFile(path("aFile"), "x"));
    const QString program = path("aFile/Quillon");

    const Directories directories = DirectorySetup(m_settings, m_files, program);

    EXPECT_EQ(directories.ProgramDirectory, program + "/");
    EXPECT_EQ(directories.ShelfFilePath, program + "/data/Book.prf");
    EXPECT_EQ(directories.OpenDialogDirectory, program + "/books/");
    EXPECT_EQ(storedDirectory(), program);
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"aFile"});
}

// Each file operation in turn fails every time; start-up still gives every
// path under the default directory.
TEST_F(DirectorySetupTest, FailingFileOperationsAreIgnored)
{
    // Each operation fails in its own fresh temporary directory and settings store, so what one
    // pass leaves behind cannot help the next.
    for (const FileOperation operation :
         {FileOperation::MakeDirectory, FileOperation::CopyFile,
          FileOperation::ReplaceFileAtomically, FileOperation::Exists,
          FileOperation::DirectoryHasFiles}) {
        SCOPED_TRACE(static_cast<int>(operation));
        QTemporaryDir root;
        const QString program = root.path() + "/p";
        MemorySettingsStore settings;
        FaultyFileSystem files(m_files);
        files.failOn(operation);

        const Directories directories = DirectorySetup(settings, files, program);

        // Shows that the failing operation was really called during start-up, so the expectations
        // below are not met by a path that never reached it.
        EXPECT_GT(files.injectedFailures, 0);
        EXPECT_EQ(directories.ProgramDirectory, program + "/");
        EXPECT_EQ(directories.BooksDirectory, program + "/books/");
        EXPECT_EQ(directories.TempFilePath, program + "/data/temp.tmp");
        EXPECT_EQ(directories.HelpFilePath, program + "/Quillon.HLP");
        EXPECT_EQ(settings.value(SettingsAppName, SettingsSection, StartupDirectoryKey), program);
    }
}

TEST_F(DirectorySetupTest, FailedBooksDirectoryLeavesTheRestInPlace)
{
    const QString program = path("p");
    FaultyFileSystem files(m_files);
    // Only the books directory's creation fails; the test then shows that data, temp and the
    // program directory's guide are still made.
    files.failOn(FileOperation::MakeDirectory, "books");

    DirectorySetup(m_settings, files, program);

    EXPECT_TRUE(isDirectory(program + "/data"));
    EXPECT_TRUE(isDirectory(program + "/temp"));
    EXPECT_FALSE(isDirectory(program + "/books"));
    EXPECT_EQ(readAll(program + "/helpfile.txt"), readingGuideText());
}

// Without a default directory the program runs in the current directory; it
// never puts its directories at the file system's root.
TEST_F(DirectorySetupTest, EmptyDefaultFallsBackToTheCurrentDirectory)
{
    // Failing creation, copying and atomic replacement keeps this run from writing anything into
    // the process's working directory.
    FaultyFileSystem files(m_files);
    files.failOn(FileOperation::MakeDirectory); // leave the working directory clean
    files.failOn(FileOperation::ReplaceFileAtomically);
    files.failOn(FileOperation::CopyFile);
    EXPECT_EQ(DirectorySetup(m_settings, files, QString()).ProgramDirectory,
              QDir::currentPath() + "/");

    // A fresh store, so the current path stored by the first run is not found; with the current
    // directory failing as well, the paths fall back to "./".
    files.failOn(FileOperation::CurrentDirectory);
    MemorySettingsStore settings;
    const Directories directories = DirectorySetup(settings, files, QString());
    EXPECT_EQ(directories.ProgramDirectory, "./");
    EXPECT_EQ(directories.DataDirectory, "./data/");
}

// Both separator kinds count and the last one of either kind wins. Only the final extension is
// dropped, a dot in a directory name is ignored, and a trailing separator leaves an empty name.
TEST(GetShortName, DropsTheDirectoryAndTheLastExtension)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\books\\My.Story.txt", "My.Story"},
        {"README", "README"},
        {"/home/a/b.c.txt", "b.c"},
        {"a/b\\c.d", "c"},
        {"a\\b/c.d", "c"},
        {"story.txt", "story"},
        {"/home/a.dir/plain", "plain"},
        {"/home/a/", ""},
        {"", ""},
    };
    // The input path is streamed with each failure, so the failing row can be identified.
    for (const auto& row : cases)
        EXPECT_EQ(GetShortName(QString::fromUtf8(row.path)), QString::fromUtf8(row.expected))
            << row.path;
}
