/*
 * Drives progress bars purely through window messages and checks the answers and the painted
 * pixels. The first test follows one bar through a chain of range, position and step changes, so
 * each expectation depends on the messages before it. The second gives a smooth and a block bar
 * the same half-full state and samples pixels on both sides of the edge.
 */
#include "controls/progress.h"

#include "test_support.h"

namespace controls::testing {
namespace {

class ProgressTest : public ControlsTest {};

TEST_F(ProgressTest, PositionsStayInTheRangeAndStepsWrap) {
    HWND bar = Make(PROGRESS_CLASSW, u"", 0, 10, 10, 200, 16, 5);
    PBRANGE range;
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(SendMessageW(bar, PBM_GETSTEP, 0, 0), 10);
    // The answer is the old range, packed as two 16-bit halves.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 40), MAKELONG(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 30, 0), 0);
    // Setters return the position before the change, so the clamping of 90 to 40 shows only in the
    // next query.
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 90, 0), 30);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(-15), 0), 40);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 25);
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 20, 0), 10);
    SendMessageW(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 5);  // 45 is past 40: round again
    SendMessageW(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 25);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 40);
}

TEST_F(ProgressTest, TheBarCoversTheShareOfTheRange) {
    // A width of 202 leaves 200 inside the frame; half of that fills x from 1 to 100, so 100 is
    // the last coloured pixel and 102 is clear.
    HWND smooth = Make(PROGRESS_CLASSW, u"", PBS_SMOOTH, 10, 10, 202, 16, 5);
    HWND blocks = Make(PROGRESS_CLASSW, u"", 0, 10, 40, 202, 16, 6);
    for (HWND bar : {smooth, blocks}) {
        SendMessageW(bar, PBM_SETRANGE32, 0, 200);
        SendMessageW(bar, PBM_SETPOS, 100, 0);
    }
    EXPECT_EQ(Pixel(smooth, 50, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(smooth, 100, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(smooth, 102, 8), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(smooth, 150, 8), GetSysColor(COLOR_WINDOW));
    // Blocks of 9 pixels with gaps of 2: the first block and the first gap.
    EXPECT_EQ(Pixel(blocks, 5, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(blocks, 10, 8), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(blocks, 150, 8), GetSysColor(COLOR_WINDOW));
    // Replaces the highlight colour from the next paint on.
    SendMessageW(smooth, PBM_SETBARCOLOR, 0, RGB(0, 160, 0));
    EXPECT_EQ(Pixel(smooth, 50, 8), RGB(0, 160, 0));
    Snapshot(Parent(), "progress.png");
}

}  // namespace
}  // namespace controls::testing
