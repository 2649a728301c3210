// The road from the bookshelf to a spread and back: opening from the drive
// with intake, the shelf, closing and reopening on the spread left, unlisting
// and a listed book whose file has gone.
#include "book_generator.h"
#include "library/preference_file.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QFile>
#include <sys/stat.h>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

QByteArray sampleBook()
{
    BookShape shape;
    shape.targetBytes = 40000;
    return generateBook(shape);
}

std::optional<ShelfChoice> browse(Bookshelf& shelf) { return shelf.GetNewFileName(); }

ScriptedBookshelfDialog::Step openRow(qint16 row)
{
    return [row](Bookshelf& shelf) { return shelf.OpeningAFile(row); };
}

} // namespace

TEST(BookshelfTest, WholeRoadFromTheDriveToTheShelfAndBack)
{
    ReaderRig rig;
    const QString source = rig.elsewhere(QStringLiteral("tale.txt"), sampleBook());

    // Open from the drive and copy into books/.
    rig.platform.openFileDialog.queueAnswer(source);
    rig.shelfDialog.queue(browse);
    rig.moveCopy.answers.enqueue(IntakeChoice::Copy);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    rig.opener.OpenBookCommand();
    const QString copy = rig.directories.BooksDirectory + QStringLiteral("tale.txt");
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.book.CurrentBookPath, copy);
    EXPECT_FALSE(rig.book.BookIsListed);
    EXPECT_TRUE(QFile::exists(source));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_EQ(rig.platform.messageBox.calls[0].text,
              QStringLiteral("'tale' has been copied to ") + rig.directories.BooksDirectory);
    EXPECT_EQ(rig.view.pageLabel, QStringLiteral("1 of %1").arg(rig.pages.PageCount));
    ASSERT_GT(rig.pages.PageCount, 10);
    EXPECT_EQ(rig.platform.openFileDialog.calls[0].startDirectory, rig.directories.BooksDirectory);
    EXPECT_EQ(rig.view.statusHistory.filter(QRegularExpression(QStringLiteral("."))),
              (QStringList{"Opening Book", "Getting bookmarks", "Formatting pages"}));

    // Put it on the shelf, read on to spread 7-8 and close.
    ASSERT_EQ(rig.addToShelf(QStringLiteral("The Tale")), AddToShelfResult::Added);
    EXPECT_TRUE(rig.book.BookIsListed);
    qint32 spread = 7;
    rig.display.DisplayPages(spread);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(rig.session.CloseCurrentBook(CloseQuestion::Ask));
    EXPECT_FALSE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.pages.PageCount, 0);

    // Reopen from the shelf: the same spread.
    rig.pages.BookmarkPosition = 0;
    rig.shelfDialog.queue(openRow(0));
    rig.opener.OpenBookCommand();
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_TRUE(rig.book.BookIsListed);
    EXPECT_EQ(rig.pages.CurrentPage, 7);
    EXPECT_EQ(rig.view.captions.last(), QStringLiteral("The Tale"));
    EXPECT_EQ(rig.view.statusHistory.mid(rig.view.statusHistory.lastIndexOf(QStringLiteral("Opening Book"))),
              (QStringList{"Opening Book", "Getting bookmarks", "Formatting pages", "Loading index", ""}));
    EXPECT_EQ(rig.moveCopy.calls, 1); // a listed book is not offered for intake

    // Unlist it while it is being read: it is no longer listed, and closing
    // it writes no preference file.
    const QString preferenceFile = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    rig.shelfDialog.queue([](Bookshelf& shelf) {
        shelf.UnlistSelection(0);
        return std::nullopt;
    });
    rig.opener.OpenBookCommand();
    EXPECT_FALSE(QFile::exists(preferenceFile));
    EXPECT_FALSE(rig.book.BookIsListed);
    EXPECT_TRUE(rig.book.BookIsOpen); // cancelling the dialog keeps the book open
    ASSERT_TRUE(rig.session.CloseCurrentBook(CloseQuestion::DontAsk));
    EXPECT_FALSE(QFile::exists(preferenceFile));
    EXPECT_TRUE(QFile::exists(copy)); // the book file itself stays
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// A listed book whose file was deleted: the question, then the unlisting
// question, and the entry is gone.
TEST(BookshelfTest, MissingFileOfAListedBook)
{
    ReaderRig rig;
    rig.opener.openFromCommandLine(rig.elsewhere(QStringLiteral("gone.txt"), "Short book."));
    ASSERT_TRUE(rig.book.BookIsOpen);
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Gone")), AddToShelfResult::Added);
    ASSERT_TRUE(rig.session.CloseCurrentBook(CloseQuestion::DontAsk));
    QFile::remove(rig.book.CurrentBookPath);

    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes); // delete it?
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes); // notes will be lost
    rig.shelfDialog.queue(openRow(0));
    rig.opener.OpenBookCommand();
    EXPECT_FALSE(rig.book.BookIsOpen);
    const auto& calls = rig.platform.messageBox.calls;
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[calls.size() - 2].text, QStringLiteral("The file ") + rig.book.CurrentBookPath
                                                + QStringLiteral(" seems to be missing.\rShall I delete it?"));
    EXPECT_EQ(calls[calls.size() - 2].helpContext, 4);
    EXPECT_EQ(calls.last().text, QStringLiteral("All notes amd memos for this file will be lost\rbut not the file itself... continue?"));
    EXPECT_EQ(rig.shelf.loadShelf(), QStringList());
}

// Unlisting an entry above the open book keeps the open book's own row, so
// closing it writes its own preference file and no other.
TEST(BookshelfTest, UnlistingAnEntryAboveTheOpenBook)
{
    ReaderRig rig;
    for (const char* name : {"first.txt", "second.txt"}) {
        rig.opener.openFromCommandLine(rig.elsewhere(QString::fromUtf8(name), sampleBook()));
        ASSERT_EQ(rig.addToShelf(QString::fromUtf8(name)), AddToShelfResult::Added);
    }
    ASSERT_EQ(rig.book.CurrentShelfIndex, 1);
    const QString secondFile = rig.directories.DataDirectory + rig.shelfState.ShelfTable[1].PreferenceFile;
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(rig.shelf.UnlistSelection(0));
    EXPECT_EQ(rig.book.CurrentShelfIndex, 0);
    EXPECT_TRUE(rig.book.BookIsListed);
    qint32 spread = 5;
    rig.display.DisplayPages(spread);
    ASSERT_TRUE(rig.session.CloseCurrentBook(CloseQuestion::DontAsk));
    QFile file(secondFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Title = second.txt")) << text.left(200).constData();
    EXPECT_TRUE(text.contains(QByteArray("Bookmark = ") + QByteArray::number(rig.pages.BookmarkPosition)));
}

TEST(BookshelfTest, SummaryOfAnEntryWithoutPreferenceFile)
{
    ReaderRig rig;
    rig.opener.openFromCommandLine(rig.elsewhere(QStringLiteral("a.txt"), "Text."));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("  Spaced Title ")), AddToShelfResult::Added);
    QFile::remove(rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile);
    rig.shelf.loadShelf();
    const PreferenceSummary summary = rig.shelf.ViewSummaryInfo(0);
    EXPECT_EQ(summary.TitleText, QStringLiteral("Spaced Title"));
    EXPECT_EQ(summary.AuthorText, QString());
    EXPECT_EQ(summary.NoteText, QString());
}

// The notes of an entry whose preference file has gone make a new file
// with what was typed, the book's place at its start.
TEST(BookshelfTest, SavedSummaryOfAnEntryWithoutPreferenceFile)
{
    ReaderRig rig;
    rig.opener.openFromCommandLine(rig.elsewhere(QStringLiteral("a.txt"), "Text."));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Gone")), AddToShelfResult::Added);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    const QString path = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(rig.shelf.SaveSummary(0, {QStringLiteral("New title"), QStringLiteral("Someone"), QStringLiteral("a\nb"), false}));
    const PreferenceSummary summary = rig.shelf.ViewSummaryInfo(0);
    EXPECT_EQ(summary.TitleText, QStringLiteral("New title"));
    EXPECT_EQ(summary.AuthorText, QStringLiteral("Someone"));
    EXPECT_EQ(summary.NoteText, QStringLiteral("a\nb"));
    EXPECT_TRUE(readBytes(path).contains("Bookmark = 0\r\n"));
}

// Saving the notes of another entry while a listed book is open writes that
// entry's own file, keeping its own place, index and bookmarks, and leaves
// the open book's file alone.
TEST(BookshelfTest, SavedSummaryOfAnotherEntryKeepsItsSections)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.openListedBook(sampleBook(), QStringLiteral("Other")));
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    const QString otherPath = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
    QByteArray other = readBytes(otherPath);
    other.replace("Index words:\r\n", "Index words:\r\nwhale\r\n");
    other.replace("BTones:\r\n", "BTones:\r\nMark-792ff-its note-792ff-300\r\n");
    other.replace(QRegularExpression(QStringLiteral("Bookmark = \\d+")).match(QString::fromUtf8(other)).captured().toUtf8(),
                  "Bookmark = 1234");
    ASSERT_TRUE(writeFile(otherPath, other));

    rig.opener.openFromCommandLine(rig.elsewhere(QStringLiteral("open.txt"), sampleBook()));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Open")), AddToShelfResult::Added);
    const QString openPath = rig.directories.DataDirectory + rig.shelfState.ShelfTable[1].PreferenceFile;
    const QByteArray openBefore = readBytes(openPath);
    rig.index.IndexList = {QStringLiteral("kraken - 1")};

    for (const bool clear : {false, true}) {
        ASSERT_TRUE(rig.shelf.SaveSummary(0, {QStringLiteral("Other"), QStringLiteral("Writer"), QStringLiteral("n"), clear}));
        const QByteArray after = readBytes(otherPath);
        EXPECT_TRUE(after.contains("Author = Writer\r\n"));
        EXPECT_TRUE(after.contains("Index words:\r\nwhale\r\nIndex End:"));
        EXPECT_TRUE(after.contains("BTones:\r\nMark-792ff-its note-792ff-300\r\n"));
        EXPECT_TRUE(after.contains(clear ? "Bookmark = 0\r\n" : "Bookmark = 1234\r\n")) << clear;
        EXPECT_EQ(readBytes(openPath), openBefore);
    }
    EXPECT_FALSE(rig.book.ReadingPositionCleared);
}

// "Clear Bookmark" saved for the book being read holds when the book is
// closed on a later spread: it reopens at its start.
TEST(BookshelfTest, ClearedPlaceOfTheOpenBookSurvivesItsClosing)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.openListedBook(sampleBook(), QStringLiteral("Story")));
    qint32 spread = 7;
    rig.display.DisplayPages(spread);
    ASSERT_TRUE(rig.shelf.SaveSummary(0, {QStringLiteral("Story"), QString(), QString(), true}));
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    const QString path = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
    EXPECT_TRUE(readBytes(path).contains("Bookmark = 0\r\n"));
    rig.shelfDialog.queue(openRow(0));
    rig.session.openBookCommand();
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.pages.CurrentPage, 1);
    EXPECT_FALSE(rig.book.ReadingPositionCleared);
}

// Formats the program cannot read, a failed copy and a cancelled dialog all
// leave the open book as it was.
TEST(BookshelfTest, ChoicesThatComeToNothingKeepTheOpenBook)
{
    ReaderRig rig;
    rig.opener.openFromCommandLine(rig.elsewhere(QStringLiteral("open.txt"), sampleBook()));
    ASSERT_TRUE(rig.book.BookIsOpen);
    const QString openPath = rig.book.CurrentBookPath;

    struct Case {
        const char* file;
        const char* message; // start of the message shown, or empty for none
    };
    const Case cases[] = {{"book.rtf", "Not implemented yet."}, {"book.qlf", "Not implemented yet."},
                          {"book.doc", ""}};
    for (const Case& c : cases) {
        const int before = int(rig.platform.messageBox.calls.size());
        rig.platform.openFileDialog.queueAnswer(rig.elsewhere(QString::fromUtf8(c.file), "x"));
        rig.shelfDialog.queue(browse);
        rig.opener.OpenBookCommand();
        EXPECT_TRUE(rig.book.BookIsOpen) << c.file;
        EXPECT_EQ(rig.book.CurrentBookPath, openPath) << c.file;
        if (*c.message) {
            ASSERT_EQ(rig.platform.messageBox.calls.size(), before + 1) << c.file;
            EXPECT_TRUE(rig.platform.messageBox.calls.last().text.startsWith(QString::fromUtf8(c.message))) << c.file;
        } else {
            EXPECT_EQ(rig.platform.messageBox.calls.size(), before) << c.file;
        }
    }

    rig.platform.fileSystem.failOn(FileOperation::CopyFile);
    rig.platform.openFileDialog.queueAnswer(rig.elsewhere(QStringLiteral("next.txt"), "Next."));
    rig.shelfDialog.queue(browse);
    rig.moveCopy.answers.enqueue(IntakeChoice::Move);
    rig.opener.OpenBookCommand();
    EXPECT_EQ(rig.book.CurrentBookPath, openPath);
    EXPECT_TRUE(QFile::exists(rig.root.filePath(QStringLiteral("elsewhere/next.txt"))));
    EXPECT_TRUE(rig.platform.messageBox.calls.last().text.contains(QStringLiteral("next.txt")));

    rig.shelfDialog.queue([](Bookshelf&) { return std::nullopt; });
    rig.opener.OpenBookCommand();
    EXPECT_EQ(rig.book.CurrentBookPath, openPath);
    EXPECT_TRUE(rig.book.BookIsOpen);
}

TEST(BookshelfTest, PickedFileThatDoesNotExist)
{
    ReaderRig rig;
    rig.platform.openFileDialog.queueAnswer(rig.root.filePath(QStringLiteral("nothing.txt")));
    EXPECT_FALSE(rig.shelf.GetNewFileName());
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_EQ(rig.platform.messageBox.calls[0].text, QStringLiteral("Can't find the specified file."));
    rig.platform.openFileDialog.queueCancel();
    EXPECT_FALSE(rig.shelf.GetNewFileName());
    EXPECT_EQ(rig.platform.messageBox.calls.size(), 1);
}

// A folder, a pipe or a device picked as a book is named for what it is.
TEST(BookshelfTest, PickedPathThatIsNoFile)
{
    ReaderRig rig;
    const QString folder = rig.root.filePath(QStringLiteral("elsewhere"));
    const QString pipe = rig.root.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const std::pair<QString, QString> rows[] = {
        {folder, QStringLiteral("'") + folder + QStringLiteral("' is a folder, not a book.")},
        {pipe, QStringLiteral("'") + pipe
             + QStringLiteral("' is not an ordinary file (a pipe or a device, for example), so it cannot be read as a book.")},
        {QStringLiteral("/dev/null"), QStringLiteral("'/dev/null' is not an ordinary file (a pipe or a device, for")
             + QStringLiteral(" example), so it cannot be read as a book.")},
    };
    for (const auto& [path, message] : rows) {
        rig.platform.messageBox.calls.clear();
        rig.platform.openFileDialog.queueAnswer(path);
        EXPECT_FALSE(rig.shelf.GetNewFileName()) << path.toStdString();
        ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
        EXPECT_EQ(rig.platform.messageBox.calls[0].text, message);
    }
}
