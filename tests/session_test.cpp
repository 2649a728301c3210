// The reader session on its own, with no window at all: the notices its
// observers get, and which commands it offers through a book's life.
#include "reader_rig.h"
#include "test_support.h"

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
    EXPECT_EQ(rig.session.windowCaption(), rig.session.names().ProductTitle + QStringLiteral(" - ") + path);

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
