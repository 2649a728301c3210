#pragma once
// Small helpers shared by the Qt dialogs: which window a dialog belongs to,
// showing a dialog in the middle of the screen, and how the program's "\r"
// line breaks become Qt's.
#include <QPointer>
#include <QString>

class QWidget;

namespace quillon {

// The window a dialog is centred on and modal to: the active window when it
// is the given parent's window or a dialog of it (the window system then
// gives that dialog the focus back when the question goes), else the
// parent's window when it still exists and is shown, otherwise the
// application's active window (possibly none; then the hidden parent's).
QWidget* dialogParent(const QPointer<QWidget>& parent);

// Sizes window to its contents and shows it in the middle of its screen, in
// front and active.
void showCentred(QWidget& window);

// Brings window (when there is one) to the front and makes it active.
void bringToFront(QWidget* window);

// Makes a dialog that shows or hides with the state it observes follow
// shown: a hidden dialog comes up centred with the focus on focus, a shown
// one goes and gives owner the front. True when it has just come up.
bool followShown(QWidget& dialog, bool shown, QWidget* owner, QWidget* focus);

// Centres dialog on owner's window again whenever the owner moves or
// changes its size while the dialog is up, and when the dialog becomes
// active. The dialog's lifetime bounds this.
void keepCentredOnOwner(QWidget& dialog, QWidget* owner);

// Turns the "\r" and "\r\n" line breaks callers use into "\n".
QString displayLines(const QString& text);

} // namespace quillon
