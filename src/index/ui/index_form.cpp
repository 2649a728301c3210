/*
 * A non-modal dialog that mirrors the session's index state and passes every user action to the
 * session's BookIndex instead of changing anything itself. The observer hook calls showIndexState,
 * which refills the lists and sets the buttons from the state it reads back. Construction builds
 * and wires the widgets, registers as observer and paints once; the destructor unregisters. Every
 * way of closing funnels into closeIndex, which refuses while an update runs.
 */
#include "index/ui/index_form.h"

#include "index/book_index.h"
#include "platform/help_contexts.h"
#include "platform/qt/center_window.h"
#include "platform/qt/help_key.h"
#include "session/reader_session.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Captions indexed by Button values, so their order must follow the enum.
constexpr std::array<const char*, IndexForm::ButtonCount> ButtonTexts{
    "Add", "Remove Selection", "Remove All", "Update Selection", "Update All", "Close"};

} // namespace

IndexForm::IndexForm(ReaderSession& session, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_state(session)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("IndexForm"));
    setHelpContext(this, HelpContext::Index);
    setModal(false);
    createControls();
    connectControls();
    // Registered only after the controls exist, since a notification calls showIndexState, which
    // touches them; the destructor removes the registration.
    m_session.addObserver(this);
    showIndexState();
}

IndexForm::~IndexForm()
{
    m_session.removeObserver(this);
}

void IndexForm::createControls()
{
    auto* layout = new QGridLayout(this);
    auto* entriesLabel = new QLabel(QStringLiteral("Index Entries:"), this);
    m_indexList = new QListWidget(this);
    m_indexList->setObjectName(QStringLiteral("IndexList"));
    auto* goToLabel = new QLabel(QStringLiteral("Go to:"), this);
    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("PageList"));
    m_pageList->setMaximumWidth(90);
    layout->addWidget(entriesLabel, 0, 0);
    layout->addWidget(m_indexList, 1, 0);
    layout->addWidget(goToLabel, 0, 1);
    layout->addWidget(m_pageList, 1, 1);
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < ButtonCount; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(ButtonTexts[i]), this);
        m_buttons[i]->setAutoDefault(false);
        setHelpContext(m_buttons[i], i == Add ? HelpContext::IndexAdd : HelpContext::Index);
        buttons->addWidget(m_buttons[i]);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 1, 2);
    entriesLabel->setBuddy(m_indexList);
    goToLabel->setBuddy(m_pageList);
    resize(520, 360);
}

void IndexForm::connectControls()
{
    BookIndex& index = m_session.bookIndex();
    connect(m_buttons[Add], &QPushButton::clicked, this, [&index] { index.addCommand(); });
    connect(m_buttons[RemoveSelection], &QPushButton::clicked, this, [&index] { index.removeSelection(); });
    connect(m_buttons[RemoveAll], &QPushButton::clicked, this, [&index] { index.removeAll(); });
    connect(m_buttons[UpdateSelection], &QPushButton::clicked, this, [&index] { index.updateSelection(); });
    connect(m_buttons[UpdateAll], &QPushButton::clicked, this, [&index] { index.updateAll(); });
    connect(m_buttons[Close], &QPushButton::clicked, this, [this] { closeIndex(); });
    // A click passes the clicked item's row, and a double click in the page list passes that
    // list's row, not the page number shown.
    connect(m_indexList, &QListWidget::itemClicked, this,
            [this, &index](QListWidgetItem* item) { index.selectEntry(m_indexList->row(item)); });
    connect(m_pageList, &QListWidget::itemDoubleClicked, this,
            [this, &index](QListWidgetItem* item) { index.goToPage(m_pageList->row(item)); });
}

void IndexForm::showIndex()
{
    setWindowTitle(m_state.indexCaption());
    showIndexState();
    if (isMinimized())
        showNormal();
    show();
    CenterWindow(this);
    raise();
    activateWindow();
}

void IndexForm::sessionChanged(Changes changes)
{
    if ((changes & Change::Book) && !m_state.book().BookIsOpen && isVisible())
        // The index shown belongs to the book that was closed.
        hide();
    if (changes & (Change::Index | Change::Book | Change::Commands))
        showIndexState();
}

void IndexForm::showIndexState()
{
    const IndexState& state = m_state.index();
    // Blocking both lists keeps the clear, add and setCurrentRow calls below from emitting list
    // signals while the state is copied in.
    const QSignalBlocker blockIndex(m_indexList);
    const QSignalBlocker blockPages(m_pageList);
    QStringList shown;
    for (int row = 0; row < m_indexList->count(); ++row)
        shown.append(m_indexList->item(row)->text());
    // The entries are rebuilt only when their texts differ, so an unchanged list keeps its scroll
    // position.
    if (shown != state.IndexList) {
        m_indexList->clear();
        m_indexList->addItems(state.IndexList);
    }
    // A SelectedEntry of -1 gives no current row; clearSelection then drops any highlight left
    // from before.
    m_indexList->setCurrentRow(int(state.SelectedEntry), QItemSelectionModel::ClearAndSelect);
    if (state.SelectedEntry < 0)
        m_indexList->clearSelection();
    m_pageList->clear();
    for (const qint32 page : state.PageList)
        m_pageList->addItem(QString::number(page));

    // Add and the two All buttons follow availability alone; the Selection buttons also need a
    // selected line, so with entry -1 they stay off.
    const bool ready = m_session.bookIndex().available();
    const bool selected = ready && state.SelectedEntry >= 0;
    for (Button which : {Add, RemoveAll, UpdateAll})
        m_buttons[which]->setEnabled(ready);
    m_buttons[RemoveSelection]->setEnabled(selected);
    m_buttons[UpdateSelection]->setEnabled(selected);
    // Close is greyed under the same Updating condition that closeIndex checks.
    m_buttons[Close]->setEnabled(!state.Updating);
}

void IndexForm::closeIndex()
{
    // While an update runs every close request is dropped, Escape and window-manager closes
    // included.
    if (m_state.index().Updating)
        return;
    hide();
    // Focus returns to the main window when one was given; a null one just hides.
    if (m_mainWindow) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void IndexForm::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the like: the dialog's own Close, so nothing stays waiting.
    event->ignore();
    closeIndex();
}

void IndexForm::keyPressEvent(QKeyEvent* event)
{
    // Escape would otherwise reach QDialog, which rejects and so closes the dialog past the
    // Updating check.
    if (event->key() == Qt::Key_Escape) {
        closeIndex();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quillon
