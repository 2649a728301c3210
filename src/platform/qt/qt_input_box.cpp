/*
 * Asks for one line of text in a modal QInputDialog over the window dialogParent picks, the
 * prompt's line breaks made "\n"; accepting gives the text typed, cancelling an empty string, so
 * an empty answer and a cancel look alike.
 */
#include "platform/qt/qt_input_box.h"

#include "platform/qt/dialog_support.h"

#include <QInputDialog>

namespace quillon {

QtInputBox::QtInputBox(QWidget* parent)
    : m_parent(parent)
{
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& proposed)
{
    QInputDialog dialog(dialogParent(m_parent));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayLines(prompt));
    dialog.setTextValue(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

void QtInputBox::setParentWindow(QWidget* parent)
{
    m_parent = parent;
}

} // namespace quillon
