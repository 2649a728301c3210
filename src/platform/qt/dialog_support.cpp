#include "platform/qt/dialog_support.h"

#include "platform/qt/center_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quillon {

QWidget* dialogParent(const QPointer<QWidget>& parent)
{
    QWidget* active = QApplication::activeWindow();
    if (!parent)
        return active;
    QWidget* owner = parent->window();
    for (QWidget* window = active; window; window = window->parentWidget()) {
        if (window == owner)
            return active;
    }
    // A hidden owner (the main window during full-screen reading) leaves
    // the question to the window the reader sees.
    if (active && !owner->isVisible())
        return active;
    return owner;
}

void showCentred(QWidget& window)
{
    window.adjustSize();
    CenterWindow(&window);
    window.show();
    bringToFront(&window);
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

bool followShown(QWidget& dialog, bool shown, QWidget* owner, QWidget* focus)
{
    if (shown && !dialog.isVisible()) {
        showCentred(dialog);
        if (focus)
            focus->setFocus();
        return true;
    }
    if (!shown && dialog.isVisible()) {
        dialog.hide();
        bringToFront(owner);
    }
    return false;
}

namespace {

// Keeps a dialog in the middle of its owner while the owner moves or
// changes its size with the dialog up (a window that is still being mapped
// and maximised as a question comes up), and once the window manager has
// taken the dialog on.
class OwnerCentring : public QObject {
public:
    OwnerCentring(QWidget& dialog, QWidget* owner)
        : QObject(&dialog)
        , m_dialog(dialog)
        , m_owner(owner)
    {
        dialog.installEventFilter(this);
        if (owner)
            owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool ownerPlaced = watched == m_owner && m_dialog.isVisible()
            && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show);
        // A window manager may place a dialog of its own accord when it maps
        // it, ignoring a position asked for before; once the dialog is
        // active, it is managed and goes where it is put.
        const bool dialogManaged = watched == &m_dialog && type == QEvent::WindowActivate;
        if (ownerPlaced || dialogManaged)
            centerOnOwner(&m_dialog, m_owner);
        return false;
    }

private:
    QWidget& m_dialog;
    QPointer<QWidget> m_owner;
};

} // namespace

void keepCentredOnOwner(QWidget& dialog, QWidget* owner)
{
    new OwnerCentring(dialog, owner);
}

QString displayLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

} // namespace quillon
