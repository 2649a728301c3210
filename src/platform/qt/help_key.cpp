/*
 * Keeps a help context number as a dynamic property on a control and finds it again from that
 * control or its parents; an application-wide filter turns F1 into a call of its callback with the
 * number found.
 */
#include "platform/qt/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace quillon {

namespace {

constexpr char HelpContextProperty[] = "quillonHelpContext";

} // namespace

void setHelpContext(QWidget* control, int context)
{
    control->setProperty(HelpContextProperty, context);
}

int helpContextOf(const QWidget* control)
{
    // Walks up to the enclosing window and no further, so a dialog never takes its owner's
    // context; 0 when nothing on the way carries one.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        const QVariant context = widget->property(HelpContextProperty);
        if (context.isValid())
            return context.toInt();
        if (widget->isWindow())
            break;
    }
    return 0;
}

HelpKeyFilter::HelpKeyFilter(std::function<void(int)> showTopic, QObject* parent)
    : QObject(parent)
    , m_showTopic(std::move(showTopic))
{
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1
        || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // The key reaches the focus widget first, then its parents: answer it
    // once, for the focus widget.
    const QWidget* focus = QApplication::focusWidget();
    // With no focus widget, the first widget that sees the key answers it.
    if (focus && watched != focus)
        return QObject::eventFilter(watched, event);
    m_showTopic(helpContextOf(static_cast<QWidget*>(watched)));
    return true;
}

} // namespace quillon
