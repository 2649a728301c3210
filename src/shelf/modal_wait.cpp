/*
 * Runs a nested QEventLoop while a window is shown. A HideWatcher event filter quits that loop on
 * the window's Hide event. The optional other window is disabled before showing and enabled and
 * shown again afterwards.
 */
#include "modal_wait.h"

#include <QEvent>
#include <QEventLoop>
#include <QScreen>

namespace quillon {

namespace {

// Ends an event loop when the watched window is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget& window, QEventLoop& loop)
        : m_loop(loop)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // Returning false lets the Hide event still reach the window.
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void centerOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    // For example, a 1920×1040 available area at (0,0) and a 400×300 frame place the window at
    // (760,370).
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void showAndWaitUntilHidden(QWidget& window, QWidget* disabledWhileShown)
{
    if (disabledWhileShown)
        disabledWhileShown->setEnabled(false);
    // The window is sized first, so the centring uses its final size.
    window.adjustSize();
    centerOnScreen(window);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window.show();
    window.raise();
    window.activateWindow();
    // A window that did not become visible would never send a Hide, so the loop is not entered for
    // it.
    if (window.isVisible())
        loop.exec();
    if (disabledWhileShown) {
        disabledWhileShown->setEnabled(true);
        disabledWhileShown->show();
    }
}

} // namespace quillon
