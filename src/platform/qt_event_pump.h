#pragma once
// QtEventPump: processes pending events of the running Qt application.
#include "platform/event_pump.h"

namespace quillon {

class QtEventPump final : public EventPump {
public:
    void processPendingEvents() override;
};

} // namespace quillon
