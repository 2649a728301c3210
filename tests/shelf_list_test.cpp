// Tests of the bookshelf list file and of putting a book on the shelf: the
// exact bytes of a first list, an append and an unlisting rewrite, reading
// damaged lists, the limit of the shelf table, and interrupted rewrites.
#include "library_world.h"
#include "test_support.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_file.h"
#include "library/shelf_list.h"
#include "platform/faulty_file_system.h"
#include "platform/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Declared in the global namespace beside QString, so googletest finds it by argument lookup and
// prints QString values as quoted text in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

using test::readBytes;

// Expected bytes for the list file, read from the test data directory under shelf_list/.
QByteArray golden(const QString& name)
{
    return readBytes(test::dataPath(QStringLiteral("shelf_list/") + name));
}

// Every line, the last one included, ends in CR LF. For example, {"a", "b"} gives "a\r\nb\r\n",
// and an empty list gives no bytes.
QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Blanks inside the fields are kept. For example, a title " Moby Dick " reads "... | BK0.PRF |
// Moby Dick ".
QString describe(const ShelfEntry& entry)
{
    return entry.Path + " | " + entry.PreferenceFile + " | " + entry.Title;
}

// A list file holding count entries "/books/<n>.txt", "BK<n>.PRF", "Book <n>".
QByteArray listOf(int count)
{
    // Two header lines come before the list marker, so every rewrite must carry lines that are not
    // entries.
    QStringList lines{"Font = Default", "Font size = Default", "Books in list:"};
    for (int n = 0; n < count; ++n)
        lines << QStringLiteral("/books/%1.txt-792ff-BK%1.PRF-792ff-Book %1").arg(n);
    lines << "End of book list.";
    return crlf(lines);
}

// The unqualified members used below (directories, book, shelf, pages, context, fileSystem) come
// from LibraryWorld. The FaultyFileSystem lets a test make chosen file operations fail.
class ShelfListTest : public ::testing::Test, protected test::LibraryWorld<FaultyFileSystem> {
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary directory, so list and preference files never carry
        // over from one test to the next.
        ASSERT_TRUE(m_directory.isValid());
        setDataDirectory(directories, m_directory.path() + QStringLiteral("/data/"));
        ASSERT_TRUE(QDir().mkpath(directories.DataDirectory));
        // AddItToTheList works on the open book, so every test starts with an unlisted book open
        // at a fixed path.
        book.BookIsOpen = true;
        book.CurrentBookPath = QStringLiteral("/home/reader/books/moby.txt");
        // The hook logs its call and sets the reading position to 12345. That lets the first test
        // prove the Bookmark line was written from this step.
        steps.RememberReadingPosition = [this] {
            events << "remember";
            pages.BookmarkPosition = 12345;
        };
        // The log records whether the book was already listed when it was shown. "show  Moby Dick
        // listed" therefore proves BookIsListed is set before this step runs.
        steps.showListedBook = [this](const QString& title) {
            events << "show " + title + (book.BookIsListed ? " listed" : " unlisted");
        };
    }

    QString dataFile(const QString& name) const { return directories.DataDirectory + name; }

    void writeList(const QByteArray& bytes)
    {
        ASSERT_TRUE(test::writeFile(directories.ShelfFilePath, bytes));
    }

    // Sets LastShelfIndex from the count that LoadBookListForm returns. An empty list gives -1,
    // the value the unlisting test expects after the last row goes.
    qint16 load()
    {
        const qint16 count = LoadBookListForm(context);
        shelf.LastShelfIndex = qint16(count - 1);
        return count;
    }

    // Queues the title the input box will answer, then adds the open book.
    AddToShelfResult add(const QString& answer)
    {
        inputBox.queueAnswer(answer);
        return AddItToTheList(context, inputBox, messageBox, steps);
    }

    QTemporaryDir m_directory;
    ScriptedInputBox inputBox;
    ScriptedMessageBox messageBox;
    AddToShelfSteps steps;
    QStringList events;
};

// --- Adding ----------------------------------------------------------------

TEST_F(ShelfListTest, TheFirstBookCreatesAListOfFiveLinesAndItsPreferenceFile)
{
    ASSERT_EQ(add(" Moby Dick "), AddToShelfResult::Added);

    // The box is asked exactly once. Its third field, "moby", is the base name of moby.txt.
    EXPECT_EQ(inputBox.calls, QList<InputRequest>({{"What title would you like to give this book?",
                                                     "Quillon", "moby"}}));
    // The title is stored as typed.
    EXPECT_EQ(readBytes(directories.ShelfFilePath), golden("first_book.prf"));
    EXPECT_EQ(shelf.LastShelfIndex, 0);
    EXPECT_EQ(book.CurrentShelfIndex, 0);
    EXPECT_EQ(describe(shelf.ShelfTable[0]),
              "/home/reader/books/moby.txt | BK0.PRF |  Moby Dick ");
    EXPECT_TRUE(book.BookIsListed);
    EXPECT_TRUE(book.IndexIsLoaded);
    EXPECT_EQ(events, QStringList({"remember", "show  Moby Dick  listed"}));

    const QStringList preferences = splitFileLines(readBytes(dataFile("BK0.PRF")));
    // The preference file has 17 lines; only the title, author, file name and position lines are
    // checked here.
    ASSERT_EQ(preferences.size(), 17);
    EXPECT_EQ(preferences.at(0), "Title =  Moby Dick ");
    EXPECT_EQ(preferences.at(1), "Author = ");
    EXPECT_EQ(preferences.at(3), "Preference File = BK0.PRF");
    // The position is the one remembered just before the file is written.
    EXPECT_EQ(preferences.at(10), "Bookmark = 12345");

    // Loaded again, the title has lost its blanks.
    ASSERT_EQ(load(), 1);
    // The file still holds the blanks, but the loaded table trims them.
    EXPECT_EQ(shelf.ShelfTable[0].Title, "Moby Dick");
}

TEST_F(ShelfListTest, AnAppendKeepsHandWrittenLinesAndTheEndLineAsRead)
{
    writeList(golden("before_append.prf"));
    book.CurrentBookPath = "/home/reader/books/c.txt";
    // Rows 0 and 1 use BK0 and BK1, though their files are gone.
    ASSERT_EQ(add("Book C"), AddToShelfResult::Added);
    EXPECT_EQ(readBytes(directories.ShelfFilePath), golden("after_append.prf"));
    EXPECT_EQ(book.CurrentShelfIndex, 2);
    EXPECT_EQ(shelf.ShelfTable[2].PreferenceFile, "BK2.PRF");
    EXPECT_TRUE(QFile::exists(dataFile("BK2.PRF")));
}

TEST_F(ShelfListTest, ABookAlreadyOnTheShelfCanBeAddedAgainWithAFileOfItsOwn)
{
    // The same path shelved twice makes two rows, and the second row gets BK1 because BK0 is
    // taken.
    ASSERT_EQ(add("First"), AddToShelfResult::Added);
    ASSERT_EQ(add("Second"), AddToShelfResult::Added);
    ASSERT_EQ(load(), 2);
    EXPECT_EQ(describe(shelf.ShelfTable[1]), "/home/reader/books/moby.txt | BK1.PRF | Second");
    EXPECT_TRUE(QFile::exists(dataFile("BK0.PRF")));
    EXPECT_TRUE(QFile::exists(dataFile("BK1.PRF")));
}

TEST_F(ShelfListTest, AnEmptyOrCancelledTitleChangesNothing)
{
    writeList(listOf(2));
    inputBox.queueCancel();
    EXPECT_EQ(AddItToTheList(context, inputBox, messageBox, steps), AddToShelfResult::Cancelled);
    EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(2));
    EXPECT_FALSE(book.BookIsListed);
    EXPECT_TRUE(events.isEmpty());
    // Book.prf is the list file itself, so no preference file was created.
    EXPECT_EQ(QDir(directories.DataDirectory).entryList(QDir::Files), QStringList({"Book.prf"}));
}

TEST_F(ShelfListTest, TheBookAfterAFullShelfIsRefusedWithAMessage)
{
    // A list of ShelfTableRows entries fills the table. The message below gives that as 1001
    // books.
    writeList(listOf(ShelfTableRows));
    // No answer is queued: the shelf is found full before any title is asked for.
    EXPECT_EQ(AddItToTheList(context, inputBox, messageBox, steps), AddToShelfResult::ShelfFull);
    const QList<ShownMessage> expected{
        {"The bookshelf is full: it already holds 1001 books.\r"
         "Unlist a book before you add another one.",
         MessageButtons::Ok, "Quillon", 4}};
    EXPECT_EQ(messageBox.calls, expected);
    EXPECT_TRUE(inputBox.calls.isEmpty());
    EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(ShelfTableRows));
    EXPECT_FALSE(book.BookIsListed);
}

TEST_F(ShelfListTest, OneBookBelowTheLimitCanStillBeAdded)
{
    // With 1000 entries in rows 0 to 999, the new book takes row 1000, the last one, and a reload
    // finds 1001.
    writeList(listOf(ShelfTableRows - 1));
    ASSERT_EQ(add("Last one"), AddToShelfResult::Added);
    EXPECT_EQ(book.CurrentShelfIndex, 1000);
    EXPECT_EQ(load(), ShelfTableRows);
}

// --- Loading ---------------------------------------------------------------

TEST_F(ShelfListTest, EntriesAreReadAsFarAsTheyGo)
{
    struct Case {
        const char* what;
        QStringList lines;
        QStringList rows;
    };
    // The first case shows that markers match in any case, that fields are trimmed and that
    // entries after the end line are not read. The third shows that a missing field is left empty
    // and that everything after the second separator is the title.
    const Case cases[] = {
        {"blanks trimmed, markers in any case",
         {"x", "BOOKS IN LIST:", "  /a.txt -792ff- BK0.PRF -792ff-  Title A  ", "end OF book LIST.",
          "/late.txt-792ff-BK9.PRF-792ff-Late"},
         {"/a.txt | BK0.PRF | Title A"}},
        {"no end line", {"Books in list:", "/a.txt-792ff-BK0.PRF-792ff-A", "/b.txt-792ff-BK1.PRF-792ff-B"},
         {"/a.txt | BK0.PRF | A", "/b.txt | BK1.PRF | B"}},
        {"missing separators",
         {"Books in list:", "/a.txt-792ff-BK0.PRF", "/b.txt", "/c.txt-792ff-BK2.PRF-792ff-C-792ff-D",
          "End of book list."},
         {"/a.txt | BK0.PRF | ", "/b.txt |  | ", "/c.txt | BK2.PRF | C-792ff-D"}},
        {"blank lines are no entries",
         {"Books in list:", "", "/a.txt-792ff-BK0.PRF-792ff-A", "   ", "End of book list."},
         {"/a.txt | BK0.PRF | A"}},
        {"no list at all", {"Font = Default", "/a.txt-792ff-BK0.PRF-792ff-A"}, {}},
        {"empty file", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the table keeps rows from an earlier case out of this one, since fewer rows
        // may be loaded.
        shelf = ShelfState{};
        writeList(crlf(c.lines));
        // Called directly, without load(), because only the count and the rows are checked.
        const qint16 count = LoadBookListForm(context);
        QStringList rows;
        for (qint16 row = 0; row < count; ++row)
            rows << describe(shelf.ShelfTable[row]);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(ShelfListTest, NoListFileLeavesTheTableAsItWas)
{
    // No list file is written in this test, so the loader finds nothing to read.
    shelf.ShelfTable[0].Title = "kept";
    EXPECT_EQ(LoadBookListForm(context), 0);
    EXPECT_EQ(shelf.ShelfTable[0].Title, "kept");
}

TEST_F(ShelfListTest, PathsAndTitlesHoldingTheSeparatorReadBack)
{
    // Both the path and the title hold the separator, with and without blanks around it, and both
    // must read back whole.
    book.CurrentBookPath = "/books/odd -792ff- name-792ff.txt";
    ASSERT_EQ(add("A -792ff- B -792ff"), AddToShelfResult::Added);
    // The table is cleared so the title checked below can only have come from the file.
    shelf = ShelfState{};
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(describe(shelf.ShelfTable[0]),
              "/books/odd -792ff- name-792ff.txt | BK0.PRF | A -792ff- B -792ff");
}

// A list longer than the table loads its first rows and keeps the others.
TEST_F(ShelfListTest, EntriesBeyondTheTableStayInTheFile)
{
    // 1003 entries against a table of 1001 rows: row 1000 is "Book 1000", and Book 1001 and Book
    // 1002 are not loaded.
    writeList(listOf(ShelfTableRows + 2));
    ASSERT_EQ(load(), ShelfTableRows);
    EXPECT_EQ(shelf.ShelfTable[1000].Title, "Book 1000");

    // Rewriting the file after unlisting row 5 must keep the two entries the table never held.
    ASSERT_TRUE(UnlistShelfEntry(5, context));

    QByteArray expected = listOf(ShelfTableRows + 2);
    // Only the line for Book 5 goes; every other byte stays as it was.
    expected.replace("/books/5.txt-792ff-BK5.PRF-792ff-Book 5\r\n", "");
    EXPECT_EQ(readBytes(directories.ShelfFilePath), expected);
    ASSERT_EQ(load(), ShelfTableRows);
    // After the reload the rows move up by one, so Book 1001 now fits in row 1000.
    EXPECT_EQ(shelf.ShelfTable[1000].Title, "Book 1001");
}

// --- Appending to damaged lists ----------------------------------------------

TEST_F(ShelfListTest, AnAppendNeverDropsALineOfADamagedList)
{
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
    };
    // The new book is the open moby.txt under the title New, and it takes BK0 because the list
    // names only BK7.
    const QString entry = "/home/reader/books/moby.txt-792ff-BK0.PRF-792ff-New";
    const Case cases[] = {
        {"no list line", {"Font = Default", "/a.txt-792ff-BK7.PRF-792ff-A"},
         {"Font = Default", "/a.txt-792ff-BK7.PRF-792ff-A", "Books in list:", entry,
          "End of book list."}},
        {"no end line", {"Books in list:", "/a.txt-792ff-BK7.PRF-792ff-A"},
         {"Books in list:", "/a.txt-792ff-BK7.PRF-792ff-A", entry, "End of book list."}},
        {"lines after the end", {"Books in list:", "End of book list.", "a note"},
         {"Books in list:", entry, "End of book list.", "a note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeList(crlf(c.before));
        // Removes the BK0.PRF the previous case created, so every case starts from the same data
        // directory.
        QFile::remove(dataFile("BK0.PRF"));
        ASSERT_EQ(add("New"), AddToShelfResult::Added);
        EXPECT_EQ(readBytes(directories.ShelfFilePath), crlf(c.after));
    }
}

// --- Unlisting ----------------------------------------------------------------

TEST_F(ShelfListTest, UnlistingRewritesTheEntriesUnderTheHandWrittenHeader)
{
    // The stub files let the test see which preference file an unlisting deletes.
    writeList(golden("before_append.prf"));
    ASSERT_TRUE(test::writeFile(dataFile("BK0.PRF"), "a"));
    ASSERT_TRUE(test::writeFile(dataFile("BK1.PRF"), "b"));
    ASSERT_EQ(load(), 2);

    // Unlisting row 0 deletes only BK0.PRF, its own file.
    ASSERT_TRUE(UnlistShelfEntry(0, context));
    EXPECT_EQ(readBytes(directories.ShelfFilePath), golden("after_unlisting.prf"));
    EXPECT_FALSE(QFile::exists(dataFile("BK0.PRF")));
    EXPECT_TRUE(QFile::exists(dataFile("BK1.PRF")));
    EXPECT_EQ(shelf.LastShelfIndex, 0);

    // The second unlisting leaves an empty list. The table ends at -1, and a reload finds no rows.
    ASSERT_TRUE(UnlistShelfEntry(0, context));
    EXPECT_EQ(readBytes(directories.ShelfFilePath), golden("empty_after_unlisting.prf"));
    EXPECT_EQ(shelf.LastShelfIndex, -1);
    EXPECT_EQ(LoadBookListForm(context), 0);
}

// The book being read keeps its row, or stops being listed with it.
TEST_F(ShelfListTest, UnlistingKeepsTheRowOfTheBookBeingRead)
{
    struct Case {
        qint16 current;
        qint16 unlisted;
        qint16 currentAfter;
        bool listedAfter;
    };
    // Current 2 with row 0 unlisted moves to row 1. Current 0 with row 2 unlisted stays at row 0.
    // Unlisting the current row 1 itself leaves the book unlisted.
    const Case cases[] = {{2, 0, 1, true}, {0, 2, 0, true}, {1, 1, 1, false}};
    for (const Case& c : cases) {
        writeList(listOf(3));
        load();
        book.CurrentShelfIndex = c.current;
        // The book state is set to match the row, as opening a listed book would leave it.
        book.CurrentBookPath = shelf.ShelfTable[c.current].Path;
        book.ListedPreferenceFile = shelf.ShelfTable[c.current].PreferenceFile;
        book.BookIsListed = true;
        ASSERT_TRUE(UnlistShelfEntry(c.unlisted, context));
        EXPECT_EQ(book.CurrentShelfIndex, c.currentAfter);
        EXPECT_EQ(book.BookIsListed, c.listedAfter);
        if (c.listedAfter) {
            EXPECT_EQ(shelf.ShelfTable[book.CurrentShelfIndex].Title,
                      QStringLiteral("Book %1").arg(c.current));
        }
    }
}

// Only a plain name in the data directory that no other entry uses is deleted.
TEST_F(ShelfListTest, UnlistingDeletesNoFileOutsideTheDataDirectoryNorAShared)
{
    const QString victim = m_directory.path() + "/victim.PRF";
    ASSERT_TRUE(test::writeFile(victim, "keep"));
    ASSERT_TRUE(test::writeFile(dataFile("BK1.PRF"), "shared"));
    // Row A names a file outside the data directory. Rows B and C name the same file, BK1, written
    // in different case.
    writeList(crlf({"Books in list:", "/a.txt-792ff-../victim.PRF-792ff-A",
                    "/b.txt-792ff-BK1.PRF-792ff-B", "/c.txt-792ff-bk1.prf-792ff-C",
                    "End of book list."}));
    load();
    // The first call unlists A and must leave victim.PRF alone. The second unlists B, whose file C
    // still names as bk1.prf, so it is kept.
    ASSERT_TRUE(UnlistShelfEntry(0, context));
    ASSERT_TRUE(UnlistShelfEntry(0, context));
    EXPECT_EQ(readBytes(victim), "keep");
    EXPECT_EQ(readBytes(dataFile("BK1.PRF")), "shared");
}

TEST_F(ShelfListTest, ARowOutsideTheShelfIsNotUnlisted)
{
    writeList(listOf(2));
    load();
    // Row 2 is one past the last row and -1 is below the first; both are refused, and the file
    // stays untouched.
    EXPECT_FALSE(UnlistShelfEntry(2, context));
    EXPECT_FALSE(UnlistShelfEntry(-1, context));
    EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(2));
}

// --- Interrupted rewrites -----------------------------------------------------

TEST_F(ShelfListTest, AnAppendThatCannotBeWrittenLeavesListAndTableAsTheyWere)
{
    // One fault: replacing the list file with its rewritten copy fails.
    const std::pair<FileOperation, QString> faults[] = {
        {FileOperation::ReplaceFileAtomically, "Book.prf"},
    };
    for (const auto& [operation, pathPart] : faults) {
        writeList(listOf(2));
        fileSystem.clearFaults();
        // Faults are cleared before arming, so no fault from an earlier pass is left in effect.
        fileSystem.failOn(operation, pathPart);
        // A row number no add would pick, so the check below shows CurrentShelfIndex was left
        // alone.
        book.CurrentShelfIndex = 7;
        messageBox.calls.clear();
        EXPECT_EQ(add("New"), AddToShelfResult::NotSaved);
        // The user is told; the entry is not taken for added.
        ASSERT_EQ(messageBox.calls.size(), 1);
        EXPECT_TRUE(messageBox.calls[0].text.startsWith("The book could not be added to the bookshelf.\r"));
        EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(2));
        EXPECT_EQ(shelf.LastShelfIndex, 1);
        EXPECT_EQ(book.CurrentShelfIndex, 7);
        // Row 2 is still empty, so the table was not extended with the new entry.
        EXPECT_TRUE(shelf.ShelfTable[2].Path.isEmpty());
        EXPECT_FALSE(book.BookIsListed);
        EXPECT_TRUE(events.isEmpty());
        // No preference file is left behind for the entry that was not added.
        EXPECT_EQ(QDir(directories.DataDirectory).entryList(QDir::Files), QStringList({"Book.prf"}));
    }
}

TEST_F(ShelfListTest, AnUnlistingThatCannotBeWrittenDeletesNothing)
{
    writeList(listOf(2));
    ASSERT_TRUE(test::writeFile(dataFile("BK0.PRF"), "a"));
    load();
    // The rewrite of the list fails, so the unlisting must not go on to delete BK0.PRF or change
    // the table.
    fileSystem.failOn(FileOperation::ReplaceFileAtomically, "Book.prf");
    EXPECT_FALSE(UnlistShelfEntry(0, context));
    EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(2));
    EXPECT_TRUE(QFile::exists(dataFile("BK0.PRF")));
    EXPECT_EQ(shelf.LastShelfIndex, 1);
    EXPECT_EQ(shelf.ShelfTable[0].Title, "Book 0");
}

// A list file that is there but cannot be read is never written over: the
// entries it holds would be lost.
TEST_F(ShelfListTest, AListFileThatExistsButCannotBeReadIsNeverWrittenOver)
{
    const struct {
        const char* what;
        std::function<bool()> succeeds;
    } operations[] = {
        {"append", [&] { return ModifyUserPreferenceFile("New", context); }},
        {"add", [&] { return add("New") == AddToShelfResult::Added; }},
        {"unlist", [&] { return UnlistShelfEntry(0, context); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.what);
        writeList(listOf(2));
        ASSERT_TRUE(test::writeFile(dataFile("BK0.PRF"), "a"));
        fileSystem.clearFaults();
        // The list is loaded before the fault is armed, so the table holds both rows and only
        // later reads of the list fail.
        ASSERT_EQ(load(), 2);
        fileSystem.failOn(FileOperation::ReadFile, "Book.prf");

        EXPECT_FALSE(operation.succeeds());

        EXPECT_EQ(readBytes(directories.ShelfFilePath), listOf(2));
        // BK0.PRF is still there and no new preference file was created.
        EXPECT_EQ(QDir(directories.DataDirectory).entryList(QDir::Files),
                  QStringList({"BK0.PRF", "Book.prf"}));
    }
    QString error;
    // The error text filled in on failure names the list file's path.
    EXPECT_FALSE(UnlistShelfEntry(0, context, &error));
    EXPECT_TRUE(error.contains(directories.ShelfFilePath)) << error.toStdString();
}

} // namespace
} // namespace quillon
