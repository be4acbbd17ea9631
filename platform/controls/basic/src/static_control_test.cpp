/*
 * Creates statics, and some buttons beside them, under the fixture's parent window and judges them
 * from outside: by the messages they answer, the notifications the parent records and the pixels
 * they leave. Painting and input are queued, so a test has to pump messages before it looks at
 * either. Brushes and bitmaps lent to a control stay with the test, which deletes them only after
 * the control or the parent's handler has stopped using them.
 */
#include "controls/static_control.h"

#include "controls/button.h"
#include "controls/dialog_codes.h"
#include "test_support.h"
#include "win/load_image.h"

namespace controls::testing {
namespace {

class StaticTest : public ControlsTest {};

TEST_F(StaticTest, StaticsAreTransparentToTheMouseUnlessTheyNotify) {
    HWND quiet = Make(WC_STATICW, u"Look in:", SS_LEFT, 10, 10, 100, 20, 1);
    HWND notify = Make(WC_STATICW, u"Click me", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 2);
    EXPECT_EQ(SendMessageW(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    POINT over_quiet{20, 20};
    ClientToScreen(Parent(), &over_quiet);
    // The point lies inside the quiet static (x 10 to 110, y 10 to 30), yet the parent is found,
    // because a static without SS_NOTIFY lets the mouse through.
    EXPECT_EQ(WindowFromPoint(over_quiet), Parent());
    Settle();
    win::input::Click(quiet, {5, 5});
    win::input::Click(notify, {5, 5});
    Pump();
    ExpectNotifications({Command(STN_CLICKED, 2)});
    Heard().clear();
    // Moves the clock past the double-click time, so that the first press below cannot pair with
    // the earlier click and count as a double click itself.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    win::input::DoubleClick(notify, {5, 5});
    Pump();
    ExpectNotifications({Command(STN_CLICKED, 2), Command(STN_DBLCLK, 2)});
}

TEST_F(StaticTest, TextIsAlignedAndGreyWhenDisabled) {
    HWND left = Make(WC_STATICW, u"I", SS_LEFT, 10, 10, 200, 20, 1);
    HWND right = Make(WC_STATICW, u"I", SS_RIGHT, 10, 40, 200, 20, 2);
    // Returns the column of the darkest pixel, by the sum of its channels. The start value is
    // white (765) and the comparison is strict, so a tie keeps the leftmost column and an
    // all-white control gives -1.
    auto darkest_x = [&](HWND hwnd) {
        Pump();
        HDC dc = GetDC(hwnd);
        int best = -1;
        int best_sum = 3 * 255;
        for (int x = 0; x < 200; ++x) {
            for (int y = 0; y < 20; ++y) {
                COLORREF c = GetPixel(dc, x, y);
                int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
                if (sum < best_sum) {
                    best_sum = sum;
                    best = x;
                }
            }
        }
        ReleaseDC(hwnd, dc);
        return best;
    };
    EXPECT_LT(darkest_x(left), 10);
    EXPECT_GT(darkest_x(right), 190);
    EnableWindow(left, FALSE);
    Pump();
    // Looks for pure black in the ten columns where the enabled letter was found. Only its absence
    // is checked, not the exact grey.
    HDC dc = GetDC(left);
    bool black = false;
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 20; ++y)
            black = black || GetPixel(dc, x, y) == RGB(0, 0, 0);
    }
    ReleaseDC(left, dc);
    EXPECT_FALSE(black);
}

TEST_F(StaticTest, BitmapStaticsShowTheirImageAndEtchedLinesTheirEdge) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(212));
    ASSERT_NE(bitmap, nullptr);
    HWND image = Make(WC_STATICW, u"", SS_BITMAP | SS_CENTERIMAGE, 10, 10, 40, 40, 1);
    EXPECT_EQ(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessageW(image, STM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(bitmap));
    // STM_SETIMAGE returns the previous image, so 0 here, with a bitmap already set, means a
    // refusal. The pixels below show that the bitmap stayed.
    EXPECT_EQ(SendMessageW(image, STM_SETIMAGE, IMAGE_ICON, 0), 0);  // the wrong kind
    EXPECT_EQ(Pixel(image, 19, 19), RGB(32, 32, 32));
    EXPECT_EQ(Pixel(image, 13, 13), RGB(255, 0, 255));
    HWND line = Make(WC_STATICW, u"", SS_ETCHEDHORZ, 10, 60, 100, 2, 2);
    EXPECT_EQ(Pixel(line, 50, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(line, 50, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    DestroyWindow(image);
    DeleteObject(bitmap);
}

TEST_F(StaticTest, TheParentsColourAnswerPaintsTheBackground) {
    HBRUSH pale = CreateSolidBrush(RGB(255, 255, 225));
    // The brush is captured by value. Returning nullopt for other messages lets ParentProc pass
    // them on to DefWindowProcW.
    SetParentHandler([pale](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CTLCOLORSTATIC) {
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return reinterpret_cast<LRESULT>(pale);
        }
        return std::nullopt;
    });
    HWND label = Make(WC_STATICW, u"", SS_LEFT, 10, 10, 100, 20, 1);
    HWND box = Make(WC_BUTTONW, u"Check", BS_AUTOCHECKBOX, 10, 40, 100, 20, 2);
    EXPECT_EQ(Pixel(label, 50, 10), RGB(255, 255, 225));
    // A check box asks for its background with WM_CTLCOLORSTATIC too, so the same answer colours
    // it. The pixel is taken at the right end, clear of the caption.
    EXPECT_EQ(Pixel(box, 90, 10), RGB(255, 255, 225));
    // The handler goes before the brush, so that no later paint can be answered with a deleted
    // handle.
    SetParentHandler(nullptr);
    DeleteObject(pale);
}

TEST_F(StaticTest, AColourSchemeChangeRepaintsInTheNewColours) {
    HWND button = Make(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    HWND label = Make(WC_STATICW, u"", SS_LEFT, 10, 50, 80, 20, 2);
    EXPECT_EQ(Pixel(label, 40, 10), GetSysColor(COLOR_BTNFACE));
    COLORREF before = Pixel(button, 40, 3);
    INT index = COLOR_BTNFACE;
    COLORREF dark = RGB(60, 60, 60);
    SetSysColors(1, &index, &dark);
    // The system announces new colours to top-level windows, and child controls depend on being
    // told by their parent, so the test sends the message to each control itself.
    SendMessageW(button, WM_SYSCOLORCHANGE, 0, 0);
    SendMessageW(label, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(Pixel(label, 40, 10), dark);
    EXPECT_NE(Pixel(button, 40, 3), before);
    gdi::SetSysColorsForTesting({});
}

}  // namespace
}  // namespace controls::testing
