#pragma once
// EventPump: lets the window system handle what is queued (paints, input,
// timer ticks) from inside long work on the one user-interface thread.
// Handlers may run during the call, so callers guard against re-entry.

namespace quillon {

class EventPump {
public:
    virtual ~EventPump() = default;

    virtual void processPendingEvents() = 0;
};

} // namespace quillon
