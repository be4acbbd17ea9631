/*
 * Drives a status bar with the messages a parent would send and checks where it sits, what its
 * panes hold and what it draws. The fixture's parent starts with a client area of 400 by 300, and
 * the expected rectangles follow from that. The parent's window procedure does not pass size
 * changes on, so a test that resizes the parent must send WM_SIZE to the bar itself. Drawn text is
 * detected by looking for dark pixels, not by comparing images.
 */
#include "controls/status_bar.h"

#include "test_support.h"

namespace controls::testing {
namespace {

class StatusBarTest : public ControlsTest {
protected:
    // The size is zero because the bar places itself when it is created. The caption becomes the
    // text of pane 0.
    HWND Bar(DWORD style = 0, int id = 50) {
        return Make(STATUSCLASSNAMEW, u"Ready", style, 0, 0, 0, 0, id);
    }
    // The buffer holds 127 characters and a terminator, and the message cannot be told its size,
    // so test texts must stay shorter. Every call also checks the reported length against the
    // copied text.
    std::u16string PaneText(HWND bar, int pane, WORD* type = nullptr) {
        WCHAR buffer[128] = {};
        LRESULT r = SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(pane),
                                 reinterpret_cast<LPARAM>(buffer));
        if (type)
            *type = HIWORD(r);
        EXPECT_EQ(LOWORD(r), std::u16string(buffer).size());
        return buffer;
    }
    // Whether text was drawn in the rectangle: a pixel much darker than the face.
    bool Inked(HWND hwnd, const RECT& r) {
        Pump();
        HDC dc = GetDC(hwnd);
        bool inked = false;
        for (int y = r.top; y < r.bottom && !inked; ++y) {
            for (int x = r.left; x < r.right && !inked; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // A pixel counts as ink when its channels add up to less than 384, half of full
                // brightness. Both loops stop at the first one.
                inked = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
            }
        }
        ReleaseDC(hwnd, dc);
        return inked;
    }
};

TEST_F(StatusBarTest, DocksAtTheBottomAndFollowsTheParentsSize) {
    HWND bar = Bar(SBARS_SIZEGRIP);
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    // The default font's line (14) plus padding and borders.
    EXPECT_EQ(r, (RECT{0, 280, 400, 300}));
    EXPECT_EQ(PaneText(bar, 0), u"Ready");
    MoveWindow(Parent(), 100, 100, 500, 320, TRUE);
    // Stands in for a parent passing on its own WM_SIZE. The bar then reads the new client area,
    // so it ends at 320 and starts 20 pixels higher.
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 320));
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r, (RECT{0, 300, 500, 320}));
    SendMessageW(bar, SB_SETMINHEIGHT, 30, 0);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.bottom - r.top, 34);
}

TEST_F(StatusBarTest, CcsTopAndNoResizeChangeThePlacing) {
    HWND top = Bar(CCS_TOP, 51);
    RECT r;
    GetWindowRect(top, &r);
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.top, 0);
    HWND fixed = Make(STATUSCLASSNAMEW, u"", CCS_NORESIZE, 5, 100, 200, 20, 52);
    // A bar that placed itself would now move to the bottom and take the full width. With
    // CCS_NORESIZE it keeps the rectangle it was created with.
    SendMessageW(fixed, WM_SIZE, 0, 0);
    GetWindowRect(fixed, &r);
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r, (RECT{5, 100, 205, 120}));
}

TEST_F(StatusBarTest, PanesHoldTheirTextsAndRectangles) {
    HWND bar = Bar();
    int edges[] = {100, 250, -1};
    EXPECT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    int got[4] = {};
    // The array has room for four edges but the bar has three, so three is the answer and the
    // fourth entry is left alone.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
    EXPECT_EQ(got[1], 250);
    EXPECT_EQ(got[2], -1);
    EXPECT_TRUE(
        SendMessageW(bar, SB_SETTEXTW, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(u"12 items")));
    EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"C:\\Drawings")));
    // The panes are numbered 0 to 2, so 3 is refused.
    EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(u"x")));
    WORD type = 0;
    EXPECT_EQ(PaneText(bar, 1, &type), u"12 items");
    EXPECT_EQ(type, SBT_NOBORDERS);
    EXPECT_EQ(PaneText(bar, 0), u"Ready");
    EXPECT_EQ(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 2, 0)), 11);
    RECT pane;
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&pane)));
    EXPECT_EQ(pane.left, 100);
    EXPECT_EQ(pane.right, 250);
    EXPECT_TRUE(Inked(bar, pane));
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane)));
    EXPECT_TRUE(Inked(bar, pane));
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u""));
    // Same rectangle as above, now with empty text, which shows that the ink found before was the
    // text. The separator at x 99 lies inside it too and must be too light to count.
    EXPECT_FALSE(Inked(bar, pane));
    SetWindowTextW(bar, u"Searching");
    EXPECT_EQ(PaneText(bar, 0), u"Searching");
    Snapshot(Parent(), "status-bar.png");
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnTextAndKeepsThePanes) {
    HWND bar = Bar();
    int edges[] = {200, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"right pane"));
    // Forgets what was heard so far, so that exactly one notification can be expected from the
    // switch.
    Heard().clear();
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    auto heard = Notifications();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, SBN_SIMPLEMODECHANGE);
    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"Menu help"));
    RECT whole;
    // The index does not matter in simple mode: the answer is the whole width, not pane 0's 200
    // pixels.
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&whole)));
    EXPECT_EQ(whole.right, 400);
    RECT right{200, whole.top, 400, whole.bottom};
    // The second pane's text would start at x 200. Its absence shows that the panes are not drawn
    // in simple mode, and the short simple text stays in the left half.
    EXPECT_FALSE(Inked(bar, right));
    RECT left{0, whole.top, 200, whole.bottom};
    EXPECT_TRUE(Inked(bar, left));
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_TRUE(Inked(bar, right));
    // Reads the pane after the round trip: neither the mode switch nor the simple text changed it.
    EXPECT_EQ(PaneText(bar, 1), u"right pane");
}

TEST_F(StatusBarTest, TheSizeGripSizesASizableTopLevelOnly) {
    HWND bar = Bar(SBARS_SIZEGRIP);
    // Inside the grip's area, which starts at x 386 in a bar spanning y 280 to 300, so only the
    // parent's missing sizing border explains the plain client answer.
    POINT grip{395, 295};
    ClientToScreen(Parent(), &grip);
    EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, PointToLParam(grip)),
              HTCLIENT);  // a WS_POPUP parent
    HWND frame = CreateWindowExW(0, kParentClass, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND sized = Make(STATUSCLASSNAMEW, u"", SBARS_SIZEGRIP, 0, 0, 0, 0, 53, 0, frame);
    RECT client;
    GetClientRect(frame, &client);
    // Measured from the real client area, because the frame and caption take an unknown part of
    // the 300 by 200 window.
    POINT corner{client.right - 3, client.bottom - 3};
    ClientToScreen(frame, &corner);
    EXPECT_EQ(SendMessageW(sized, WM_NCHITTEST, 0, PointToLParam(corner)), HTBOTTOMRIGHT);
}

}  // namespace
}  // namespace controls::testing
