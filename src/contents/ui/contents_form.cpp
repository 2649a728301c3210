/*
 * Shows the session's contents entries as one list row each and hands a picked row back to
 * BookContents as an entry index. The constructor builds the list, wires double click and Enter to
 * goToCurrent, registers as a session observer and fills the list; the destructor unregisters. A
 * session change that includes Contents refills the list through showState. Closing is also handed
 * to BookContents instead of being done by the dialog itself.
 */
#include "contents_form.h"

#include "contents/book_contents.h"
#include "platform/help_contexts.h"
#include "platform/qt/dialog_support.h"
#include "platform/qt/help_key.h"
#include "session/reader_session.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace quillon {

namespace {

// "CHAPTER 12: The Return — 143"
QString entryLine(const ContentsEntry& entry)
{
    return entry.caption() + QStringLiteral(" \u2014 ") + QString::number(entry.page);
}

} // namespace

ContentsForm::ContentsForm(ReaderSession& session, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_contents(session.contents())
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("ContentsForm"));
    setHelpContext(this, HelpContext::Reading);
    setWindowTitle(QStringLiteral("Contents"));
    setWindowModality(Qt::WindowModal);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ContentsList"));
    m_list->setMinimumSize(320, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    // A double click and Return or Enter (caught in eventFilter) both end in goToCurrent.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { goToCurrent(); });
    // The filter sees the list's key presses before the list does, so Enter can be taken here.
    m_list->installEventFilter(this);
    // Paired with removeObserver in the destructor, so the session keeps no pointer to a destroyed
    // form.
    m_session.addObserver(this);
    // Fills the list at once rather than waiting for the first session change.
    showState();
}

ContentsForm::~ContentsForm()
{
    m_session.removeObserver(this);
}

void ContentsForm::sessionChanged(Changes changes)
{
    // Other kinds of change leave the list as it is.
    if (changes & Change::Contents)
        showState();
}

void ContentsForm::reject()
{
    // QDialog::reject is not called, so Escape and the close button do not hide the dialog
    // themselves; closing is left to m_contents.
    m_contents.closeDialog();
}

bool ContentsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToCurrent();
            // Returning true consumes the key, so the list does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContentsForm::showState()
{
    showEntries();
    // showEntries runs first, so the count tested here is that of the new rows.
    if (followShown(*this, m_contents.state().shown, m_mainWindow, m_list) && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void ContentsForm::showEntries()
{
    const QList<ContentsEntry>& entries = m_contents.state().entries;
    QStringList lines;
    for (const ContentsEntry& entry : entries)
        lines.append(entryLine(entry));
    // The placeholder appears only once the contents have been listed; before that an empty list
    // stays empty.
    if (lines.isEmpty() && m_contents.state().listed)
        lines.append(QStringLiteral("No chapters found"));
    QStringList listed;
    for (int i = 0; i < m_list->count(); ++i)
        listed.append(m_list->item(i)->text());
    // An unchanged list is not rebuilt, so the selection and scroll position survive a refresh.
    if (listed == lines)
        return;
    // The row is restored after the rebuild, clamped to the new size: row 7 with 5 new rows
    // becomes row 4, and -1 (no row) stays -1.
    const int row = m_list->currentRow();
    m_list->clear();
    m_list->addItems(lines);
    // The line that says there is nothing to go to cannot be picked.
    if (entries.isEmpty() && m_list->count() > 0)
        m_list->item(0)->setFlags(Qt::ItemIsEnabled);
    else
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}

void ContentsForm::goToCurrent()
{
    // With no entries the only row is the placeholder, if any, so there is nothing to go to.
    if (m_contents.state().entries.isEmpty())
        return;
    // Rows are built in entry order, one per entry, so the row number is the entry index.
    m_contents.goToEntry(m_list->currentRow());
}

} // namespace quillon
