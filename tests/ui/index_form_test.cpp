// The index dialog driven as a reader would: opened from the main window,
// a word added, its line clicked, a page double-clicked, a word pressed on
// a page, everything removed, closed by the window manager, and hidden when
// the book closes.
#include "index/ui/index_form.h"
#include "platform/qt/page_view.h"
#include "program/application.h"

#include "platform/scripted_platform.h"
#include "program_window.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quillon {
namespace {

class IndexFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::startProgram(m_app));
        ASSERT_TRUE(test::openGeneratedBook(m_app, QStringLiteral("voyage.txt"), 30000));
        m_platform.inputBox.queueAnswer(QStringLiteral("Voyage"));
        ASSERT_EQ(m_app.session().addToShelf(), AddToShelfResult::Added);
        m_app.runCommand(Command::Index);
        ASSERT_TRUE(form().isVisible());
    }

    BookMain& window() { return m_app.mainWindow(); }
    IndexForm& form() { return m_app.indexForm(); }
    void click(IndexForm::Button button) { QTest::mouseClick(form().button(button), Qt::LeftButton); }
    QStringList shownLines()
    {
        QStringList lines;
        for (int row = 0; row < form().indexList()->count(); ++row)
            lines.append(form().indexList()->item(row)->text());
        return lines;
    }

    QTemporaryDir m_dir;
    ScriptedPlatform m_platform;
    QuillonApp m_app{m_platform.platform(), m_dir.path()};
};

} // namespace

TEST_F(IndexFormTest, AWordFromAddToItsPageAndAway)
{
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Index for Voyage"));
    EXPECT_FALSE(form().button(IndexForm::RemoveSelection)->isEnabled());

    // The word of the third page's first line, added with the Add button.
    const QString third = m_app.pages().PageArray[2];
    const QString word = third.mid(4, third.indexOf(u' ', 4) - 4);
    m_platform.inputBox.queueAnswer(word);
    click(IndexForm::Add);
    ASSERT_EQ(shownLines().size(), 1);
    EXPECT_TRUE(shownLines()[0].startsWith(word + QStringLiteral(" - ")));

    // Its line clicked: the "Go to:" pages and the selection buttons.
    QListWidget* lines = form().indexList();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(0)).center());
    ASSERT_GT(form().pageList()->count(), 0);
    EXPECT_TRUE(form().button(IndexForm::RemoveSelection)->isEnabled());

    // A page double-clicked: its spread, with the word selected.
    QListWidget* pages = form().pageList();
    const int page = pages->item(0)->text().toInt();
    const QRect place = pages->visualItemRect(pages->item(0));
    // An item view takes a double click only on the item just pressed.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(pages->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(m_app.pages().CurrentPage, page % 2 == 0 ? page - 1 : page);
    PageView* pane = window().page(page % 2 == 0 && page > 1 ? 1 : 0);
    EXPECT_EQ(pane->selectedText().toLower(), word.toLower());

    // A press on that selection offers the word; the reader keeps it, and
    // the index asks whether to update it.
    m_platform.inputBox.queueAnswer(word);
    m_platform.messageBox.queueAnswer(MessageAnswer::No);
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_platform.inputBox.calls.last().proposed, word);
    EXPECT_FALSE(pane->hasSelection());
    EXPECT_EQ(shownLines().size(), 1);

    // Remove All, answered Yes.
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    click(IndexForm::RemoveAll);
    EXPECT_TRUE(shownLines().isEmpty());
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

// The dialog has no close box; the window manager's close acts as Close,
// and a closed book takes its index dialog with it.
TEST_F(IndexFormTest, ClosedByTheWindowManagerAndWithTheBook)
{
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().windowFlags() & Qt::WindowCloseButtonHint);

    m_app.runCommand(Command::Index);
    ASSERT_TRUE(form().isVisible());
    ASSERT_TRUE(m_app.session().closeBook(CloseQuestion::DontAsk));
    EXPECT_FALSE(form().isVisible());
}

} // namespace quillon
