/*
 * Drives an up-down and its edit buddy through real window messages and simulated input, then
 * checks the position, the buddy's text and what the parent heard. The fixture creates the edit;
 * each test creates its own up-down, which attaches to that edit and, with kBuddyStyle, resizes
 * it. Most tests set a range before a position, because a position is clamped to the range in
 * force when it arrives. Input is queued, so Pump has to run before the results are checked, and
 * the repeat test moves the clock by hand.
 */
#include "controls/up_down.h"

#include "controls/edit.h"
#include "test_support.h"

namespace controls::testing {
namespace {

using win::input::Click;
using win::input::KeyPress;

class UpDownTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_edit =
            Make(WC_EDITW, u"", ES_AUTOHSCROLL | ES_NUMBER, 10, 10, 80, 22, 20, WS_EX_CLIENTEDGE);
    }
    // The height of 10 is provisional: with an alignment style, UDM_SETBUDDY gives the control the
    // edit's height of 22.
    HWND UpDown(DWORD style, int id = 21) {
        HWND ud = Make(UPDOWN_CLASSW, u"", style, 0, 0, 16, 10, id);
        SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
        return ud;
    }
    std::u16string BuddyText() {
        WCHAR buffer[32] = {};
        GetWindowTextW(m_edit, buffer, 32);
        return buffer;
    }
    // Not a pure read: the control first takes over the number in the buddy's text if it is valid.
    int Pos(HWND ud) { return static_cast<int>(SendMessageW(ud, UDM_GETPOS32, 0, 0)); }
    // Once aligned, the control is 16 by 22 and splits at y 11, so y 4 lies in the up arrow and y
    // 18 in the down arrow.
    POINT UpArrow() { return {8, 4}; }
    POINT DownArrow() { return {8, 18}; }
    // What the parent heard from the up-down: UDN_DELTAPOS and the scroll messages.
    std::vector<testing::Heard> Heard2() {
        std::vector<testing::Heard> out;
        for (const auto& h : Heard()) {
            if (h.msg == WM_NOTIFY || h.msg == WM_VSCROLL)
                out.push_back(h);
        }
        return out;
    }
    HWND m_edit = nullptr;
};

constexpr DWORD kBuddyStyle = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

TEST_F(UpDownTest, AlignsToItsBuddyAndWritesThePosition) {
    HWND ud = UpDown(kBuddyStyle);
    RECT edit_rect;
    RECT ud_rect;
    GetWindowRect(m_edit, &edit_rect);
    GetWindowRect(ud, &ud_rect);
    // The arrows are 16 wide and overlap the edit by 2, so the edit gives up 14.
    EXPECT_EQ(edit_rect.right - edit_rect.left, 80 - 14);
    EXPECT_EQ(ud_rect.left, edit_rect.right - 2);
    EXPECT_EQ(ud_rect.bottom - ud_rect.top, 22);
    EXPECT_EQ(SendMessageW(ud, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(m_edit));
    SendMessageW(ud, UDM_SETRANGE32, 0, 999);
    EXPECT_EQ(SendMessageW(ud, UDM_SETPOS32, 0, 1), 0);
    EXPECT_EQ(BuddyText(), u"1");
    // The answer is the position before the call; 5000 itself is clamped to 999.
    EXPECT_EQ(SendMessageW(ud, UDM_SETPOS32, 0, 5000), 1);
    EXPECT_EQ(Pos(ud), 999);
    SendMessageW(ud, UDM_SETRANGE32, 0, 32767);
    SendMessageW(ud, UDM_SETPOS32, 0, 32767);
    EXPECT_EQ(BuddyText(), u"32,767");
    SetWindowLongPtrW(ud, GWL_STYLE, GetWindowLongPtrW(ud, GWL_STYLE) | UDS_NOTHOUSANDS);
    SendMessageW(ud, UDM_SETPOS32, 0, 1234);
    EXPECT_EQ(BuddyText(), u"1234");
}

TEST_F(UpDownTest, ArrowClicksAskTheParentMoveAndClampToTheRange) {
    HWND ud = UpDown(kBuddyStyle);
    SendMessageW(ud, UDM_SETRANGE32, 0, 999);
    SendMessageW(ud, UDM_SETPOS32, 0, 1);
    NMUPDOWN seen;
    SetParentHandler([&seen](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == UDN_DELTAPOS) {
            // Copied, because the structure lives on the stack of the control's Step.
            seen = *reinterpret_cast<NMUPDOWN*>(lp);
        }
        return std::nullopt;
    });
    Settle();
    Click(ud, UpArrow());
    Pump();
    EXPECT_EQ(Pos(ud), 2);
    EXPECT_EQ(BuddyText(), u"2");
    EXPECT_EQ(seen.iPos, 1);
    EXPECT_EQ(seen.iDelta, 1);
    EXPECT_EQ(seen.hdr.hwndFrom, ud);
    auto heard = Heard2();
    ASSERT_EQ(heard.size(), 3u) << Describe(heard);
    EXPECT_EQ(heard[0].code, UDN_DELTAPOS);
    EXPECT_EQ(heard[0].id, 21u);
    EXPECT_EQ(heard[1], (testing::Heard{WM_VSCROLL, SB_THUMBPOSITION, 2}));
    EXPECT_EQ(heard[2], (testing::Heard{WM_VSCROLL, SB_ENDSCROLL, 2}));
    for (int i = 0; i < 4; ++i) {
        // Moving past the double-click time makes each click a separate one. Starting from 2, the
        // four clicks give 1, 0, 0 and 0, so the last two test the clamp.
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
        Click(ud, DownArrow());
        Pump();
    }
    EXPECT_EQ(Pos(ud), 0);
    EXPECT_EQ(BuddyText(), u"0");
}

TEST_F(UpDownTest, TheParentCanRefuseAStep) {
    HWND ud = UpDown(kBuddyStyle);
    SendMessageW(ud, UDM_SETRANGE32, 0, 999);
    SendMessageW(ud, UDM_SETPOS32, 0, 7);
    SetParentHandler([](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // A non-zero answer to UDN_DELTAPOS refuses the step.
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == UDN_DELTAPOS)
            return 1;
        return std::nullopt;
    });
    Settle();
    Click(ud, UpArrow());
    Pump();
    EXPECT_EQ(Pos(ud), 7);
    EXPECT_EQ(BuddyText(), u"7");
    auto heard = Heard2();
    ASSERT_EQ(heard.size(), 3u);
    // The scroll message still comes after a refusal, with the old position.
    EXPECT_EQ(heard[1], (testing::Heard{WM_VSCROLL, SB_THUMBPOSITION, 7}));
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepAndTypedTextIsRead) {
    HWND ud = UpDown(kBuddyStyle);
    SendMessageW(ud, UDM_SETRANGE32, 0, 999);
    SendMessageW(ud, UDM_SETPOS32, 0, 10);
    SetFocus(m_edit);
    Settle();
    KeyPress(VK_UP);
    KeyPress(VK_UP);
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Pos(ud), 11);
    EXPECT_EQ(BuddyText(), u"11");
    SetWindowTextW(m_edit, u"250");
    // The typed 250 becomes the position as it is read, so the next key gives 251.
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS, 0, 0), MAKELONG(250, 0));
    KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(BuddyText(), u"251");
    // Outside 0 to 999, so the control reports an error and keeps 251.
    SetWindowTextW(m_edit, u"5000");
    BOOL error = FALSE;
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 251);
    EXPECT_TRUE(error);
    EXPECT_EQ(HIWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 1);
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsOnTheClockAndAcceleratesByTheTable) {
    HWND ud = UpDown(kBuddyStyle);
    SendMessageW(ud, UDM_SETRANGE32, 0, 32767);
    UDACCEL accel[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessageW(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    Settle();
    win::input::MoveMouse(ud, UpArrow());
    POINT screen = UpArrow();
    ClientToScreen(ud, &screen);
    win::QueueMouseButton(win::MouseButton::kLeft, true, screen);
    Pump();
    EXPECT_EQ(Pos(ud), 1);
    // One millisecond short of the first repeat, so only the step made by the press itself counts.
    Advance(399);
    EXPECT_EQ(Pos(ud), 1);
    Advance(1);
    EXPECT_EQ(Pos(ud), 2);
    Advance(100);
    Advance(100);
    EXPECT_EQ(Pos(ud), 4);
    // Past a second of holding, each step is 10.
    for (int i = 0; i < 5; ++i)
        Advance(100);
    // By the table, the ticks at 700, 800 and 900 ms add 1 each and those at 1000 and 1100 ms add
    // 10 each. The check asks only that at least one large step was made.
    EXPECT_GE(Pos(ud), 4 + 10);
    int held = Pos(ud);
    win::QueueMouseButton(win::MouseButton::kLeft, false, screen);
    Pump();
    // Longer than both waits, so a timer that survived the release would show as a changed
    // position.
    Advance(500);
    EXPECT_EQ(Pos(ud), held);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UpDownTest, TheDefaultRangeRunsDownwardsAndWrapGoesAround) {
    HWND ud = UpDown(kBuddyStyle | UDS_WRAP);
    int low = 0;
    int high = 0;
    SendMessageW(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 0);
    // The low word is the maximum, 0, and the high word the minimum, 100.
    EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    SendMessageW(ud, UDM_SETPOS32, 0, 50);
    SetFocus(m_edit);
    KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(Pos(ud), 49);  // towards the maximum, 0
    SendMessageW(ud, UDM_SETRANGE32, 0, 3);
    SendMessageW(ud, UDM_SETPOS32, 0, 3);
    KeyPress(VK_UP);
    Pump();
    // One step past the maximum of 3 lands on the minimum, and the down key then goes back round
    // to 3.
    EXPECT_EQ(Pos(ud), 0);
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Pos(ud), 3);
    Snapshot(Parent(), "up-down.png");
}

}  // namespace
}  // namespace controls::testing
