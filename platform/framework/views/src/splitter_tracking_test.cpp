// CSplitterWnd: dragging bars with the mouse, the tracker, cancelling, minimum sizes, a
// subclass that refuses, the sizing cursors and the wheel.

#include <gtest/gtest.h>

#include "splitter_test_support.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/keys.h"

namespace framework::testing {
namespace {

// The palette's way of refusing a drag: its own handlers, which do the default processing
// of a plain window instead of the splitter's.
class RefusingSplitter : public PaletteSplitter {
protected:
    void OnLButtonDown(UINT flags, CPoint pt) { CWnd::OnLButtonDown(flags, pt); }
    void OnMouseMove(UINT flags, CPoint pt) { CWnd::OnMouseMove(flags, pt); }
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    // Returning without calling the base ends the message here, so the parent does not get it.
    BOOL OnMouseWheel(UINT, short, CPoint) { return TRUE; }  // swallowed
    CONTORA_DECLARE_MESSAGE_MAP()
};
// Messages without an entry here, such as button up, keys and capture changes, still go to the
// splitter's own handlers, which pass them on while no drag is active.
CONTORA_BEGIN_MESSAGE_MAP(RefusingSplitter, PaletteSplitter)
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_SETCURSOR()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_END_MESSAGE_MAP()

// Counts the wheel messages that reach it.
class WheelFrame : public CFrameWnd {
public:
    // Starts at 0 and goes up by one for each wheel message handled, so the test can tell a
    // message passed on from one swallowed.
    int m_wheels = 0;

protected:
    BOOL OnMouseWheel(UINT, short, CPoint) {
        ++m_wheels;
        return TRUE;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(WheelFrame, CFrameWnd)
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_END_MESSAGE_MAP()

class FwViewsSplitterTrackingTest : public SplitterTest {
protected:
    // Queued button input takes screen coordinates, while the tests think in client coordinates of
    // the window under test.
    static POINT Screen(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }
    // Moves first so that the pointer is already at the spot when the button goes down, then pumps
    // so that the press has been handled on return. The button stays down until Release.
    static void Press(HWND hwnd, POINT client) {
        win::input::MoveMouse(hwnd, client);
        win::QueueMouseButton(win::MouseButton::kLeft, true, Screen(hwnd, client));
        Pump();
    }
    static void Release(HWND hwnd, POINT client) {
        win::QueueMouseButton(win::MouseButton::kLeft, false, Screen(hwnd, client));
        Pump();
    }
    static void MoveTo(HWND hwnd, POINT client) {
        win::input::MoveMouse(hwnd, client);
        Pump();
    }
    // Reads the cursor that the handling of the move has left set, so the answer covers the whole
    // path through OnSetCursor.
    static gdi::CursorShape CursorOver(HWND hwnd, POINT client) {
        MoveTo(hwnd, client);
        return gdi::GetCursorShape(GetCursor());
    }
};

TEST_F(FwViewsSplitterTrackingTest, DraggingTheColumnBarResizesBothColumns) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    // The gap lies at x 102..105; grabbed at 104, its left edge is 2 pixels left of the pointer.
    win::input::Drag(outer.m_hWnd, POINT{104, 150}, POINT{150, 150});
    Pump();
    EXPECT_FALSE(outer.IsTracking());
    // The pointer ends at 150 and the bar at 148; less the column's start at 2 that is 146. The
    // other column gets the rest of 392, the inside width of 396 less the gap of 4.
    EXPECT_EQ(ColumnWidth(outer, 0), 146);
    EXPECT_EQ(ColumnWidth(outer, 1), 246);
    EXPECT_EQ(ChildRect(inner.m_hWnd), CRect(152, 2, 398, 298));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FwViewsSplitterTrackingTest, DraggingARowBarMovesOnlyItsNeighbours) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    win::input::Drag(inner.m_hWnd, POINT{100, 54}, POINT{100, 70});
    Pump();
    // The bar starts at y 52 and moves by 16 to 68, which gives 68 - 2 = 66. The first two rows
    // share 80, so the second keeps 14 and the third stays at 204.
    EXPECT_EQ(RowHeight(inner, 0), 66);
    EXPECT_EQ(RowHeight(inner, 1), 14);
    EXPECT_EQ(RowHeight(inner, 2), 204);
    EXPECT_EQ(ChildRect(inner.GetPane(1, 0)->m_hWnd), CRect(2, 72, 290, 86));
}

TEST_F(FwViewsSplitterTrackingTest, TheTrackerIsDrawnOverThePanesAndEscapeCancels) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    HWND pane = outer.GetPane(0, 0)->m_hWnd;
    ::SetFocus(pane);
    // The spot lies left of the bar's first position at 102..105, so its colour changes only once
    // the tracker has moved.
    const POINT spot{80, 150};  // inside the left pane, where the tracker will pass
    COLORREF before = ScreenPixel(outer.m_hWnd, spot);
    EXPECT_EQ(before, GetSysColor(COLOR_WINDOW));

    Press(outer.m_hWnd, POINT{104, 150});
    EXPECT_TRUE(outer.IsTracking());
    EXPECT_EQ(GetCapture(), outer.m_hWnd);
    MoveTo(outer.m_hWnd, POINT{81, 150});  // the tracker now covers x 79..82
    EXPECT_EQ(ScreenPixel(outer.m_hWnd, spot), before ^ 0x808080) << "drawn inverted";

    win::input::KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(outer.IsTracking());
    EXPECT_EQ(ScreenPixel(outer.m_hWnd, spot), before) << "the tracker is gone";
    // The button is still down after Escape; its release must not apply the abandoned position.
    Release(outer.m_hWnd, POINT{81, 150});
    EXPECT_EQ(ColumnWidth(outer, 0), 100) << "nothing changed";
    EXPECT_EQ(GetFocus(), pane) << "the focus went back";
}

TEST_F(FwViewsSplitterTrackingTest, LosingTheCaptureCancels) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    Press(outer.m_hWnd, POINT{104, 150});
    MoveTo(outer.m_hWnd, POINT{200, 150});
    ASSERT_TRUE(outer.IsTracking());
    SetCapture(m_frame->m_hWnd);
    // No Pump is needed: SetCapture sends WM_CAPTURECHANGED to the window that loses the capture
    // before it returns.
    EXPECT_FALSE(outer.IsTracking());
    ReleaseCapture();
    Release(outer.m_hWnd, POINT{200, 150});
    EXPECT_EQ(ColumnWidth(outer, 0), 100);

    // So does WM_CANCELMODE (a second press, apart from the first in time).
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    Press(outer.m_hWnd, POINT{104, 150});
    ASSERT_TRUE(outer.IsTracking());
    outer.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(outer.IsTracking());
    Release(outer.m_hWnd, POINT{104, 150});
}

TEST_F(FwViewsSplitterTrackingTest, TheMinimumSizesLimitTheDrag) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    // Column 0 keeps its 100, which is above the minimum of 80. The ideal of 0 for column 1 has no
    // effect, since the last column takes whatever is left.
    outer.SetColumnInfo(0, 100, 80);
    outer.SetColumnInfo(1, 0, 250);
    outer.RecalcLayout();
    win::input::Drag(outer.m_hWnd, POINT{104, 150}, POINT{10, 150});
    Pump();
    // The pointer asks for a left edge of 8, but the limit is 2 + 80 = 82.
    EXPECT_EQ(ColumnWidth(outer, 0), 80);
    // After the first drag the bar covers x 82..85, so it has to be grabbed at 84.
    win::input::Drag(outer.m_hWnd, POINT{84, 150}, POINT{390, 150});
    Pump();
    EXPECT_EQ(ColumnWidth(outer, 1), 250);
    EXPECT_EQ(ColumnWidth(outer, 0), 392 - 250);

    // Without minimums a row can be dragged shut.
    win::input::Drag(inner.m_hWnd, POINT{100, 54}, POINT{100, 0});
    Pump();
    // The pointer asks for a bar top of -2; the limit holds it at 2, where the row starts. The row
    // ends at 0 and its neighbour gets 50 + 30.
    EXPECT_EQ(RowHeight(inner, 0), 0);
    EXPECT_EQ(RowHeight(inner, 1), 80);
}

TEST_F(FwViewsSplitterTrackingTest, ASubclassThatRefusesKeepsTheSizesAndTheArrow) {
    RefusingSplitter outer;
    PaletteSplitter inner;
    BuildPaneGroup(outer, inner);
    // The refusing handler goes straight to CWnd, so the arrow of the window class registered in
    // CreateStatic shows even over the bar.
    EXPECT_EQ(CursorOver(outer.m_hWnd, POINT{104, 150}), gdi::CursorShape::kArrow);
    win::input::Drag(outer.m_hWnd, POINT{104, 150}, POINT{150, 150});
    Pump();
    EXPECT_FALSE(outer.IsTracking());
    EXPECT_EQ(ColumnWidth(outer, 0), 100);
    // The inner splitter, a plain one, still tracks.
    EXPECT_EQ(CursorOver(inner.m_hWnd, POINT{100, 54}), gdi::CursorShape::kSizeNS);
}

TEST_F(FwViewsSplitterTrackingTest, TheCursorShowsTheDirectionOverABar) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    EXPECT_EQ(CursorOver(outer.m_hWnd, POINT{103, 150}), gdi::CursorShape::kSizeWE);
    EXPECT_EQ(CursorOver(inner.m_hWnd, POINT{100, 88}), gdi::CursorShape::kSizeNS);
    EXPECT_EQ(CursorOver(inner.m_hWnd, POINT{100, 120}), gdi::CursorShape::kArrow) << "a pane";
    EXPECT_EQ(CursorOver(outer.m_hWnd, POINT{1, 150}), gdi::CursorShape::kArrow) << "the border";

    // The second half needs a frame of its own; m_frame is replaced so that TearDown destroys the
    // new one.
    m_frame->DestroyWindow();
    m_frame = MakeFrame(400, 300);
    CSplitterWnd grid;
    ASSERT_TRUE(grid.CreateStatic(m_frame, 2, 2));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            ASSERT_TRUE(
                grid.CreateView(r, c, CONTORA_RUNTIME_CLASS(PaneView), CSize(100, 100), nullptr));
        }
    }
    // The splitter is created with an empty rectangle, so until this call there is no crossing to
    // hit.
    m_frame->RecalcLayout();
    EXPECT_EQ(CursorOver(grid.m_hWnd, POINT{105, 105}), gdi::CursorShape::kSizeAll);

    // Dragging the crossing moves both bars.
    win::input::Drag(grid.m_hWnd, POINT{105, 105}, POINT{125, 145});
    Pump();
    // The grab offset is kept in both directions, so the sizes grow by exactly the pointer's
    // travel: 20 across and 40 down from 100 each.
    EXPECT_EQ(ColumnWidth(grid, 0), 120);
    EXPECT_EQ(RowHeight(grid, 0), 140);
}

TEST_F(FwViewsSplitterTrackingTest, TheWheelIsPassedOnUnlessASubclassSwallowsIt) {
    m_frame = MakeFrame<WheelFrame>(400, 300);
    ASSERT_NE(m_frame, nullptr);
    auto* frame = static_cast<WheelFrame*>(m_frame);
    PaletteSplitter plain;
    // No panes are needed, because the wheel message is sent to the splitter's window directly.
    ASSERT_TRUE(plain.CreateStatic(frame, 1, 2));
    plain.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(100, 100));
    EXPECT_EQ(frame->m_wheels, 1);
    plain.DestroyWindow();

    RefusingSplitter swallowing;
    ASSERT_TRUE(swallowing.CreateStatic(frame, 1, 2));
    swallowing.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(100, 100));
    // The count stays at 1, the message from the plain splitter.
    EXPECT_EQ(frame->m_wheels, 1);
}

}  // namespace
}  // namespace framework::testing
