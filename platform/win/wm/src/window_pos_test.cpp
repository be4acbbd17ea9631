/*
 * Drives the public window calls and checks three things: which messages a window receives and in
 * what order, which rectangles and show states result, and how points map between windows. Keep
 * names the messages a test cares about, ExpectSequence compares them with the recorded ones, and
 * ClearLog separates one step from the next. Expected frame sizes come from GetSystemMetrics and
 * the work area from gdi::GetWorkArea, so the tests do not fix those values themselves.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class WindowPosTest : public WmTest {};

TEST_F(WindowPosTest, MoveWindowSendsPositionMessagesAndTheDefaultSizeAndMove) {
    HWND top = Top(0, 0, 300, 200);
    HWND child = Child(top, 1, 10, 10, 50, 50);
    Keep({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    ASSERT_TRUE(MoveWindow(child, 20, 30, 60, 70, TRUE));
    // WM_MOVE and WM_SIZE describe the client area. They match the numbers given to MoveWindow
    // because this child has no frame to subtract.
    ExpectSequence(R().Of(), {{child, WM_WINDOWPOSCHANGING},
                              {child, WM_NCCALCSIZE, TRUE},
                              {child, WM_WINDOWPOSCHANGED},
                              {child, WM_MOVE, 0, MAKELPARAM(20, 30)},
                              {child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(60, 70)}});
    ClearLog();
    // Only a move: no WM_NCCALCSIZE and no WM_SIZE.
    SetWindowPos(child, nullptr, 25, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The zero width and height are ignored under SWP_NOSIZE.
    ExpectSequence(R().Of(), {{child, WM_WINDOWPOSCHANGING},
                              {child, WM_WINDOWPOSCHANGED},
                              {child, WM_MOVE, 0, MAKELPARAM(25, 30)}});
    ClearLog();
    // Nothing changes: the flags say so and no WM_MOVE or WM_SIZE follows.
    SetWindowPos(child, nullptr, 25, 30, 60, 70, SWP_NOZORDER);
    // The call passes no SWP_NOMOVE or SWP_NOSIZE; SetWindowPosInternal adds both after comparing
    // the request with the current rectangle.
    ExpectSequence(R().Of(), {{child, WM_WINDOWPOSCHANGING}, {child, WM_WINDOWPOSCHANGED}});
}

TEST_F(WindowPosTest, WindowPosChangingMayChangeTheOutcome) {
    HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
    R().handler = [](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_WINDOWPOSCHANGING) {
            reinterpret_cast<WINDOWPOS*>(lp)->cx = 123;
        }
        return std::nullopt;
    };
    // The requested size has to differ from the current 300 by 200. Otherwise SWP_NOSIZE would be
    // set before the handler runs, and its 123 would be ignored.
    SetWindowPos(top, nullptr, 0, 0, 500, 500, SWP_NOZORDER | SWP_NOMOVE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 123);
    EXPECT_EQ(r.bottom - r.top, 500);
}

TEST_F(WindowPosTest, ShowWindowAnswersThePreviousVisibility) {
    HWND top = Top(0, 0, 300, 200, WS_OVERLAPPEDWINDOW);
    Keep({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
    // The window is created without WS_VISIBLE, so there is nothing to hide and the log must stay
    // empty.
    EXPECT_FALSE(ShowWindow(top, SW_HIDE));
    EXPECT_TRUE(R().log.empty());
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), nullptr);  // SW_SHOWNA does not activate
    // Returns early for a visible window, so the sequence below holds the messages of SW_SHOWNA
    // alone.
    EXPECT_TRUE(ShowWindow(top, SW_SHOW));
    ExpectSequence(
        R().Of(),
        {{top, WM_SHOWWINDOW, TRUE}, {top, WM_WINDOWPOSCHANGING}, {top, WM_WINDOWPOSCHANGED}});
    ClearLog();
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    ExpectSequence(
        R().Of(),
        {{top, WM_SHOWWINDOW, FALSE}, {top, WM_WINDOWPOSCHANGING}, {top, WM_WINDOWPOSCHANGED}});
    EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowPosTest, MinimiseMaximiseAndRestoreKeepTheNormalRectangle) {
    HWND top = Top(100, 50, 400, 300);
    Keep({WM_SIZE});
    ShowWindow(top, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(top));
    ASSERT_FALSE(R().log.empty());
    EXPECT_EQ(R().log.back().wp, SIZE_MAXIMIZED);
    RECT r;
    GetWindowRect(top, &r);
    RECT work = gdi::GetWorkArea();
    int frame = GetSystemMetrics(SM_CXFRAME);
    // The frame hangs over the work area on all four sides, which leaves the inside of the sizing
    // frame to cover it exactly.
    EXPECT_EQ(r,
              (RECT{work.left - frame, work.top - frame, work.right + frame, work.bottom + frame}));
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // 400 by 300 at 100, 50 ends at 500, 350. Placement coordinates count from the work area's
    // corner, so this equals the screen rectangle only when the work area starts at 0, 0.
    EXPECT_EQ(placement.rcNormalPosition, (RECT{100, 50, 500, 350}));

    // Goes from maximised to minimised without a restore between them, to prove that the second
    // step does not overwrite the saved rectangle.
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    EXPECT_EQ(R().log.back().wp, SIZE_MINIMIZED);
    // TRUE because a minimised window still has WS_VISIBLE.
    EXPECT_TRUE(ShowWindow(top, SW_RESTORE));
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ(R().log.back().wp, SIZE_RESTORED);
    GetWindowRect(top, &r);
    EXPECT_EQ(r, (RECT{100, 50, 500, 350}));

    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{10, 20, 210, 220};
    // The window is in its normal state here, so the new rectangle applies at once and
    // SW_SHOWNORMAL then leaves it in place.
    ASSERT_TRUE(SetWindowPlacement(top, &placement));
    GetWindowRect(top, &r);
    EXPECT_EQ(r, (RECT{10, 20, 210, 220}));
}

TEST_F(WindowPosTest, FramesHaveTheSystemMetricsSizes) {
    // The last two fields are the expected distances from the window's left and top edges to its
    // client area.
    struct Case {
        DWORD style;
        DWORD ex_style;
        int side;
        int top;
    };
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int dialog = GetSystemMetrics(SM_CXDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int small_caption = GetSystemMetrics(SM_CYSMCAPTION);
    // The parts add up: a client edge comes on top of the frame, a caption counts only at the top,
    // WS_THICKFRAME swaps the dialog frame for the sizing frame, and WS_EX_TOOLWINDOW only makes
    // the caption smaller.
    const Case cases[] = {
        {WS_POPUP, 0, 0, 0},
        {WS_POPUP | WS_BORDER, 0, border, border},
        {WS_POPUP, WS_EX_CLIENTEDGE, edge, edge},
        {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, border, border},
        {WS_POPUP | WS_CAPTION, 0, dialog, dialog + caption},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, frame, frame + caption},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, dialog, dialog + small_caption},
        {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, frame + edge, frame + edge + caption},
    };
    for (const Case& c : cases) {
        HWND hwnd = Top(100, 100, 200, 150, c.style, c.ex_style);
        RECT window, client;
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x - window.left, c.side) << std::hex << c.style << " " << c.ex_style;
        EXPECT_EQ(origin.y - window.top, c.top) << std::hex << c.style << " " << c.ex_style;
        EXPECT_EQ(client.right, 200 - 2 * c.side);
        // The way back: the client area in screen coordinates, grown by AdjustWindowRectEx, must
        // give the window rectangle again.
        RECT adjusted = client;
        OffsetRect(&adjusted, origin.x, origin.y);
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex_style);
        EXPECT_EQ(adjusted, window);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowPosTest, PointsMapBetweenClientAreasAndTheScreen) {
    HWND top = Top(100, 100, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 1, 10, 20, 100, 100, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    HWND inner = Child(child, 2, 5, 5, 20, 20);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    POINT p{1, 2};
    ClientToScreen(inner, &p);
    // Each level adds its offset: the top-level 100, the child 10 and 20 plus its client edge, the
    // inner window 5. The point itself adds 1 and 2.
    EXPECT_EQ(p, (POINT{100 + 10 + edge + 5 + 1, 100 + 20 + edge + 5 + 2}));
    ScreenToClient(child, &p);
    // Seen from the child's client area the edge drops out, leaving 5 + 1 and 5 + 2.
    EXPECT_EQ(p, (POINT{6, 7}));
    POINT points[2] = {{0, 0}, {3, 3}};
    int offset = MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[1], (POINT{10 + edge + 5 + 3, 20 + edge + 5 + 3}));
    // The low word of the result is the horizontal shift, a signed 16-bit number.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(offset)), 10 + edge + 5);
    RECT r;
    GetWindowRect(child, &r);
    // No edge here, since the window rectangle includes the frame: 100 + 10 and 100 + 20, then 100
    // more each way.
    EXPECT_EQ(r, (RECT{110, 120, 210, 220}));
}

}  // namespace
}  // namespace win::testing
