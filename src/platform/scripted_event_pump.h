#pragma once
// ScriptedEventPump: an event pump for tests. It counts the calls and can
// run a callback on each one, standing in for events that arrive while long
// work is processing them.
#include "platform/event_pump.h"

#include <functional>

namespace quillon {

class ScriptedEventPump final : public EventPump {
public:
    void processPendingEvents() override;

    int calls = 0;
    // Run on every call, after calls has been counted.
    std::function<void()> onProcess;
};

} // namespace quillon
