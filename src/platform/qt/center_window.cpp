#include "center_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillon {

QPoint centredPosition(const QRect& screen, const QSize& windowSize)
{
    return {screen.left() + (screen.width() - windowSize.width()) / 2,
            screen.top() + (screen.height() - windowSize.height()) / 2};
}

bool centresAfterSizeChange(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void CenterWindow(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A top-level window's position is that of its frame.
    window->move(centredPosition(screen->geometry(), window->frameGeometry().size()));
}

} // namespace quillon

namespace quillon {

void centerOnOwner(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    const QWidget* ownerWindow = owner ? owner->window() : nullptr;
    if (!ownerWindow || !ownerWindow->isVisible()) {
        CenterWindow(window);
        return;
    }
    // The owner's inner area, in screen coordinates; the window's frame.
    const QRect ownerArea(ownerWindow->mapToGlobal(QPoint(0, 0)), ownerWindow->size());
    // A frame the window system has only begun to make may be reported
    // smaller than the window it frames.
    const QSize frame = window->frameGeometry().size().expandedTo(window->size());
    window->move(centredPosition(ownerArea, frame));
}

} // namespace quillon
