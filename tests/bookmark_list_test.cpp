// The bookmarks of the open book without a window: adding, moving,
// renaming, deleting and going to them, their notes, the limit, their pages
// after every pagination and their round trip through the preference file.
#include "book_generator.h"
#include "reader_rig.h"
#include "test_support.h"

#include "library/line_file.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

const InputRequest AskName{QStringLiteral("Enter a name for this bookmark."), QStringLiteral("Quillon"),
                           QStringLiteral("Unnamed")};

// Pages whose stored texts have the given lengths, decorations included.
void openPagesOfLengths(ReaderRig& rig, const QList<int>& lengths)
{
    rig.pages.SpaceString.clear();
    QStringList texts;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const qsizetype decoration = storedPageText(QString(), QString(), qint32(i) + 1).size();
        texts.append(QString(lengths.at(i) - decoration, u'w'));
    }
    rig.openPages(texts);
}

void showPage(ReaderRig& rig, qint32 page)
{
    rig.display.DisplayPages(page);
}

QStringList namesOf(const QList<BookmarkRecord>& records)
{
    QStringList names;
    for (const BookmarkRecord& record : records)
        names.append(record.Name);
    return names;
}

// A listed book of a few dozen pages, open in the rig.
void openListedBook(ReaderRig& rig)
{
    BookShape shape;
    shape.targetBytes = 40000;
    const QString path = rig.directories.BooksDirectory + QStringLiteral("voyage.txt");
    ASSERT_TRUE(writeFile(path, generateBook(shape)));
    ASSERT_TRUE(rig.session.openBook(path));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Voyage")), AddToShelfResult::Added);
    ASSERT_GT(rig.pages.PageCount, 20);
}

void reopenFromShelf(ReaderRig& rig)
{
    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    rig.session.openBookCommand();
}

// The book text of a page: its stored text without the decorations.
QString bookTextOf(const ReaderRig& rig, qint32 page)
{
    const QString& stored = rig.pages.PageArray.at(page - 1);
    const qsizetype decoration = storedPageText(QString(), rig.pages.SpaceString, page).size();
    return stored.mid(4, stored.size() - decoration);
}

} // namespace

// Added while spread 5-6 is shown, a bookmark lies on page 5 and its
// position is the length of pages 1 to 5; going to a bookmark on page 6
// shows spread 5-6.
TEST(BookmarkListTest, AddingOnSpreadFiveSixMarksPageFive)
{
    ReaderRig rig;
    openPagesOfLengths(rig, {900, 950, 960, 940, 955, 930, 920, 910});
    BookmarkList& list = rig.session.bookmarkList();
    showPage(rig, 6);
    list.showDialog();
    rig.platform.inputBox.queueAnswer(QStringLiteral("Chapter"));
    list.AddButtonClick();
    ASSERT_EQ(list.BookmarkCount(), 1);
    EXPECT_EQ(list.Bookmarks()[0].CharPos, 4705);
    EXPECT_EQ(list.Bookmarks()[0].PageNo, 5);
    EXPECT_TRUE(list.Bookmarks()[0].Notes.isEmpty());
    EXPECT_EQ(rig.platform.inputBox.calls, QList<InputRequest>{AskName});
    EXPECT_FALSE(list.dialog().shown);

    rig.bookmarks.Bookmarks.append(bookmark(QStringLiteral("Six"), QString(), 4705 + 930));
    list.placeBookmarks();
    EXPECT_EQ(list.Bookmarks()[1].PageNo, 6);
    showPage(rig, 1);
    list.showDialog();
    list.select(1);
    list.GoButtonClick();
    EXPECT_EQ(rig.pages.CurrentPage, 5);
    EXPECT_FALSE(list.dialog().shown);
    EXPECT_EQ(list.dialog().selected, -1);
}

// The 101st bookmark is refused with the limit message; after a delete,
// adding works again. More than the limit in the book's file are all kept.
TEST(BookmarkListTest, TheLimitIsAHundred)
{
    ReaderRig rig;
    openListedBook(rig);
    BookmarkList& list = rig.session.bookmarkList();
    const qint32 pageFive = rig.pagination.positionOfPage(6);
    for (int i = 0; i < 100; ++i)
        rig.bookmarks.Bookmarks.append(bookmark(QStringLiteral("Mark %1").arg(i), QString(), pageFive));
    list.placeBookmarks();
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    list.AddButtonClick();
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(
        QStringLiteral("100 bookmarks are already placed in this book")));
    EXPECT_EQ(rig.platform.messageBox.calls[0].helpContext, 4);
    EXPECT_EQ(list.BookmarkCount(), 100);

    list.select(0);
    list.DeleteButtonClick();
    rig.platform.inputBox.queueAnswer(QStringLiteral("New"));
    list.AddButtonClick();
    EXPECT_EQ(list.BookmarkCount(), 100);
    EXPECT_EQ(list.Bookmarks().last().Name, QStringLiteral("New"));

    for (int i = 0; i < 20; ++i)
        rig.bookmarks.Bookmarks.append(bookmark(QStringLiteral("More %1").arg(i), QString(), pageFive));
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    reopenFromShelf(rig);
    ASSERT_EQ(list.BookmarkCount(), 120);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    list.AddButtonClick();
    EXPECT_TRUE(rig.platform.messageBox.calls.last().text.startsWith(QStringLiteral("120 bookmarks")));
    EXPECT_EQ(list.BookmarkCount(), 120);
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// Adding on a marked page asks once, however many bookmarks share it; Move
// onto a marked page does nothing and shows nothing; Move elsewhere asks.
TEST(BookmarkListTest, MarkedPagesAskBeforeAddingAndRefuseMoves)
{
    ReaderRig rig;
    openPagesOfLengths(rig, {900, 900, 900, 900});
    BookmarkList& list = rig.session.bookmarkList();
    rig.bookmarks.Bookmarks = {bookmark(QStringLiteral("First"), QString(), 900),
                               bookmark(QStringLiteral("Second"), QString(), 900)};
    list.placeBookmarks();

    rig.platform.messageBox.queueAnswer(MessageAnswer::No);
    list.AddButtonClick();
    EXPECT_EQ(list.BookmarkCount(), 2);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    rig.platform.inputBox.queueAnswer(QStringLiteral("Third"));
    list.AddButtonClick();
    EXPECT_EQ(namesOf(list.Bookmarks()), (QStringList{"First", "Second", "Third"}));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 2);
    EXPECT_EQ(rig.platform.messageBox.calls[1],
              (ShownMessage{QStringLiteral("This page is already marked, add it anyway?"), MessageButtons::YesNo,
                            QStringLiteral("Quillon"), 12}));

    list.showDialog();
    list.select(1);
    EXPECT_EQ(list.addButtonCaption(), QStringLiteral("Move Mark Here"));
    list.AddButtonClick();
    EXPECT_EQ(rig.platform.messageBox.calls.size(), 2);

    showPage(rig, 3);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    list.AddButtonClick();
    EXPECT_EQ(rig.platform.messageBox.calls.last().text,
              QStringLiteral("Would you like to move \"Second\" to this page?"));
    EXPECT_EQ(list.Bookmarks()[1].PageNo, 3);
    EXPECT_EQ(list.Bookmarks()[1].CharPos, 2700);
    EXPECT_EQ(list.dialog().selected, 1);
    EXPECT_TRUE(list.dialog().shown);
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// A name of blanks alone counts as no name, in Add and in Rename, so no
// bookmark is lost when the file is read again.
TEST(BookmarkListTest, BlankNamesCountAsEmpty)
{
    struct Row {
        const char* name;
        bool rename;
        const char* answer;
        QStringList names;
    };
    const Row rows[] = {
        {"add blanks", false, "   ", {"Kept"}},
        {"add a name", false, " Cove ", {"Kept", " Cove "}},
        {"rename to blanks", true, "  ", {"Kept"}},
        {"rename to nothing", true, "", {"Kept"}},
        {"rename", true, "Harbour", {"Harbour"}},
    };
    for (const Row& row : rows) {
        ReaderRig rig;
        openPagesOfLengths(rig, {900, 900, 900, 900});
        BookmarkList& list = rig.session.bookmarkList();
        rig.bookmarks.Bookmarks = {bookmark(QStringLiteral("Kept"), QString(), 2700)};
        list.placeBookmarks();
        rig.platform.inputBox.queueAnswer(QString::fromUtf8(row.answer));
        if (row.rename) {
            list.select(0);
            list.RenButtonClick();
            EXPECT_EQ(rig.platform.inputBox.calls.last().proposed, QStringLiteral("Kept")) << row.name;
        } else {
            list.AddButtonClick();
        }
        EXPECT_EQ(namesOf(list.Bookmarks()), row.names) << row.name;
    }
}

// Typed notes belong to the bookmark they were typed for: they move with
// the selection, are kept when the dialog hides itself, go with their own
// bookmark when another one is deleted, and never land on a bookmark of the
// next book.
TEST(BookmarkListTest, NotesStayWithTheirBookmark)
{
    ReaderRig rig;
    openPagesOfLengths(rig, {900, 900, 900, 900, 900, 900});
    BookmarkList& list = rig.session.bookmarkList();
    rig.bookmarks.Bookmarks = {bookmark(QStringLiteral("A"), QStringLiteral("notes of A"), 900),
                               bookmark(QStringLiteral("B"), QStringLiteral("notes of B"), 2700),
                               bookmark(QStringLiteral("C"), QStringLiteral("notes of C"), 4500)};
    list.placeBookmarks();
    list.showDialog();

    list.select(0);
    list.notesEdited(QStringLiteral("typed for A"));
    list.select(1);
    EXPECT_EQ(list.Bookmarks()[0].Notes, QStringLiteral("typed for A"));
    EXPECT_EQ(list.dialog().BookmarkText, QStringLiteral("notes of B"));
    EXPECT_TRUE(list.dialog().notesEnabled);

    list.notesEdited(QStringLiteral("typed for B"));
    list.dialogDeactivated();
    EXPECT_FALSE(list.dialog().shown);
    EXPECT_EQ(list.dialog().selected, 1);
    EXPECT_EQ(list.Bookmarks()[1].Notes, QStringLiteral("typed for B"));

    list.showDialog();
    list.select(2);
    list.notesEdited(QStringLiteral("typed for C"));
    list.RemoveMark(0);
    EXPECT_EQ(namesOf(list.Bookmarks()), (QStringList{"B", "C"}));
    EXPECT_EQ(list.Bookmarks()[1].Notes, QStringLiteral("typed for C"));
    EXPECT_EQ(list.dialog().selected, -1);
    EXPECT_FALSE(list.dialog().notesEnabled);

    list.select(1);
    list.notesEdited(QStringLiteral("typed, then the book closes"));
    rig.session.CloseCurrentBook(CloseQuestion::DontAsk);
    EXPECT_EQ(list.BookmarkCount(), 0);
    openPagesOfLengths(rig, {900, 900, 900, 900});
    rig.bookmarks.Bookmarks = {bookmark(QStringLiteral("D"), QStringLiteral("notes of D"), 900),
                               bookmark(QStringLiteral("E"), QStringLiteral("notes of E"), 2700)};
    list.placeBookmarks();
    list.showDialog();
    list.select(0);
    list.ExitButtonClick();
    EXPECT_EQ(list.Bookmarks()[1].Notes, QStringLiteral("notes of E"));
}

// Three bookmarks stay on the text they were set on when the pages are
// made anew for another width, and come back on the same pages when the
// book is closed and opened again.
TEST(BookmarkListTest, BookmarksKeepTheirTextAcrossPaginations)
{
    ReaderRig rig;
    openListedBook(rig);
    BookmarkList& list = rig.session.bookmarkList();
    QList<qint64> offsets;
    QStringList openings;
    for (qint32 page : {3, 9, 15}) {
        showPage(rig, page);
        list.showDialog();
        rig.platform.inputBox.queueAnswer(QStringLiteral("Page %1").arg(page));
        list.AddButtonClick();
        offsets.append(rig.pagination.bookOffsetOfPage(page));
        openings.append(bookTextOf(rig, page).left(40));
    }
    const qint16 pagesBefore = rig.pages.PageCount;
    const qreal width = rig.view.mainPage().width();
    QList<qint32> setAt;
    for (const BookmarkRecord& record : list.Bookmarks())
        setAt.append(record.CharPos);

    rig.view.setMainPageWidth(width * 0.6);
    rig.session.ReloadPageArray();
    ASSERT_GT(rig.pages.PageCount, pagesBefore);
    ASSERT_EQ(list.BookmarkCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const BookmarkRecord& record = list.Bookmarks()[i];
        const qint64 start = rig.pagination.bookOffsetOfPage(record.PageNo);
        const QString text = bookTextOf(rig, record.PageNo) + bookTextOf(rig, record.PageNo + 1);
        EXPECT_TRUE(text.mid(offsets[i] - start).startsWith(openings[i])) << i;
        EXPECT_LT(offsets[i] - start, bookTextOf(rig, record.PageNo).size()) << i;
        // Stored for the pages it was set on, whatever the pages now.
        EXPECT_EQ(record.CharPos, setAt[i]) << i;
    }

    // Closed at the other size, the book reopens at the size the bookmarks
    // were set at with each on its own page.
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    rig.view.setMainPageWidth(width);
    reopenFromShelf(rig);
    ASSERT_TRUE(rig.book.BookIsOpen);
    ASSERT_EQ(list.BookmarkCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Bookmarks()[i].PageNo, (QList<qint32>{3, 9, 15})[i]) << i;
    EXPECT_EQ(namesOf(list.Bookmarks()), (QStringList{"Page 3", "Page 9", "Page 15"}));
}

// Names and notes that hold line breaks or the file's separator come back
// from the preference file as they were.
TEST(BookmarkListTest, NamesAndNotesSurviveTheFile)
{
    ReaderRig rig;
    openListedBook(rig);
    BookmarkList& list = rig.session.bookmarkList();
    const QString name = QStringLiteral("two\nlines -792ff- and more");
    const QString notes = QStringLiteral("first line\r\nBTones End:\r\n-792ff-");
    showPage(rig, 5);
    list.showDialog();
    rig.platform.inputBox.queueAnswer(name);
    list.AddButtonClick();
    list.showDialog();
    list.select(0);
    list.notesEdited(notes);
    list.ExitButtonClick();

    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    reopenFromShelf(rig);
    ASSERT_EQ(list.BookmarkCount(), 1);
    EXPECT_EQ(list.Bookmarks()[0].Name, name);
    EXPECT_EQ(list.Bookmarks()[0].Notes, notes);
    EXPECT_EQ(list.Bookmarks()[0].PageNo, 5);
}

// A listed book that cannot be read leaves none of its bookmarks and index
// words behind, so they never reach the file of the next book opened.
TEST(BookmarkListTest, AFailedOpenLeavesNoBookmarks)
{
    ReaderRig rig;
    openListedBook(rig);
    rig.bookmarks.Bookmarks = {bookmark(QStringLiteral("Of the voyage"), QString(), 5000)};
    rig.index.IndexList = {QStringLiteral("anchor - 3")};
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));

    rig.platform.fileSystem.failOn(FileOperation::OpenForReading, QStringLiteral("voyage.txt"));
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    reopenFromShelf(rig);
    ASSERT_FALSE(rig.book.BookIsOpen);
    EXPECT_TRUE(rig.bookmarks.Bookmarks.isEmpty());
    EXPECT_TRUE(rig.book.IndexWords.isEmpty());
}

namespace {

// The lines of the bookmark section of the open book's preference file.
QStringList bookmarkSection(ReaderRig& rig)
{
    const QStringList lines = splitFileLines(
        readBytes(rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile));
    const qsizetype start = lines.indexOf(QStringLiteral("BTones:"));
    return lines.mid(start + 1, lines.indexOf(QStringLiteral("BTones End:")) - start - 1);
}

enum class Closing { SameSize, AfterFullScreen, QuitFromFullScreen, AtAnotherSize };

// Reads the open book one way and closes it.
void readAndClose(ReaderRig& rig, Closing how)
{
    const qreal width = rig.view.mainPage().width();
    switch (how) {
    case Closing::SameSize:
        break;
    case Closing::AfterFullScreen:
        rig.session.ToggleFullScreen();
        ASSERT_TRUE(rig.pages.FullScreenMode);
        rig.session.ToggleFullScreen();
        break;
    case Closing::QuitFromFullScreen:
        rig.session.ToggleFullScreen();
        ASSERT_TRUE(rig.pages.FullScreenMode);
        rig.platform.messageBox.queueAnswer(MessageAnswer::Yes); // Quit?; a greeting takes its OK
        ASSERT_TRUE(rig.session.mayEndProgram());
        ASSERT_FALSE(rig.book.BookIsOpen);
        return;
    case Closing::AtAnotherSize:
        rig.view.setMainPageWidth(width * 0.6);
        rig.session.ReloadPageArray();
        break;
    }
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    rig.view.setMainPageWidth(width);
}

} // namespace

// However the book is closed, and however often, a bookmark comes back on
// the page it was set on, and the lines of bookmarks the reader did not
// touch are written back exactly as they were read.
TEST(BookmarkListTest, BookmarksStayOnTheirPageWhereverTheBookIsClosed)
{
    const struct {
        const char* what;
        Closing how;
    } closings[] = {{"same size", Closing::SameSize},
                    {"full screen and back", Closing::AfterFullScreen},
                    {"quit from full screen", Closing::QuitFromFullScreen},
                    {"another size", Closing::AtAnotherSize}};
    for (const auto& closing : closings) {
        for (const int trips : {1, 3}) {
            SCOPED_TRACE(std::string(closing.what) + ", round trips: " + std::to_string(trips));
            ReaderRig rig;
            openListedBook(rig);
            showPage(rig, 9);
            rig.platform.inputBox.queueAnswer(QStringLiteral("Nine"));
            rig.session.bookmarkList().AddButtonClick();
            ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
            // A line as another program or an older version may write it.
            const QString file = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
            QByteArray bytes = readBytes(file);
            bytes.replace("BTones End:", " Hand made -792ff-its notes-792ff- 12000 \r\nBTones End:");
            ASSERT_TRUE(writeFile(file, bytes));
            const QStringList section = bookmarkSection(rig);
            ASSERT_EQ(section.size(), 2);

            for (int trip = 0; trip < trips; ++trip) {
                reopenFromShelf(rig);
                ASSERT_TRUE(rig.book.BookIsOpen);
                readAndClose(rig, closing.how);
            }

            EXPECT_EQ(bookmarkSection(rig), section);
            reopenFromShelf(rig);
            BookmarkList& list = rig.session.bookmarkList();
            ASSERT_EQ(list.BookmarkCount(), 2);
            EXPECT_EQ(list.Bookmarks()[0].Name, QStringLiteral("Nine"));
            list.showDialog();
            list.select(0);
            list.GoButtonClick();
            EXPECT_EQ(rig.pages.CurrentPage, 9);
        }
    }
}
