#pragma once
// TimeSlicedPump: spaces out the event processing of a long loop. A loop
// calls maybeProcess() after every small step; the events are processed at
// most once per interval, so the window stays responsive while the work is
// not slowed down by processing after every step.
#include "platform/event_pump.h"

#include <QElapsedTimer>

#include <chrono>

namespace quillon {

class TimeSlicedPump {
public:
    static constexpr std::chrono::milliseconds defaultInterval{20};

    explicit TimeSlicedPump(EventPump& pump, std::chrono::milliseconds interval = defaultInterval);

    // Processes events when none were processed through this object yet, or
    // when at least the interval has passed since they last were.
    void maybeProcess();
    // Processes events now and starts a new interval.
    void processNow();

    std::chrono::milliseconds interval() const;
    void setInterval(std::chrono::milliseconds interval);

private:
    EventPump& m_pump;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceLastProcess;
};

} // namespace quillon
