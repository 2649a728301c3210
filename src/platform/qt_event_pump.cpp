/*
 * Hands the running application's pending events to Qt for processing.
 */
#include "platform/qt_event_pump.h"

#include <QCoreApplication>

namespace quillon {

void QtEventPump::processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace quillon
