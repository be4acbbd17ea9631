// Scrolling of the display as wheel notches. Windows programs expect WM_MOUSEWHEEL in
// multiples of WHEEL_DELTA, one per notch; smooth scrolling (touchpads, high-resolution
// wheels) adds up fractions of a notch until a whole one is reached.
#pragma once

namespace present {

class WheelAccumulator {
public:
    // A discrete step: +1 away from the user (up), -1 towards. Answers the wheel delta.
    int AddStep(int steps);
    // A smooth scroll in GDK's units (one unit per notch, positive down). Answers the wheel
    // delta of the whole notches reached so far, 0 while less than one is pending.
    int AddSmooth(double delta_y);
    // Forgets a pending fraction (the pointer left, or the direction changed).
    void Reset() { m_pending = 0; }

private:
    double m_pending = 0;  // notches not yet sent, positive up
};

}  // namespace present
