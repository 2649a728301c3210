#pragma once
// QtMessageBox: the message box as a QMessageBox with no icon and OK or
// Yes/No buttons, in the middle of the window it belongs to. F1 in the box
// opens the help viewer at the message's help context in the program's
// help file.
#include "platform/help_viewer.h"
#include "platform/message_box.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace quillon {

class QtMessageBox final : public MessageBox {
public:
    // helpViewer must outlive this object.
    QtMessageBox(HelpViewer& helpViewer, const QString& helpFile = {}, QWidget* parent = nullptr);

    MessageAnswer show(const QString& text, MessageButtons buttons, const QString& title,
                       int helpContext) override;

    QString helpFile() const;
    void setHelpFile(const QString& helpFile);
    // The window the boxes are modal to; without one, the active window.
    void setParentWindow(QWidget* parent);

private:
    HelpViewer& m_helpViewer;
    QString m_helpFile;
    QPointer<QWidget> m_parent;
};

} // namespace quillon
