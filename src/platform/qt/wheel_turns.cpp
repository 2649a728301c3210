#include "platform/qt/wheel_turns.h"

namespace quillon {

int WheelTurns::add(QPoint angleDelta)
{
    // Only the vertical wheel turns pages; a sideways swipe is not a turn.
    const int delta = angleDelta.y();
    if (delta == 0)
        return 0;
    if ((delta > 0) != (m_pending > 0) && m_pending != 0)
        m_pending = 0;
    m_pending += delta;
    const int notches = m_pending / Notch; // towards zero: the rest stays pending
    m_pending -= notches * Notch;
    // The wheel turned down (towards the reader) gives a negative delta.
    return -notches;
}

} // namespace quillon
