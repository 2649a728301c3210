#include "platform/time_sliced_pump.h"

namespace quillon {

TimeSlicedPump::TimeSlicedPump(EventPump& pump, std::chrono::milliseconds interval)
    : m_pump(pump)
    , m_interval(interval)
{
}

void TimeSlicedPump::maybeProcess()
{
    if (m_sinceLastProcess.isValid() && m_sinceLastProcess.elapsed() < m_interval.count())
        return;
    processNow();
}

void TimeSlicedPump::processNow()
{
    m_pump.processPendingEvents();
    // The interval starts when the events are done, so even a slow batch of
    // events leaves the work a whole interval before the next one.
    m_sinceLastProcess.start();
}

std::chrono::milliseconds TimeSlicedPump::interval() const
{
    return m_interval;
}

void TimeSlicedPump::setInterval(std::chrono::milliseconds interval)
{
    m_interval = interval;
}

} // namespace quillon
