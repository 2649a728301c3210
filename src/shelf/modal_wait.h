#pragma once
// Shows a window over the main window and waits, letting events run, until
// the window hides itself. The main window is disabled meanwhile, so the
// user stays in the shown window; it is enabled again afterwards.
#include <QWidget>

namespace quillon {

void showAndWaitUntilHidden(QWidget& window, QWidget* disabledWhileShown);

// Centres a window on its screen.
void centerOnScreen(QWidget& window);

} // namespace quillon
