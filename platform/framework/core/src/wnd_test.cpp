// CWnd: the handle map (permanent and temporary objects), attaching and detaching,
// self-deleting windows, superclassed and subclassed controls, reflection of notifications
// to the control that sent them, and the PreTranslateMessage walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/button.h"
#include "framework/wnd.h"
#include "test_support.h"
#include "win/load_image.h"
#include "win/sys_color.h"

namespace framework::testing {
namespace {

// The list is a function-local static, so it is built on first use and keeps its entries from one
// test to the next. A test that compares the whole list must clear it first, either itself or
// through its fixture's SetUp.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Instances must come from new, because PostNcDestroy ends the object with delete this. The count
// is static so that a test can still read it once the object is gone.
class CSelfDeleting : public CWnd {
public:
    static int s_deleted;
    ~CSelfDeleting() override { ++s_deleted; }
    void PostNcDestroy() override { delete this; }
};
int CSelfDeleting::s_deleted = 0;

using FwCoreHandleMapTest = FrameworkTest;

TEST_F(FwCoreHandleMapTest, PermanentObjectsAreFoundTemporaryOnesAreMadeAndDeletedAtIdle) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);

    HWND plain = CreateWindowExW(0, u"Button", u"plain", WS_CHILD, 0, 0, 10, 10, wnd.m_hWnd,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);  // one per handle until idle
    CString text;
    temporary->GetWindowText(text);
    EXPECT_EQ(text, u"plain");

    // From here on temporary dangles, so the remaining checks go through the raw handle.
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsWindow(plain));  // deleting the wrapper leaves the window alone
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(FwCoreHandleMapTest, AttachAndDetachMoveTheWindowInAndOutOfTheMap) {
    HWND hwnd = CreateWindowExW(0, u"Static", u"s", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &wnd);
    CWnd second;
    EXPECT_FALSE(second.Attach(hwnd));  // a window has one permanent object
    // Detach hands the window back to the caller: m_hWnd becomes null, so the object's destructor
    // no longer has a window to destroy and the test must destroy it by its handle.
    EXPECT_EQ(wnd.Detach(), hwnd);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_TRUE(::IsWindow(hwnd));  // detaching does not destroy
    ::DestroyWindow(hwnd);
}

TEST_F(FwCoreHandleMapTest, DestroyingAnObjectDestroysItsWindow) {
    // Declared outside the inner block so that the handle value can still be checked after the
    // object's destructor has run.
    HWND hwnd = nullptr;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        hwnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(FwCoreHandleMapTest, DestroyedWindowsDetachAndSelfDeletingObjectsGoAway) {
    // The count is shared by the tests of this class, so it is put back to zero before anything is
    // measured.
    CSelfDeleting::s_deleted = 0;
    auto* wnd = new CSelfDeleting;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, u"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The handle is copied now because the object deletes itself while its window is being
    // destroyed; reading wnd->m_hWnd afterwards would touch freed memory.
    HWND hwnd = wnd->m_hWnd;
    ::DestroyWindow(hwnd);  // not through the object
    // DestroyWindow returns after the destruction messages have been handled, so the object is
    // already gone and no message pumping is needed.
    EXPECT_EQ(CSelfDeleting::s_deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);

    auto* child_owner = new CSelfDeleting;
    // The parent lives on the stack and is a plain CWnd, which must not delete itself; the child
    // comes from new and does.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(child_owner->Create(nullptr, u"c", 0, CRect(0, 0, 5, 5), &parent, 1));
    parent.DestroyWindow();  // the child goes with its parent, and its object with it
    // The count runs on from the first half of the test: 1 for the window destroyed by handle,
    // plus 1 for the child.
    EXPECT_EQ(CSelfDeleting::s_deleted, 2);
}

TEST_F(FwCoreHandleMapTest, AFailedCreationCallsPostNcDestroyOnce) {
    CSelfDeleting::s_deleted = 0;
    auto* wnd = new CSelfDeleting;
    // The class name is not registered, so no window comes into being, yet PostNcDestroy still
    // runs and deletes the object. The caller must therefore not delete or use wnd after a failed
    // creation; a second call would run on freed memory.
    EXPECT_FALSE(wnd->CreateEx(0, u"NoSuchClass", u"x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(CSelfDeleting::s_deleted, 1);
}

// A control class created by name is superclassed: the object hears WM_CREATE, and the class
// name stays what it was.
class CCreateRecordingButton : public CButton {
protected:
    // Logs before passing the message on, then returns the base's answer unchanged, since a result
    // of -1 from WM_CREATE would make the creation fail.
    int OnCreate(LPCREATESTRUCT cs) {
        Log().push_back("button create");
        return CButton::OnCreate(cs);
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CCreateRecordingButton, CButton)
CONTORA_ON_WM_CREATE()
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreHandleMapTest, ControlClassesAreSuperclassedUnderTheirOwnName) {
    Log().clear();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    CCreateRecordingButton button;
    ASSERT_TRUE(
        button.Create(u"Press", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &parent, 7));
    // Comparing the whole list also rules out a second delivery: exactly one WM_CREATE may reach
    // the object.
    EXPECT_EQ(Log(), std::vector<std::string>{"button create"});
    WCHAR name[32];
    GetClassNameW(button.m_hWnd, name, 32);
    EXPECT_EQ(std::u16string(name), u"Button");
    // The control still behaves as itself: BM_SETCHECK reaches its own procedure.
    CButton check;
    ASSERT_TRUE(check.Create(u"c", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 25, 60, 45), &parent, 8));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // The button was created with WS_VISIBLE as well, so equality here shows that GetButtonStyle
    // answers the button bits without the window style bits.
    EXPECT_EQ(check.GetButtonStyle(), BS_AUTOCHECKBOX);
    // A window of the class made without the framework is not affected.
    HWND plain = CreateWindowExW(0, u"Button", u"x", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 5, 5,
                                 parent.m_hWnd, nullptr, nullptr, nullptr);
    SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Sharing the class name with framework buttons is not enough to get a permanent object; that
    // comes from creating or attaching through a CWnd.
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
}

// Subclassing an existing window: messages come to the object first, the rest go on to the
// window's own procedure, and unsubclassing hands the window back.
class CClickCounter : public CWnd {
public:
    int clicks = 0;
    bool pre_subclassed = false;

protected:
    void PreSubclassWindow() override { pre_subclassed = true; }
    // The base call is what carries the click on to the button's own procedure. Without it the
    // counter would still rise, but the check box would not toggle.
    void OnLButtonDown(UINT flags, CPoint pt) {
        ++clicks;
        CWnd::OnLButtonDown(flags, pt);
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CClickCounter, CWnd)
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreHandleMapTest, SubclassingRoutesMessagesThroughTheObjectAndBack) {
    HWND parent = CreateWindowExW(0, u"Static", u"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, u"Button", u"b", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0,
                                  60, 20, parent, nullptr, nullptr, nullptr);
    // Read before subclassing, as the reference for checking that unsubclassing restores exactly
    // this procedure.
    auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(button, GWLP_WNDPROC));
    CClickCounter counter;
    ASSERT_TRUE(counter.SubclassWindow(button));
    EXPECT_TRUE(counter.pre_subclassed);
    ASSERT_TRUE(win::input::Click(button, {5, 5}));
    win::input::PumpUntilIdle();
    EXPECT_EQ(counter.clicks, 1);
    // The box starts unchecked and BS_AUTOCHECKBOX toggles by itself, so one click that reaches
    // the button's procedure leaves it checked.
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);  // the control still toggled

    EXPECT_EQ(counter.UnsubclassWindow(), button);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(button, GWLP_WNDPROC)), original);
    win::input::Click(button, {5, 5});
    win::input::PumpUntilIdle();
    // The second click went straight to the button's own procedure, so the count stays at 1
    // although the counter object still exists.
    EXPECT_EQ(counter.clicks, 1);
    ::DestroyWindow(parent);
}

// Reflection.

constexpr UINT kNotifyClick = static_cast<UINT>(-2);   // NM_CLICK
// Notification codes of the common controls are negative, while NMHDR::code is unsigned. The cast
// gives the same wrapped value on both sides of the comparison: -3 becomes 0xFFFFFFFD.
constexpr UINT kNotifyDouble = static_cast<UINT>(-3);  // NM_DBLCLK
constexpr UINT kNotifyOther = static_cast<UINT>(-5);   // NM_RCLICK

// Covers three forms of reflection: a notification that is always taken, one whose handler decides
// by its return value, and a WM_COMMAND code. Handlers write to the shared log, so the tests can
// see who ran and in which order.
class CReflectingControl : public CWnd {
public:
    BOOL m_take_double = TRUE;

protected:
    // The handler returns nothing and so cannot decline: the notification ends here, and the value
    // stored in the result becomes the answer that the sender of WM_NOTIFY receives.
    void OnReflectedClick(NMHDR*, LRESULT* result) {
        Log().push_back("control click");
        *result = 11;
    }
    // TRUE ends the notification here, FALSE lets it go on to the parent's own entry. The result
    // is left unwritten, so a taken notification answers 0.
    BOOL OnReflectedDouble(NMHDR*, LRESULT*) {
        Log().push_back("control double");
        return m_take_double;
    }
    void OnReflectedChange() { Log().push_back("control change"); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CReflectingControl, CWnd)
CONTORA_ON_NOTIFY_REFLECT(kNotifyClick, OnReflectedClick)
CONTORA_ON_NOTIFY_REFLECT_EX(kNotifyDouble, OnReflectedDouble)
CONTORA_ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedChange)
CONTORA_END_MESSAGE_MAP()

class CNotifiedParent : public CWnd {
protected:
    // Registered for the same code and id as the control's reflected click, so "parent click" in
    // the log would mean that reflection had not stopped the notification.
    void OnClick(NMHDR*, LRESULT*) { Log().push_back("parent click"); }
    void OnDouble(NMHDR*, LRESULT*) { Log().push_back("parent double"); }
    void OnOther(NMHDR*, LRESULT* result) {
        Log().push_back("parent other");
        *result = 22;
    }
    // Serves ids 5 and 6. The entry for 6 competes with the reflected click of a real button,
    // which must win.
    void OnButton() { Log().push_back("parent button"); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CNotifiedParent, CWnd)
CONTORA_ON_NOTIFY(kNotifyClick, 5, OnClick)
CONTORA_ON_NOTIFY(kNotifyDouble, 5, OnDouble)
CONTORA_ON_NOTIFY(kNotifyOther, 5, OnOther)
CONTORA_ON_BN_CLICKED(5, OnButton)
CONTORA_ON_BN_CLICKED(6, OnButton)
CONTORA_END_MESSAGE_MAP()

class FwCoreReflectionTest : public FrameworkTest {
protected:
    // The base set-up runs before any window is made. The control gets id 5, the id that the
    // parent's notification entries are written for. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        FrameworkTest::SetUp();
        Log().clear();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                      nullptr, nullptr));
        ASSERT_TRUE(m_control.Create(nullptr, u"c", WS_VISIBLE, CRect(0, 0, 50, 20), &m_parent, 5));
    }
    // Builds the notification by hand, as a common control would send it, and returns the parent's
    // answer. hwndFrom names the control to reflect to. The header may live on the stack because
    // SendMessage returns only after the message has been handled.
    LRESULT Notify(UINT code) {
        NMHDR header;
        header.hwndFrom = m_control.m_hWnd;
        header.idFrom = 5;
        header.code = code;
        return m_parent.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    }

    // The order of these two matters at the end: members are destroyed in reverse, so the control
    // goes before the parent that holds its window.
    CNotifiedParent m_parent;
    CReflectingControl m_control;
};

TEST_F(FwCoreReflectionTest, AReflectedEntryTakesTheNotificationBeforeTheParentsEntry) {
    EXPECT_EQ(Notify(kNotifyClick), 11);
    EXPECT_EQ(Log(), std::vector<std::string>{"control click"});
}

TEST_F(FwCoreReflectionTest, AnExReflectionThatDeclinesLetsTheParentHaveItToo) {
    // The control took the notification without writing a result, so the sender reads 0 and the
    // parent's entry does not run.
    EXPECT_EQ(Notify(kNotifyDouble), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"control double"});
    Log().clear();
    m_control.m_take_double = FALSE;
    Notify(kNotifyDouble);
    // The control is asked first even when it declines; the parent's entry follows it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"control double", "parent double"}));
}

TEST_F(FwCoreReflectionTest, WithoutAReflectedEntryTheParentHandlesIt) {
    EXPECT_EQ(Notify(kNotifyOther), 22);
    EXPECT_EQ(Log(), std::vector<std::string>{"parent other"});
}

TEST_F(FwCoreReflectionTest, AReflectedClickOfARealButton) {
    // The button's own object takes its click through CONTORA_ON_CONTROL_REFLECT.
    CReflectingControl button;
    ASSERT_TRUE(button.Create(u"Button", u"b", WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 0, 120, 20),
                              &m_parent, 6));
    // This is real mouse input: the button itself turns the click into BN_CLICKED for its parent,
    // which has an entry for id 6 but must offer it to the button's object first.
    ASSERT_TRUE(win::input::Click(button.m_hWnd, {5, 5}));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Log(), std::vector<std::string>{"control change"});
    // A plain button of the same parent: the parent's entry.
    Log().clear();
    // This button has the same id 5 as m_control, which does reflect BN_CLICKED. The expected log
    // therefore shows that the sender is found by its window handle, not by its id.
    CButton plain;
    ASSERT_TRUE(
        plain.Create(u"b", WS_VISIBLE | BS_PUSHBUTTON, CRect(130, 0, 190, 20), &m_parent, 5));
    win::input::Click(plain.m_hWnd, {5, 5});
    win::input::PumpUntilIdle();
    EXPECT_EQ(Log(), std::vector<std::string>{"parent button"});
}

// An owner-drawn button draws through the reflected WM_DRAWITEM.
class COwnerDrawnButton : public CButton {
public:
    int draws = 0;
    UINT last_state = 0;
    // Keeps the item state of the latest draw for the focus check and fills the whole item with
    // one colour that a test can read back. The DC belongs to whoever sent WM_DRAWITEM; FromHandle
    // merely wraps it for this call.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        last_state = dis->itemState;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, RGB(200, 0, 0));
    }
};

TEST_F(FwCoreReflectionTest, AnOwnerDrawnButtonGetsItsDrawItemThroughReflection) {
    COwnerDrawnButton button;
    ASSERT_TRUE(button.Create(u"", WS_VISIBLE | BS_OWNERDRAW, CRect(60, 0, 100, 30), &m_parent, 9));
    win::input::PumpUntilIdle();
    // Only a lower bound is checked, as the number of paints during creation is not part of the
    // contract.
    EXPECT_GE(button.draws, 1);
    CClientDC dc(&button);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(200, 0, 0));

    // The count so far is the baseline: taking the focus must cause at least one more draw, and
    // that draw must carry ODS_FOCUS.
    int before = button.draws;
    button.SetFocus();
    win::input::PumpUntilIdle();
    EXPECT_GT(button.draws, before);
    EXPECT_NE(button.last_state & ODS_FOCUS, 0u);
}

// The PreTranslateMessage walk.
class CWalker : public CWnd {
public:
    explicit CWalker(std::string name, bool take = false) : m_name(std::move(name)), m_take(take) {}
    // Logs key presses alone, so paint, key-up and other queued messages do not disturb the
    // expected order. Returning TRUE claims the message, which ends the walk and keeps it from
    // being dispatched.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) {
            Log().push_back(m_name);
        }
        return m_take && msg->message == WM_KEYDOWN;
    }
    bool m_take_key = false;
    int keys = 0;

protected:
    // Runs only if the message got past the walk and was dispatched, so the count tells dispatched
    // keys from those claimed earlier.
    void OnKeyDown(UINT, UINT, UINT) { ++keys; }
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
    bool m_take;
};
CONTORA_BEGIN_MESSAGE_MAP(CWalker, CWnd)
CONTORA_ON_WM_KEYDOWN()
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreHandleMapTest, PreTranslateWalksFromTheWindowUpToTheTop) {
    Log().clear();
    CWalker top("top");
    CWalker middle("middle");
    CWalker leaf("leaf");
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(middle.Create(nullptr, u"m", WS_VISIBLE, CRect(0, 0, 80, 80), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, u"l", WS_VISIBLE, CRect(0, 0, 50, 50), &middle, 2));
    // Keyboard input goes to the focused window, so this makes leaf the place where the walk
    // starts.
    leaf.SetFocus();
    win::input::KeyPress('A');
    MSG msg;
    // Empties the queue by hand, giving every message to AfxPreTranslateMessage first; a message
    // goes on to its window procedure only if nothing in the walk claimed it.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"leaf", "middle", "top"}));
    EXPECT_EQ(leaf.keys, 1);
}

TEST_F(FwCoreHandleMapTest, AWindowThatTakesTheMessageEndsTheWalkAndTheDispatch) {
    Log().clear();
    CWalker top("top");
    // The window halfway up claims the key, so the walk should log leaf and middle and stop before
    // top.
    CWalker middle("middle", true);
    CWalker leaf("leaf");
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(middle.Create(nullptr, u"m", WS_VISIBLE, CRect(0, 0, 80, 80), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, u"l", WS_VISIBLE, CRect(0, 0, 50, 50), &middle, 2));
    leaf.SetFocus();
    win::input::KeyPress('A');
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"leaf", "middle"}));
    // AfxPreTranslateMessage answered TRUE, so the loop skipped DispatchMessageW and the focused
    // window did not get the key.
    EXPECT_EQ(leaf.keys, 0);
}

}  // namespace
}  // namespace framework::testing

namespace framework::testing {
namespace {

class CStyledWnd : public CWnd {
public:
    int double_clicks = 0;

protected:
    // Puts in its own window class before the window is made and adds to the caller's style with
    // OR, so the caller's bits survive. CS_DBLCLKS is needed because Windows sends double-click
    // messages only to classes that have it. The 1 added to the colour index keeps index 0 apart
    // from a null brush. Returning TRUE lets creation go on.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        cs.style |= WS_CLIPCHILDREN;
        return TRUE;
    }
    void OnLButtonDblClk(UINT, CPoint) { ++double_clicks; }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CStyledWnd, CWnd)
CONTORA_ON_WM_LBUTTONDBLCLK()
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreHandleMapTest, PreCreateWindowPicksARegisteredClassAndStyles) {
    // The arguments must match those in CStyledWnd::PreCreateWindow, because the name returned
    // here is later compared with the class name of the created window.
    LPCWSTR first = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND),
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    LPCWSTR again = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND),
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // This compares pointers, not text: equal arguments must yield the very same string, while the
    // next check compares contents.
    EXPECT_EQ(first, again);  // one class, one name
    EXPECT_NE(std::u16string(first), std::u16string(AfxRegisterWndClass(0)));

    CStyledWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, u"styled", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
    EXPECT_NE(wnd.GetStyle() & WS_CLIPCHILDREN, 0u);
    WCHAR name[128];
    GetClassNameW(wnd.m_hWnd, name, 128);
    EXPECT_EQ(std::u16string(name), std::u16string(first));
    EXPECT_EQ(GetClassLongPtrW(wnd.m_hWnd, GCL_STYLE) & CS_DBLCLKS, CS_DBLCLKS);
    win::input::DoubleClick(wnd.m_hWnd, {10, 10});
    win::input::PumpUntilIdle();
    EXPECT_EQ(wnd.double_clicks, 1);
}

TEST_F(FwCoreHandleMapTest, StylesAndTheTreeAsMembers) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CWnd middle;
    ASSERT_TRUE(middle.Create(nullptr, u"m", WS_VISIBLE, CRect(10, 10, 200, 150), &top, 11));
    CWnd leaf;
    ASSERT_TRUE(leaf.Create(nullptr, u"l", WS_VISIBLE, CRect(5, 5, 50, 50), &middle, 12));
    EXPECT_EQ(leaf.GetParent(), &middle);
    EXPECT_EQ(leaf.GetTopLevelParent(), &top);
    // The search goes below the direct children: leaf is a child of middle, and top still finds it
    // by its id.
    EXPECT_EQ(top.GetDescendantWindow(12), &leaf);
    EXPECT_EQ(top.GetDlgItem(12), nullptr);  // not a child of top
    EXPECT_TRUE(top.IsChild(&leaf));
    EXPECT_EQ(leaf.GetDlgCtrlID(), 12);
    EXPECT_EQ(leaf.GetParentFrame(), nullptr);  // no frame above

    EXPECT_TRUE(leaf.ModifyStyle(0, WS_BORDER));
    EXPECT_FALSE(leaf.ModifyStyle(0, WS_BORDER));  // nothing changed
    EXPECT_NE(leaf.GetStyle() & WS_BORDER, 0u);
    EXPECT_TRUE(leaf.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_NE(leaf.GetExStyle() & WS_EX_CLIENTEDGE, 0u);

    CRect rect(0, 0, 10, 10);
    leaf.ClientToScreen(&rect);
    CRect window;
    leaf.GetWindowRect(&window);
    // The border and client edge added above push the client area inwards, so its left side may
    // lie to the right of the window's left side but not beyond it.
    EXPECT_GE(rect.left, window.left);
    leaf.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 10, 10));

    top.ShowWindow(SW_SHOW);
    // Worked through: middle is 190 wide and top's client area 300, so the left side goes to (300
    // - 190) / 2 = 55 and the centre to 150, where it was 105 before.
    middle.CenterWindow();
    CRect placed;
    middle.GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates; both rectangles must be in top's client
    // coordinates before their centres can be compared.
    top.ScreenToClient(&placed);
    CRect client;
    top.GetClientRect(&client);
    EXPECT_EQ(placed.CenterPoint().x, client.CenterPoint().x);
}

}  // namespace
}  // namespace framework::testing

namespace framework::testing {
namespace {

// A static that colours itself through the reflected WM_CTLCOLORSTATIC.
class CColouredStatic : public CWnd {
public:
    // A member rather than a local of CtlColor, because the caller paints with the returned handle
    // after the handler has ended, so the brush must live as long as the control.
    CBrush m_brush{RGB(10, 20, 30)};
    UINT last_kind = 99;

protected:
    // The returned brush becomes the parent's answer to the colour request, while the text colour
    // is set directly on the DC that came with the message.
    HBRUSH CtlColor(CDC* dc, UINT kind) {
        last_kind = kind;
        dc->SetTextColor(RGB(255, 255, 0));
        return m_brush;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CColouredStatic, CWnd)
CONTORA_ON_WM_CTLCOLOR_REFLECT()
CONTORA_END_MESSAGE_MAP()

class CCommandSource : public CCmdTarget {
protected:
    void OnUpdateFirst(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateSecond(CCmdUI* ui) {
        ui->SetCheck(1);
        ui->SetText(u"Checked");
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CCommandSource, CCmdTarget)
CONTORA_ON_UPDATE_COMMAND_UI(21, OnUpdateFirst)
CONTORA_ON_UPDATE_COMMAND_UI(22, OnUpdateSecond)
CONTORA_END_MESSAGE_MAP()

class CCounting : public CWnd {
public:
    int heard = 0;

protected:
    LRESULT OnHello(WPARAM, LPARAM) {
        ++heard;
        return 0;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CCounting, CWnd)
CONTORA_ON_MESSAGE(WM_APP + 9, OnHello)
CONTORA_END_MESSAGE_MAP()

using FwCoreWindowCallsTest = FrameworkTest;

TEST_F(FwCoreWindowCallsTest, AReflectedColourRequestAnswersTheControlsBrush) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    CColouredStatic label;
    ASSERT_TRUE(label.Create(u"Static", u"text", WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 1));
    // The same DC is sent with the message and read afterwards, which is how the text colour set
    // by the handler can be checked.
    CClientDC dc(&label);
    LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                       reinterpret_cast<LPARAM>(label.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(label.m_brush));
    EXPECT_EQ(label.last_kind, 6u);  // CTLCOLOR_STATIC
    EXPECT_EQ(dc.GetTextColor(), RGB(255, 255, 0));
}

TEST_F(FwCoreWindowCallsTest, UpdateDialogControlsRunsTheTargetsHandlersForEveryChild) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 200, 80, nullptr, nullptr));
    CButton first;
    CButton second;
    CButton third;
    // Ids 21 and 22 have update handlers in CCommandSource and 23 has none, so the third button
    // shows what happens to a control that nobody answers for.
    ASSERT_TRUE(first.Create(u"1", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 21));
    ASSERT_TRUE(
        second.Create(u"2", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 25, 90, 45), &parent, 22));
    ASSERT_TRUE(third.Create(u"3", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 50, 50, 70), &parent, 23));
    CCommandSource source;
    // With FALSE, a control without a handler is left as it was, so the third button stays
    // enabled.
    parent.UpdateDialogControls(&source, FALSE);
    EXPECT_FALSE(first.IsWindowEnabled());
    EXPECT_EQ(second.GetCheck(), BST_CHECKED);
    CString text;
    second.GetWindowText(text);
    EXPECT_EQ(text, u"Checked");
    EXPECT_TRUE(third.IsWindowEnabled());
    parent.UpdateDialogControls(&source, TRUE);  // no handler for 23: disabled
    EXPECT_FALSE(third.IsWindowEnabled());
}

TEST_F(FwCoreWindowCallsTest, MessagesToDescendantsDeepOrShallow) {
    CCounting top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"t", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CCounting child;
    ASSERT_TRUE(child.Create(nullptr, u"c", 0, CRect(0, 0, 50, 50), &top, 1));
    CCounting grandchild;
    ASSERT_TRUE(grandchild.Create(nullptr, u"g", 0, CRect(0, 0, 10, 10), &child, 2));
    // FALSE limits the message to direct children, so the grandchild hears nothing.
    top.SendMessageToDescendants(WM_APP + 9, 0, 0, FALSE);
    EXPECT_EQ(child.heard, 1);
    EXPECT_EQ(grandchild.heard, 0);
    // With the remaining arguments left to their defaults the message goes down the whole tree:
    // the child reaches 2 and the grandchild 1, while the sender itself is skipped.
    top.SendMessageToDescendants(WM_APP + 9);
    EXPECT_EQ(child.heard, 2);
    EXPECT_EQ(grandchild.heard, 1);
    EXPECT_EQ(top.heard, 0);
}

TEST_F(FwCoreWindowCallsTest, AWindowsMessageBoxIsOwnedByItAndNamedAfterTheApplication) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr));
    bool owner_disabled = false;
    // Must be installed before MessageBox is called, since that call does not return until the box
    // has been answered. The callback runs while the box is open, the one moment at which the
    // owner can be seen disabled.
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        owner_disabled = !owner.IsWindowEnabled() && ctx.owner() == owner.m_hWnd;
        ctx.ClickButton(IDNO);
        return true;
    });
    // The null caption makes the box use the application's name, which the modal log confirms
    // below.
    EXPECT_EQ(owner.MessageBox(u"Replace it?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(owner_disabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].caption, u"Contora");
}

}  // namespace
}  // namespace framework::testing
