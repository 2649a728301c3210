/*
 * A Qt dialog that mirrors BookmarkList's dialog state and forwards its controls to it. The
 * constructor builds and connects the controls, registers as a session observer and shows the
 * state once. After that, each Change::Bookmarks notification redraws the list, notes and buttons
 * through showState. Signals raised while showState itself sets the widgets are ignored through
 * m_showingState, so mirroring is not taken for a reader action. Losing activation hides the
 * dialog only once the activation has settled, and not while Add or Rename is asking a question of
 * its own.
 */
#include "bookmark_form.h"

#include "platform/help_contexts.h"
#include "platform/qt/dialog_support.h"
#include "platform/qt/help_key.h"
#include "session/reader_session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillon {

namespace {

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // autoDefault is off, so Enter does not press whichever button has the focus; Exit alone is
    // the default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

BookmarkForm::BookmarkForm(ReaderSession& session, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_bookmarks(session.bookmarkList())
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("BookmarkForm"));
    setHelpContext(this, HelpContext::Bookmarks);
    setWindowTitle(QStringLiteral("Bookmarks"));
    createControls();
    connectControls();
    m_session.addObserver(this);
    showState();
}

BookmarkForm::~BookmarkForm()
{
    m_session.removeObserver(this);
}

void BookmarkForm::createControls()
{
    m_nameList = new QListWidget(this);
    m_nameList->setObjectName(QStringLiteral("NameList"));
    m_nameList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label = new QLabel(QStringLiteral("Notes:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_bookmarkText = new QPlainTextEdit(this);
    m_bookmarkText->setObjectName(QStringLiteral("BookmarkText"));
    m_bookmarkText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus out of the notes instead of typing a tab.
    m_bookmarkText->setTabChangesFocus(true);
    label->setBuddy(m_bookmarkText);

    m_addButton = makeButton(QString(), QStringLiteral("AddButton"), this);
    setHelpContext(m_addButton, HelpContext::AddingBookmarks);
    m_goButton = makeButton(QStringLiteral("Go there"), QStringLiteral("GoButton"), this);
    m_renButton = makeButton(QStringLiteral("Rename Bookmark"), QStringLiteral("RenButton"), this);
    m_deleteButton = makeButton(QStringLiteral("Delete"), QStringLiteral("DeleteButton"), this);
    m_exitButton = makeButton(QStringLiteral("Exit"), QStringLiteral("ExitButton"), this);
    m_exitButton->setDefault(true);

    auto* fields = new QVBoxLayout;
    // The name list gets twice the spare height the notes get.
    fields->addWidget(m_nameList, 2);
    fields->addWidget(label);
    fields->addWidget(m_bookmarkText, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_addButton, m_goButton, m_renButton, m_deleteButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    m_nameList->setMinimumSize(260, 160);
}

void BookmarkForm::connectControls()
{
    // Add and Rename go through ask, as they open message or input boxes that take the activation
    // away.
    connect(m_addButton, &QPushButton::clicked, this, [this] { ask(&BookmarkList::AddButtonClick); });
    connect(m_renButton, &QPushButton::clicked, this, [this] { ask(&BookmarkList::RenButtonClick); });
    connect(m_goButton, &QPushButton::clicked, this, [this] { m_bookmarks.GoButtonClick(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { m_bookmarks.DeleteButtonClick(); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { m_bookmarks.ExitButtonClick(); });
    connect(m_nameList, &QListWidget::itemDoubleClicked, this, [this] { m_bookmarks.GoButtonClick(); });
    // An emptied selection is forwarded as row -1.
    connect(m_nameList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_showingState)
            return;
        const QList<QListWidgetItem*> selected = m_nameList->selectedItems();
        m_bookmarks.select(selected.isEmpty() ? -1 : m_nameList->row(selected.first()));
    });
    connect(m_bookmarkText, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showingState)
            m_bookmarks.notesEdited(m_bookmarkText->toPlainText());
    });
    m_bookmarkText->installEventFilter(this);
}

void BookmarkForm::ask(void (BookmarkList::*action)())
{
    // m_asking counts the questions in progress, so hideIfInactive holds off while any of them is
    // open.
    ++m_asking;
    (m_bookmarks.*action)();
    --m_asking;
    // A question of its own took the activation away; the dialog takes it
    // back, and only a loss that outlasts the wait hides it.
    if (isVisible() && !isActiveWindow()) {
        // While m_regaining is set, a deactivation does not hide the dialog. When
        // RegainActivationMs has passed, the timer checks once more.
        m_regaining = true;
        bringToFront(this);
        QTimer::singleShot(RegainActivationMs, this, [this] {
            m_regaining = false;
            hideIfInactive();
        });
    }
}

void BookmarkForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Getting the activation back ends any regain wait.
        if (isActiveWindow())
            m_regaining = false;
        else
            // Decided once the activation has settled: it may come straight back.
            QTimer::singleShot(0, this, &BookmarkForm::hideIfInactive);
    }
    QDialog::changeEvent(event);
}

void BookmarkForm::hideIfInactive()
{
    // The dialog hides only when it is visible, inactive, not asking and not regaining. It hides
    // through the session, so the shared state records it.
    if (isVisible() && !isActiveWindow() && m_asking == 0 && !m_regaining)
        m_bookmarks.dialogDeactivated();
}

void BookmarkForm::reject()
{
    // Escape acts as Exit, so the dialog closes through the session rather than through QDialog
    // alone.
    m_bookmarks.ExitButtonClick();
}

bool BookmarkForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bookmarkText) {
        // Losing the focus stores the notes; the event still goes on to the edit.
        if (event->type() == QEvent::FocusOut)
            m_bookmarks.notesFocusLost();
        else if (event->type() == QEvent::KeyPress && notesKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool BookmarkForm::notesKey(QKeyEvent* event)
{
    // Every other key goes on to the edit.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter presses Exit, as everywhere in the dialog; with Ctrl or Shift it
    // starts a new line of the notes.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        m_bookmarkText->insertPlainText(QStringLiteral("\n"));
    else
        m_bookmarks.ExitButtonClick();
    return true;
}

void BookmarkForm::sessionChanged(Changes changes)
{
    // Other kinds of change leave the form alone.
    if (changes & Change::Bookmarks)
        showState();
}

void BookmarkForm::showState()
{
    const BookmarkDialogState& dialog = m_bookmarks.dialog();
    m_showingState = true;
    showNames();
    // The selection follows the session. With none, the current row is also set to -1, so no item
    // looks current.
    if (m_bookmarks.hasSelection()) {
        m_nameList->setCurrentRow(dialog.selected);
    } else {
        m_nameList->clearSelection();
        m_nameList->setCurrentRow(-1);
    }
    // The text is replaced only when it differs, so a redraw keeps the cursor and undo history of
    // what is being typed.
    if (m_bookmarkText->toPlainText() != dialog.BookmarkText)
        m_bookmarkText->setPlainText(dialog.BookmarkText);
    m_bookmarkText->setEnabled(dialog.notesEnabled);
    m_addButton->setText(m_bookmarks.addButtonCaption());
    for (QPushButton* button : {m_goButton, m_renButton, m_deleteButton})
        button->setEnabled(m_bookmarks.hasSelection());
    m_showingState = false;
    followShown(*this, dialog.shown, m_mainWindow, m_nameList);
}

void BookmarkForm::showNames()
{
    const QList<BookmarkRecord>& records = m_bookmarks.Bookmarks();
    // The list is rebuilt only when the count or a name differs, so redraws that change nothing
    // keep its items and scroll position.
    bool same = m_nameList->count() == records.size();
    for (int i = 0; same && i < m_nameList->count(); ++i)
        same = m_nameList->item(i)->text() == records.at(i).Name;
    if (same)
        return;
    m_nameList->clear();
    for (const BookmarkRecord& record : records)
        m_nameList->addItem(record.Name);
}

} // namespace quillon
