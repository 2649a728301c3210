// The Contents dialog driven with the keyboard and mouse over a session
// whose pages are put together by hand.
#include "contents/ui/contents_form.h"
#include "reader_rig.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

QStringList listed(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

} // namespace

TEST(ContentsFormTest, ListsTheHeadingsAndGoesToTheirSpreads)
{
    ReaderRig rig;
    const QString plain = QStringLiteral("Nothing but text on this page.\r\n");
    // Six pages make three spreads whose left pages are 1, 3 and 5; the expected list shows page
    // 3's "CHAPTER I THE START " as "CHAPTER I: THE START — 3" and page 5's heading, split over
    // two lines, as "Chapter II. The Middle — 5", while page 1's "PREFACE" is left out.
    rig.openPages({QStringLiteral("A Tale \r\n\r\nPREFACE \r\nSome words.\r\n"), plain,
                   QStringLiteral("Text.\r\n\r\nCHAPTER I THE START \r\nIt began.\r\n"), plain,
                   QStringLiteral("Text.\r\n\r\nChapter II.\r\nThe Middle \r\nIt went on.\r\n"), plain});
    ContentsForm form(rig.session, nullptr);
    QListWidget* list = form.contentsList();

    // The Contents command both reports success and shows the form, so the wait below needs no
    // direct call on the form.
    ASSERT_TRUE(rig.session.runCommand(Command::Contents));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Contents"));
    EXPECT_EQ(listed(list), (QStringList{QStringLiteral("CHAPTER I: THE START \u2014 3"),
                                         QStringLiteral("Chapter II. The Middle \u2014 5")}));
    // The first heading is current as soon as the list opens, so Down then lands on the second.
    EXPECT_EQ(list->currentRow(), 0);

    // Enter on a heading shows its spread and puts the dialog away.
    QTest::keyClick(list, Qt::Key_Down);
    // Row 1 holds "Chapter II", so Enter should show spread 5.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(rig.session.contents().state().shown);
    EXPECT_EQ(rig.pages.CurrentPage, 5);

    // So does a double click.
    rig.session.runCommand(Command::Contents);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect first = list->visualItemRect(list->item(0));
    // A single click first makes row 0 current, and the double click then goes to its page 3.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(rig.pages.CurrentPage, 3);

    // Escape and the window manager's close put it away where it was.
    const std::function<void()> closings[] = {
        [&] { QTest::keyClick(list, Qt::Key_Escape); },
        [&] { form.close(); },
    };
    // Each way of closing only hides the dialog, so the page stays at 3 from the double click and
    // the shown flag is cleared.
    for (const auto& close : closings) {
        rig.session.runCommand(Command::Contents);
        ASSERT_TRUE(form.isVisible());
        close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(rig.session.contents().state().shown);
        EXPECT_EQ(rig.pages.CurrentPage, 3);
    }
    // Any call on the scripted platform that no test step expected is counted here.
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

TEST(ContentsFormTest, SaysSoWhenNoChapterIsFound)
{
    ReaderRig rig;
    rig.openPages({QStringLiteral("Only text.\r\n"), QStringLiteral("More text.\r\n")});
    ContentsForm form(rig.session, nullptr);
    rig.session.runCommand(Command::Contents);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = form.contentsList();
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("No chapters found")});
    // The placeholder row cannot be selected, so Enter below leaves the dialog up and the page at
    // 1.
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsSelectable);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(rig.pages.CurrentPage, 1);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}
