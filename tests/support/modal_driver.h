#pragma once
// Drives modal dialogs from inside their own event loop, so a test can run
// code that opens a real dialog and still never hang on it.
#include <functional>

class QWidget;

namespace quillon::test {

// Runs action on the next modal dialog once it is shown and active. When no
// modal dialog appears within timeoutMs the wait is given up; a dialog the
// action leaves open is closed timeoutMs later, so the test fails instead of
// waiting forever.
void onNextModal(std::function<void(QWidget* dialog)> action, int timeoutMs = 5000);

} // namespace quillon::test
