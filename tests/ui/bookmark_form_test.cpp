// The Bookmarks dialog driven with the keyboard and mouse over a session
// with scripted input and message boxes.
#include "bookmarks/ui/bookmark_form.h"
#include "reader_rig.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

class BookmarkFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.openPages(QStringList(8, QStringLiteral("Some words of the book on this page.")));
    }

    void showForm()
    {
        list.showDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void clickEntry(int row, bool twice = false)
    {
        QListWidget* names = form.nameList();
        const QPoint centre = names->visualItemRect(names->item(row)).center();
        if (twice)
            QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, centre);
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < form.nameList()->count(); ++i)
            names.append(form.nameList()->item(i)->text());
        return names;
    }

    ReaderRig rig;
    BookmarkList& list = rig.session.bookmarkList();
    BookmarkForm form{rig.session, nullptr};
};

} // namespace

TEST_F(BookmarkFormTest, AddsAnnotatesRenamesDeletesAndGoes)
{
    showForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(form.addButton()->text(), QStringLiteral("Add current page"));
    EXPECT_FALSE(form.goButton()->isEnabled());
    EXPECT_FALSE(form.bookmarkText()->isEnabled());

    // Add closes the dialog; each bookmark is listed when it comes back.
    rig.platform.inputBox.queueAnswer(QStringLiteral("Harbour"));
    QTest::mouseClick(form.addButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    rig.display.showSpreadOf(5);
    showForm();
    rig.platform.inputBox.queueAnswer(QStringLiteral("Cove"));
    QTest::mouseClick(form.addButton(), Qt::LeftButton);
    showForm();
    EXPECT_EQ(shownNames(), (QStringList{"Harbour", "Cove"}));

    // Notes typed for one bookmark stay with it when another is chosen;
    // Ctrl+Enter starts a new line of them.
    clickEntry(0);
    EXPECT_EQ(form.addButton()->text(), QStringLiteral("Move Mark Here"));
    EXPECT_TRUE(form.renButton()->isEnabled());
    QTest::mouseClick(form.bookmarkText()->viewport(), Qt::LeftButton);
    QTest::keyClicks(form.bookmarkText(), QStringLiteral("Fish market"));
    QTest::keyClick(form.bookmarkText(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.bookmarkText(), QStringLiteral("at dawn"));
    clickEntry(1);
    EXPECT_EQ(list.Bookmarks()[0].Notes, QStringLiteral("Fish market\nat dawn"));
    EXPECT_TRUE(form.bookmarkText()->toPlainText().isEmpty());

    rig.platform.inputBox.queueAnswer(QStringLiteral("Cove of gulls"));
    QTest::mouseClick(form.renButton(), Qt::LeftButton);
    EXPECT_EQ(shownNames(), (QStringList{"Harbour", "Cove of gulls"}));
    QTest::mouseClick(form.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Harbour")});
    EXPECT_EQ(form.addButton()->text(), QStringLiteral("Add current page"));
    EXPECT_FALSE(form.deleteButton()->isEnabled());

    // A double click goes to the bookmark's spread and closes the dialog.
    clickEntry(0);
    clickEntry(0, true);
    EXPECT_EQ(rig.pages.CurrentPage, 1);
    EXPECT_FALSE(form.isVisible());

    // Enter in the notes, Escape and the window manager's close all exit.
    const std::function<void()> closings[] = {
        [&] { QTest::keyClick(form.bookmarkText(), Qt::Key_Return); },
        [&] { QTest::keyClick(form.nameList(), Qt::Key_Escape); },
        [&] { form.close(); },
    };
    for (const auto& close : closings) {
        showForm();
        clickEntry(0);
        close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(list.dialog().shown);
        EXPECT_EQ(list.dialog().selected, -1);
    }
    EXPECT_EQ(list.Bookmarks()[0].Notes, QStringLiteral("Fish market\nat dawn"));
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// The dialog hides when another window becomes active, keeping its
// selection and the typed notes, but not while its own input box is up.
TEST_F(BookmarkFormTest, HidesWhenInactiveExceptForItsOwnQuestions)
{
    QWidget other;
    other.show();
    rig.platform.inputBox.queueAnswer(QStringLiteral("Harbour"));
    list.AddButtonClick();
    showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    clickEntry(0);

    rig.platform.inputBox.whileAsking = [&] {
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        QTest::qWait(50);
    };
    rig.platform.inputBox.queueAnswer(QStringLiteral("Old harbour"));
    QTest::mouseClick(form.renButton(), Qt::LeftButton);
    rig.platform.inputBox.whileAsking = nullptr;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Old harbour")});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QTest::mouseClick(form.bookmarkText()->viewport(), Qt::LeftButton);
    QTest::keyClicks(form.bookmarkText(), QStringLiteral("Nets"));
    other.activateWindow();
    QTRY_VERIFY(!form.isVisible());
    EXPECT_EQ(list.Bookmarks()[0].Notes, QStringLiteral("Nets"));
    EXPECT_EQ(list.dialog().selected, 0);
}
