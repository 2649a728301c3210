/*
 * Makes a window key an action owned by the window, with the key as its shortcut.
 */
#include "platform/qt/window_keys.h"

#include <QAction>
#include <QWidget>

namespace quillon {

QAction* addWindowKey(QWidget* window, const QKeySequence& key, std::function<void()> run, KeyRepeat repeat)
{
    auto* action = new QAction(window);
    action->setShortcut(key);
    action->setAutoRepeat(repeat == KeyRepeat::Repeats);
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(action, &QAction::triggered, window, std::move(run));
    window->addAction(action);
    return action;
}

} // namespace quillon
