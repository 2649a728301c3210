// Go to Page: the number asked for, brought within the book, and the
// spread that holds it.
#include "reader_rig.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// A book of nine short pages, shown from its first spread.
struct NinePages : ::testing::Test {
    // Each page's text names its number, so a test can tell which page is on show.
    NinePages()
    {
        QStringList texts;
        for (int page = 1; page <= 9; ++page)
            texts.append(QStringLiteral("page %1").arg(page));
        rig.openPages(texts);
    }

    // Queues the answer before running the command, because the command reads it from the input
    // box. Even a refused answer is expected to return true.
    void goTo(const QString& answer)
    {
        rig.platform.inputBox.queueAnswer(answer);
        EXPECT_TRUE(rig.session.runCommand(Command::GoToPage));
    }

    ReaderRig rig;
};

TEST_F(NinePages, ShowsTheSpreadHoldingThePageAsked)
{
    struct Case {
        const char* answer;
        qint32 leftPage;
    };
    // Numbers past either end land on the first or the last spread.
    const Case cases[] = {{"5", 5}, {"6", 5}, {" 8 ", 7}, {"9", 9}, {"1", 1},
                          {"0", 1}, {"-3", 1}, {"10", 9}, {"99999999999999999", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from spread 3, so every expected page differs from the one already
        // shown.
        rig.display.showSpreadOf(3);
        goTo(QString::fromLatin1(c.answer));
        EXPECT_EQ(rig.pages.CurrentPage, c.leftPage);
    }
    // Bringing a number within the book raises no message.
    EXPECT_TRUE(rig.platform.messageBox.calls.isEmpty());
}

TEST_F(NinePages, AsksWithTheBooksPagesAndProposesTheCurrentOne)
{
    rig.display.showSpreadOf(7);
    goTo(QStringLiteral("2"));
    ASSERT_EQ(rig.platform.inputBox.calls.size(), 1);
    const InputRequest& asked = rig.platform.inputBox.calls.first();
    EXPECT_EQ(asked.prompt, QStringLiteral("Go to which page (1 to 9)?"));
    EXPECT_EQ(asked.title, QStringLiteral("Go to Page"));
    // The proposed answer is the left page of the spread on show.
    EXPECT_EQ(asked.proposed, QStringLiteral("7"));
    EXPECT_EQ(rig.pages.CurrentPage, 1);
    EXPECT_TRUE(rig.view.left.contains(QStringLiteral("page 1")));
    EXPECT_TRUE(rig.view.right.contains(QStringLiteral("page 2")));
}

TEST_F(NinePages, AWordIsRefusedAndACancelChangesNothing)
{
    rig.display.showSpreadOf(5);
    goTo(QStringLiteral("seven"));
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_EQ(rig.platform.messageBox.calls.first().text, QStringLiteral("'seven' is not a page number."));
    EXPECT_EQ(rig.pages.CurrentPage, 5);

    // After a cancel, the page stays put and no second message appears.
    rig.platform.inputBox.queueCancel();
    rig.session.runCommand(Command::GoToPage);
    EXPECT_EQ(rig.pages.CurrentPage, 5);
    EXPECT_EQ(rig.platform.messageBox.calls.size(), 1);
}

// With no book open, the command still succeeds but asks nothing.
TEST(GoToPageTest, NothingIsAskedWithoutABook)
{
    ReaderRig rig;
    EXPECT_TRUE(rig.session.runCommand(Command::GoToPage));
    EXPECT_TRUE(rig.platform.inputBox.calls.isEmpty());
}

} // namespace
