#pragma once
// QtInputBox: the input box as a QInputDialog; cancelling gives "".
#include "platform/input_box.h"

#include <QPointer>

class QWidget;

namespace quillon {

class QtInputBox final : public InputBox {
public:
    explicit QtInputBox(QWidget* parent = nullptr);

    QString ask(const QString& prompt, const QString& title, const QString& proposed) override;

    // The window the dialogs are modal to; without one, the active window.
    void setParentWindow(QWidget* parent);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillon
