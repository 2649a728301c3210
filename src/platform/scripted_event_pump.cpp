/*
 * Counts each pump call, then runs onProcess when one is set.
 */
#include "platform/scripted_event_pump.h"

namespace quillon {

void ScriptedEventPump::processPendingEvents()
{
    ++calls;
    if (onProcess)
        onProcess();
}

} // namespace quillon
