#pragma once
// Shows a window over the main window and waits, letting events run, until
// the window hides itself. The window is application-modal meanwhile, so the
// user stays in it; the owner gets the focus back afterwards.
#include <QWidget>

namespace quillon {

void showAndWaitUntilHidden(QWidget& window, QWidget* owner);

} // namespace quillon
