// Dispatch through message maps: each kind of entry reaches its handler with the parameters
// decoded, a class's map is searched before its base's, registered messages are read at
// dispatch time, and commands, ranges and update-command-UI entries route through OnCmdMsg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format.h"
#include "base/text.h"
#include "framework/wnd.h"
#include "test_support.h"

namespace framework::testing {
namespace {

// The ids are kept apart so that each one matches only the entries meant for it; the range takes
// in both 600 and 609.
constexpr UINT kBaseCommand = 500;
constexpr UINT kOwnCommand = 501;
constexpr UINT kRangeFirst = 600;
constexpr UINT kRangeLast = 609;
constexpr UINT kExCommand = 700;
constexpr UINT kUserMessage = WM_USER + 5;
constexpr UINT kControlId = 42;
// Notification codes are often negative while the field in NMHDR is unsigned; the cast gives
// 4294966062, the value both sides compare.
constexpr UINT kCustomCode = static_cast<UINT>(-1234);

// Registered after the map was built: the entry reads it when a message comes.
UINT g_refresh_message = 0;

// Formats one log line. Output over 255 characters is cut, and vsnprintf still terminates it, so
// the buffer is valid for std::string.
std::string Text(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

class CBaseWnd : public CWnd {
public:
    // Shared with the derived class, so one list shows the order in which handlers of both classes
    // ran.
    std::vector<std::string> log;

protected:
    void OnSize(UINT type, int cx, int cy) {
        log.push_back(Text("base size %u %d %d", type, cx, cy));
    }
    void OnTimer(UINT_PTR id) { log.push_back(Text("base timer %d", static_cast<int>(id))); }
    void OnBaseCommand() { log.push_back("base command"); }
    // Disables its command every time, which the test for refused commands relies on.
    void OnUpdateBase(CCmdUI* ui) { ui->Enable(FALSE); }
    CONTORA_DECLARE_MESSAGE_MAP()
};

CONTORA_BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_TIMER()
CONTORA_ON_COMMAND(kBaseCommand, OnBaseCommand)
CONTORA_ON_UPDATE_COMMAND_UI(kBaseCommand, OnUpdateBase)
CONTORA_END_MESSAGE_MAP()

class CMapWnd : public CBaseWnd {
public:
    // The answer OnEx gives: TRUE ends the routing, FALSE lets it go on to the next matching
    // entry.
    BOOL m_ex_handles = TRUE;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back(Text("create %d x %d", cs->cx, cs->cy));
        // The base result has to be returned, since -1 from WM_CREATE would make window creation
        // fail.
        return CBaseWnd::OnCreate(cs);
    }
    // Overrides the base map's entry.
    void OnTimer(UINT_PTR id) { log.push_back(Text("own timer %d", static_cast<int>(id))); }
    void OnLButtonDown(UINT flags, CPoint pt) {
        log.push_back(Text("lbuttondown %u %d,%d", flags, pt.x, pt.y));
    }
    void OnMouseMove(UINT flags, CPoint pt) {
        log.push_back(Text("mousemove %u %d,%d", flags, pt.x, pt.y));
    }
    // The delta is signed, as turning the wheel back gives negative values, and the point is in
    // screen coordinates.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
        log.push_back(Text("wheel %u %d %d,%d", flags, delta, pt.x, pt.y));
        return TRUE;
    }
    // Logs whether the decoded window is this very object, which checks the mapping from handle to
    // wrapper as well.
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
        log.push_back(Text("setcursor %s %u 0x%x", wnd == this ? "self" : "other", hit, message));
        return TRUE;
    }
    void OnContextMenu(CWnd* wnd, CPoint pt) {
        log.push_back(Text("contextmenu %s %d,%d", wnd == this ? "self" : "other", pt.x, pt.y));
    }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
        log.push_back(Text("keydown %u %u 0x%x", ch, repeat, flags));
    }
    void OnChar(UINT ch, UINT repeat, UINT flags) {
        log.push_back(Text("char %u %u 0x%x", ch, repeat, flags));
    }
    void OnSetFocus(CWnd* old) { log.push_back(Text("setfocus %s", old ? "from" : "none")); }
    void OnKillFocus(CWnd* next) { log.push_back(Text("killfocus %s", next ? "to" : "none")); }
    void OnMove(int x, int y) { log.push_back(Text("move %d %d", x, y)); }
    void OnShowWindow(BOOL show, UINT status) { log.push_back(Text("show %d %u", show, status)); }
    void OnGetMinMaxInfo(MINMAXINFO* info) {
        // Changes the caller's structure in place. Windows are created larger than this minimum,
        // so their sizes are not affected.
        info->ptMinTrackSize = POINT{123, 45};
        log.push_back("minmax");
    }
    LRESULT OnNcHitTest(CPoint pt) {
        log.push_back(Text("hittest %d,%d", pt.x, pt.y));
        // A value other than the usual client answer, so the test can see that the handler's
        // result reaches the sender.
        return HTCAPTION;
    }
    BOOL OnHelpInfo(HELPINFO* info) {
        log.push_back(Text("help %d", info->iCtrlId));
        return TRUE;
    }
    void OnCaptureChanged(CWnd* wnd) {
        log.push_back(Text("capturechanged %s", wnd ? "to" : "none"));
    }
    void OnSysColorChange() { log.push_back("syscolorchange"); }
    void OnActivate(UINT state, CWnd*, BOOL minimized) {
        log.push_back(Text("activate %u %d", state, minimized));
    }
    // Leaves out the base call on purpose: the default handling would destroy the window in the
    // middle of the table of messages.
    void OnClose() { log.push_back("close"); }
    LRESULT OnUser(WPARAM wp, LPARAM lp) {
        log.push_back(Text("user %d %d", static_cast<int>(wp), static_cast<int>(lp)));
        // OnUser and OnRefresh return different numbers, so a result also tells which of them ran.
        return 77;
    }
    LRESULT OnRefresh(WPARAM wp, LPARAM lp) {
        log.push_back(Text("refresh %d %d", static_cast<int>(wp), static_cast<int>(lp)));
        return 88;
    }
    void OnOwnCommand() { log.push_back("own command"); }
    void OnRange(UINT id) { log.push_back(Text("range %u", id)); }
    BOOL OnEx(UINT id) {
        log.push_back(Text("ex %u", id));
        return m_ex_handles;
    }
    void OnExFallback() { log.push_back("ex fallback"); }
    void OnUpdateRange(CCmdUI* ui) {
        // Of the range, only 601 gets a check and only 602 is disabled; every other id is enabled
        // and unchecked.
        ui->SetCheck(ui->m_nID == kRangeFirst + 1);
        ui->Enable(ui->m_nID != kRangeFirst + 2);
    }
    void OnControlChange() { log.push_back("control change"); }
    // The value written through `result` becomes the return value of the WM_NOTIFY send. This
    // handler and the range handler write 5 and 6 so they can be told apart.
    void OnNotifyCustom(NMHDR* header, LRESULT* result) {
        log.push_back(Text("notify %d", static_cast<int>(header->idFrom)));
        *result = 5;
    }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT* result) {
        log.push_back(Text("notify range %u", id));
        *result = 6;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};

// The order of entries matters for kExCommand, which appears twice: OnEx must stand before
// OnExFallback, or the fallback would take the command first. WM_SIZE and kBaseCommand are left
// out so that they have to be found in the base map.
CONTORA_BEGIN_MESSAGE_MAP(CMapWnd, CBaseWnd)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_TIMER()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_ON_WM_SETCURSOR()
CONTORA_ON_WM_CONTEXTMENU()
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_CHAR()
CONTORA_ON_WM_SETFOCUS()
CONTORA_ON_WM_KILLFOCUS()
CONTORA_ON_WM_MOVE()
CONTORA_ON_WM_SHOWWINDOW()
CONTORA_ON_WM_GETMINMAXINFO()
CONTORA_ON_WM_NCHITTEST()
CONTORA_ON_WM_HELPINFO()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_SYSCOLORCHANGE()
CONTORA_ON_WM_ACTIVATE()
CONTORA_ON_WM_CLOSE()
CONTORA_ON_MESSAGE(kUserMessage, OnUser)
CONTORA_ON_REGISTERED_MESSAGE(g_refresh_message, OnRefresh)
CONTORA_ON_COMMAND(kOwnCommand, OnOwnCommand)
CONTORA_ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
CONTORA_ON_UPDATE_COMMAND_UI_RANGE(kRangeFirst, kRangeLast, OnUpdateRange)
CONTORA_ON_COMMAND_EX(kExCommand, OnEx)
CONTORA_ON_COMMAND(kExCommand, OnExFallback)
CONTORA_ON_CONTROL(0x0300 /* EN_CHANGE */, kControlId, OnControlChange)
CONTORA_ON_NOTIFY(kCustomCode, kControlId, OnNotifyCustom)
CONTORA_ON_NOTIFY_RANGE(kCustomCode, 100, 199, OnNotifyRange)
CONTORA_END_MESSAGE_MAP()

class FwCoreMessageMapTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, u"map", WS_OVERLAPPED | WS_VISIBLE, 10, 20, 300, 200,
                                   nullptr, nullptr));
        // Creating the window already logs several messages. Clearing them lets a test that
        // expects "(nothing)" start from an empty log.
        m_wnd.log.clear();
    }
    void TearDown() override {
        // The window is a member and would otherwise live until after the base TearDown, so it is
        // destroyed here while the framework is still up.
        m_wnd.DestroyWindow();
        FrameworkTest::TearDown();
    }
    // Sends through the window procedure instead of calling handlers directly, so decoding, map
    // search and the returned result are all covered.
    LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) {
        return ::SendMessageW(m_wnd.m_hWnd, message, wp, lp);
    }
    // The marker text keeps back() from being called on an empty vector and reads clearly in a
    // failed comparison.
    std::string Last() const { return m_wnd.log.empty() ? "(nothing)" : m_wnd.log.back(); }

    CMapWnd m_wnd;
};

TEST_F(FwCoreMessageMapTest, CreationGoesThroughTheMapFromTheFirstMessage) {
    // A window of its own is needed, because the fixture has cleared the log of its window's
    // creation.
    CMapWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, u"x", WS_OVERLAPPEDWINDOW, 0, 0, 150, 90, nullptr, nullptr));
    ASSERT_GE(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[0], "minmax");  // WM_GETMINMAXINFO comes before WM_NCCREATE
    // Searches the whole log because other messages may come in between; only the very first entry
    // has a fixed place.
    EXPECT_NE(std::find(wnd.log.begin(), wnd.log.end(), "create 150 x 90"), wnd.log.end());
    // WM_SIZE reaches the base class's entry (the client area is smaller than the window).
    EXPECT_NE(std::find_if(wnd.log.begin(), wnd.log.end(),
                           [](const std::string& s) { return s.rfind("base size 0 ", 0) == 0; }),
              wnd.log.end());
}

// One message to send, with the last log line and the return value expected from it.
struct Case {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    const char* expected;
    LRESULT result;
};

TEST_F(FwCoreMessageMapTest, EachWindowMessageReachesItsHandlerWithItsParametersDecoded) {
    // Its address goes into the table as an LPARAM, so it must stay alive until the loop has run.
    HELPINFO help;
    help.iCtrlId = 17;
    // The expected texts hold the decoded values: MK_LBUTTON | MK_SHIFT is 1 | 4 = 5. The casts to
    // WORD pack negative coordinates; -3 travels as 65533 and has to come back as -3. A window
    // parameter of 0 is null, not this window, hence "other".
    const Case cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "base size 2 640 480", 0},
        {WM_TIMER, 9, 0, "own timer 9", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 7), "lbuttondown 5 5,7", 0},
        {WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-3), 4), "mousemove 0 -3,4", 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)), MAKELPARAM(100, 200),
         "wheel 8 -240 100,200", TRUE},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "setcursor other 1 0x200", TRUE},
        {WM_CONTEXTMENU, 0, MAKELPARAM(11, 12), "contextmenu other 11,12", 0},
        {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "keydown 65 3 0x1e", 0},
        {WM_CHAR, 'a', MAKELPARAM(1, 0x1E), "char 97 1 0x1e", 0},
        {WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-20), 30), "move -20 30", 0},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, "show 1 3", 0},
        {WM_NCHITTEST, 0, MAKELPARAM(1, 2), "hittest 1,2", HTCAPTION},
        {WM_HELP, 0, reinterpret_cast<LPARAM>(&help), "help 17", TRUE},
        {WM_SYSCOLORCHANGE, 0, 0, "syscolorchange", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 1", 0},
        {WM_CLOSE, 0, 0, "close", 0},
        {kUserMessage, 3, -4, "user 3 -4", 77},
    };
    for (const Case& c : cases) {
        // Without this, a message that reached no handler could pass on the line left by the one
        // before.
        m_wnd.log.clear();
        LRESULT result = Send(c.message, c.wp, c.lp);
        EXPECT_EQ(Last(), c.expected) << "message 0x" << std::hex << c.message;
        EXPECT_EQ(result, c.result) << "message 0x" << std::hex << c.message;
    }
    EXPECT_TRUE(::IsWindow(m_wnd.m_hWnd));  // the WM_CLOSE handler did not call the default
}

TEST_F(FwCoreMessageMapTest, AMessageWithoutAnEntryGoesToTheDefaultProcedure) {
    // CMapWnd and CBaseWnd have no entry for WM_SETTEXT, so only the default procedure can have
    // changed the title, and the log stays empty.
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed"));
    CString text;
    m_wnd.GetWindowText(text);
    EXPECT_EQ(text, u"renamed");
    EXPECT_EQ(Last(), "(nothing)");
}

TEST_F(FwCoreMessageMapTest, ARegisteredMessageIsMatchedByTheVariablesValueAtDispatchTime) {
    // Registered messages get numbers from 0xC000 up, known only at run time. The map therefore
    // has to look at the variable and not at a copied value.
    g_refresh_message = ::RegisterWindowMessageW(u"FwCoreRefresh");
    ASSERT_GE(g_refresh_message, 0xC000u);
    EXPECT_EQ(Send(g_refresh_message, 1, 2), 88);
    EXPECT_EQ(Last(), "refresh 1 2");
    // A second registered message differs from the variable's value, so it must fall through to
    // the default answer 0.
    UINT other = ::RegisterWindowMessageW(u"FwCoreOther");
    m_wnd.log.clear();
    EXPECT_EQ(Send(other, 1, 2), 0);
    EXPECT_EQ(Last(), "(nothing)");
}

TEST_F(FwCoreMessageMapTest, CommandsRouteToTheClassAndItsBase) {
    // A high word of 0 marks a menu command. The send answers 1 when the command was handled and 0
    // when nobody took it.
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(kOwnCommand, 0), 0), 1);
    EXPECT_EQ(Last(), "own command");
    // Tests both ends and a value between; 610, one past the end, must then find no entry.
    for (UINT id : {kRangeFirst, kRangeFirst + 5, kRangeLast}) {
        Send(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        EXPECT_EQ(Last(), Text("range %u", id));
    }
    m_wnd.log.clear();
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(kRangeLast + 1, 0), 0), 0);
    EXPECT_EQ(Last(), "(nothing)");
}

TEST_F(FwCoreMessageMapTest, ADisabledCommandIsRefusedBeforeItsHandler) {
    // The base's update handler disables kBaseCommand, so the menu command is eaten.
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(kBaseCommand, 0), 0), 1);
    // The answer was 1 though nothing ran: a disabled command counts as handled.
    EXPECT_EQ(Last(), "(nothing)");
    // The range's update handler disables kRangeFirst + 2 only.
    Send(WM_COMMAND, MAKEWPARAM(kRangeFirst + 2, 1), 0);  // an accelerator
    EXPECT_EQ(Last(), "(nothing)");
    // The neighbour 603 takes the same accelerator path and does run, so the refusal above came
    // from the disabled state, not from the high word of 1.
    Send(WM_COMMAND, MAKEWPARAM(kRangeFirst + 3, 1), 0);
    EXPECT_EQ(Last(), Text("range %u", kRangeFirst + 3));
    // OnCmdMsg itself does not ask: it runs the base's handler.
    EXPECT_TRUE(m_wnd.OnCmdMsg(kBaseCommand, CN_COMMAND, nullptr, nullptr));
    // The same command that was refused as WM_COMMAND runs here, so the check for disabled
    // commands lies before OnCmdMsg.
    EXPECT_EQ(Last(), "base command");
}

TEST_F(FwCoreMessageMapTest, AnExHandlerThatDeclinesLetsTheRoutingGoOn) {
    Send(WM_COMMAND, MAKEWPARAM(kExCommand, 0), 0);
    // Compares the whole log, not just the last line, to show that the fallback did not run as
    // well.
    EXPECT_EQ(m_wnd.log, (std::vector<std::string>{"ex 700"}));
    // Now OnEx still runs first but declines, and the search goes on to the second entry for the
    // same id.
    m_wnd.m_ex_handles = FALSE;
    m_wnd.log.clear();
    Send(WM_COMMAND, MAKEWPARAM(kExCommand, 0), 0);
    EXPECT_EQ(m_wnd.log, (std::vector<std::string>{"ex 700", "ex fallback"}));
}

TEST_F(FwCoreMessageMapTest, HandlerInfoTellsWhoHandlesWithoutCallingIt) {
    AFX_CMDHANDLERINFO info;
    // Passing an info structure turns the call into a question: it fills in the target and the
    // entry and runs no handler, which the empty log confirms.
    EXPECT_TRUE(m_wnd.OnCmdMsg(kRangeFirst + 4, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &m_wnd);
    EXPECT_NE(info.pEntry, nullptr);
    EXPECT_TRUE(m_wnd.log.empty());
    EXPECT_FALSE(m_wnd.OnCmdMsg(9999, CN_COMMAND, nullptr, &info));
}

TEST_F(FwCoreMessageMapTest, UpdateCommandUISetsAMenusItems) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id = kRangeFirst; id <= kRangeFirst + 2; ++id) {
        menu.AppendMenu(MF_STRING, id, u"item");
    }
    // Id 999 has no entry in either map, unlike the three items before it.
    menu.AppendMenu(MF_STRING, 999, u"nobody handles me");
    for (UINT index = 0; index < 4; ++index) {
        CCmdUI ui;
        ui.m_pMenu = &menu;
        ui.m_nIndex = index;
        ui.m_nID = menu.GetMenuItemID(static_cast<int>(index));
        // Each item gets a new CCmdUI carrying menu, position and id. TRUE asks for items without
        // any handler to be disabled.
        ui.DoUpdate(&m_wnd, TRUE);
    }
    // Item 0 is id 600: SetCheck gets 0 and Enable gets TRUE, so neither flag is left on.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), 0u);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // No update handler and no command handler: disabled because disable_if_no_handler.
    EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
}

TEST_F(FwCoreMessageMapTest, ControlNotificationsMatchTheirCodeAndId) {
    CWnd edit;
    ASSERT_TRUE(edit.Create(u"Edit", u"", WS_VISIBLE, CRect(0, 0, 50, 20), &m_wnd, kControlId));
    // Creating the child may send messages to the parent; they are dropped so only the
    // notifications below count.
    m_wnd.log.clear();
    // For a control the high word carries the notification code and lParam the control's handle,
    // which sets it apart from a menu command.
    Send(WM_COMMAND, MAKEWPARAM(kControlId, 0x0300), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(Last(), "control change");
    m_wnd.log.clear();
    // The id is the same but the code has no entry, so both must match.
    Send(WM_COMMAND, MAKEWPARAM(kControlId, 0x0400), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(Last(), "(nothing)");

    NMHDR header;
    header.hwndFrom = edit.m_hWnd;
    header.idFrom = kControlId;
    header.code = kCustomCode;
    // The 5 was written through the handler's result pointer. Id 42 lies outside 100 to 199, so
    // the range entry cannot have answered.
    EXPECT_EQ(Send(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(Last(), "notify 42");
    // Both idFrom and the wParam below change to 150, which has only the range entry.
    header.idFrom = 150;
    EXPECT_EQ(Send(WM_NOTIFY, 150, reinterpret_cast<LPARAM>(&header)), 6);
    EXPECT_EQ(Last(), "notify range 150");
    // The id is still within the range, but code -1235 has no entry, so the default answer 0 comes
    // back.
    header.code = kCustomCode - 1;
    m_wnd.log.clear();
    EXPECT_EQ(Send(WM_NOTIFY, 150, reinterpret_cast<LPARAM>(&header)), 0);
    EXPECT_EQ(Last(), "(nothing)");
}

TEST_F(FwCoreMessageMapTest, FocusAndCaptureHandlersGetTheOtherWindow) {
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, u"other", WS_VISIBLE, CRect(5, 5, 50, 50), &m_wnd, 3));
    // The parent must hold the focus first, otherwise moving it to the child would send the parent
    // no WM_KILLFOCUS.
    m_wnd.SetFocus();
    other.SetFocus();
    EXPECT_NE(std::find(m_wnd.log.begin(), m_wnd.log.end(), "killfocus to"), m_wnd.log.end());
    m_wnd.log.clear();
    m_wnd.SetFocus();
    // Joins the log into one string, used only as the message if the next check fails.
    std::string all;
    for (const std::string& line : m_wnd.log)
        all += line + "; ";
    EXPECT_NE(std::find(m_wnd.log.begin(), m_wnd.log.end(), "setfocus from"), m_wnd.log.end())
        << all;
    // As with the focus, the parent has to own the capture before it can lose it to the child; the
    // handler then gets the child as the new owner.
    m_wnd.SetCapture();
    other.SetCapture();
    EXPECT_EQ(Last(), "capturechanged to");
    // Capture is shared state of the thread, so it is given up before the windows are destroyed.
    CWnd::ReleaseCapture();
}

}  // namespace
}  // namespace framework::testing
