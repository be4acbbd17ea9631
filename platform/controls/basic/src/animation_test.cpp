/*
 * Drives the animation control by messages and judges it by the pixels it paints, the size it
 * takes and the notifications its parent hears. Each test makes a control, opens the test strip
 * and then moves the window system's clock with Advance, so a 50 ms step is one frame and no real
 * waiting is needed. The strip's four flat colours let one pixel tell which frame is shown.
 */
#include "controls/animation.h"

#include "test_support.h"

namespace controls::testing {
namespace {

// The test binary's animation 129: four 8 by 8 frames, red, green, blue and white, each with
// a black top-left pixel, 50 ms apart.
constexpr COLORREF kFrameColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                      RGB(255, 255, 255)};

class AnimationTest : public ControlsTest {
protected:
    HWND Animation(DWORD style, int id = 40, int x = 10) {
        return Make(ANIMATE_CLASSW, u"", style, x, 10, 40, 40, id);
    }
    bool Open(HWND anim, int id = 129) {
        return SendMessageW(anim, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                            reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(id))) != 0;
    }
    // Reads a pixel in the middle of the frame, away from its black corner. Uncentred frames are
    // drawn at the client origin, so an 8 by 8 frame has its middle at (4, 4); centred in 40 by 40
    // the frame spans 16 to 24, and (20, 20) hits it.
    COLORREF Middle(HWND anim) {
        RECT r;
        GetClientRect(anim, &r);
        int x = (Style(anim) & ACS_CENTER) ? r.right / 2 : 4;
        int y = (Style(anim) & ACS_CENTER) ? r.bottom / 2 : 4;
        return Pixel(anim, x, y);
    }
    static DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
};

TEST_F(AnimationTest, OpeningSizesTheControlToTheFrameUnlessCentred) {
    HWND plain = Animation(0, 40);
    HWND centred = Animation(ACS_CENTER, 41, 100);
    ASSERT_TRUE(Open(plain));
    ASSERT_TRUE(Open(centred));
    RECT r;
    GetClientRect(plain, &r);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 8);
    GetClientRect(centred, &r);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(Middle(plain), kFrameColours[0]);
    EXPECT_EQ(Middle(centred), kFrameColours[0]);
    EXPECT_FALSE(Open(plain, 999));
    // The failed open has already closed the earlier strip, so there is nothing left to play.
    EXPECT_FALSE(SendMessageW(plain, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF)));
}

TEST_F(AnimationTest, PlayingAdvancesAFrameEachDelayAndRepeatsUntilStopped) {
    HWND anim = Animation(ACS_CENTER);
    ASSERT_TRUE(Open(anim));
    Settle();
    ASSERT_TRUE(SendMessageW(anim, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF)));
    EXPECT_TRUE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    ExpectNotifications({Command(ACN_START, 40)});
    // Frame 0 is showing before the loop, so the steps show 1, 2, 3, 0, 1, 2; step 4 proves the
    // wrap.
    for (int step = 1; step <= 6; ++step) {
        Advance(50);
        EXPECT_EQ(Middle(anim), kFrameColours[step % 4]) << "step " << step;
    }
    Heard().clear();
    EXPECT_TRUE(SendMessageW(anim, ACM_STOP, 0, 0));
    ExpectNotifications({Command(ACN_STOP, 40)});
    COLORREF stopped = Middle(anim);
    Advance(200);
    EXPECT_EQ(Middle(anim), stopped);
    EXPECT_FALSE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    // A seek to frame 0 shows it without notifications.
    Heard().clear();
    EXPECT_TRUE(SendMessageW(anim, ACM_PLAY, 1, MAKELONG(0, 0)));
    EXPECT_EQ(Middle(anim), kFrameColours[0]);
    ExpectNotifications({});
}

TEST_F(AnimationTest, ACountedPlayStopsOnItsLastFrame) {
    HWND anim = Animation(ACS_CENTER);
    ASSERT_TRUE(Open(anim));
    Settle();
    ASSERT_TRUE(SendMessageW(anim, ACM_PLAY, 2, MAKELONG(1, 2)));
    EXPECT_EQ(Middle(anim), kFrameColours[1]);
    for (int i = 0; i < 3; ++i)
        Advance(50);  // 2, 1, 2
    EXPECT_TRUE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    // The fourth tick finds the last frame of the second pass and ends the play instead of moving
    // on.
    Advance(50);
    EXPECT_FALSE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    EXPECT_EQ(Middle(anim), kFrameColours[2]);
    ExpectNotifications({Command(ACN_START, 40), Command(ACN_STOP, 40)});
    // Both ranges are refused: one runs backwards, the other ends beyond frame 3.
    EXPECT_FALSE(SendMessageW(anim, ACM_PLAY, 1, MAKELONG(3, 1)));
    EXPECT_FALSE(SendMessageW(anim, ACM_PLAY, 1, MAKELONG(0, 9)));
}

TEST_F(AnimationTest, AutoplayTransparencyAndClosing) {
    HWND anim = Animation(ACS_AUTOPLAY | ACS_TRANSPARENT, 42);
    Settle();
    ASSERT_TRUE(Open(anim));
    EXPECT_TRUE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    // The frame's black first pixel shows the parent's background.
    EXPECT_EQ(Pixel(anim, 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(anim, 1, 0), kFrameColours[0]);
    Heard().clear();
    // A null id only closes the strip, which counts as success and stops the running play with a
    // notification.
    EXPECT_TRUE(SendMessageW(anim, ACM_OPENW, 0, 0));
    EXPECT_FALSE(SendMessageW(anim, ACM_ISPLAYING, 0, 0));
    ExpectNotifications({Command(ACN_STOP, 42)});
    EXPECT_EQ(Pixel(anim, 4, 4), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace controls::testing
