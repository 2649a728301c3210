#pragma once
// Keys of a whole window: each is an action of the window with the key as
// its shortcut, so it works wherever the focus is in that window, before
// the focused control sees the key, and in no other window.
#include <QKeySequence>

#include <functional>

class QAction;
class QWidget;

namespace quillon {

// Whether a key held down runs its action again and again.
enum class KeyRepeat { Repeats, Once };

// Runs run when key is pressed in window.
QAction* addWindowKey(QWidget* window, const QKeySequence& key, std::function<void()> run,
                      KeyRepeat repeat = KeyRepeat::Repeats);

} // namespace quillon
