/*
 * Checks how WheelAccumulator turns discrete steps and fractional scrolls into multiples of 120,
 * with the sign turned round for smooth scrolling.
 */
#include "wheel.h"

#include <gtest/gtest.h>

namespace present {
namespace {

TEST(WheelTest, StepsAreWholeNotches) {
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.AddStep(1), 120);
    EXPECT_EQ(wheel.AddStep(-2), -240);
}

TEST(WheelTest, SmoothScrollingSendsANotchOnceItAddsUpToOne) {
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.AddSmooth(0.25), 0);
    EXPECT_EQ(wheel.AddSmooth(0.25), 0);
    EXPECT_EQ(wheel.AddSmooth(0.25), 0);
    EXPECT_EQ(wheel.AddSmooth(0.25), -120);  // GDK's positive delta is towards the user
    // Two notches go out and half a one stays pending, which the next 0.5 completes.
    EXPECT_EQ(wheel.AddSmooth(2.5), -240);
    EXPECT_EQ(wheel.AddSmooth(0.5), -120);  // with the half notch left over
}

TEST(WheelTest, TenthsThatAddUpToANotchMakeOne) {
    WheelAccumulator wheel;
    int total = 0;
    // Ten binary tenths sum to just under 1, so without the slack the total would stay 0.
    for (int i = 0; i < 10; ++i) {
        total += wheel.AddSmooth(-0.1);
    }
    EXPECT_EQ(total, 120);
}

TEST(WheelTest, ReversingOrResettingDropsThePendingFraction) {
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.AddSmooth(-0.75), 0);
    EXPECT_EQ(wheel.AddSmooth(0.5), 0);  // reversed: the 0.75 up is gone
    EXPECT_EQ(wheel.AddSmooth(0.25), 0);
    EXPECT_EQ(wheel.AddSmooth(0.25), -120);
    EXPECT_EQ(wheel.AddSmooth(-0.75), 0);
    wheel.Reset();
    // Had the 0.75 survived Reset, this would reach 1.25 and send a notch.
    EXPECT_EQ(wheel.AddSmooth(-0.5), 0);
    EXPECT_EQ(wheel.AddSmooth(-0.25), 0);
}

}  // namespace
}  // namespace present
