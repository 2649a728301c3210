#pragma once
// The mouse wheel as a page-turning control: a notch of the wheel is one
// spread, a notch down the next spread and a notch up the previous one.
// A touchpad reports a notch in many small steps; they add up until they
// make a whole notch. A step the other way starts the count anew, so a
// short wobble back never turns a spread.
#include <QPoint>

namespace quillon {

class WheelTurns {
public:
    // The angle delta of one wheel notch, in eighths of a degree.
    static constexpr int Notch = 120;

    // Adds the angle delta of one wheel event; returns the spreads to turn:
    // positive forward, negative back, 0 while less than a notch is pending.
    int add(QPoint angleDelta);
    // Forgets a part of a notch that is pending.
    void reset() { m_pending = 0; }

private:
    int m_pending = 0;
};

} // namespace quillon
