/*
 * Checks which window answers for a point, both through the calls that ask windows with
 * WM_NCHITTEST and through those that compare rectangles and style flags. The tests place their
 * top-level at (100, 100), so client and screen coordinates differ and mixing them up would show.
 * They then change z-order, visibility, the enabled state or the answer to WM_NCHITTEST and look
 * at how each call reacts. The last test sends WM_NCHITTEST itself and checks the codes for the
 * parts of a standard frame.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class HitTestTest : public WmTest {};

POINT ScreenPoint(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

TEST_F(HitTestTest, OverlappingSiblingsAnswerInZOrder) {
    HWND top = Top(100, 100, 400, 300, WS_POPUP | WS_VISIBLE);
    HWND lower = Child(top, 1, 10, 10, 100, 100);
    HWND upper = Child(top, 2, 50, 50, 100, 100);
    // Created later means lower in z-order: bring `upper` to the top.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // In client coordinates `lower` covers 10 to 110 and `upper` 50 to 150 both ways, so (60, 60)
    // is in both and z-order decides, while (20, 20) is in `lower` alone.
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {60, 60})), upper);
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {20, 20})), lower);
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {300, 250})), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    EXPECT_EQ(ChildWindowFromPoint(top, {60, 60}), upper);
    EXPECT_EQ(ChildWindowFromPoint(top, {300, 250}), top);
    // The client area is 400 by 300, so (500, 500) is outside the parent and gives null, not the
    // parent.
    EXPECT_EQ(ChildWindowFromPoint(top, {500, 500}), nullptr);
    ShowWindow(upper, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {60, 60})), lower);
    EXPECT_EQ(ChildWindowFromPoint(top, {60, 60}), upper);  // CWP_ALL sees hidden windows
    EXPECT_EQ(ChildWindowFromPointEx(top, {60, 60}, CWP_SKIPINVISIBLE), lower);
}

TEST_F(HitTestTest, TransparentAndDisabledWindowsPassThePointOn) {
    HWND top = Top(100, 100, 400, 300, WS_POPUP | WS_VISIBLE);
    HWND below = Child(top, 1, 10, 10, 100, 100);
    HWND glass = Child(top, 2, 10, 10, 100, 100, WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT);
    // Both children have the same rectangle. With `glass` on top, `below` can be found only by
    // passing through it.
    SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    R().handler = [glass](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == glass && msg == WM_NCHITTEST) {
            return HTTRANSPARENT;
        }
        return std::nullopt;
    };
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {20, 20})), below);
    EXPECT_EQ(RealChildWindowFromPoint(top, {20, 20}), below);
    // CWP_ALL neither sends WM_NCHITTEST nor reads WS_EX_TRANSPARENT, so the topmost rectangle
    // wins.
    EXPECT_EQ(ChildWindowFromPoint(top, {20, 20}), glass);
    EXPECT_EQ(ChildWindowFromPointEx(top, {20, 20}, CWP_SKIPTRANSPARENT), below);

    EnableWindow(below, FALSE);
    EXPECT_EQ(WindowFromPoint(ScreenPoint(top, {20, 20})), top);  // the parent answers
    EXPECT_EQ(ChildWindowFromPointEx(top, {20, 20}, CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT), top);
}

TEST_F(HitTestTest, DefaultHitTestNamesTheFrameParts) {
    HWND top = Top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT r;
    GetWindowRect(top, &r);
    auto hit = [&](int x, int y) { return SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Half a caption below the frame is the middle of the title bar, whatever the metrics are.
    EXPECT_EQ(hit(r.left + 150, r.top + frame + caption / 2), HTCAPTION);
    EXPECT_EQ(hit(r.left + 150, r.top + frame + caption + 20), HTCLIENT);
    EXPECT_EQ(hit(r.left + 1, r.top + 100), HTLEFT);
    // The right and bottom edges are exclusive, so one less on each is the last pixel of the
    // window.
    EXPECT_EQ(hit(r.right - 1, r.bottom - 1), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(r.right - frame - 5, r.top + frame + caption / 2), HTCLOSE);
    EXPECT_EQ(hit(r.left - 5, r.top), HTNOWHERE);
}

}  // namespace
}  // namespace win::testing
