#include "modal_wait.h"

#include "dialog_support.h"

#include <QEvent>
#include <QEventLoop>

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
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    showCentred(window);
    if (window.isVisible())
        loop.exec();
    bringToFront(owner);
}

} // namespace quillon
