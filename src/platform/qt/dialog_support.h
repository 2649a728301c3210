#pragma once
// Small helpers shared by the Qt dialogs: which window a dialog belongs to,
// and how the program's "\r" line breaks become Qt's.
#include <QPointer>
#include <QString>

class QWidget;

namespace quillon {

// The window a dialog is centred on and modal to: the given parent when it
// still exists, otherwise the application's active window (possibly none).
QWidget* dialogParent(const QPointer<QWidget>& parent);

// Turns the "\r" and "\r\n" line breaks callers use into "\n".
QString displayLines(const QString& text);

} // namespace quillon
