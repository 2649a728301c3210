#pragma once
// QtOpenFileDialog: the open-file dialog as QFileDialog::getOpenFileName.
#include "platform/open_file_dialog.h"

#include <QPointer>

class QWidget;

namespace quillon {

class QtOpenFileDialog final : public OpenFileDialog {
public:
    explicit QtOpenFileDialog(QWidget* parent = nullptr);

    QString getOpenFileName(const QStringList& filters, const QString& startDirectory,
                            const QString& fileName) override;

    // The window the dialogs are modal to; without one, the active window.
    void setParentWindow(QWidget* parent);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillon
