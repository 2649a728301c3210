/*
 * A notes window for one bookshelf row. showSummary fills the title, author and notes from the
 * shelf with m_filling set, so the filling is not taken as an edit, then waits until the window
 * hides. Key presses in the fields (seen through the event filter), pasted text and the check box
 * all call markEdited, which adds Save, makes it the default button and relabels OK "Cancel". Save
 * hands the fields to the bookshelf and closes only when the bookshelf reports success. Every way
 * of closing runs closeWithoutSaving, which hides the window, empties the fields and restores the
 * OK-only state for the next showing.
 */
#include "summary_form.h"

#include "library/bookshelf.h"
#include "platform/help_contexts.h"
#include "platform/qt/help_key.h"
#include "platform/qt/modal_wait.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

SummaryForm::SummaryForm(Bookshelf& shelf, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_shelf(shelf)
    , m_title(new QLineEdit(this))
    , m_author(new QLineEdit(this))
    , m_notes(new QPlainTextEdit(this))
    , m_clearBookmark(new QCheckBox(QStringLiteral("Clear Bookmark"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_save(new QPushButton(QStringLiteral("Save"), this))
{
    setWindowTitle(QStringLiteral("Notes on this Book"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the notes instead of typing a tab, which is why the event filter can treat Tab as
    // movement rather than an edit.
    m_notes->setTabChangesFocus(true);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Title:"), m_title);
    fields->addRow(QStringLiteral("Author:"), m_author);
    fields->addRow(QStringLiteral("Notes:"), m_notes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clearBookmark);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Save is hidden and OK is the default until markEdited swaps them.
    m_save->hide();
    m_ok->setDefault(true);
    // Every control gets the summary help context, including Save while it is hidden.
    for (QWidget* control : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_author),
                             static_cast<QWidget*>(m_notes), static_cast<QWidget*>(m_clearBookmark),
                             static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_save)})
        setHelpContext(control, HelpContext::Summary);
    resize(480, 360);
    connectControls();
}

void SummaryForm::connectControls()
{
    // Both the notes widget and its viewport are watched, so eventFilter counts either one as the
    // multi-line field.
    for (QWidget* field : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_author), m_notes->viewport(),
                           static_cast<QWidget*>(m_notes)})
        field->installEventFilter(this);
    // Text pasted or dropped, which no key announces.
    connect(m_title, &QLineEdit::textEdited, this, &SummaryForm::markEdited);
    connect(m_author, &QLineEdit::textEdited, this, &SummaryForm::markEdited);
    // Unlike textEdited, textChanged also fires on setPlainText and clear, so filling or emptying
    // the notes would count as an edit without the m_filling guard.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            markEdited();
    });
    // clicked fires only on the reader's click, not on a change made in code.
    connect(m_clearBookmark, &QCheckBox::clicked, this, &SummaryForm::bookmarkCheckClicked);
    connect(m_ok, &QPushButton::clicked, this, &SummaryForm::closeWithoutSaving);
    connect(m_save, &QPushButton::clicked, this, &SummaryForm::save);
}

void SummaryForm::showSummary(qint16 row, QWidget* owner)
{
    const PreferenceSummary summary = m_shelf.ViewSummaryInfo(row);
    m_row = row;
    m_filling = true;
    m_title->setText(summary.TitleText);
    m_author->setText(summary.AuthorText);
    m_notes->setPlainText(summary.NoteText);
    m_filling = false;
    m_ok->setFocus();
    showAndWaitUntilHidden(*this, owner);
}

bool SummaryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool multiLine = watched == m_notes || watched == m_notes->viewport();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in a one-line field presses the default button; in the notes
        // it starts a new line, which is an edit.
        if (enter && !multiLine) {
            (m_edited ? m_save : m_ok)->click();
            return true;
        }
        // Any other key counts as an edit, arrows included: pressing Left in the title shows Save
        // and turns OK into Cancel.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
            markEdited();
    }
    return QWidget::eventFilter(watched, event);
}

void SummaryForm::markEdited()
{
    // The body runs at most once per showing, because only closeWithoutSaving sets m_edited back
    // to false.
    if (m_edited || m_filling)
        return;
    m_edited = true;
    m_save->show();
    m_ok->setDefault(false);
    m_save->setDefault(true);
    m_ok->setText(QStringLiteral("Cancel"));
}

void SummaryForm::bookmarkCheckClicked()
{
    markEdited();
    // Only a check calls the shelf at once. An uncheck does nothing here, but the box's state
    // still goes into the fields at Save.
    if (m_clearBookmark->isChecked())
        m_shelf.ClearBookmarkChecked();
}

void SummaryForm::save()
{
    // m_row is the row of the last showSummary call.
    const SummaryFields fields{m_title->text(), m_author->text(), m_notes->toPlainText(),
                               m_clearBookmark->isChecked()};
    // A file that could not be written keeps the dialog and what was typed.
    if (m_shelf.SaveSummary(m_row, fields))
        closeWithoutSaving();
}

void SummaryForm::closeWithoutSaving()
{
    // The fields are emptied under m_filling so that clearing the notes does not mark them edited
    // again. The check box is left as it is.
    hide();
    m_save->hide();
    m_filling = true;
    m_title->clear();
    m_author->clear();
    m_notes->clear();
    m_filling = false;
    m_edited = false;
    // This undoes markEdited's button swap, so the next showing starts with OK as the default.
    m_save->setDefault(false);
    m_ok->setDefault(true);
    m_ok->setText(QStringLiteral("OK"));
}

// Handles keys that reach the form itself, for example while a button or the check box has focus.
void SummaryForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (m_edited ? m_save : m_ok)->click();
        return;
    case Qt::Key_Escape:
        closeWithoutSaving();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SummaryForm::closeEvent(QCloseEvent* event)
{
    // A close from the window manager is a Cancel.
    event->ignore();
    // The close is ignored so Qt does not close the window itself; hiding through
    // closeWithoutSaving resets the fields just as Cancel does.
    closeWithoutSaving();
}

} // namespace quillon
