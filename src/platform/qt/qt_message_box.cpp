#include "platform/qt/qt_message_box.h"

#include "platform/qt/dialog_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QShortcut>

namespace quillon {

QtMessageBox::QtMessageBox(HelpViewer& helpViewer, const QString& helpFile, QWidget* parent)
    : m_helpViewer(helpViewer)
    , m_helpFile(helpFile)
    , m_parent(parent)
{
}

MessageAnswer QtMessageBox::show(const QString& text, MessageButtons buttons,
                                 const QString& title, int helpContext)
{
    QMessageBox box(dialogParent(m_parent));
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
