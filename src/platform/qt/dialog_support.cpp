#include "platform/qt/dialog_support.h"

#include <QApplication>
#include <QWidget>

namespace quillon {

QWidget* dialogParent(const QPointer<QWidget>& parent)
{
    if (parent)
        return parent->window();
    return QApplication::activeWindow();
}

QString displayLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

} // namespace quillon
