// The bookshelf and move/copy dialogs driven with the keyboard and mouse.
#include "reader_rig.h"
#include "shelf/book_list_form.h"
#include "shelf/move_copy_form.h"
#include "shelf/summary_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Runs action once the window is shown and events have settled. A window
// the action leaves open is closed after a while, so a fault fails the test
// instead of hanging it.
void whenShown(QWidget& window, std::function<void()> action)
{
    // The zero-delay timer is queued before the blocking call that shows the window (chooseIntake,
    // OfferBookList or showSummary) and fires from the event loop that call runs. Because it is
    // tied to window, Qt drops it if the window is destroyed first.
    QTimer::singleShot(0, &window, [&window, action = std::move(action)] {
        // Polls for up to 2 seconds while processing events, so action never runs against a window
        // that has not appeared yet.
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 2000);
        action();
        // If action ended the dialog, the blocking call is already returning and no watchdog is
        // needed.
        if (!window.isVisible())
            return;
        // The watchdog is armed only after action returns, so its 5 seconds count from then.
        // ADD_FAILURE records the fault but lets the test go on, and hiding the window lets the
        // blocking call return.
        QTimer::singleShot(5000, &window, [&window] {
            if (window.isVisible()) {
                ADD_FAILURE() << "the window was left open";
                window.hide();
            }
        });
    });
}

// Each title gets its own small book file outside the books directory and is shelved under exactly
// that title. Blanks are kept, and a repeated title makes a second row. The result of addToShelf
// is not checked here.
void listBooks(ReaderRig& rig, const QStringList& titles)
{
    for (const QString& title : titles) {
        rig.opener.openFromCommandLine(rig.elsewhere(title + QStringLiteral(".txt"), "Some text."));
        rig.addToShelf(title);
    }
    // Closing without a question leaves no book open when a form is built over rig.shelf.
    rig.session.CloseCurrentBook(CloseQuestion::DontAsk);
}

} // namespace

TEST(MoveCopyFormTest, ComesUpWithMoveSelectedAndAnswersTheChoice)
{
    MoveCopyForm form(nullptr);
    bool okEnabledAtStart = false;
    whenShown(form, [&] {
        // Captured inside the showing and checked after chooseIntake returns: at the start, OK is
        // enabled and option 0, the Move choice, is already checked.
        okEnabledAtStart = form.okButton()->isEnabled() && form.option(0)->isChecked();
        // Clicks near the left edge at half height, so the click lands on the radio button itself
        // rather than on empty space to its right.
        QTest::mouseClick(form.option(1), Qt::LeftButton, {}, QPoint(5, form.option(1)->height() / 2));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Copy);
    EXPECT_TRUE(okEnabledAtStart);
    EXPECT_FALSE(form.isVisible());

    // The second showing presses Return without touching the options and gets Move, although Copy
    // was picked last time. This shows that each showing starts again at option 0.
    whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Return); });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Move);
}

TEST(BookListFormTest, EmptyShelfFocusesBrowseAndCancelEnds)
{
    ReaderRig rig;
    BookListForm form(rig.shelf, nullptr);
    bool browseFocused = false;
    whenShown(form, [&] {
        // Either focus query is accepted: QApplication::focusWidget is null while the application
        // is not active, but the form still remembers which child holds its focus.
        browseFocused = QApplication::focusWidget() == form.titleButton(BookListForm::BrowseButton)
            || form.focusWidget() == form.titleButton(BookListForm::BrowseButton);
        EXPECT_EQ(form.titleButton(BookListForm::CancelButton)->text(), QStringLiteral("Cancel"));
        EXPECT_FALSE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        // Escape ends the dialog the way Cancel does, so OfferBookList returns no choice.
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_FALSE(form.OfferBookList());
    EXPECT_TRUE(browseFocused);
    EXPECT_EQ(form.bookList()->count(), 0);
}

TEST(BookListFormTest, ListsTitlesAndOpensTheDoubleClickedEntry)
{
    ReaderRig rig;
    // " Alpha " keeps its blanks in the list file, and the two Beta titles make two separate rows.
    listBooks(rig, {QStringLiteral(" Alpha "), QStringLiteral("Beta"), QStringLiteral("Beta")});
    BookListForm form(rig.shelf, nullptr);
    QStringList shown;
    whenShown(form, [&] {
        for (int i = 0; i < form.bookList()->count(); ++i)
            shown.append(form.bookList()->item(i)->text());
        QListWidget* list = form.bookList();
        // item(2) is the third row, the later of the two Beta entries, so the row returned in the
        // choice tells the duplicates apart.
        const QRect second = list->visualItemRect(list->item(2));
        // The single click selects the row, which is what enables Open. The double click then
        // opens it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    });
    const std::optional<ShelfChoice> choice = form.OfferBookList();
    // The list shows titles trimmed, so " Alpha " appears as "Alpha".
    EXPECT_EQ(shown, (QStringList{"Alpha", "Beta", "Beta"}));
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->listed);
    EXPECT_EQ(choice->row, 2);
}

// After any button the last one reads "Close"; the next showing reads "Cancel".
TEST(BookListFormTest, CancelBecomesCloseAndBack)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("Only")});
    BookListForm form(rig.shelf, nullptr);
    QString afterSummary;
    whenShown(form, [&] {
        form.bookList()->setCurrentRow(0);
        // Queued before the Summary click, this timer runs inside the summary form's own loop and
        // closes that form, which lets click() return.
        QTimer::singleShot(0, &form, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(form.summaryForm()->isVisible(), 2000);
            EXPECT_EQ(form.summaryForm()->titleText()->text(), QStringLiteral("Only"));
            form.summaryForm()->closeButton()->click();
        });
        form.titleButton(BookListForm::SummaryButton)->click();
        // Read right after the summary form returns, while the list form is still up.
        afterSummary = form.titleButton(BookListForm::CancelButton)->text();
        form.titleButton(BookListForm::CancelButton)->click();
    });
    EXPECT_FALSE(form.OfferBookList());
    EXPECT_EQ(afterSummary, QStringLiteral("Close"));
    // On the next showing the label reads Cancel again, so the label is reset each time
    // OfferBookList shows the form.
    whenShown(form, [&] {
        EXPECT_EQ(form.titleButton(BookListForm::CancelButton)->text(), QStringLiteral("Cancel"));
        form.titleButton(BookListForm::CancelButton)->click();
    });
    // The result of this second showing is not checked; it exists only for the label check above.
    form.OfferBookList();
}

TEST(BookListFormTest, UnlistRemovesTheEntryAfterTheQuestion)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("Keep"), QStringLiteral("Drop")});
    BookListForm form(rig.shelf, nullptr);
    // The answers are used in order: the first Unlist gets No and keeps the entry, the second gets
    // Yes and removes it.
    rig.platform.messageBox.queueAnswer(MessageAnswer::No);
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    QStringList left;
    whenShown(form, [&] {
        form.bookList()->setCurrentRow(1);
        form.titleButton(BookListForm::UnlistButton)->click(); // No: stays
        form.bookList()->setCurrentRow(1);
        form.titleButton(BookListForm::UnlistButton)->click(); // Yes: goes
        for (int i = 0; i < form.bookList()->count(); ++i)
            left.append(form.bookList()->item(i)->text());
        // Once the selected row is gone, the test expects Open to be disabled.
        EXPECT_FALSE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        form.titleButton(BookListForm::CancelButton)->click();
    });
    form.OfferBookList();
    EXPECT_EQ(left, QStringList{"Keep"});
    // loadShelf reads the list file back, which shows the removal reached the file and not only
    // the widget.
    EXPECT_EQ(rig.shelf.loadShelf(), QStringList{"Keep"});
}

TEST(BookListFormTest, BrowseDriveEndsWithTheFile)
{
    ReaderRig rig;
    const QString path = rig.elsewhere(QStringLiteral("picked.txt"), "x");
    // The first Browse uses up the queued cancel and the form stays up. The second gets the path
    // and ends the dialog.
    rig.platform.openFileDialog.queueCancel();
    rig.platform.openFileDialog.queueAnswer(path);
    BookListForm form(rig.shelf, nullptr);
    whenShown(form, [&] {
        form.titleButton(BookListForm::BrowseButton)->click(); // cancelled: stays open
        EXPECT_TRUE(form.isVisible());
        form.titleButton(BookListForm::BrowseButton)->click();
    });
    const std::optional<ShelfChoice> choice = form.OfferBookList();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, path);
    // A browsed file comes back with its path and listed false, unlike a shelf row.
    EXPECT_FALSE(choice->listed);
}

// The keys alone: the list's focus mark picks nothing, the first arrow key
// picks the marked entry and Enter opens it.
TEST(BookListFormTest, KeysPickAndOpenTheOnlyEntry)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("Only")});
    BookListForm form(rig.shelf, nullptr);
    bool openBeforeKeys = true;
    bool openAfterDown = false;
    whenShown(form, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(form.bookList()->hasFocus(), 2000);
        // A focus mark on the only row is not a selection, so Open starts disabled.
        openBeforeKeys = form.titleButton(BookListForm::OpenButton)->isEnabled();
        QTest::keyClick(form.bookList(), Qt::Key_Down);
        openAfterDown = form.titleButton(BookListForm::OpenButton)->isEnabled();
        QTest::keyClick(form.bookList(), Qt::Key_Return);
    });
    const std::optional<ShelfChoice> choice = form.OfferBookList();
    EXPECT_FALSE(openBeforeKeys);
    EXPECT_TRUE(openAfterDown);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->row, 0);
}

TEST(MoveCopyFormTest, ArrowKeysMoveTheChoice)
{
    MoveCopyForm form(nullptr);
    whenShown(form, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(form.option(0)->hasFocus(), 2000);
        // Keys are sent to whatever holds focus, so they go through the radio group's own arrow
        // handling. Down moves from option 0 to option 1, which is Copy, and Return accepts it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Copy);
}

// Closing the dialog without OK must never move (and so delete) the file.
TEST(MoveCopyFormTest, ClosingWithoutOkLeavesTheFile)
{
    MoveCopyForm form(nullptr);
    // The same form is shown twice: once closed through the window, once dismissed with Escape.
    // Each must give Leave.
    whenShown(form, [&] { form.close(); });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Leave);
    whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Leave);
}

TEST(SummaryFormTest, EnterAndEscapeClose)
{
    SummaryForm form(nullptr);
    PreferenceSummary summary;
    summary.TitleText = QStringLiteral("A title");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Sends the key to the focused child, or to the form itself when the application has no
        // focus widget.
        whenShown(form, [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key); });
        form.showSummary(summary, nullptr);
        EXPECT_FALSE(form.isVisible());
        // The title label keeps the text from summary.TitleText after the form has closed.
        EXPECT_EQ(form.titleText()->text(), QStringLiteral("A title"));
    }
}
