/*
 * Exercises the tooltip through its window messages, with a button and its parent window as tools,
 * on a clock the tests step with Advance so that delays can be checked exactly. A test registers a
 * tool, moves the pointer or relays a message by hand, steps the clock, and then looks at the
 * tip's visibility, its text and the notifications the parent heard. After MoveMouse, Pump has to
 * run before Advance, because the delay starts only once the tooltip has received the move.
 */
#include "controls/tooltip.h"

#include "control_util.h"
#include "controls/button.h"
#include "test_support.h"

namespace controls::testing {
namespace {

using win::input::MoveMouse;

// Gives each test a button and an empty tooltip. The tooltip has TTS_ALWAYSTIP, so tests that use
// it do not depend on which window is active.
class TooltipTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_button = Make(WC_BUTTONW, u"Search", BS_PUSHBUTTON, 20, 20, 80, 24, 5140);
        m_tip =
            CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                            0, 0, 0, Parent(), nullptr, nullptr, nullptr);
        ASSERT_NE(m_tip, nullptr);
        Settle();
    }
    // Registers a whole window as a tool. Its parent goes in hwnd and so receives the
    // notifications, while the window's own handle is the id. The default flags make the tooltip
    // subclass the window, so MoveMouse is enough and nothing has to be relayed by hand.
    bool AddWindowTool(HWND window, LPWSTR text, UINT flags = TTF_IDISHWND | TTF_SUBCLASS,
                       HINSTANCE hinst = nullptr) {
        TOOLINFOW ti;
        ti.uFlags = flags;
        ti.hwnd = GetParent(window);
        ti.uId = reinterpret_cast<UINT_PTR>(window);
        ti.hinst = hinst;
        ti.lpszText = text;
        return SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
    }
    bool Shown() { return IsWindowVisible(m_tip) != FALSE; }
    // Reads through WM_GETTEXT, which answers with the text the tip last resolved, not with a
    // window title.
    std::u16string TipText() {
        WCHAR buffer[128] = {};
        GetWindowTextW(m_tip, buffer, 128);
        return buffer;
    }
    // Codes of the WM_NOTIFY messages the parent got from m_tip, oldest first. Tests clear Heard()
    // to look at a later stretch alone.
    std::vector<UINT> TipNotifications() {
        std::vector<UINT> out;
        for (const auto& h : Heard()) {
            if (h.msg == WM_NOTIFY && h.from == m_tip)
                out.push_back(h.code);
        }
        return out;
    }
    HWND m_button = nullptr;
    HWND m_tip = nullptr;
};

TEST_F(TooltipTest, ATipShowsAfterTheInitialDelayAndHidesWhenThePointerLeaves) {
    ASSERT_TRUE(AddWindowTool(m_button, const_cast<LPWSTR>(u"Search for content")));
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    HWND active = GetActiveWindow();
    SetFocus(m_button);
    Settle();
    MoveMouse(m_button, {10, 10});
    Pump();
    EXPECT_FALSE(Shown());
    // 499 and then 1 pins the delay to exactly 500 ms.
    Advance(499);
    EXPECT_FALSE(Shown());
    Advance(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), u"Search for content");
    EXPECT_NE(GetWindowLongPtrW(m_tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), m_button);
    // Below the pointer, in the pale tooltip colours.
    RECT tip;
    GetWindowRect(m_tip, &tip);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_GT(tip.top, cursor.y);
    // The point (2, 2) lies inside the one-pixel frame and outside the text, which starts at (5,
    // 3), so it shows plain background.
    EXPECT_EQ(Pixel(m_tip, 2, 2), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(std::vector<UINT>{TTN_SHOW}, TipNotifications());
    // Moving within the tool keeps it; leaving for the parent hides it at the next check.
    Heard().clear();
    MoveMouse(m_button, {30, 12});
    Pump();
    EXPECT_TRUE(Shown());
    MoveMouse(Parent(), {300, 200});
    Pump();
    // The parent is not subclassed, so the move onto it is never relayed; the leave check has to
    // notice it.
    Advance(controls::detail::kLeaveCheckMs);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(std::vector<UINT>{TTN_POP}, TipNotifications());
}

TEST_F(TooltipTest, CallbackToolsAskTheirWindowWithTheControlsId) {
    ASSERT_TRUE(AddWindowTool(m_button, LPSTR_TEXTCALLBACKW));
    std::vector<int> asked_ids;
    SetParentHandler([&asked_ids](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (msg == WM_NOTIFY && hdr->code == TTN_GETDISPINFOW) {
            auto* di = reinterpret_cast<NMTTDISPINFOW*>(lp);
            // The tool was added with TTF_IDISHWND, so idFrom carries the button's handle and the
            // control id has to be looked up from it.
            int id = GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom));
            asked_ids.push_back(id);
            std::u16string text =
                u"Tool " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
            // Writing to szText is enough, as lpszText already points there when the request
            // arrives.
            std::copy(text.begin(), text.end(), di->szText);
            di->szText[text.size()] = 0;
            return 0;
        }
        return std::nullopt;
    });
    MoveMouse(m_button, {10, 10});
    Pump();
    Advance(500);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(asked_ids, std::vector<int>{5140});
    EXPECT_EQ(TipText(), u"Tool 0");
    auto codes = TipNotifications();
    // One request, then the show: the text has to be known before the tip can be measured and
    // announced.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0], TTN_GETDISPINFOW);
    EXPECT_EQ(codes[1], TTN_SHOW);
}

TEST_F(TooltipTest, TextRequestsMayAnswerAStringResourceAndKeepIt) {
    ASSERT_TRUE(AddWindowTool(m_button, LPSTR_TEXTCALLBACKW));
    int asked = 0;
    SetParentHandler([&asked](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TTN_GETDISPINFOW) {
            auto* di = reinterpret_cast<NMTTDISPINFOW*>(lp);
            di->hinst = GetModuleHandleW(nullptr);
            di->lpszText = const_cast<LPWSTR>(MAKEINTRESOURCEW(5181));
            // Asks the tooltip to keep the loaded string, which turns the callback tool into one
            // with fixed text.
            di->uFlags |= TTF_DI_SETITEM;
            ++asked;
            return 0;
        }
        return std::nullopt;
    });
    MoveMouse(m_button, {10, 10});
    Pump();
    Advance(500);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), u"Close");
    SendMessageW(m_tip, TTM_POP, 0, 0);
    EXPECT_FALSE(Shown());
    MoveMouse(Parent(), {300, 200});
    Pump();
    Advance(200);
    MoveMouse(m_button, {12, 10});
    Pump();
    // Only 200 ms have passed since the hide, so the 100 ms reshow delay applies; 500 covers
    // either delay.
    Advance(500);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(asked, 1);  // TTF_DI_SETITEM kept the answer
}

TEST_F(TooltipTest, RelayedRectangleToolsAndAPressThatQuietsTheTool) {
    // No TTF_SUBCLASS here, so the tooltip hears of the pointer only through the relay lambda.
    TOOLINFOW ti;
    ti.hwnd = Parent();
    ti.uId = 7;
    ti.rect = RECT{200, 100, 300, 150};
    ti.lpszText = const_cast<LPWSTR>(u"Preview");
    ASSERT_TRUE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    auto relay = [&](UINT msg, POINT client) {
        POINT screen = client;
        ClientToScreen(Parent(), &screen);
        // The real cursor moves as well, because the leave check and the tip's position use it
        // rather than the relayed message.
        SetCursorPos(screen.x, screen.y);
        Pump();
        MSG m{Parent(), msg, 0, PointToLParam(client), 0, screen};
        SendMessageW(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    };
    relay(WM_MOUSEMOVE, {150, 120});  // outside the rectangle
    Advance(600);
    EXPECT_FALSE(Shown());
    relay(WM_MOUSEMOVE, {210, 120});
    Advance(500);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), u"Preview");
    TOOLINFOW current;
    WCHAR buffer[80] = {};
    // FillInfo copies literal text only into a buffer the caller supplies.
    current.lpszText = buffer;
    ASSERT_TRUE(SendMessageW(m_tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, 7u);
    EXPECT_EQ(std::u16string(buffer), u"Preview");
    relay(WM_LBUTTONDOWN, {210, 120});
    EXPECT_FALSE(Shown());
    // Still inside the same rectangle, so the pressed tool stays quiet and no delay starts.
    relay(WM_MOUSEMOVE, {220, 125});
    Advance(600);
    EXPECT_FALSE(Shown());
    // Out and in again: the tip comes back.
    relay(WM_MOUSEMOVE, {150, 120});
    // The move outside cleared the quiet mark, so this one arms the tool again.
    relay(WM_MOUSEMOVE, {220, 125});
    Advance(600);
    EXPECT_TRUE(Shown());
    // A moved rectangle no longer covers the point.
    ti.rect = RECT{0, 0, 10, 10};
    SendMessageW(m_tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
    // The point now hits no tool, which hides the tip at once, without waiting for a leave check.
    relay(WM_MOUSEMOVE, {221, 125});
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, DelaysAutopopAndActivation) {
    ASSERT_TRUE(AddWindowTool(m_button, const_cast<LPWSTR>(u"Load")));
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(200, 0));
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(1000, 0));
    MoveMouse(m_button, {10, 10});
    Pump();
    Advance(200);
    ASSERT_TRUE(Shown());
    // Nine steps make 900 of the 1000 ms, so the tip must still be up; the tenth step below takes
    // it down.
    for (int i = 0; i < 9; ++i)
        Advance(100);
    EXPECT_TRUE(Shown());
    Advance(100);
    EXPECT_FALSE(Shown());
    // A low word of -1 restores the defaults from the 500 ms double-click time: 500 * 10 = 5000
    // autopop and 500 / 5 = 100 reshow.
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(static_cast<WORD>(-1), 0));
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);
    SendMessageW(m_tip, TTM_ACTIVATE, FALSE, 0);
    MoveMouse(Parent(), {300, 200});
    Pump();
    Advance(200);
    MoveMouse(m_button, {11, 10});
    Pump();
    Advance(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, WithoutAlwaysTipAnInactiveWindowGetsNoTips) {
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, Parent(), nullptr,
                               nullptr, nullptr);
    TOOLINFOW ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = Parent();
    ti.uId = reinterpret_cast<UINT_PTR>(m_button);
    ti.lpszText = const_cast<LPWSTR>(u"x");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(m_tip, TTM_ACTIVATE, FALSE, 0);
    // Created without an owner, so it shares no root owner with the parent and its activation
    // silences the parent's tools.
    HWND other = CreateWindowExW(0, kParentClass, u"other", WS_POPUP | WS_VISIBLE, 600, 100, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(GetActiveWindow(), other);
    MoveMouse(m_button, {10, 10});
    Pump();
    Advance(600);
    EXPECT_FALSE(IsWindowVisible(tip));
    SetActiveWindow(Parent());
    // Activation alone arms nothing. Whether tips may show is decided on a relayed move, so
    // another one is needed.
    MoveMouse(m_button, {12, 10});
    Pump();
    Advance(600);
    EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, TrackingToolsShowWhereTheyAreToldAndStay) {
    TOOLINFOW ti;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = Parent();
    ti.uId = 9;
    ti.lpszText = const_cast<LPWSTR>(u"C:\\Drawings\\a very long folder name\\plan.dxf");
    ASSERT_TRUE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    // Sent before activation: the position is remembered, and the tip opens there.
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 400));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    ASSERT_TRUE(Shown());
    RECT r;
    GetWindowRect(m_tip, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 400);
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(310, 420));
    GetWindowRect(m_tip, &r);
    EXPECT_EQ(r.left, 310);
    // Twice the default autopop of 5000 ms.
    Advance(10000);  // no autopop, no leave check for a tracking tip
    EXPECT_TRUE(Shown());
    // A maximum width wraps the text onto more lines.
    int one_line = r.bottom - r.top;
    EXPECT_EQ(SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, 120), -1);
    // Changing the width does not resize a tip on show; sending the text again does.
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    GetWindowRect(m_tip, &r);
    EXPECT_GT(r.bottom - r.top, one_line);
    // The limit applies to the text; padding of 4 and a frame of 1 on each side bring the tip to
    // 130 at most.
    EXPECT_LE(r.right - r.left, 120 + 2 * 4 + 2);
    SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(Shown());
    TTHITTESTINFOW hit;
    hit.hwnd = Parent();
    hit.pt = POINT{1, 1};
    EXPECT_FALSE(SendMessageW(m_tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    hit.hwnd = m_button;
    EXPECT_FALSE(SendMessageW(m_tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    AddWindowTool(m_button, const_cast<LPWSTR>(u"Search"));
    // The same point missed before the button was a tool. A window tool matches on the handle
    // alone.
    EXPECT_TRUE(SendMessageW(m_tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(hit.ti.uId, reinterpret_cast<UINT_PTR>(m_button));
}

TEST_F(TooltipTest, ToolsAreCountedEnumeratedAndDeleted) {
    ASSERT_TRUE(AddWindowTool(m_button, const_cast<LPWSTR>(u"Search")));
    HWND other = Make(WC_BUTTONW, u"Up", BS_PUSHBUTTON, 120, 20, 40, 24, 5150);
    ASSERT_TRUE(AddWindowTool(other, const_cast<LPWSTR>(MAKEINTRESOURCEW(5181)),
                              TTF_IDISHWND | TTF_SUBCLASS, GetModuleHandleW(nullptr)));
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    TOOLINFOW ti;
    WCHAR buffer[80] = {};
    ti.lpszText = buffer;
    ASSERT_TRUE(SendMessageW(m_tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(m_button));
    EXPECT_EQ(std::u16string(buffer), u"Search");
    // The index counts from zero, so with two tools 2 is the first one out of range.
    EXPECT_FALSE(SendMessageW(m_tip, TTM_ENUMTOOLSW, 2, reinterpret_cast<LPARAM>(&ti)));
    WCHAR text[80] = {};
    ti.hwnd = Parent();
    ti.uId = reinterpret_cast<UINT_PTR>(other);
    ti.lpszText = text;
    // The string resource is loaded on request, and the result counts "Close" without its
    // terminator.
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti)), 5);
    EXPECT_EQ(std::u16string(text), u"Close");
    ti.lpszText = const_cast<LPWSTR>(u"Go up");
    // Replaces the string id with literal text; the old id must not win when the tip shows.
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    MoveMouse(other, {5, 5});
    Pump();
    Advance(500);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), u"Go up");
    // Deleting the tool on show hides the tip, and its window stops relaying.
    SendMessageW(m_tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // With its only tool gone the window is no longer subclassed by the tooltip, so this move
    // reaches no tooltip.
    MoveMouse(other, {8, 5});
    Pump();
    Advance(600);
    EXPECT_FALSE(Shown());
    Snapshot(Parent(), "tooltip-parent.png");
    MoveMouse(m_button, {8, 5});
    Pump();
    Advance(600);
    ASSERT_TRUE(Shown());
    Snapshot(m_tip, "tooltip.png");
    // A destroyed tooltip leaves its tools' windows working.
    DestroyWindow(m_tip);
    m_tip = nullptr;
    Heard().clear();
    // The button was subclassed until the tooltip went. The click must still produce its command,
    // which shows that the button's own procedure is back in place.
    win::input::Click(m_button, {10, 10});
    Pump();
    ExpectNotifications({Command(BN_CLICKED, 5140)});
}

}  // namespace
}  // namespace controls::testing
