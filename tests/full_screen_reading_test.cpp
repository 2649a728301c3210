// Switching between the main window and full-screen reading: the spread that
// holds the reader's place in both paginations, a switch asked for during a
// load, a failed switch, the index found again, and the reading position
// written when the program ends in full screen.
#include "book_generator.h"
#include "engine/page_layout.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

class FullScreenReadingTest : public ::testing::Test {
protected:
    FullScreenReadingTest()
    {
        // Main pages of three lines: a short book has more than a thousand,
        // and the decorations of the stored pages weigh as much as the text.
        rig.view.setMainPageHeight((3 + 5) * pageLineHeight(rig.font.font()));
    }

    static QByteArray bookText()
    {
        BookShape shape;
        shape.targetBytes = 180000;
        return generateBook(shape);
    }

    QString writeBook()
    {
        const QString path = rig.directories.BooksDirectory + QStringLiteral("story.txt");
        return writeFile(path, bookText()) ? path : QString();
    }

    qint64 offsetOf(qint32 page) { return rig.pagination.bookOffsetOfPage(page); }

    // Whether the spread on display holds the character at offset of the
    // book text.
    bool spreadHolds(qint64 offset)
    {
        const qint32 left = rig.pages.CurrentPage;
        return offsetOf(left) <= offset && offset < offsetOf(left + 2);
    }

    // The left page of the last spread.
    qint32 lastSpread() const { return rig.pages.PageCount % 2 == 0 ? rig.pages.PageCount - 1 : rig.pages.PageCount; }

    ReaderRig rig;
    ReaderSession& session = rig.session;
    PageState& pages = rig.pages;
};

} // namespace

// The full-screen spread holds the first character of the left page read
// in the main window, and switching back returns to that very spread: on
// the first spread, at 41-42, at 999-1000 and on the last spread.
TEST_F(FullScreenReadingTest, SwitchingBackAndForthKeepsTheSpread)
{
    ASSERT_TRUE(session.openBook(writeBook()));
    ASSERT_GT(pages.PageCount, 1002);
    const qint16 mainPages = pages.PageCount;
    const QSizeF mainPage = rig.view.mainPage();
    for (qint32 start : {1, 41, 999, lastSpread()}) {
        SCOPED_TRACE(start);
        rig.display.showSpreadOf(start);
        const qint64 place = offsetOf(start);

        session.ToggleFullScreen();
        ASSERT_TRUE(pages.FullScreenMode);
        EXPECT_EQ(pages.PaginatedPageSize, session.view().pageSize(ReadingWindow::FullScreen));
        EXPECT_LT(pages.PageCount, mainPages / 10);
        EXPECT_TRUE(spreadHolds(place)) << "full-screen spread " << pages.CurrentPage;
        if (start == 1) {
            EXPECT_EQ(pages.CurrentPage, 1);
        }
        EXPECT_EQ(rig.view.fullLeft, pages.PageArray.at(pages.CurrentPage - 1));

        session.ToggleFullScreen();
        ASSERT_FALSE(pages.FullScreenMode);
        EXPECT_EQ(pages.PaginatedPageSize, mainPage);
        EXPECT_EQ(pages.PageCount, mainPages);
        EXPECT_EQ(pages.CurrentPage, start);
        EXPECT_EQ(rig.view.left, pages.PageArray.at(start - 1));
        EXPECT_TRUE(rig.view.fullLeft.isEmpty());
    }
    EXPECT_FALSE(session.display().status.busy);
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// Having turned spreads in full screen, the reader comes back to the main
// window's spread that holds the first character of the full-screen left
// page.
TEST_F(FullScreenReadingTest, BackFromAnotherSpreadShowsItsText)
{
    ASSERT_TRUE(session.openBook(writeBook()));
    rig.display.showSpreadOf(41);
    session.ToggleFullScreen();
    const qint32 first = pages.CurrentPage;
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left})
        rig.display.fullScreenKey(key);
    ASSERT_EQ(pages.CurrentPage, first + 2);
    const qint64 place = offsetOf(pages.CurrentPage);

    session.ToggleFullScreen();
    EXPECT_TRUE(spreadHolds(place)) << "main spread " << pages.CurrentPage;
    EXPECT_GT(pages.CurrentPage, 41);
}

// A switch asked for while a book loads waits for the load and is carried
// out once, however often it was asked for.
TEST_F(FullScreenReadingTest, ASwitchDuringALoadComesOnceAfterIt)
{
    const QString path = writeBook();
    int asked = 0;
    rig.platform.eventPump.onProcess = [&] {
        if (pages.LoadRunning && asked < 3) {
            ++asked;
            session.ToggleFullScreen();
            EXPECT_FALSE(pages.FullScreenMode);
        }
    };
    ASSERT_TRUE(session.openBook(path));
    rig.platform.eventPump.onProcess = nullptr;
    ASSERT_EQ(asked, 3);
    EXPECT_FALSE(pages.FullScreenMode);
    const int paginations = rig.view.pagesNotices;

    QCoreApplication::processEvents();
    EXPECT_TRUE(pages.FullScreenMode);
    EXPECT_EQ(rig.view.pagesNotices, paginations + 1);
    EXPECT_EQ(rig.view.fullLeft, pages.PageArray.at(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pages.FullScreenMode);
    EXPECT_EQ(rig.view.pagesNotices, paginations + 1);
}

// A switch whose pagination fails leaves the main window reading on the
// pages it had, at the same spread, and says why.
TEST_F(FullScreenReadingTest, AFailedSwitchStaysInTheMainWindow)
{
    const QString path = writeBook();
    ASSERT_TRUE(session.openBook(path));
    rig.display.showSpreadOf(41);
    const QStringList before = pages.PageArray;
    ASSERT_TRUE(QFile::remove(path));
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);

    session.ToggleFullScreen();
    EXPECT_FALSE(pages.FullScreenMode);
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(pages.PageArray, before);
    EXPECT_EQ(pages.CurrentPage, 41);
    EXPECT_EQ(rig.view.left, before.at(40));
    EXPECT_TRUE(rig.view.fullLeft.isEmpty());
    EXPECT_EQ(rig.view.pageLabel, QStringLiteral("41 of %1").arg(before.size()));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.contains(path));
    EXPECT_FALSE(session.display().status.busy);
}

// The index words get the pages of each pagination, and no word is asked
// about again.
TEST_F(FullScreenReadingTest, TheIndexFollowsEverySwitch)
{
    QByteArray text;
    for (int i = 0; i < 600; ++i)
        text += (i % 97 == 0 ? "A whale line " : "A plain line ") + QByteArray::number(i) + ".\r\n";
    ASSERT_TRUE(rig.openListedBook(text, QStringLiteral("Whales")));
    rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("whale"));
    ASSERT_EQ(rig.index.IndexList.size(), 1);
    const QString mainLine = rig.index.IndexList[0];

    session.ToggleFullScreen();
    ASSERT_TRUE(pages.FullScreenMode);
    ASSERT_EQ(rig.index.IndexList.size(), 1);
    EXPECT_NE(rig.index.IndexList[0], mainLine);
    EXPECT_TRUE(rig.index.IndexList[0].startsWith(QStringLiteral("whale - 1")));
    session.ToggleFullScreen();
    EXPECT_EQ(rig.index.IndexList, QStringList{mainLine});
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
}

// Ending the program in full screen writes the reading position of the main
// window's pages: the book reopens on the main window's spread that holds
// the text read last.
TEST_F(FullScreenReadingTest, QuittingInFullScreenWritesTheMainWindowsPlace)
{
    ASSERT_TRUE(rig.openListedBook(bookText(), QStringLiteral("Story")));
    rig.display.showSpreadOf(41);
    session.ToggleFullScreen();
    rig.display.fullScreenKey(Qt::Key_Right);
    const qint64 place = offsetOf(pages.CurrentPage);

    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes); // Quit?
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);  // the greeting
    ASSERT_TRUE(session.mayEndProgram());
    EXPECT_FALSE(rig.book.BookIsOpen);
    EXPECT_FALSE(pages.FullScreenMode);

    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    session.openBookCommand();
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_TRUE(spreadHolds(place)) << "reopened on " << pages.CurrentPage;
    EXPECT_GT(pages.CurrentPage, 41);
}

// Once the book was paginated for a surface, switching back to it, and
// restoring or maximising the main window again, takes the pages kept from
// then: the book is neither read nor measured, and the pages and spreads
// are those of the first time.
TEST_F(FullScreenReadingTest, SwitchesBackTakeTheKeptPages)
{
    const QString path = writeBook();
    ASSERT_TRUE(session.openBook(path));
    rig.display.showSpreadOf(41);
    const QStringList mainPages = pages.PageArray;
    session.ToggleFullScreen();
    const QStringList fullScreenPages = pages.PageArray;
    const qint32 fullScreenSpread = pages.CurrentPage;
    session.ToggleFullScreen();
    const QSizeF mainPage = rig.view.mainPage();
    rig.view.setMainPage(mainPage * 1.5);
    session.pageSizeSettled();
    const QStringList largerPages = pages.PageArray;
    ASSERT_NE(largerPages.size(), mainPages.size());
    rig.view.setMainPage(mainPage);
    session.pageSizeSettled();
    ASSERT_EQ(pages.CurrentPage, 41);

    rig.platform.fileSystem.calls.clear();
    for (int round = 0; round < 2; ++round) {
        session.ToggleFullScreen();
        EXPECT_EQ(pages.PageArray, fullScreenPages);
        EXPECT_EQ(pages.CurrentPage, fullScreenSpread);
        EXPECT_EQ(rig.view.fullLeft, fullScreenPages.at(fullScreenSpread - 1));
        session.ToggleFullScreen();
        EXPECT_EQ(pages.PageArray, mainPages);
        EXPECT_EQ(pages.CurrentPage, 41);
        EXPECT_EQ(rig.view.left, mainPages.at(40));
    }
    rig.view.setMainPage(mainPage * 1.5);
    session.pageSizeSettled();
    EXPECT_EQ(pages.PageArray, largerPages);
    rig.view.setMainPage(mainPage);
    session.pageSizeSettled();
    EXPECT_EQ(pages.CurrentPage, 41);
    for (const FileCall& call : rig.platform.fileSystem.calls) {
        EXPECT_FALSE(call.operation == FileOperation::OpenForReading && call.path == path)
            << "the book was read again";
    }
    EXPECT_FALSE(session.display().status.busy);
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// Kept pages stand only for the file they were made from: a book file that
// changed while open is paginated anew, and a closed book's pages are let
// go, so a book reopened after a change of the same size shows its new text.
TEST_F(FullScreenReadingTest, KeptPagesNeverOutliveTheirText)
{
    const QString path = writeBook();
    ASSERT_TRUE(session.openBook(path));
    session.ToggleFullScreen();
    session.ToggleFullScreen();

    ASSERT_TRUE(writeFile(path, "A shorter book.\r\n"));
    session.ToggleFullScreen();
    ASSERT_EQ(pages.PageCount, 1);
    EXPECT_TRUE(pages.PageArray.at(0).contains(QStringLiteral("A shorter book.")));
    session.ToggleFullScreen();
    ASSERT_EQ(pages.PageCount, 1);

    // Rewritten in place to the same size: read again all the same, in
    // both windows. (A file system's clock may tick coarsely; the rewrite
    // waits until a new file gets a later time than the book's.)
    const QString probe = rig.root.filePath(QStringLiteral("probe"));
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (writeFile(probe, "x") && QFileInfo(probe).lastModified() > QFileInfo(path).lastModified())
            break;
        QThread::msleep(1);
    }
    ASSERT_TRUE(writeFile(path, "A rewrite, same\r\n"));
    ASSERT_EQ(QFileInfo(path).size(), qint64(sizeof("A shorter book.\r\n") - 1));
    for (int round = 0; round < 2; ++round) {
        session.ToggleFullScreen();
        ASSERT_EQ(pages.PageCount, 1);
        EXPECT_TRUE(pages.PageArray.at(0).contains(QStringLiteral("A rewrite, same"))) << round;
    }

    ASSERT_TRUE(session.closeBook(CloseQuestion::DontAsk));
    ASSERT_TRUE(writeFile(path, "A changed book.\r\n"));
    ASSERT_TRUE(session.openBook(path));
    EXPECT_TRUE(pages.PageArray.at(0).contains(QStringLiteral("A changed book.")));
    session.ToggleFullScreen();
    EXPECT_TRUE(pages.PageArray.at(0).contains(QStringLiteral("A changed book.")));
}

// Switching back to pages kept from before gives the index the lines it
// found on them, unless the words changed meanwhile: a word added in full
// screen gets its pages on the main window's pages too.
TEST_F(FullScreenReadingTest, KeptPagesKeepTheirIndexLinesForTheSameWords)
{
    QByteArray text;
    for (int i = 0; i < 600; ++i)
        text += (i % 97 == 0 ? "A whale line " : i % 89 == 0 ? "A shark line " : "A plain line ") + QByteArray::number(i)
            + ".\r\n";
    ASSERT_TRUE(rig.openListedBook(text, QStringLiteral("Whales")));
    rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("whale"));
    const QStringList mainLines = rig.index.IndexList;
    session.ToggleFullScreen();
    const QStringList fullScreenLines = rig.index.IndexList;
    session.ToggleFullScreen();
    ASSERT_EQ(rig.index.IndexList, mainLines);

    session.ToggleFullScreen();
    EXPECT_EQ(rig.index.IndexList, fullScreenLines);
    EXPECT_FALSE(rig.index.Updating);
    rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("shark"));
    ASSERT_EQ(rig.index.IndexList.size(), 2);
    const QString fullScreenShark = rig.index.IndexList.at(0);
    session.ToggleFullScreen();
    ASSERT_EQ(rig.index.IndexList.size(), 2);
    EXPECT_TRUE(rig.index.IndexList.at(0).startsWith(QStringLiteral("shark - ")));
    EXPECT_NE(rig.index.IndexList.at(0), fullScreenShark);
    EXPECT_EQ(rig.index.IndexList.at(1), mainLines.at(0));
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
}
