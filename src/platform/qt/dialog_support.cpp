#include "platform/qt/dialog_support.h"

#include "platform/qt/center_window.h"

#include <QApplication>
#include <QWidget>

namespace quillon {

QWidget* dialogParent(const QPointer<QWidget>& parent)
{
    QWidget* active = QApplication::activeWindow();
    if (!parent)
        return active;
    QWidget* owner = parent->window();
    for (QWidget* window = active; window; window = window->parentWidget()) {
        if (window == owner)
            return active;
    }
    return owner;
}

void showCentred(QWidget& window)
{
    window.adjustSize();
    CenterWindow(&window);
    window.show();
    bringToFront(&window);
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

bool followShown(QWidget& dialog, bool shown, QWidget* owner, QWidget* focus)
{
    if (shown && !dialog.isVisible()) {
        showCentred(dialog);
        if (focus)
            focus->setFocus();
        return true;
    }
    if (!shown && dialog.isVisible()) {
        dialog.hide();
        bringToFront(owner);
    }
    return false;
}

QString displayLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

} // namespace quillon
