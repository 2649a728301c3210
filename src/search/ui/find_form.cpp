/*
 * Builds the String Search dialog, sends each of its controls to the session's TextSearch, and
 * redraws itself from the search state whenever the session reports a search change. A click or
 * key calls a TextSearch method. When the session then reports Change::Search, showState copies
 * the state back into the widgets. The widgets react only to user clicks and keys, not to the
 * values showState sets, so redrawing sends nothing back to the search. The dialog joins the
 * session's observers once its controls exist and leaves in its destructor.
 */
#include "find_form.h"

#include "platform/help_contexts.h"
#include "platform/qt/dialog_support.h"
#include "platform/qt/help_key.h"
#include "session/reader_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon {

FindForm::FindForm(ReaderSession& session, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_search(session.search())
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FindForm"));
    setHelpContext(this, HelpContext::Search);
    setWindowTitle(QStringLiteral("String Search"));
    // The main window takes no input while the search is up; the help
    // window that F1 opens still does.
    setWindowModality(Qt::WindowModal);
    createControls();
    connectControls();
    // Joining only after createControls means sessionChanged never reaches widgets that are still
    // null; showState then shows the state left by earlier runs.
    m_session.addObserver(this);
    showState();
}

FindForm::~FindForm()
{
    // Without this the session would keep calling sessionChanged on a destroyed dialog.
    m_session.removeObserver(this);
}

void FindForm::createControls()
{
    auto* label = new QLabel(QStringLiteral("Find What:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_findCombo = new QComboBox(this);
    m_findCombo->setObjectName(QStringLiteral("FindCombo"));
    m_findCombo->setEditable(true);
    // Only strings that were found join the list, and the text is searched
    // exactly as typed: Enter neither adds it nor completes it.
    m_findCombo->setInsertPolicy(QComboBox::NoInsert);
    m_findCombo->setCompleter(nullptr);
    m_findCombo->setMinimumContentsLength(24);
    label->setBuddy(m_findCombo);

    auto* frame = new QGroupBox(QStringLiteral("Search Origin"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_fromCurrentPage = new QRadioButton(QStringLiteral("From Current Page"), frame);
    m_fromCurrentPage->setObjectName(QStringLiteral("FromCurrentPage"));
    m_fromFirstPage = new QRadioButton(QStringLiteral("From First Page"), frame);
    m_fromFirstPage->setObjectName(QStringLiteral("FromFirstPage"));
    auto* origins = new QVBoxLayout(frame);
    origins->addWidget(m_fromCurrentPage);
    origins->addWidget(m_fromFirstPage);

    m_matchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    m_wholeWordOnly = new QCheckBox(QStringLiteral("Find Whole Word Only"), this);
    m_wholeWordOnly->setObjectName(QStringLiteral("WholeWordOnly"));

    m_findButton = new QPushButton(this);
    m_findButton->setObjectName(QStringLiteral("FindButton"));
    m_findButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // When Cancel has the focus it does not become the default button, so Enter keeps pressing
    // Find.
    m_cancelButton->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_findCombo, 0, 1);
    layout->addWidget(m_findButton, 0, 2);
    layout->addWidget(frame, 1, 0, 2, 2);
    layout->addWidget(m_cancelButton, 1, 2, Qt::AlignTop);
    layout->addWidget(m_matchCase, 3, 0, 1, 2);
    layout->addWidget(m_wholeWordOnly, 4, 0, 1, 2);
}

void FindForm::connectControls()
{
    connect(m_findButton, &QPushButton::clicked, this, &FindForm::find);
    // Nothing is hidden here; the dialog only tells the search, and what it shows follows the
    // search state in showState.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_search.CancelButtonClick(); });
    connect(m_fromCurrentPage, &QRadioButton::clicked, this,
            [this] { m_search.setOrigin(OriginOption::FromCurrentPage); });
    connect(m_fromFirstPage, &QRadioButton::clicked, this,
            [this] { m_search.setOrigin(OriginOption::FromFirstPage); });
    connect(m_matchCase, &QCheckBox::clicked, this, [this](bool checked) { m_search.setMatchCase(checked); });
    connect(m_wholeWordOnly, &QCheckBox::clicked, this,
            [this](bool checked) { m_search.setWholeWordOnly(checked); });
    // Keys reach the drop-down or its line, whichever has the focus.
    m_findCombo->installEventFilter(this);
    // While typing, the focus sits in the combo's line edit, not the combo, so both need the
    // filter.
    m_findCombo->lineEdit()->installEventFilter(this);
}

void FindForm::find()
{
    // The text goes as it stands in the field, whether picked from the list or typed.
    m_search.FindButtonClick(m_findCombo->currentText());
}

void FindForm::reject()
{
    // QDialog::reject is not called, so Escape and the close button change the search state
    // instead of hiding the window directly.
    m_search.CancelButtonClick();
}

bool FindForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        find();
        // Returning true stops the key here, so no other handler acts on the same Enter as well.
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab only moves the focus; the next step continues the current search.
        break;
    default:
        // A changed search text starts a new search from the first page.
        m_search.keyPressedInField();
        break;
    }
    // The key still reaches the field, so the typed character appears.
    return QDialog::eventFilter(watched, event);
}

void FindForm::sessionChanged(Changes changes)
{
    // Other kinds of change leave the dialog alone.
    if (changes & Change::Search)
        showState();
}

void FindForm::showState()
{
    const SearchState& state = m_search.state();
    {
        const QSignalBlocker current(m_fromCurrentPage);
        const QSignalBlocker first(m_fromFirstPage);
        (state.origin == OriginOption::FromCurrentPage ? m_fromCurrentPage : m_fromFirstPage)->setChecked(true);
    }
    m_matchCase->setChecked(state.MatchCase);
    m_wholeWordOnly->setChecked(state.WholeWordOnly);
    // The caption switches between "Find" and "Find Next" as the state changes.
    m_findButton->setText(m_search.findButtonCaption());
    showFoundStrings();
    // When followShown returns true, the whole text is selected so the first key replaces it.
    if (followShown(*this, state.shown, m_mainWindow, m_findCombo))
        m_findCombo->lineEdit()->selectAll();
}

void FindForm::showFoundStrings()
{
    const QStringList& found = m_search.state().foundStrings;
    QStringList listed;
    for (int i = 0; i < m_findCombo->count(); ++i)
        listed.append(m_findCombo->itemText(i));
    // The four-iterator form also compares lengths: a list [a, b] against found strings [a, b, c]
    // differs and is rebuilt. An unchanged list returns here and keeps the field's cursor and
    // selection.
    if (std::equal(listed.begin(), listed.end(), found.begin(), found.end()))
        return;
    // The list changes under the text being typed, which stays.
    const QString text = m_findCombo->currentText();
    const QSignalBlocker blocker(m_findCombo);
    m_findCombo->clear();
    m_findCombo->addItems(found);
    // With no item current, the first added item does not take over the field; the saved text is
    // then put back.
    m_findCombo->setCurrentIndex(-1);
    m_findCombo->setEditText(text);
}

} // namespace quillon
