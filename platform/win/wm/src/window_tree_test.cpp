/*
 * Checks the window tree through the public window functions, mostly by building a small tree and
 * asking for its relations by handle. The tests cover z-order among children and top-levels,
 * owners, searches by class and title, class names, and moving a window to another parent. Several
 * tests change the order step by step, so each expectation depends on the calls before it. The
 * helpers Top and Child create the windows, and CollectWindow gathers what an enumeration visits.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class WindowTreeTest : public WmTest {};

// lp carries the address of the vector to fill; returning TRUE keeps the enumeration going to the
// end.
BOOL CollectWindow(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// Each new child goes below the earlier ones, so the order is a, b, c from the top, unlike
// top-levels, where the newest comes first.
TEST_F(WindowTreeTest, ChildrenKeepCreationOrderAsZOrderAndTheRelationsFollowIt) {
    HWND top = Top(0, 0, 400, 300);
    HWND a = Child(top, 1, 0, 0, 10, 10);
    HWND b = Child(top, 2, 0, 0, 10, 10);
    HWND c = Child(top, 3, 0, 0, 10, 10);
    HWND a1 = Child(a, 11, 0, 0, 5, 5);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetTopWindow(top), a);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetAncestor(a1, GA_PARENT), a);
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
    // The two functions differ for a top-level: GetAncestor names the desktop, GetParent gives
    // null.
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_FALSE(IsChild(a, b));
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgItem(top, 11), nullptr);  // only direct children
    EXPECT_EQ(GetDlgCtrlID(c), 3);

    std::vector<HWND> all;
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&all));
    // Descendants come in pre-order, so a1 follows its parent a and precedes b.
    EXPECT_EQ(all, (std::vector<HWND>{a, a1, b, c}));

    // The order goes from a, b, c to c, a, b, then back to a, b, c with HWND_BOTTOM, and finally
    // to a, c, b when c is placed after a.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
}

TEST_F(WindowTreeTest, TopLevelsStackNewestFirstWithTopmostAbove) {
    HWND first = Top(0, 0, 100, 100);
    HWND second = Top(0, 0, 100, 100);
    EXPECT_EQ(GetTopWindow(nullptr), second);
    HWND topmost = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    // Created after the topmost window yet placed below it: a new ordinary window goes to the top
    // of the ordinary ones.
    HWND third = Top(0, 0, 100, 100);
    EXPECT_EQ(GetTopWindow(nullptr), topmost);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), third);
    // Raising an ordinary window does not lift it over a topmost one; the order is now topmost,
    // first, third, second.
    BringWindowToTop(first);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), first);
    // Joining the topmost group puts first above the other topmost window and sets the extended
    // style. Leaving the group again drops it below that window.
    SetWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), first);
    EXPECT_TRUE(GetWindowLongW(first, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), topmost);
    (void)second;
}

TEST_F(WindowTreeTest, OwnedPopupsReportTheirOwnerAndRootOwner) {
    HWND owner = Top(0, 0, 100, 100);
    HWND child = Child(owner, 1, 0, 0, 10, 10);
    // An owner given as a child means the child's top-level.
    HWND popup = Top(0, 0, 50, 50, WS_POPUP | WS_VISIBLE, 0, kRecorderClass, child);
    // Two owner steps lead from nested to owner by way of popup. GA_ROOTOWNER follows them, while
    // GA_ROOT stays at nested because an owner is not a parent.
    HWND nested = Top(0, 0, 20, 20, WS_POPUP, 0, kRecorderClass, popup);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetAncestor(nested, GA_ROOTOWNER), owner);
    EXPECT_EQ(GetAncestor(nested, GA_ROOT), nested);
    EXPECT_EQ(GetWindowLongPtrW(popup, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner));
}

TEST_F(WindowTreeTest, FindsTopLevelsByClassAndTitleIgnoringCase) {
    // The two windows differ in class and in the case of their titles, so a title search matches
    // both and the z-order decides, while a class search singles out one.
    HWND a = CreateWindowExW(0, kRecorderClass, u"Contora Palette", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, kDblClkClass, u"contora palette", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"CONTORA PALETTE"), b);  // b is on top
    EXPECT_EQ(FindWindowW(u"wmtestrecorder", nullptr), a);
    // Starting below b skips the first match and reaches a.
    EXPECT_EQ(FindWindowExW(nullptr, b, nullptr, u"Contora Palette"), a);
    EXPECT_EQ(FindWindowW(nullptr, u"nothing"), nullptr);
    std::vector<HWND> tops;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&tops));
    // The exact comparison also requires that no other top-level window exists during the test.
    EXPECT_EQ(tops, (std::vector<HWND>{b, a}));
}

TEST_F(WindowTreeTest, ClassNamesAreTheRegisteredOnes) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    // Registered in lower case and created in upper case below: the lookup ignores case, but the
    // name reported is the registered spelling.
    wc.lpszClassName = u"msctls_updown32";
    ASSERT_TRUE(RegisterClassExW(&wc));
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND top = Top(0, 0, 100, 100);
    HWND updown = CreateWindowExW(0, u"MSCTLS_UPDOWN32", nullptr, WS_CHILD, 0, 0, 10, 10, top,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(updown);
    WCHAR name[64];
    // The returned length leaves out the terminator: 15 characters here, and with room for 4 the
    // name is cut to 3 plus the terminator.
    EXPECT_EQ(GetClassNameW(updown, name, 64), 15);
    EXPECT_EQ(std::u16string(name), u"msctls_updown32");
    EXPECT_EQ(RealGetWindowClassW(updown, name, 4), 3);
    EXPECT_EQ(std::u16string(name), u"msc");
    EXPECT_EQ(GetClassNameW(GetDesktopWindow(), name, 64), 6);
    EXPECT_EQ(std::u16string(name), u"#32769");
}

TEST_F(WindowTreeTest, SetParentMovesTheWindowAndRefusesLoops) {
    HWND one = Top(0, 0, 200, 200);
    HWND two = Top(300, 0, 200, 200);
    HWND child = Child(one, 1, 10, 10, 20, 20);
    // The return value is the old parent. The child keeps its offset of (10, 10), now measured
    // from the client area of the new parent.
    EXPECT_EQ(SetParent(child, two), one);
    EXPECT_EQ(GetParent(child), two);
    EXPECT_EQ(GetWindow(one, GW_CHILD), nullptr);
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    ClientToScreen(two, &origin);
    EXPECT_EQ(r.left, origin.x + 10);
    // Since child now lies inside two, putting two under child would make a loop and is refused.
    EXPECT_EQ(SetParent(two, child), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace win::testing
