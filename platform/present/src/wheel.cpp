#include "wheel.h"

#include <cmath>

#include "win/messages.h"

namespace present {

int WheelAccumulator::AddStep(int steps) {
    m_pending = 0;
    return steps * WHEEL_DELTA;
}

int WheelAccumulator::AddSmooth(double delta_y) {
    double up = -delta_y;
    if ((up > 0) != (m_pending > 0) && m_pending != 0) {
        m_pending = 0;  // a change of direction starts afresh
    }
    m_pending += up;
    // Fractions that add up to a notch in decimal may fall a hair short of it in binary.
    constexpr double kSlack = 1e-9;
    double whole = std::trunc(m_pending + std::copysign(kSlack, m_pending));
    m_pending -= whole;
    return static_cast<int>(whole) * WHEEL_DELTA;
}

}  // namespace present
