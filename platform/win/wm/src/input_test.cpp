/*
 * Queues raw input through the input helpers, pumps the message loop until it is idle and compares
 * what the windows recorded with the expected messages. Input turns into messages only during the
 * pump, so the results are checked after it, except where a test looks at the gap between queueing
 * and retrieval. Keep narrows the log to the messages a test is about. A handler set on the
 * recorder can answer a message itself by returning a value, while nullopt lets the normal
 * handling go on.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class InputTest : public WmTest {
protected:
    // Pumps what creating and activating the windows left behind and drops it from the log, so
    // that a test sees the results of its own input alone.
    void Settle() {
        input::PumpUntilIdle();
        ClearLog();
    }
};

// The child is at (20, 30) in a top-level at the screen origin, so (7, 8) in it is (27, 38) in the
// parent and on the screen. The expected order shows a press notifying the parent first, then
// asking about activation, then activating, then setting the cursor, and only then arriving.
TEST_F(InputTest, ClickActivatesTheTopLevelAndReachesTheChildInItsCoordinates) {
    HWND back = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND child = Child(back, 5, 20, 30, 100, 100);
    HWND front = Top(400, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), front);
    Settle();
    Keep({WM_PARENTNOTIFY, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN,
          WM_LBUTTONUP, WM_SETFOCUS});
    ASSERT_TRUE(input::Click(child, {7, 8}));
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {
                                 {child, WM_SETCURSOR},  // the move to the point
                                 {back, WM_SETCURSOR},   // asked by the child's default
                                 {back, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(27, 38)},
                                 {child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(back),
                                  MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
                                 {back, WM_MOUSEACTIVATE},
                                 {front, WM_ACTIVATE, WA_INACTIVE},
                                 {back, WM_ACTIVATE, WA_CLICKACTIVE},
                                 {back, WM_SETFOCUS},
                                 {child, WM_SETCURSOR},
                                 {back, WM_SETCURSOR},
                                 {child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8)},
                                 {child, WM_SETCURSOR},
                                 {back, WM_SETCURSOR},
                                 {child, WM_LBUTTONUP, 0, MAKELPARAM(7, 8)},
                             });
    // `front` was active until the click, so this change comes from WM_MOUSEACTIVATE and its
    // default answer.
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(GetFocus(), back);  // the default does not give a child the focus
    POINT pos;
    GetCursorPos(&pos);
    EXPECT_EQ(pos, (POINT{27, 38}));
    // The position of the last message retrieved equals the cursor position because the pointer
    // did not move after the click was queued.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(27, 38)));
}

// Only a press can be eaten: the release that follows has no WM_MOUSEACTIVATE and still arrives,
// without its press.
TEST_F(InputTest, MouseActivateCanRefuseActivationAndEatTheClick) {
    HWND back = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND front = Top(400, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    Settle();
    R().handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_MOUSEACTIVATE) {
            return MA_NOACTIVATEANDEAT;
        }
        return std::nullopt;
    };
    Keep({WM_LBUTTONDOWN, WM_LBUTTONUP});
    input::Click(back, {10, 10});
    input::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), front);
    ExpectSequence(R().Of(), {{back, WM_LBUTTONUP}});
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND dbl = Top(300, 0, 200, 200, WS_POPUP | WS_VISIBLE, 0, kDblClkClass);
    Settle();
    Keep({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
    // Both pairs are queued before the pump. They do not mix, since the remembered press belongs
    // to another window when the first press on `dbl` is examined.
    input::DoubleClick(plain, {10, 10});
    input::DoubleClick(dbl, {10, 10});
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{plain, WM_LBUTTONDOWN},
                              {plain, WM_LBUTTONUP},
                              {plain, WM_LBUTTONDOWN},
                              {plain, WM_LBUTTONUP},
                              {dbl, WM_LBUTTONDOWN},
                              {dbl, WM_LBUTTONUP},
                              {dbl, WM_LBUTTONDBLCLK},
                              {dbl, WM_LBUTTONUP}});
    // Clicks further apart in time are two clicks.
    ClearLog();
    // The double click above cleared the remembered press, so this one starts as a plain
    // WM_LBUTTONDOWN however soon it comes.
    input::Click(dbl, {10, 10});
    // Events take their time when they are queued, so the clock has to move between the two
    // clicks, not during the pump. One millisecond over is needed because a gap equal to the limit
    // still counts.
    AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::Click(dbl, {10, 10});
    input::PumpUntilIdle();
    ExpectSequence(
        R().Of(),
        {{dbl, WM_LBUTTONDOWN}, {dbl, WM_LBUTTONUP}, {dbl, WM_LBUTTONDOWN}, {dbl, WM_LBUTTONUP}});
}

// The context menu point is in screen coordinates: 100 + 10 + 5 = 115 and 100 + 10 + 6 = 116. As
// the message passes from child to parent, wParam goes on naming the child that was clicked.
TEST_F(InputTest, RightClickGivesAContextMenuInScreenCoordinatesPassedToTheParent) {
    HWND top = Top(100, 100, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 1, 10, 10, 100, 100);
    Settle();
    Keep({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU});
    input::RightClick(child, {5, 6});
    input::PumpUntilIdle();
    ExpectSequence(R().Of(),
                   {{child, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6)},
                    {child, WM_RBUTTONUP, 0, MAKELPARAM(5, 6)},
                    {child, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), MAKELPARAM(115, 116)},
                    {top, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), MAKELPARAM(115, 116)}});
    // From the keyboard: Shift+F10 and the menu key, at (-1, -1).
    SetFocus(child);
    ClearLog();
    // Neither key has a point to report, so lParam is -1, which is -1 in both of its words.
    input::KeyPress(VK_F10, input::kShift);
    input::KeyPress(VK_APPS);
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{child, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), -1},
                              {top, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), -1},
                              {child, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), -1},
                              {top, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), -1}});
}

// The grip's corner is at (100, 100), so the drag runs from 105 to 255 on the screen. Two steps
// give 180 and 255, or 80 and 155 in the grip's coordinates, both outside its 20 pixels.
TEST_F(InputTest, DragWithCaptureFollowsThePointerOutsideTheWindow) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    HWND grip = Child(top, 1, 100, 100, 20, 20);
    HWND other = Child(top, 2, 200, 200, 100, 100);
    Settle();
    R().handler = [grip](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == grip && msg == WM_LBUTTONDOWN) {
            // Set while the press is handled, which is early enough: the moves are already queued
            // but find their target only when they are retrieved.
            SetCapture(hwnd);
        } else if (hwnd == grip && msg == WM_LBUTTONUP) {
            ReleaseCapture();
        }
        return std::nullopt;
    };
    Keep({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED});
    ASSERT_TRUE(input::Drag(grip, {5, 5}, {155, 155}, 2));
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{grip, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)},
                              {grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
                              {grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 80)},
                              {grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(155, 155)},
                              {grip, WM_LBUTTONUP, 0, MAKELPARAM(155, 155)},
                              {grip, WM_CAPTURECHANGED, 0, 0}});
    // Without capture the same point belongs to the other child.
    ClearLog();
    // 155 in the grip is 255 on the screen, and 255 - 200 = 55 in `other`, the window that the
    // drag did not reach because of the capture.
    input::MoveMouse(grip, {155, 155});
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{other, WM_MOUSEMOVE, 0, MAKELPARAM(55, 55)}});
}

// The pointer is at 200 + 10 = 210 both ways, and the wheel message keeps this screen point for
// every window it reaches. `a` leaves it unanswered, so the parent gets it with the same
// parameters.
TEST_F(InputTest, WheelGoesToTheFocusAndUpThroughTheParents) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 1, 0, 0, 100, 100);
    HWND b = Child(top, 2, 200, 200, 100, 100);
    Settle();
    SetFocus(a);
    Keep({WM_MOUSEWHEEL});
    input::Wheel(b, {10, 10}, -WHEEL_DELTA, input::kControl);  // over b, but a has the focus
    input::PumpUntilIdle();
    LPARAM where = MAKELPARAM(210, 210);
    // The negative delta fills the high word as a 16-bit pattern; the macro checked below has to
    // read it back with its sign.
    WPARAM wp = MAKEWPARAM(static_cast<WORD>(MK_CONTROL), static_cast<WORD>(-WHEEL_DELTA));
    ExpectSequence(R().Of(), {{a, WM_MOUSEWHEEL, wp, where}, {top, WM_MOUSEWHEEL, wp, where}});
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(R().log[0].wp), -WHEEL_DELTA);
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 1, 10, 10, 100, 100);
    HWND other = Top(500, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    Settle();
    EnableWindow(child, FALSE);
    Keep({WM_LBUTTONDOWN});
    input::Click(child, {5, 5});
    input::PumpUntilIdle();
    // The press at (5, 5) in the disabled child arrives at the parent as 10 + 5 = 15.
    ExpectSequence(R().Of(), {{top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15)}});
    EXPECT_EQ(GetActiveWindow(), top);  // the click went to the parent, which activated
    // Another window has to be active first, or the last check could not tell a refused activation
    // from one that was not needed.
    SetActiveWindow(other);
    EnableWindow(top, FALSE);
    ClearLog();
    // Compared as a difference, since the counter may already have counted other beeps.
    int beeps = BeepCountForTesting();
    input::Click(top, {50, 50});
    input::PumpUntilIdle();
    EXPECT_TRUE(R().log.empty());
    // The click queues a move, a press and a release, and each sends WM_SETCURSOR with HTERROR,
    // yet a single beep is expected.
    EXPECT_EQ(BeepCountForTesting(), beeps + 1);  // the default WM_SETCURSOR beeps at HTERROR
    EXPECT_EQ(GetActiveWindow(), other);          // a disabled window is not activated by a click
}

// The order of the keys matters at the end: VK_LEFT comes last and must add nothing, so that the
// WM_SYSCHAR of Alt+X is still the last entry of the log.
TEST_F(InputTest, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    HWND edit = Child(top, 1, 0, 0, 100, 20);
    Settle();
    SetFocus(edit);
    Keep({WM_CHAR, WM_SYSCHAR});
    input::TypeText(u"aB3 !\u00e9");
    // Ctrl with a letter gives a control character: C, the third letter, arrives as 0x03.
    input::KeyPress('C', input::kControl);
    input::KeyPress(VK_RETURN);
    input::KeyPress(VK_ESCAPE);
    input::KeyPress(VK_BACK);
    input::KeyPress(VK_TAB);
    input::KeyPress('X', input::kAlt);
    input::KeyPress(VK_LEFT);  // no character
    input::PumpUntilIdle();
    std::u16string chars;
    for (const auto& m : R().Of({edit})) {
        // Leaves out the WM_SYSCHAR of Alt+X, which would otherwise add an x to the string.
        if (m.msg == WM_CHAR) {
            chars.push_back(static_cast<char16_t>(m.wp));
        }
    }
    EXPECT_EQ(chars, u"aB3 !\u00e9\x03\r\x1B\b\t");
    ASSERT_FALSE(R().log.empty());
    EXPECT_EQ(R().log.back().msg, WM_SYSCHAR);
    // Shift is not held, so the key 'X' gives the lower-case letter.
    EXPECT_EQ(R().log.back().wp, static_cast<WPARAM>('x'));
}

// Compares the two key states: GetAsyncKeyState changes when a key is queued, GetKeyState when its
// message is retrieved.
TEST_F(InputTest, KeyStateFollowsTheMessagesRetrieved) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    Settle();
    SHORT during_shift = 0;
    R().handler = [&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_KEYDOWN && wp == 'A') {
            // Read inside the window procedure, because what counts is the state that goes with
            // this one message.
            during_shift = GetKeyState(VK_SHIFT);
        }
        return std::nullopt;
    };
    input::KeyDown(VK_SHIFT);
    input::KeyPress('A');
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);  // the input is ahead of the queue
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    input::PumpUntilIdle();
    EXPECT_TRUE(during_shift & 0x8000);
    // The key was queued as plain VK_SHIFT and has to show as the left one as well.
    EXPECT_TRUE(GetKeyState(VK_LSHIFT) & 0x8000);
    input::KeyUp(VK_SHIFT);
    input::PumpUntilIdle();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // Bit 0 is the toggle, apart from the high bit for a held key. One full press and release of
    // Caps Lock turns it from 0 to 1, and it stays on after the key is up.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    input::KeyPress(VK_CAPITAL);
    input::PumpUntilIdle();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    EXPECT_EQ(keys[VK_CAPITAL] & 1, 1);
    (void)top;
}

// The classes use DefWindowProcW directly, so the cursor seen is the work of the default
// WM_SETCURSOR, which asks the parent before using the child's class. The parent's arrow must not
// settle the matter for a child that has its own cursor.
TEST_F(InputTest, TheChildsClassCursorWinsOverItsParents) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = gdi::LoadSystemCursor(IDC_ARROW);
    wc.lpszClassName = u"ArrowParent";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    wc.hCursor = gdi::LoadSystemCursor(IDC_IBEAM);
    wc.lpszClassName = u"BeamChild";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    wc.hCursor = nullptr;
    wc.lpszClassName = u"NoCursorChild";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND parent = CreateWindowExW(0, u"ArrowParent", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND beam = CreateWindowExW(0, u"BeamChild", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50,
                                parent, nullptr, nullptr, nullptr);
    HWND bare = CreateWindowExW(0, u"NoCursorChild", nullptr, WS_CHILD | WS_VISIBLE, 150, 10, 100,
                                50, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(beam && bare);

    input::MoveMouse(beam, {20, 20});
    input::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), gdi::LoadSystemCursor(IDC_IBEAM));
    // A child without a cursor of its own shows nothing new: the last cursor stays, as on
    // Windows, until the parent answers for it.
    input::MoveMouse(parent, {50, 150});
    input::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), gdi::LoadSystemCursor(IDC_ARROW));
    // Coming back over the child after the parent has set its arrow shows that the choice is made
    // anew with each move.
    input::MoveMouse(beam, {30, 30});
    input::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), gdi::LoadSystemCursor(IDC_IBEAM));
}

// The child leaves WM_HELP unanswered, so it goes to the parent, where TRUE ends the chain. The
// HELPINFO still describes the child where the help began: control id 12 and its handle.
TEST_F(InputTest, F1AsksForHelpUpTheParentChain) {
    HWND top = Top(0, 0, 400, 400, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 12, 0, 0, 100, 20);
    Settle();
    SetFocus(child);
    int help_control = 0;
    HANDLE help_item = nullptr;
    R().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_HELP && hwnd == top) {
            auto* info = reinterpret_cast<HELPINFO*>(lp);
            // The fields are copied out while the message is being handled, so the test does not
            // rely on the structure afterwards.
            help_control = info->iCtrlId;
            help_item = info->hItemHandle;
            return TRUE;
        }
        return std::nullopt;
    };
    Keep({WM_HELP});
    input::KeyPress(VK_F1);
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{child, WM_HELP}, {top, WM_HELP}});
    EXPECT_EQ(help_control, 12);
    EXPECT_EQ(help_item, child);
}

TEST_F(InputTest, HelpFromAnOwnedWindowGoesOnToItsOwner) {
    // A top-level window's default procedure passes WM_HELP to its owner: F1 in a control of
    // an owned pop-up (a modeless dialog) reaches the owner when nobody on the way answers.
    HWND owner = Top(0, 0, 400, 400);
    HWND popup = Top(50, 50, 200, 200, WS_POPUP | WS_VISIBLE, 0, kRecorderClass, owner);
    // The child reaches the pop-up through its parent link, and the pop-up reaches `owner` through
    // ownership, so the sequence below covers both kinds of step.
    HWND child = Child(popup, 7, 0, 0, 100, 20);
    Settle();
    SetFocus(child);
    int help_control = 0;
    HANDLE help_item = nullptr;
    R().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_HELP && hwnd == owner) {
            auto* info = reinterpret_cast<HELPINFO*>(lp);
            help_control = info->iCtrlId;
            help_item = info->hItemHandle;
            return TRUE;
        }
        return std::nullopt;
    };
    Keep({WM_HELP});
    input::KeyPress(VK_F1);
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{child, WM_HELP}, {popup, WM_HELP}, {owner, WM_HELP}});
    // After two steps the HELPINFO still names control 7, where the key was pressed, and not the
    // pop-up that passed it on.
    EXPECT_EQ(help_control, 7);
    EXPECT_EQ(help_item, child);
}

}  // namespace
}  // namespace win::testing
