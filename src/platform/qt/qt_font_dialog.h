#pragma once
// QtFontDialog: the font dialog as a QFontDialog preset with the given font.
#include "platform/font_dialog.h"

#include <QPointer>

class QWidget;

namespace quillon {

class QtFontDialog final : public FontDialog {
public:
    explicit QtFontDialog(QWidget* parent = nullptr);

    FontChoice choose(const FontChoice& preset) override;

    // The window the dialogs are modal to; without one, the active window.
    void setParentWindow(QWidget* parent);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillon
