#include "platform/qt/qt_message_box.h"

#include "platform/qt/center_window.h"
#include "platform/qt/dialog_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QShortcut>

namespace quillon {

namespace {

// A message box in the middle of the window it belongs to (of the screen
// while that window is hidden), placed once its own size is known and
// before it is mapped, and kept there while that window is still being
// placed.
class CentredMessageBox : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget* owner)
        : QMessageBox(owner)
        , m_owner(owner)
    {
        keepCentredOnOwner(*this, owner);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        centerOnOwner(this, m_owner);
    }

private:
    QPointer<QWidget> m_owner;
};

} // namespace

QtMessageBox::QtMessageBox(HelpViewer& helpViewer, const QString& helpFile, QWidget* parent)
    : m_helpViewer(helpViewer)
    , m_helpFile(helpFile)
    , m_parent(parent)
{
}

MessageAnswer QtMessageBox::show(const QString& text, MessageButtons buttons,
                                 const QString& title, int helpContext)
{
    CentredMessageBox box(dialogParent(m_parent));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayLines(text));
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    // Modal only to its own window, so the help window that F1 opens can
    // still be read and scrolled while the box waits.
    if (box.parentWidget())
        box.setWindowModality(Qt::WindowModal);

    QShortcut help(QKeySequence(Qt::Key_F1), &box);
    const QString helpFile = m_helpFile;
    QObject::connect(&help, &QShortcut::activated, &box, [this, helpFile, helpContext] {
        m_helpViewer.showContext(helpFile, helpContext);
    });

    box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::Yes
                                                                : MessageAnswer::No;
}

QString QtMessageBox::helpFile() const
{
    return m_helpFile;
}

void QtMessageBox::setHelpFile(const QString& helpFile)
{
    m_helpFile = helpFile;
}

void QtMessageBox::setParentWindow(QWidget* parent)
{
    m_parent = parent;
}

} // namespace quillon
