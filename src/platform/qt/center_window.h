#pragma once
// CenterWindow: puts a window in the middle of its screen, as every dialog
// of the program is placed when it is shown.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace quillon {

// The top-left corner that centres a window of windowSize (frame included)
// on a screen: half of what the screen has to spare on each axis.
QPoint centredPosition(const QRect& screen, const QSize& windowSize);

// Whether a main window in this state is centred after its size changed:
// only in its normal state, neither minimised, maximised nor full screen.
bool centresAfterSizeChange(Qt::WindowStates state);

// Moves window to the middle of the screen it is on.
void CenterWindow(QWidget* window);

// Moves window to the middle of owner's window while that is shown; to the
// middle of the screen otherwise.
void centerOnOwner(QWidget* window, const QWidget* owner);

} // namespace quillon
