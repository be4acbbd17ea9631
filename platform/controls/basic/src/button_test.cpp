/*
 * Exercises the standard button control in its push, check, radio, owner-drawn and bitmap forms by
 * driving it with simulated input and direct messages. The tests create real child windows under a
 * parent, let queued input run with Pump, then compare three views of the result: the recorded
 * notifications, the state the button reports to messages such as BM_GETSTATE and BM_GETCHECK, and
 * single pixels on screen. The recorded list is shared within a test, so it is cleared wherever a
 * later step must be judged alone. Queued mouse and key input needs a Pump before its effect is
 * checked, while sent messages act at once.
 */
#include "controls/button.h"

#include "control_util.h"
#include "controls/dialog_codes.h"
#include "test_support.h"
#include "win/load_image.h"

namespace controls::testing {
namespace {

using win::input::Click;
using win::input::KeyPress;
using win::input::MoveMouse;

class ButtonTest : public ControlsTest {
protected:
    // The defaults matter to callers: id 10 is the one most expected notifications name, and the
    // fixed 80 by 24 size decides which test points count as inside. Tests that need several
    // buttons at once pass other positions so that they don't overlap.
    HWND Button(DWORD style, int id = 10, LPCWSTR text = u"OK", int x = 10, int y = 10) {
        return Make(WC_BUTTONW, text, style | WS_TABSTOP, x, y, 80, 24, id);
    }
};

TEST_F(ButtonTest, AClickInsideSendsOneBnClicked) {
    HWND button = Button(BS_PUSHBUTTON);
    Settle();
    ASSERT_TRUE(Click(button, {10, 10}));
    Pump();
    ExpectNotifications({Command(BN_CLICKED, 10)});
    EXPECT_EQ(GetFocus(), button);
    // A press captures the mouse, so a finished click must have given the capture back.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, ReleasingOutsideDoesNotClickButComingBackDoes) {
    HWND button = Button(BS_PUSHBUTTON);
    Settle();
    POINT inside{10, 10};
    // The button is 80 wide, so x = 200 is well past its right edge.
    POINT outside{200, 10};
    ASSERT_TRUE(win::input::Drag(button, inside, outside));
    Pump();
    ExpectNotifications({});
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // Press, leave (the button comes up), come back (down again), release inside.
    MoveMouse(button, inside);
    // Press and release are queued apart here, so the state can be read while the button is held.
    // The point is not relative to the button: {120, 120} matches client point (10, 10) of a
    // button placed at (10, 10) when the parent's client area starts at (100, 100).
    win::QueueMouseButton(win::MouseButton::kLeft, true, POINT{120, 120});
    Pump();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    MoveMouse(button, outside);
    Pump();
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    MoveMouse(button, inside);
    Pump();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    win::QueueMouseButton(win::MouseButton::kLeft, false, POINT{120, 120});
    Pump();
    // One click for the whole sequence: leaving and re-entering changes the pushed look but sends
    // nothing.
    ExpectNotifications({Command(BN_CLICKED, 10)});
}

TEST_F(ButtonTest, SpaceClicksOnReleaseAndEnterClicksAFocusedPushButton) {
    HWND button = Button(BS_PUSHBUTTON);
    SetFocus(button);
    Settle();
    win::input::KeyDown(VK_SPACE);
    Pump();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // Space only presses on the way down; the click waits for the key to come up.
    ExpectNotifications({});
    win::input::KeyUp(VK_SPACE);
    Pump();
    ExpectNotifications({Command(BN_CLICKED, 10)});
    // Drops the click from Space, so the next expectation counts only the one from Enter.
    Heard().clear();
    KeyPress(VK_RETURN);
    Pump();
    ExpectNotifications({Command(BN_CLICKED, 10)});
}

TEST_F(ButtonTest, CaptureTakenAwayLiftsThePressWithoutAClick) {
    HWND button = Button(BS_PUSHBUTTON);
    Settle();
    MoveMouse(button, {10, 10});
    win::QueueMouseButton(win::MouseButton::kLeft, true, POINT{120, 120});
    Pump();
    ASSERT_EQ(GetCapture(), button);
    // Changing the capture notifies the old holder during the call, so the pushed state is checked
    // without a Pump.
    SetCapture(Parent());
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // With the parent's capture gone, the release below goes to the button under the pointer
    // again. It arrives there with no press in progress and must not count as a click.
    ReleaseCapture();
    win::QueueMouseButton(win::MouseButton::kLeft, false, POINT{120, 120});
    Pump();
    ExpectNotifications({});
}

TEST_F(ButtonTest, AutoCheckBoxesCycleThroughTheirStates) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> states;  // after each click
    };
    // The boxes start unchecked, and the lists run one click past a full cycle to show the wrap.
    // BS_AUTO3STATE goes checked, indeterminate, unchecked, then checked again on the fourth
    // click.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // the parent checks it, not the click
    };
    int id = 20;
    for (const Case& c : cases) {
        HWND box = Button(c.style, id, u"Box");
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            Heard().clear();
            Click(box, {5, 12});
            Pump();
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), c.states[i])
                << "style " << c.style << " click " << i;
            ExpectNotifications({Command(BN_CLICKED, static_cast<UINT_PTR>(id))});
            // Moves the clock just past the double-click time, so the next click in the same spot
            // is not paired with this one.
            win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
        }
        // The next case puts its box at the same position, so this one has to go first.
        DestroyWindow(box);
        ++id;
    }
}

TEST_F(ButtonTest, SetCheckKeepsIndeterminateForThreeStateBoxesOnly) {
    HWND two = Button(BS_AUTOCHECKBOX, 1);
    HWND three = Button(BS_3STATE, 2, u"3", 10, 40);
    HWND push = Button(BS_PUSHBUTTON, 3, u"P", 10, 70);
    SendMessageW(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);
    // A two-state box has no indeterminate state and takes the request as checked; a push button
    // ignores BM_SETCHECK altogether.
    EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, AnAutoRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // WS_GROUP starts a group that runs in creation order up to the next control with that style.
    // So A, B and C form one group and D opens another, which makes the order of these four calls
    // part of the test.
    HWND a = Make(WC_BUTTONW, u"A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 31);
    HWND b = Make(WC_BUTTONW, u"B", BS_AUTORADIOBUTTON, 10, 35, 80, 20, 32);
    HWND c = Make(WC_BUTTONW, u"C", BS_AUTORADIOBUTTON, 10, 60, 80, 20, 33);
    HWND d = Make(WC_BUTTONW, u"D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 85, 80, 20, 34);
    // A and D can both start checked because they are in different groups. Clicking B must then
    // clear A and leave D alone.
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    Click(b, {5, 10});
    Pump();
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Only the clicked button notifies; A loses its check silently.
    ExpectNotifications({Command(BN_CLICKED, 32)});
}

TEST_F(ButtonTest, DoubleClickOnARadioButtonIsBnDoubleClicked) {
    HWND radio = Make(WC_BUTTONW, u"R", BS_RADIOBUTTON, 10, 10, 80, 20, 40);
    Settle();
    win::input::DoubleClick(radio, {5, 10});
    Pump();
    // The first press and release give BN_CLICKED, and the second press gives BN_DOUBLECLICKED in
    // place of another click. Radio buttons report this without BS_NOTIFY.
    ExpectNotifications({Command(BN_CLICKED, 40), Command(BN_DOUBLECLICKED, 40)});
}

TEST_F(ButtonTest, BsNotifyReportsFocusAndPressing) {
    HWND button = Button(BS_PUSHBUTTON | BS_NOTIFY);
    // Lacks BS_NOTIFY, so it takes the focus later without adding a BN_SETFOCUS of its own to the
    // list.
    HWND plain = Button(BS_PUSHBUTTON, 11, u"P", 10, 50);
    Settle();
    Click(button, {10, 10});
    Pump();
    // Focus changes are delivered inside the call, so BN_KILLFOCUS is already recorded when the
    // list is compared.
    SetFocus(plain);
    ExpectNotifications({Command(BN_SETFOCUS, 10), Command(BN_HILITE, 10), Command(BN_UNHILITE, 10),
                         Command(BN_CLICKED, 10), Command(BN_KILLFOCUS, 10)});
}

TEST_F(ButtonTest, BmClickClicksEnabledButtonsOnly) {
    HWND button = Button(BS_PUSHBUTTON);
    SendMessageW(button, BM_CLICK, 0, 0);
    ExpectNotifications({Command(BN_CLICKED, 10)});
    Heard().clear();
    EnableWindow(button, FALSE);
    SendMessageW(button, BM_CLICK, 0, 0);
    ExpectNotifications({});
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachButtonIs) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    // A group box answers as static because it can't be operated. Check boxes and owner-drawn
    // buttons give the bare button code, and only push buttons say whether they are the default.
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        HWND button = Button(c.style);
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, TheDefaultStyleChangesTheCodeAndTheBorder) {
    HWND button = Button(BS_PUSHBUTTON);
    // Taken before the style changes, as the reference for both the difference and the way back.
    COLORREF plain_corner = Pixel(button, 1, 1);
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE replaces the button type only; the window style bits must survive it.
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_TABSTOP),
              static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(Pixel(button, 0, 12), GetSysColor(COLOR_HIGHLIGHT));
    // The pixel at (0, 12) lies on the outer edge and (1, 1) one step further in, so together they
    // show that the default border is at least two pixels thick.
    EXPECT_EQ(Pixel(button, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
    // Guards the check above: had the plain corner already been the highlight colour, a match
    // would prove nothing.
    EXPECT_NE(plain_corner, GetSysColor(COLOR_HIGHLIGHT));
    SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(Pixel(button, 1, 1), plain_corner);
}

TEST_F(ButtonTest, OwnerDrawnButtonsDrawThroughTheParentWithTheirState) {
    HWND button = Button(BS_OWNERDRAW, 50);
    Settle();
    // Returns the draw requests recorded since the last call, then empties the whole list, other
    // notifications included. Each stage below therefore sees only its own drawing. The element
    // type is qualified because plain Heard names the accessor here.
    auto draws = [&] {
        std::vector<testing::Heard> out;
        for (const auto& h : Heard()) {
            if (h.msg == WM_DRAWITEM) {
                out.push_back(h);
            }
        }
        Heard().clear();
        return out;
    };
    InvalidateRect(button, nullptr, TRUE);
    Pump();
    auto full = draws();
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].code, ODT_BUTTON);
    EXPECT_EQ(full[0].id, 50u);
    EXPECT_EQ(full[0].from, button);
    EXPECT_EQ(full[0].item_action, ODA_DRAWENTIRE);
    EXPECT_EQ(full[0].item_state, 0u);

    // Pressing gives the focus, then shows it selected while the mouse is held.
    MoveMouse(button, {10, 10});
    win::QueueMouseButton(win::MouseButton::kLeft, true, POINT{120, 120});
    Pump();
    auto pressed = draws();
    // Only the first and last requests are pinned down, since further repaints may come between
    // them.
    ASSERT_GE(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].item_action, ODA_FOCUS);
    EXPECT_EQ(pressed[0].item_state, ODS_FOCUS);
    EXPECT_EQ(pressed.back().item_action, ODA_SELECT);
    EXPECT_EQ(pressed.back().item_state, ODS_SELECTED | ODS_FOCUS);
    win::QueueMouseButton(win::MouseButton::kLeft, false, POINT{120, 120});
    Pump();
    auto released = draws();
    ASSERT_FALSE(released.empty());
    // Releasing ends the selection but the button keeps the focus.
    EXPECT_EQ(released.back().item_state, ODS_FOCUS);
    EnableWindow(button, FALSE);
    InvalidateRect(button, nullptr, TRUE);
    Pump();
    auto disabled = draws();
    ASSERT_FALSE(disabled.empty());
    // The comparison is exact, so the focus flag must be gone as well as the disabled flag set.
    EXPECT_EQ(disabled.back().item_state, ODS_DISABLED);
}

TEST_F(ButtonTest, HotTrackingEndsWhenThePointerLeaves) {
    HWND button = Button(BS_PUSHBUTTON | BS_FLAT);
    Settle();
    // The same pixel is read cold, hot and cold again; it sits near the top edge, away from the
    // middle row where the pointer goes.
    COLORREF cold = Pixel(button, 40, 3);
    MoveMouse(button, {40, 12});
    Pump();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_HOT, 0);
    EXPECT_NE(Pixel(button, 40, 3), cold);
    // The move to another window goes to that window; the leave check notices it.
    MoveMouse(Parent(), {300, 250});
    // Lets the leave-check interval pass on the test clock; the button gets no mouse message of
    // its own to end the hot state.
    Advance(controls::detail::kLeaveCheckMs);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_HOT, 0);
    EXPECT_EQ(Pixel(button, 40, 3), cold);
}

TEST_F(ButtonTest, ChecksAndRadiosPaintTheirMarks) {
    HWND box = Make(WC_BUTTONW, u"Search subfolders", BS_AUTOCHECKBOX, 10, 10, 150, 20, 60);
    HWND radio = Make(WC_BUTTONW, u"All files", BS_AUTORADIOBUTTON, 10, 40, 150, 20, 61);
    // The glyph is 13 pixels square at the left, vertically centred: its centre is (6, 10).
    COLORREF unchecked = Pixel(box, 6, 10);
    EXPECT_EQ(unchecked, GetSysColor(COLOR_WINDOW));
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    // Column 1 is just inside the left edge of the box, so this tests the filled background rather
    // than the tick. The radio button is read at its centre, where the dot is.
    EXPECT_EQ(Pixel(box, 1, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(radio, 6, 10), GetSysColor(COLOR_HIGHLIGHT));
    Snapshot(Parent(), "checks.png");
}

TEST_F(ButtonTest, BitmapButtonsShowTheirImage) {
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(212));
    ASSERT_NE(bitmap, nullptr);
    HWND button = Make(WC_BUTTONW, u"", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 40, 40, 70);
    // BM_SETIMAGE returns the previous image, which is null the first time.
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(bitmap));
    // The 16 by 16 image is centred: its dark middle square covers (18..21, 18..21).
    EXPECT_EQ(Pixel(button, 19, 19), RGB(32, 32, 32));
    // The image starts at (40 - 16) / 2 = 12, so (13, 13) is its own pixel (1, 1), outside the
    // dark square.
    EXPECT_EQ(Pixel(button, 13, 13), RGB(255, 0, 255));
    // The test owns the bitmap, and the button refers to it until destroyed, so the window goes
    // first.
    DestroyWindow(button);
    DeleteObject(bitmap);
}

}  // namespace
}  // namespace controls::testing
