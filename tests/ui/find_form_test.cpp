// The String Search dialog driven with the keyboard and mouse over a
// session with scripted message boxes.
#include "reader_rig.h"
#include "search/ui/find_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

QStringList listed(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

TEST(FindFormTest, SearchesWithEnterAndCancelsEveryWay)
{
    ReaderRig rig;
    const QString plain = QStringLiteral("Nothing to see on this page.");
    // "lantern" is on page 3, the left page of spread 3, and on page 6, the right page of spread
    // 5; hence the current pages 3 then 5 and selected pagers 0 then 1 below.
    rig.openPages({plain, plain, QStringLiteral("A lantern lit."), plain, plain, QStringLiteral("A lantern out.")});
    FindForm form(rig.session, nullptr);
    QLineEdit* field = form.findCombo()->lineEdit();

    rig.session.search().showDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("String Search"));
    // A new search starts from the first page, with case ignored and whole words off.
    EXPECT_TRUE(form.fromFirstPage()->isChecked());
    EXPECT_FALSE(form.matchCase()->isChecked());
    EXPECT_TRUE(form.wholeWordOnly()->isVisible());
    EXPECT_FALSE(form.wholeWordOnly()->isChecked());
    EXPECT_EQ(form.findButton()->text(), QStringLiteral("Find"));

    // Enter runs a step; only found strings join the list.
    QTest::keyClicks(field, QStringLiteral("lantern"));
    // Enter in the combo's line edit runs the same step as the Find button, and after a match the
    // search carries on from the current page.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(rig.pages.CurrentPage, 3);
    EXPECT_EQ(rig.view.selectedPager, 0);
    EXPECT_EQ(form.findButton()->text(), QStringLiteral("Find Next"));
    EXPECT_TRUE(form.fromCurrentPage()->isChecked());
    QTest::mouseClick(form.findButton(), Qt::LeftButton);
    EXPECT_EQ(rig.pages.CurrentPage, 5);
    EXPECT_EQ(rig.view.selectedPager, 1);
    // No third lantern exists, so an Ok answer is queued for the message box, and the search
    // resets to the first page.
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(rig.platform.messageBox.calls.last().text,
              QStringLiteral("No more occurences of this search string were found."));
    EXPECT_TRUE(form.fromFirstPage()->isChecked());
    EXPECT_EQ(form.findButton()->text(), QStringLiteral("Find"));

    // "gull" matches nothing, so the history keeps only "lantern" though the line edit still shows
    // "gull"; "lantern" appears once although it was searched three times.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("gull"));
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(listed(form.findCombo()), QStringList{QStringLiteral("lantern")});
    EXPECT_EQ(form.findCombo()->currentText(), QStringLiteral("gull"));

    // A key in the field after a match starts anew from the first page.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("lit"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(form.fromCurrentPage()->isChecked());
    // End changes no text, yet any key in the field after a match sends the next search back to
    // the first page.
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_TRUE(form.fromFirstPage()->isChecked());
    EXPECT_EQ(form.findButton()->text(), QStringLiteral("Find"));

    for (QCheckBox* option : {form.matchCase(), form.wholeWordOnly()})
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
    EXPECT_TRUE(rig.session.search().state().MatchCase);
    EXPECT_TRUE(rig.session.search().state().WholeWordOnly);

    // Cancel, Escape and the window manager's close each put it away, ready
    // for a new search.
    const std::function<void()> closings[] = {
        [&] { QTest::mouseClick(form.cancelButton(), Qt::LeftButton); },
        [&] { QTest::keyClick(field, Qt::Key_Escape); },
        [&] { form.close(); },
    };
    // Each closing is tried on a freshly shown dialog and must clear the shown flag and reset the
    // start to the first page.
    for (const auto& close : closings) {
        rig.session.search().showDialog();
        ASSERT_TRUE(form.isVisible());
        close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(rig.session.search().state().shown);
        EXPECT_TRUE(form.fromFirstPage()->isChecked());
    }
    // The history keeps only strings that were found, in the order they were first found.
    EXPECT_EQ(listed(form.findCombo()), (QStringList{"lantern", "lit"}));
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}
