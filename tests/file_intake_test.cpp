// Moving or copying a book into the books directory without ever losing it.
#include "library/file_intake.h"
#include "platform/faulty_file_system.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Gives the file's bytes, or the marker "<missing>" when it cannot be opened, so a check against
// expected text fails with a readable value instead of matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test gets a fresh temporary root holding books/ and elsewhere/; books ends with a slash so
// targets are built by plain joining, as books + "tale.txt" gives ".../books/tale.txt". The
// fault-injecting files object is passed to every intakeFile call.
class FileIntakeTest : public ::testing::Test {
protected:
    FileIntakeTest()
    {
        QDir(root.path()).mkpath(QStringLiteral("books"));
        QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
        books = root.filePath(QStringLiteral("books/"));
    }
    // Writes a source outside books/ with the given bytes and returns its path, so every intake
    // starts from a file the books directory does not hold.
    QString elsewhere(const QString& name, const QByteArray& bytes = "the book")
    {
        const QString path = root.filePath(QStringLiteral("elsewhere/") + name);
        test::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir root;
    QString books;
    FaultyFileSystem files;
};

} // namespace

// Only the last name of the source is kept, after either slash or backslash; an existing extension
// is kept in its case, and a name with none, as "README", gets ".txt".
TEST_F(FileIntakeTest, TargetKeepsTheNameAndAddsTxtWhenThereIsNone)
{
    EXPECT_EQ(intakeTargetPath(QStringLiteral("/a/story.txt"), books), books + QStringLiteral("story.txt"));
    EXPECT_EQ(intakeTargetPath(QStringLiteral("/a/Story.Text.TXT"), books), books + QStringLiteral("Story.Text.TXT"));
    EXPECT_EQ(intakeTargetPath(QStringLiteral("/a/README"), books), books + QStringLiteral("README.txt"));
    EXPECT_EQ(intakeTargetPath(QStringLiteral("C:\\old\\tale.txt"), books), books + QStringLiteral("tale.txt"));
}

TEST_F(FileIntakeTest, MoveCopyAndLeave)
{
    // The three choices run one after another on the same books directory, each with its own
    // source.
    const QString moved = elsewhere(QStringLiteral("moved.txt"), "moved book");
    IntakeOutcome outcome = intakeFile(moved, IntakeChoice::Move, books, files);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.result, IntakeResult::Moved);
    EXPECT_EQ(readAll(outcome.newPath), "moved book");
    EXPECT_FALSE(QFile::exists(moved));

    const QString copied = elsewhere(QStringLiteral("copied"), "copied book");
    outcome = intakeFile(copied, IntakeChoice::Copy, books, files);
    EXPECT_EQ(outcome.result, IntakeResult::Copied);
    // The source "copied" has no extension, so the naming rule above places it at
    // books/copied.txt.
    EXPECT_EQ(outcome.newPath, books + QStringLiteral("copied.txt"));
    EXPECT_EQ(readAll(outcome.newPath), "copied book");
    EXPECT_TRUE(QFile::exists(copied));

    const QString left = elsewhere(QStringLiteral("left.txt"));
    outcome = intakeFile(left, IntakeChoice::Leave, books, files);
    EXPECT_EQ(outcome.result, IntakeResult::NothingDone);
    // Leave does nothing, and newPath is the source path unchanged.
    EXPECT_EQ(outcome.newPath, left);
}

// A book already in the books directory, also through a symbolic link to it,
// is used where it is.
TEST_F(FileIntakeTest, BookAlreadyInBooksDirectory)
{
    const QString inBooks = books + QStringLiteral("here.txt");
    test::writeFile(inBooks, "x");
    // "link" points at books/, so the three paths below name one file by direct, linked and ".."
    // spellings; the check is expected to hold for all three.
    QFile::link(root.filePath(QStringLiteral("books")), root.filePath(QStringLiteral("link")));
    for (const QString& path : {inBooks, root.filePath(QStringLiteral("link/here.txt")),
                                root.filePath(QStringLiteral("elsewhere/../books/here.txt"))}) {
        EXPECT_TRUE(isInBooksDirectory(path, books)) << qPrintable(path);
        const IntakeOutcome outcome = intakeFile(path, IntakeChoice::Move, books, files);
        EXPECT_EQ(outcome.result, IntakeResult::NothingDone);
        // newPath is the path as given, not a resolved form of it.
        EXPECT_EQ(outcome.newPath, path);
    }
    // A Move that does nothing leaves the book where it was.
    EXPECT_TRUE(QFile::exists(inBooks));
    // The same file name outside books/ does not count as being in it.
    EXPECT_FALSE(isInBooksDirectory(elsewhere(QStringLiteral("here.txt")), books));
}

// A book of the same name from elsewhere replaces the one in books/ and
// touches nothing else there.
TEST_F(FileIntakeTest, SameNameReplacesOnlyThatBook)
{
    test::writeFile(books + QStringLiteral("tale.txt"), "old tale");
    // A second book whose bytes must survive, showing that only the same-named target is replaced.
    test::writeFile(books + QStringLiteral("other.txt"), "other");
    const IntakeOutcome outcome = intakeFile(elsewhere(QStringLiteral("tale.txt"), "new tale"), IntakeChoice::Copy, books, files);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(readAll(books + QStringLiteral("tale.txt")), "new tale");
    EXPECT_EQ(readAll(books + QStringLiteral("other.txt")), "other");
}

// A copy that fails leaves the source in place, opens nothing and names the
// file and the reason.
TEST_F(FileIntakeTest, FailedCopyKeepsTheSource)
{
    const QString source = elsewhere(QStringLiteral("precious.txt"), "precious");
    test::writeFile(books + QStringLiteral("precious.txt"), "older copy");
    // Every copy now fails; Move also fails under this fault and keeps its source, so it goes
    // through a copy.
    files.failOn(FileOperation::CopyFile);
    for (IntakeChoice choice : {IntakeChoice::Move, IntakeChoice::Copy}) {
        const IntakeOutcome outcome = intakeFile(source, choice, books, files);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("precious.txt"))) << qPrintable(outcome.error);
        EXPECT_EQ(readAll(source), "precious");
        // The existing target keeps its old bytes, so a failed copy does not truncate it.
        EXPECT_EQ(readAll(books + QStringLiteral("precious.txt")), "older copy");
    }
    // From here the failures come from the real files: a missing source and a books directory that
    // does not exist.
    files.clearFaults();

    // An unreadable source or an unwritable books directory fail the same way.
    const IntakeOutcome missing = intakeFile(root.filePath(QStringLiteral("elsewhere/none.txt")), IntakeChoice::Move, books, files);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("none.txt")));
    const IntakeOutcome noBooks = intakeFile(source, IntakeChoice::Move, root.filePath(QStringLiteral("no/such/dir/")), files);
    EXPECT_FALSE(noBooks.ok);
    EXPECT_EQ(readAll(source), "precious");
}

// A move deletes the source only when the copy has the source's size.
TEST_F(FileIntakeTest, MoveKeepsTheSourceWhenTheCopyIsIncomplete)
{
    const QString source = elsewhere(QStringLiteral("big.txt"), QByteArray(5000, 'b'));
    // Size reads scoped by "books" fail, so the copy cannot be shown to hold all 5000 bytes and
    // the move must not delete the source.
    files.failOn(FileOperation::FileSize, QStringLiteral("books"));
    const IntakeOutcome outcome = intakeFile(source, IntakeChoice::Move, books, files);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_FALSE(outcome.error.isEmpty());
}
