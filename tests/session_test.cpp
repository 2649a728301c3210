// The reader session on its own, with no window at all: the notices its
// observers get, and which commands it offers through a book's life.
#include "reader_rig.h"
#include "test_support.h"

#include <QFile>

#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Collects the kinds of change a session reports.
class ChangeLog : public SessionObserver {
public:
    void sessionChanged(Changes changes) override { seen |= changes; }
    Changes seen;
};

// Collects the kinds of change of every notice, in order.
class NoticeLog : public SessionObserver {
public:
    void sessionChanged(Changes changes) override { notices.append(changes); }
    // The place of the first notice of change, or -1.
    qsizetype firstOf(Change change) const
    {
        for (qsizetype i = 0; i < notices.size(); ++i) {
            if (notices.at(i) & change)
                return i;
        }
        return -1;
    }
    QList<Changes> notices;
};

QString bookInBooksDirectory(ReaderRig& rig, const QByteArray& text)
{
    const QString path = rig.directories.BooksDirectory + QStringLiteral("story.txt");
    return writeFile(path, text) ? path : QString();
}


} // namespace

// Every registered observer hears of every change, until it leaves.
TEST(ReaderSessionTest, EveryObserverIsToldUntilItLeaves)
{
    ReaderRig rig;
    ChangeLog first, second;
    rig.session.addObserver(&first);
    rig.session.addObserver(&second);
    rig.session.addObserver(&first); // once is enough

    const QString path = bookInBooksDirectory(rig, "A few words of a short book.\r\n");
    ASSERT_TRUE(rig.session.openBook(path));
    const Changes opening = Change::Pages | Change::Spread | Change::Navigation | Change::Book | Change::Busy
        | Change::Status | Change::Commands | Change::Caption;
    EXPECT_EQ(first.seen & opening, opening);
    EXPECT_EQ(second.seen, first.seen);
    EXPECT_EQ(rig.session.display().surface(ReadingWindow::Main).left, rig.pages.PageArray.at(0));
    // A book without a title shows its file name without extension.
    EXPECT_EQ(rig.session.windowCaption(), rig.session.names().ProductTitle + QStringLiteral(" - story"));

    rig.session.removeObserver(&second);
    first.seen = {};
    second.seen = {};
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::Ask));
    EXPECT_TRUE(first.seen & Change::Book);
    EXPECT_TRUE(first.seen & Change::Caption);
    EXPECT_EQ(second.seen, Changes());
    EXPECT_EQ(rig.session.windowCaption(), rig.session.names().ProductTitle);
    rig.session.removeObserver(&first);
}

// The commands a session offers as a book is opened, shelved, turned
// through and closed; nothing but Help reacts while a load runs.
TEST(ReaderSessionTest, CommandsFollowTheBook)
{
    ReaderRig rig;
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EGGGGEEEGGE"));

    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + QByteArray::number(i) + " of a book long enough for a few spreads.\r\n";
    QStringList duringLoad;
    rig.platform.eventPump.onProcess = [&] {
        if (rig.pages.LoadRunning)
            duringLoad.append(commandLooks(rig.session.commands()));
    };
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, text)));
    rig.platform.eventPump.onProcess = nullptr;
    ASSERT_FALSE(duringLoad.isEmpty());
    for (const QString& during : std::as_const(duringLoad))
        EXPECT_TRUE(during.first(10).count(u'E') == 0 && during.endsWith(u'E')) << during.toStdString();
    ASSERT_GT(rig.pages.PageCount, 2);
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EEEGGEEEEEE"));

    ASSERT_EQ(rig.addToShelf(QStringLiteral("Story")), AddToShelfResult::Added);
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EEGEEEEEEEE"));
    EXPECT_EQ(rig.session.display().status.bookCaption, QStringLiteral("Story"));

    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EGGGGEEEGGE"));
    EXPECT_FALSE(rig.session.closeBook(CloseQuestion::DontAsk)); // nothing left to close
}

// A listed book's font reaches every observer when the book is opened, so
// every page shows and measures in it.
TEST(ReaderSessionTest, TheBooksFontIsAnnounced)
{
    ReaderRig rig;
    const QString path = bookInBooksDirectory(rig, "Some words.\r\n");
    ASSERT_TRUE(rig.session.openBook(path));
    DisplayFont serif = rig.font;
    serif.name = QStringLiteral("DejaVu Serif");
    rig.session.setDisplayFont(serif);
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Serif")), AddToShelfResult::Added);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    DisplayFont sans = rig.font;
    sans.name = QStringLiteral("DejaVu Sans");
    rig.session.setDisplayFont(sans);

    ChangeLog log;
    rig.session.addObserver(&log);
    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    rig.session.openBookCommand();
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_TRUE(log.seen & Change::Font);
    EXPECT_EQ(rig.font.name, QStringLiteral("DejaVu Serif"));
    rig.session.removeObserver(&log);
}

// Unlisting is announced as a change of the shelf, and of the book when the
// book being read is the one unlisted.
TEST(ReaderSessionTest, UnlistingIsAnnounced)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, "Some words.\r\n")));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Words")), AddToShelfResult::Added);
    ChangeLog log;
    rig.session.addObserver(&log);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(rig.shelf.UnlistSelection(0));
    EXPECT_EQ(log.seen, Change::Shelf | Change::Book);
    EXPECT_FALSE(rig.book.BookIsListed);
    rig.session.removeObserver(&log);
}

namespace {

// A book of `lines` short paragraphs, one line each on a page.
QByteArray shortLines(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "x.\r\n";
    return text;
}

} // namespace

// The toolbar of a book of one, two and three pages through its life: the
// index computations and a trip to full screen give every command back as
// they found it; Mark and Index need more than two pages only where the
// toolbar rules decide, never because a computation ran.
TEST(ReaderSessionTest, SmallBooksKeepTheirCommands)
{
    struct Step {
        const char* name;
        std::function<void(ReaderRig&)> run;
    };
    const std::vector<Step> steps = {
        {"open", [](ReaderRig&) {}},
        {"add to shelf", [](ReaderRig& rig) { ASSERT_EQ(rig.addToShelf(QStringLiteral("Small")), AddToShelfResult::Added); }},
        {"index add", [](ReaderRig& rig) { rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("x")); }},
        {"Update Selection", [](ReaderRig& rig) { rig.session.bookIndex().UpdateOneSelection(0); }},
        {"Update All", [](ReaderRig& rig) { rig.session.bookIndex().UpdateAllWords(); }},
        {"full screen and back",
         [](ReaderRig& rig) {
             rig.session.ToggleFullScreen();
             ASSERT_TRUE(rig.pages.FullScreenMode);
             rig.session.ToggleFullScreen();
             ASSERT_FALSE(rig.pages.FullScreenMode);
         }},
        {"reopen from the shelf",
         [](ReaderRig& rig) {
             rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
             rig.session.openBookCommand();
         }},
        {"index add after reopening", [](ReaderRig& rig) { rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("y")); }},
    };
    struct Case {
        int pages;
        QStringList expected; // the commands not enabled after each step
    };
    const QString unlisted = QStringLiteral("Mark greyed, Index greyed");
    const QString listedSmall = QStringLiteral("Add greyed, Mark greyed");
    const QString listed = QStringLiteral("Add greyed");
    const QString reopenedSmall = QStringLiteral("Add greyed"); // opening enables Mark and Index
    const Case cases[] = {
        {1, {unlisted, listedSmall, listedSmall, listedSmall, listedSmall, listedSmall, reopenedSmall, reopenedSmall}},
        {2, {unlisted, listedSmall, listedSmall, listedSmall, listedSmall, listedSmall, reopenedSmall, reopenedSmall}},
        {3, {unlisted, listed, listed, listed, listed, listed, listed, listed}},
    };
    for (const Case& c : cases) {
        ReaderRig rig;
        // A page holds some 19 one-line paragraphs; the last page holds "y".
        QByteArray text = shortLines(19 * (c.pages - 1) + 9);
        text += "y.\r\n";
        ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, text)));
        ASSERT_EQ(rig.pages.PageCount, c.pages);
        ASSERT_EQ(c.expected.size(), qsizetype(steps.size()));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].run(rig);
            EXPECT_EQ(commandsNotEnabled(rig.session.commands()).toStdString(),
                      c.expected.at(qsizetype(i)).toStdString())
                << c.pages << " pages, after " << steps[i].name;
        }
        ASSERT_EQ(rig.index.IndexList.size(), 2) << c.pages << " pages";
        EXPECT_EQ(rig.index.IndexList.last(), QStringLiteral("y - %1").arg(c.pages));
    }
}

// A new pagination that would pass the page limit keeps the book open on
// the pages it had, at the reader's place, with its index, and says why.
TEST(ReaderSessionTest, TooManyPagesKeepTheOldPages)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, shortLines(33000))));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Lines")), AddToShelfResult::Added);
    rig.index.IndexList = {QStringLiteral("x - 1")};
    rig.display.showSpreadOf(5);
    const QStringList pagesBefore = rig.pages.PageArray;
    const PageState before = rig.pages;

    rig.view.setMainPageHeight(1); // one line a page: more than the limit
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    rig.session.repaginateKeepingPlace();
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(rig.pages.PageArray, pagesBefore);
    EXPECT_EQ(rig.pages.PageCount, before.PageCount);
    EXPECT_EQ(rig.pages.AllowableLines, before.AllowableLines);
    EXPECT_EQ(rig.pages.CurrentPage, 5);
    EXPECT_FALSE(rig.pages.LoadRunning);
    EXPECT_EQ(rig.index.IndexList, QStringList{QStringLiteral("x - 1")});
    EXPECT_EQ(rig.view.left, rig.pages.PageArray.at(4));
    EXPECT_EQ(rig.view.pageLabel, QStringLiteral("5 of %1").arg(before.PageCount));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.contains(QStringLiteral("32767 pages")));
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EEGEEEEEEEE"));
}

// A book too long to open says so, and leaves no progress on the page label.
TEST(ReaderSessionTest, ABookTooLongToOpenSaysWhy)
{
    ReaderRig rig;
    rig.view.setMainPageHeight(1);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    EXPECT_FALSE(rig.session.openBook(bookInBooksDirectory(rig, shortLines(33000))));
    EXPECT_FALSE(rig.book.BookIsOpen);
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_EQ(rig.platform.messageBox.calls[0].text,
              QStringLiteral("The book 'story' would have more than 32767 pages at this size and font."));
    EXPECT_TRUE(rig.view.pageLabel.isEmpty());
    EXPECT_FALSE(rig.view.pageLabelVisible);
    EXPECT_TRUE(rig.session.display().status.processLabel.isEmpty());
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EGGGGEEEGGE"));
}

// A listed book whose preference file cannot be written still closes, and
// the reader is told what was not saved and why.
TEST(ReaderSessionTest, ClosingTellsWhatCouldNotBeSaved)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, "Some words.\r\n")));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Words")), AddToShelfResult::Added);
    const QString file = rig.directories.DataDirectory + rig.shelfState.ShelfTable[0].PreferenceFile;
    const QByteArray before = readBytes(file);
    rig.platform.fileSystem.failOn(FileOperation::CopyFile, rig.shelfState.ShelfTable[0].PreferenceFile);
    rig.platform.fileSystem.failOn(FileOperation::ReplaceFileAtomically, rig.shelfState.ShelfTable[0].PreferenceFile);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    EXPECT_FALSE(rig.book.BookIsOpen);
    EXPECT_EQ(readBytes(file), before);
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(
        QStringLiteral("The reading place, index words and bookmarks of 'Words' could not be saved.\r")));
}

// Leaving the bookshelf without a choice sets the commands again: unlisting
// the book being read there makes Add available and the index unavailable.
TEST(ReaderSessionTest, LeavingTheBookshelfSetsTheCommands)
{
    ReaderRig rig;
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "A line of a book with a few spreads in it.\r\n";
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, text)));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Spreads")), AddToShelfResult::Added);
    ASSERT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EEGEEEEEEEE"));
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    rig.shelfDialog.queue([](Bookshelf& shelf) {
        shelf.UnlistSelection(0);
        return std::optional<ShelfChoice>();
    });
    rig.session.openBookCommand();
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(commandLooks(rig.session.commands()), QStringLiteral("EEEGGEEEEEE"));
}

// A book put on the shelf whose preference file cannot be written yet stays
// on the shelf; the reader is told, and the file is written at the close.
TEST(ReaderSessionTest, AddingTellsWhenTheNotesFileWaits)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.session.openBook(bookInBooksDirectory(rig, "Some words.\r\n")));
    rig.platform.fileSystem.failOn(FileOperation::CopyFile, QStringLiteral("BK0.PRF"));
    rig.platform.fileSystem.failOn(FileOperation::ReplaceFileAtomically, QStringLiteral("BK0.PRF"));
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Words")), AddToShelfResult::Added);
    const QString file = rig.directories.DataDirectory + QStringLiteral("BK0.PRF");
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(
        QStringLiteral("'Words' is on the bookshelf, but its notes file could not be written yet;")));

    rig.platform.fileSystem.clearFaults();
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    EXPECT_TRUE(readBytes(file).startsWith("Title = Words\r\n"));
    EXPECT_EQ(rig.platform.messageBox.calls.size(), 1);
}

// Closing a listed book read in full screen, with a bookmark, a string
// found and an index word: every unit that kept something of the book lets
// it go, in turn (full-screen reading first, the index last), and the close
// is announced after them all.
TEST(ReaderSessionTest, ClosingTellsEveryUnitInTurn)
{
    ReaderRig rig;
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "Line " + QByteArray::number(i) + " of a book about a harbour and its boats.\r\n";
    const QString path = bookInBooksDirectory(rig, text);
    ASSERT_TRUE(rig.session.openBook(path));
    ASSERT_EQ(rig.addToShelf(QStringLiteral("Harbour")), AddToShelfResult::Added);
    rig.session.bookIndex().BackGroundAddAWord(QStringLiteral("boats"));
    ASSERT_EQ(rig.index.IndexList.size(), 1);
    ASSERT_GE(rig.session.search().FindButtonClick(QStringLiteral("harbour")), 0);
    ASSERT_FALSE(rig.session.search().state().foundStrings.isEmpty());
    rig.bookmarks.Bookmarks.append(bookmark(QStringLiteral("Quay"), QString(), 100));
    rig.session.ToggleFullScreen();
    ASSERT_TRUE(rig.pages.FullScreenMode);
    ASSERT_TRUE(rig.pagination.hasKeptPages(path));

    NoticeLog log;
    rig.session.addObserver(&log);
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    rig.session.removeObserver(&log);

    EXPECT_FALSE(rig.pages.FullScreenMode);
    EXPECT_FALSE(rig.pagination.hasKeptPages(path));
    EXPECT_TRUE(rig.bookmarks.Bookmarks.isEmpty());
    EXPECT_TRUE(rig.session.search().state().foundStrings.isEmpty());
    EXPECT_TRUE(rig.index.IndexList.isEmpty());
    const qsizetype fullScreen = log.firstOf(Change::FullScreen);
    const qsizetype bookmarks = log.firstOf(Change::Bookmarks);
    const qsizetype search = log.firstOf(Change::Search);
    const qsizetype index = log.firstOf(Change::Index);
    ASSERT_GE(fullScreen, 0);
    EXPECT_LT(fullScreen, bookmarks);
    EXPECT_LT(bookmarks, search);
    EXPECT_LT(search, index);
    EXPECT_LT(index, log.notices.indexOf(Change::Book | Change::Pages));
}
