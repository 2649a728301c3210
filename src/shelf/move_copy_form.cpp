/*
 * Asks whether a picked book file is moved, copied or left where it is. chooseIntake unchecks all
 * three options, disables OK and waits in showAndWaitUntilHidden. On Show, the Move option is
 * checked and focused, which enables OK. OK records the confirmation and hides the dialog, while
 * Escape hides it without confirming. The answer is read from the checked radio button, with
 * button ids 0, 1 and 2 standing for Move, Copy and Leave.
 */
#include "move_copy_form.h"

#include "platform/qt/modal_wait.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillon {

MoveCopyForm::MoveCopyForm(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_mainWindow(mainWindow)
    , m_group(new QButtonGroup(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Move, copy or leave file?"));
    auto* label = new QLabel(QStringLiteral("The file you've selected is not in Quillon's own book directory."), this);
    auto* frame = new QGroupBox(QStringLiteral("Would you like to:"), this);
    // Each choice has its access key: Alt+M, Alt+C, Alt+L.
    const char* texts[] = {
        "&Move it to the book directory, deleting the original file to conserve hard drive space.",
        "&Copy it to the book directory, leaving the original where it is.",
        "&Leave it where it is now and open that copy from Quillon. - You shouldn't choose this if the file is on "
        "a floppy drive and you intend to add it your reading list."};
    auto* options = new QVBoxLayout(frame);
    for (int element = 0; element < 3; ++element) {
        auto* option = new QRadioButton(QString::fromUtf8(texts[element]), frame);
        option->setObjectName(QStringLiteral("MoveCopyOption%1").arg(element));
        // Each button's id in the group equals its element index.
        m_group->addButton(option, element);
        options->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this] { optionClicked(); });
        m_options[element] = option;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(frame);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    setMaximumWidth(560);
    label->setWordWrap(true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        // OK goes back to its unchosen state after use.
        m_ok->setEnabled(false);
        m_ok->setDefault(false);
        hide();
    });
}

bool MoveCopyForm::event(QEvent* event)
{
    // "Move" is selected each time the dialog comes up; a choice the reader
    // made stays when the window merely becomes active again.
    if (event->type() == QEvent::Show) {
        m_options[0]->setChecked(true);
        // Calling optionClicked here makes OK enabled and the default as soon as the dialog
        // appears.
        optionClicked();
        // The arrow keys then move the choice from one option to the next.
        m_options[0]->setFocus();
    }
    return QWidget::event(event);
}

void MoveCopyForm::keyPressEvent(QKeyEvent* event)
{
    // Enter presses OK once an option is chosen.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_ok->isEnabled()) {
        m_ok->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveCopyForm::optionClicked()
{
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
}

IntakeChoice MoveCopyForm::chooseIntake()
{
    m_ok->setEnabled(false);
    m_ok->setDefault(false);
    // Exclusivity is lifted while unchecking, since an exclusive group keeps one button checked.
    m_group->setExclusive(false);
    for (QRadioButton* option : m_options)
        option->setChecked(false);
    m_group->setExclusive(true);
    m_confirmed = false;
    showAndWaitUntilHidden(*this, m_mainWindow);
    // A hide without OK, such as Escape, counts as Leave.
    if (!m_confirmed)
        return IntakeChoice::Leave;
    if (m_options[0]->isChecked())
        return IntakeChoice::Move;
    if (m_options[1]->isChecked())
        return IntakeChoice::Copy;
    // Leave is also the answer when the third option is the one checked.
    return IntakeChoice::Leave;
}

} // namespace quillon
