/*
 * Shows the shelf and turns the user's choice into the result of OfferBookList. OfferBookList
 * fills the list, makes the open book's row or the first row current, and blocks in
 * showAndWaitUntilHidden until something hides the form. Open, Summary and Unlist stay disabled
 * until an entry is selected. The key handlers and the event filter route Escape, Enter and the
 * first arrow key onto the button paths. Open and Browse pass the Bookshelf's choice to
 * finishWith, which hides the form only when there is a choice, so a refused open or browse keeps
 * the dialog up.
 */
#include "book_list_form.h"

#include "platform/qt/modal_wait.h"
#include "summary_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

BookListForm::BookListForm(Bookshelf& shelf, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_shelf(shelf)
    , m_mainWindow(mainWindow)
    , m_bookList(new QListWidget(this))
    , m_summary(new SummaryForm(shelf, this))
{
    setWindowTitle(QStringLiteral("Bookshelf"));
    setObjectName(QStringLiteral("BookListForm"));
    m_bookList->setObjectName(QStringLiteral("BookList"));
    m_bookList->setMinimumSize(320, 240);
    const char* captions[] = {"Open", "Summary Information", "Browse Drive", "Unlist a Book", "Cancel"};
    auto* buttons = new QVBoxLayout;
    // Button i gets captions[i], matching the OpenButton to CancelButton constants 0 to 4.
    for (int element = 0; element < 5; ++element) {
        auto* button = new QPushButton(QString::fromUtf8(captions[element]), this);
        button->setObjectName(QStringLiteral("TitleButton%1").arg(element));
        // With auto-default off, only Open, which is made default once an entry is picked, answers
        // Enter by default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, element] { titleButtonClicked(element); });
        buttons->addWidget(button);
        m_titleButtons[element] = button;
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_bookList, 1);
    layout->addLayout(buttons);
    // An entry counts as picked once it is selected, by the mouse or the
    // keys; the list's focus mark alone picks nothing.
    connect(m_bookList, &QListWidget::itemClicked, this, [this] { entryClicked(); });
    connect(m_bookList, &QListWidget::itemSelectionChanged, this, [this] {
        // A selection being cleared also emits this signal; the check keeps that from enabling the
        // entry buttons.
        if (!m_bookList->selectedItems().isEmpty())
            entryClicked();
    });
    m_bookList->installEventFilter(this);
    connect(m_bookList, &QListWidget::itemDoubleClicked, this, [this] { openEntry(); });
}

BookListForm::~BookListForm() = default;

std::optional<ShelfChoice> BookListForm::OfferBookList()
{
    const QStringList titles = m_shelf.loadShelf();
    // Each showing starts with "Cancel"; the first button press renames it "Close".
    m_titleButtons[CancelButton]->setText(QStringLiteral("Cancel"));
    setEntryButtonsEnabled(false);
    m_bookList->clear();
    m_bookList->addItems(titles);
    // The book being read, else the first, comes up selected, so Enter
    // opens it at once.
    const qint16 openRow = m_shelf.openBookRow();
    m_bookList->setCurrentRow(titles.isEmpty() ? -1 : (openRow >= 0 ? openRow : 0));
    // The choice is reset so that a showing ended by Cancel cannot return an earlier book.
    m_choice.reset();
    showAndWaitUntilHidden(*this, m_mainWindow);
    // Every button press clears m_ShelfChoiceMade, and only finishWith sets it.
    return m_ShelfChoiceMade ? m_choice : std::nullopt;
}

void BookListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On an empty shelf the focus goes to Browse Drive instead.
    if (m_bookList->count() > 0)
        m_bookList->setFocus();
    else
        m_titleButtons[BrowseButton]->setFocus();
}

void BookListForm::keyPressEvent(QKeyEvent* event)
{
    // Escape does what "Cancel"/"Close" does; Enter opens once an entry is picked.
    if (event->key() == Qt::Key_Escape) {
        titleButtonClicked(CancelButton);
        return;
    }
    // Enter opens only while Open is enabled; otherwise it goes to the default handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_titleButtons[OpenButton]->isEnabled()) {
        titleButtonClicked(OpenButton);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BookListForm::eventFilter(QObject* watched, QEvent* event)
{
    // The list marks its first entry when it gets the focus without
    // selecting it; the first arrow key then selects the marked entry, so
    // the keys reach every entry, the first one of a one-book shelf too.
    if (watched == m_bookList && event->type() == QEvent::KeyPress && m_bookList->selectedItems().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QListWidgetItem* marked = m_bookList->currentItem();
        if (marked && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space)) {
            marked->setSelected(true);
            // Consuming the key keeps the list from also moving its mark, so the first key selects
            // the marked entry, not its neighbour.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int BookListForm::selectedRow() const
{
    const QListWidgetItem* item = m_bookList->currentItem();
    // An item that is current but not selected counts as no row, giving -1.
    return item && item->isSelected() ? m_bookList->row(item) : -1;
}

void BookListForm::setEntryButtonsEnabled(bool enabled)
{
    for (int element : {OpenButton, SummaryButton, UnlistButton})
        m_titleButtons[element]->setEnabled(enabled);
    m_titleButtons[OpenButton]->setDefault(enabled);
}

void BookListForm::entryClicked()
{
    setEntryButtonsEnabled(true);
}

void BookListForm::finishWith(const std::optional<ShelfChoice>& choice)
{
    if (!choice)
        return;
    m_choice = choice;
    m_ShelfChoiceMade = true;
    m_ShelfEntryChosen = true;
    hide();
}

void BookListForm::openEntry()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    bool unlisted = false;
    // The shelf can report that the entry was unlisted; its row is then removed and the entry
    // buttons disabled, whether or not a choice results.
    const std::optional<ShelfChoice> choice = m_shelf.OpeningAFile(qint16(row), &unlisted);
    if (unlisted) {
        // takeItem detaches the item without freeing it, hence the delete.
        delete m_bookList->takeItem(row);
        setEntryButtonsEnabled(false);
    }
    finishWith(choice);
}

void BookListForm::titleButtonClicked(int element)
{
    m_titleButtons[CancelButton]->setText(QStringLiteral("Close"));
    m_ShelfChoiceMade = false;
    const int row = selectedRow();
    switch (element) {
    case OpenButton:
        openEntry();
        break;
    case SummaryButton:
        if (row >= 0)
            m_summary->showSummary(qint16(row), this);
        break;
    case BrowseButton:
        // A browse that yields no file leaves the form open.
        finishWith(m_shelf.GetNewFileName());
        break;
    case UnlistButton:
        if (row >= 0 && m_shelf.UnlistSelection(qint16(row))) {
            delete m_bookList->takeItem(row);
            // The current row is cleared, so no entry counts as picked until the user selects one.
            m_bookList->setCurrentRow(-1);
            setEntryButtonsEnabled(false);
        }
        break;
    case CancelButton:
        setEntryButtonsEnabled(false);
        m_ShelfChoiceMade = false;
        // Cancel clears both flags and hides the form, which ends the wait in OfferBookList with
        // no choice.
        m_ShelfEntryChosen = false;
        hide();
        break;
    }
}

} // namespace quillon
