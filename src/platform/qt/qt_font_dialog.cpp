/*
 * Shows a modal QFontDialog set to the preset family and size over the window dialogParent picks;
 * accepting gives the chosen family and point size, cancelling the preset unchanged.
 */
#include "platform/qt/qt_font_dialog.h"

#include "platform/qt/dialog_support.h"

#include <QFontDialog>

namespace quillon {

QtFontDialog::QtFontDialog(QWidget* parent)
    : m_parent(parent)
{
}

FontChoice QtFontDialog::choose(const FontChoice& preset)
{
    QFont font(preset.name);
    // A size of 0 or less keeps the font's default size.
    if (preset.size > 0)
        font.setPointSizeF(preset.size);
    QFontDialog dialog(font, dialogParent(m_parent));
    if (dialog.exec() != QDialog::Accepted)
        return preset;
    const QFont chosen = dialog.selectedFont();
    return {chosen.family(), chosen.pointSizeF()};
}

void QtFontDialog::setParentWindow(QWidget* parent)
{
    m_parent = parent;
}

} // namespace quillon
