// The bookshelf and move/copy dialogs driven with the keyboard and mouse.
#include "library/preference_file.h"
#include "reader_rig.h"
#include "test_support.h"
#include "shelf/book_list_form.h"
#include "shelf/move_copy_form.h"
#include "shelf/summary_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
    // A zero timer fires only once the caller's blocking call has started its own event loop.
    // Tying the timer to the window drops it if the window is destroyed first.
    QTimer::singleShot(0, &window, [&window, action = std::move(action)] {
        // Events are processed for up to 2000 ms while waiting, so the window is seen shown before
        // the action drives it.
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 2000);
        action();
        // When the action closed the window, the caller has already been released, and no watchdog
        // is needed.
        if (!window.isVisible())
            return;
        // Hiding the window after 5000 ms lets the blocked caller return, so the test fails rather
        // than hangs. The lambda holds the window by reference, so the window must outlive the
        // timer.
        QTimer::singleShot(5000, &window, [&window] {
            if (window.isVisible()) {
                ADD_FAILURE() << "the window was left open";
                window.hide();
            }
        });
    });
}

void listBooks(ReaderRig& rig, const QStringList& titles)
{
    for (const QString& title : titles) {
        // Each title gets its own file opened from outside the book directory before it is
        // shelved, so duplicate titles become separate entries.
        rig.opener.openFromCommandLine(rig.elsewhere(title + QStringLiteral(".txt"), "Some text."));
        rig.addToShelf(title);
    }
    // The last opened book is closed without a question, so the shelf is shown with no book being
    // read.
    rig.session.CloseCurrentBook(CloseQuestion::DontAsk);
}

} // namespace

TEST(MoveCopyFormTest, ComesUpWithMoveSelectedAndAnswersTheChoice)
{
    // chooseIntake shows the form, blocks until it closes and returns the option chosen.
    MoveCopyForm form(nullptr);
    bool okEnabledAtStart = false;
    whenShown(form, [&] {
        // This is read before any click, so it records how the form first comes up.
        okEnabledAtStart = form.okButton()->isEnabled() && form.option(0)->isChecked();
        // The click lands 5 pixels in from the left at mid-height on the second option.
        QTest::mouseClick(form.option(1), Qt::LeftButton, {}, QPoint(5, form.option(1)->height() / 2));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Copy);
    EXPECT_TRUE(okEnabledAtStart);
    EXPECT_FALSE(form.isVisible());

    // Return with no other input takes Move, so the Copy picked during the first showing is not
    // carried over.
    whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Return); });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Move);
}

TEST(BookListFormTest, EmptyShelfFocusesBrowseAndCancelEnds)
{
    ReaderRig rig;
    BookListForm form(rig.shelf, nullptr);
    bool browseFocused = false;
    whenShown(form, [&] {
        // Both focus records are checked, because the application focus widget is set only while
        // the form is the active window.
        browseFocused = QApplication::focusWidget() == form.titleButton(BookListForm::BrowseButton)
            || form.focusWidget() == form.titleButton(BookListForm::BrowseButton);
        EXPECT_EQ(form.titleButton(BookListForm::CancelButton)->text(), QStringLiteral("Cancel"));
        EXPECT_FALSE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    // An empty optional means nothing was chosen.
    EXPECT_FALSE(form.OfferBookList());
    EXPECT_TRUE(browseFocused);
    EXPECT_EQ(form.bookList()->count(), 0);
}

TEST(BookListFormTest, ListsTitlesAndOpensTheDoubleClickedEntry)
{
    ReaderRig rig;
    // The first title is padded with spaces, and two titles are the same, so the shown texts prove
    // trimming and prove that duplicates are kept.
    listBooks(rig, {QStringLiteral(" Alpha "), QStringLiteral("Beta"), QStringLiteral("Beta")});
    BookListForm form(rig.shelf, nullptr);
    QStringList shown;
    whenShown(form, [&] {
        for (int i = 0; i < form.bookList()->count(); ++i)
            shown.append(form.bookList()->item(i)->text());
        QListWidget* list = form.bookList();
        // Row 2 is the second "Beta". A single click selects it and enables Open, and the
        // double-click then opens it and ends the list.
        const QRect second = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    });
    const std::optional<ShelfChoice> choice = form.OfferBookList();
    EXPECT_EQ(shown, (QStringList{"Alpha", "Beta", "Beta"}));
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->listed);
    // Row 2 rather than row 1 shows the choice is made by position, not by title.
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
        // The summary blocks inside click(), so the steps that run while it is open must be queued
        // before the click.
        QTimer::singleShot(0, &form, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(form.summaryForm()->isVisible(), 2000);
            EXPECT_EQ(form.summaryForm()->titleText()->text(), QStringLiteral("Only"));
            form.summaryForm()->okButton()->click();
        });
        form.titleButton(BookListForm::SummaryButton)->click();
        // This is read after the summary has closed, when the last button reads "Close".
        afterSummary = form.titleButton(BookListForm::CancelButton)->text();
        form.titleButton(BookListForm::CancelButton)->click();
    });
    EXPECT_FALSE(form.OfferBookList());
    EXPECT_EQ(afterSummary, QStringLiteral("Close"));
    whenShown(form, [&] {
        EXPECT_EQ(form.titleButton(BookListForm::CancelButton)->text(), QStringLiteral("Cancel"));
        form.titleButton(BookListForm::CancelButton)->click();
    });
    // The result is ignored; this showing only checks that the label went back to "Cancel".
    form.OfferBookList();
}

TEST(BookListFormTest, UnlistRemovesTheEntryAfterTheQuestion)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("Keep"), QStringLiteral("Drop")});
    BookListForm form(rig.shelf, nullptr);
    // The answers are used in order: the first question gets No and the second gets Yes.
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
        // Once "Drop" is gone no row is selected, so Open is disabled.
        EXPECT_FALSE(form.titleButton(BookListForm::OpenButton)->isEnabled());
        form.titleButton(BookListForm::CancelButton)->click();
    });
    form.OfferBookList();
    EXPECT_EQ(left, QStringList{"Keep"});
    // loadShelf reads the stored shelf, so the removal went further than the list widget.
    EXPECT_EQ(rig.shelf.loadShelf(), QStringList{"Keep"});
}

TEST(BookListFormTest, BrowseDriveEndsWithTheFile)
{
    ReaderRig rig;
    const QString path = rig.elsewhere(QStringLiteral("picked.txt"), "x");
    // The first browse gets a cancel and the second gets the path.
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
    // A file picked by browsing is not on the shelf, so listed is false.
    EXPECT_FALSE(choice->listed);
}

// The keys alone: the only entry comes up selected, so Enter opens it.
TEST(BookListFormTest, EnterOpensTheOnlyEntry)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("Only")});
    BookListForm form(rig.shelf, nullptr);
    bool openEnabled = false;
    whenShown(form, [&] {
        // Focus arrives only after the window is shown, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(form.bookList()->hasFocus(), 2000);
        openEnabled = form.titleButton(BookListForm::OpenButton)->isEnabled()
            && form.titleButton(BookListForm::OpenButton)->isDefault();
        // Return goes to the list itself, and Open, as the default button, takes it.
        QTest::keyClick(form.bookList(), Qt::Key_Return);
    });
    const std::optional<ShelfChoice> choice = form.OfferBookList();
    EXPECT_TRUE(openEnabled);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->row, 0);
}

struct PreselectRow {
    // -1 means no book is opened before the list is shown.
    int openRow;   // the listed book being read; -1 none
    int selected;  // the row that comes up selected
};

// The book being read comes up selected, else the first entry.
TEST(BookListFormTest, TheBookBeingReadComesUpSelected)
{
    ReaderRig rig;
    listBooks(rig, {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    BookListForm form(rig.shelf, nullptr);
    // The last row opens row 0 after row 2 was selected, so its selection must come from the open
    // book, not from what was left over.
    const PreselectRow rows[] = {{-1, 0}, {1, 1}, {2, 2}, {0, 0}};
    for (const PreselectRow& row : rows) {
        SCOPED_TRACE(row.openRow);
        if (row.openRow >= 0) {
            // The row is narrowed to qint16 for OpeningAFile.
            const qint16 openRow = qint16(row.openRow);
            // The queued answer stands in for the next book list, so OpenBookCommand opens that
            // shelf row without any window.
            rig.shelfDialog.queue([openRow](Bookshelf& shelf) { return shelf.OpeningAFile(openRow); });
            rig.opener.OpenBookCommand();
            ASSERT_TRUE(rig.book.BookIsOpen);
            ASSERT_TRUE(rig.book.BookIsListed);
            ASSERT_EQ(rig.book.CurrentShelfIndex, row.openRow);
        }
        int selected = -1;
        bool openEnabled = false;
        whenShown(form, [&] {
            const QList<QListWidgetItem*> items = form.bookList()->selectedItems();
            // Anything other than exactly one selected item counts as -1.
            selected = items.size() == 1 ? form.bookList()->row(items.first()) : -1;
            openEnabled = form.titleButton(BookListForm::OpenButton)->isEnabled();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        EXPECT_FALSE(form.OfferBookList());
        EXPECT_EQ(selected, row.selected);
        EXPECT_TRUE(openEnabled);
    }
}

TEST(MoveCopyFormTest, ArrowKeysMoveTheChoice)
{
    MoveCopyForm form(nullptr);
    whenShown(form, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(form.option(0)->hasFocus(), 2000);
        // Down moves the focus and the check from Move to Copy, and Return accepts it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Copy);
}

struct AccessKeyRow {
    Qt::Key key;
    IntakeChoice choice;
};

// Each choice has its access key; the texts stay as they were.
TEST(MoveCopyFormTest, AccessKeysPickTheChoice)
{
    const AccessKeyRow rows[] = {
        {Qt::Key_C, IntakeChoice::Copy}, {Qt::Key_L, IntakeChoice::Leave}, {Qt::Key_M, IntakeChoice::Move}};
    for (const AccessKeyRow& row : rows) {
        SCOPED_TRACE(row.key);
        MoveCopyForm form(nullptr);
        // Maps each choice to its option index: Move 0, Copy 1 and Leave 2, matching the texts
        // checked at the end.
        const int chosen = row.choice == IntakeChoice::Copy ? 1 : row.choice == IntakeChoice::Leave ? 2 : 0;
        bool checked = false;
        whenShown(form, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 2000);
            // Another choice first, so each key is seen to change it.
            form.option(chosen == 2 ? 1 : 2)->click();
            QTest::keyClick(QApplication::focusWidget(), row.key, Qt::AltModifier);
            // The button takes the key as a click a moment later.
            QTRY_VERIFY_WITH_TIMEOUT(form.option(chosen)->isChecked(), 2000);
            checked = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(form.chooseIntake(), row.choice);
        EXPECT_TRUE(checked);
    }
    const QStringList starts = {"Move it to the book directory, deleting", "Copy it to the book directory, leaving",
                                "Leave it where it is now and open"};
    MoveCopyForm form(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form.option(i)->text().remove(u'&').startsWith(starts[i])) << i;
}

// Closing the dialog without OK must never move (and so delete) the file.
TEST(MoveCopyFormTest, ClosingWithoutOkLeavesTheFile)
{
    MoveCopyForm form(nullptr);
    whenShown(form, [&] { form.close(); });
    // Both the window close and Escape must give Leave.
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Leave);
    whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.chooseIntake(), IntakeChoice::Leave);
}

namespace {

// The summary of shelf row 0, "Only", whose preference file is kept as read.
struct SummaryRig {
    SummaryRig()
    {
        listBooks(rig, {QStringLiteral("Only")});
        // The path of row 0's preference file, taken from the shelf table the rig keeps.
        preferencePath = PreferenceFilePath(rig.directories, rig.shelfState.ShelfTable[0].PreferenceFile);
        // The bytes read before any showing are what every test that writes nothing compares
        // against.
        before = readBytes(preferencePath);
    }
    // Shows the summary, runs action on it, and returns once it is closed.
    void show(std::function<void(SummaryForm&)> action)
    {
        whenShown(form, [this, action] { action(form); });
        // whenShown has to come first, because showSummary blocks until the summary closes.
        form.showSummary(0, nullptr);
    }
    ReaderRig rig;
    // This is declared after rig, so rig is built first and its shelf exists when the form takes
    // it.
    SummaryForm form{rig.shelf, nullptr};
    QString preferencePath;
    QByteArray before;
};

} // namespace

// Any key in a field is an edit, one that changes nothing too, but Tab is
// not; "Cancel" then closes without writing and forgets the fields.
TEST(SummaryFormTest, AnEditShowsSaveAndCancelWritesNothing)
{
    SummaryRig summary;
    bool editedByTab = true;
    bool saveShown = false;
    QString okText;
    summary.show([&](SummaryForm& form) {
        // Tab only moves the focus and must not count as an edit.
        QTest::keyClick(form.noteText(), Qt::Key_Tab);
        editedByTab = form.edited();
        // Right only moves the cursor, yet as a key in a field it counts as an edit and brings up
        // Save.
        QTest::keyClick(form.titleText(), Qt::Key_Right);
        saveShown = form.saveButton()->isVisible();
        okText = form.okButton()->text();
        // Once an edit is made, the OK button reads "Cancel", so this click cancels.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(editedByTab);
    EXPECT_TRUE(saveShown);
    EXPECT_EQ(okText, QStringLiteral("Cancel"));
    EXPECT_FALSE(summary.form.isVisible());
    EXPECT_EQ(summary.form.okButton()->text(), QStringLiteral("OK"));
    // The cleared title field shows the typed fields are forgotten once the summary closes.
    EXPECT_TRUE(summary.form.titleText()->text().isEmpty());
    EXPECT_EQ(readBytes(summary.preferencePath), summary.before);
}

// Enter and Escape close an unedited summary; so does the window manager.
TEST(SummaryFormTest, EnterEscapeAndTheWindowManagerClose)
{
    SummaryRig summary;
    // way 0 is Return, way 1 is Escape and way 2 is a window-manager close.
    for (int way = 0; way < 3; ++way) {
        summary.show([way](SummaryForm& form) {
            if (way == 2)
                form.close();
            else
                QTest::keyClick(form.titleText(), way == 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_FALSE(summary.form.isVisible()) << way;
    }
    EXPECT_EQ(readBytes(summary.preferencePath), summary.before);
}

// A typed title, author and three-line note are saved and read back; the
// note lies as three lines between "Notes:" and "Notes End:".
TEST(SummaryFormTest, SavedNotesComeBack)
{
    SummaryRig summary;
    summary.show([](SummaryForm& form) {
        form.titleText()->clear();
        QTest::keyClicks(form.titleText(), QStringLiteral("Retitled"));
        QTest::keyClicks(form.authorText(), QStringLiteral("A. Writer"));
        QTest::keyClicks(form.noteText(), QStringLiteral("first"));
        QTest::keyClick(form.noteText(), Qt::Key_Return);
        QTest::keyClicks(form.noteText(), QStringLiteral("second"));
        QTest::keyClick(form.noteText(), Qt::Key_Return);
        QTest::keyClicks(form.noteText(), QStringLiteral("third"));
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    });
    // The file holds the note with CRLF line ends, while the field reads it back with plain
    // newlines.
    EXPECT_TRUE(readBytes(summary.preferencePath).contains("Notes:\r\nfirst\r\nsecond\r\nthird\r\nNotes End:\r\n"));
    QString title, author, notes;
    summary.show([&](SummaryForm& form) {
        title = form.titleText()->text();
        author = form.authorText()->text();
        notes = form.noteText()->toPlainText();
        form.okButton()->click();
    });
    EXPECT_EQ(title, QStringLiteral("Retitled"));
    EXPECT_EQ(author, QStringLiteral("A. Writer"));
    EXPECT_EQ(notes, QStringLiteral("first\nsecond\nthird"));
    // The shelf keeps the title the book was listed with.
    EXPECT_EQ(summary.rig.shelf.loadShelf(), QStringList{QStringLiteral("Only")});
}

// Checking "Clear Bookmark" warns each time, unchecking never; the box stays checked for the next
// summary; saving with it writes the start of the book as the place.
TEST(SummaryFormTest, ClearBookmarkWarnsAndSavesTheStart)
{
    SummaryRig summary;
    summary.show([](SummaryForm& form) {
        // The three clicks check, uncheck and check again.
        form.bookmarkCheck()->click();
        form.bookmarkCheck()->click();
        form.bookmarkCheck()->click();
        form.okButton()->click();
    });
    // Checked twice, unchecked once between.
    ASSERT_EQ(summary.rig.platform.messageBox.calls.size(), 2);
    EXPECT_EQ(summary.rig.platform.messageBox.calls[1].text, QStringLiteral("This will reset your bookmark."));
    // The warnings alone write nothing, and OK on this showing saves nothing.
    EXPECT_EQ(readBytes(summary.preferencePath), summary.before);

    bool stillChecked = false;
    summary.show([&](SummaryForm& form) {
        stillChecked = form.bookmarkCheck()->isChecked();
        // Down is a key in a field, so it counts as an edit and brings up Save.
        QTest::keyClick(form.noteText(), Qt::Key_Down);
        form.saveButton()->click();
    });
    EXPECT_TRUE(stillChecked);
    EXPECT_TRUE(readBytes(summary.preferencePath).contains("Bookmark = 0\r\n"));
}

// A file that cannot be written is reported, and the dialog stays with what
// was typed.
TEST(SummaryFormTest, AFailedSaveKeepsTheDialog)
{
    SummaryRig summary;
    bool stillShown = false;
    QString title;
    summary.show([&](SummaryForm& form) {
        // The failure is switched on only once the summary is shown, so loading the notes is
        // unaffected and only the save fails.
        summary.rig.platform.fileSystem.failOn(FileOperation::ReplaceFileAtomically);
        QTest::keyClicks(form.titleText(), QStringLiteral(" kept"));
        form.saveButton()->click();
        stillShown = form.isVisible();
        title = form.titleText()->text();
        // After the edit this button reads "Cancel", so it closes without another attempt to save.
        form.okButton()->click();
    });
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(title, QStringLiteral("Only kept"));
    ASSERT_EQ(summary.rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(summary.rig.platform.messageBox.calls[0].text.startsWith(QStringLiteral("The notes on 'Only' could not be saved.\r")));
    // The failed atomic replace left the file as it was.
    EXPECT_EQ(readBytes(summary.preferencePath), summary.before);
}
