#include "modal_wait.h"

#include <QEvent>
#include <QEventLoop>
#include "center_window.h"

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
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void showAndWaitUntilHidden(QWidget& window, QWidget* owner)
{
    // Modality, not disabling the owner: a window that is the owner's child
    // would be disabled with it, buttons and all.
    window.setWindowModality(Qt::ApplicationModal);
    window.adjustSize();
    CenterWindow(&window);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window.show();
    window.raise();
    window.activateWindow();
    if (window.isVisible())
        loop.exec();
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
}

} // namespace quillon
