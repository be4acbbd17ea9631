/*
 * Tests window creation and destruction through a recording window procedure that logs the
 * messages reaching each window. Each test narrows the log with Keep, drives windows through Top,
 * Child, DestroyWindow or SendMessageW, then compares the log with the exact order it expects. A
 * handler set in R() can answer a message itself; returning nullopt leaves that message to the
 * normal handling. Where Keep is called matters, because messages sent before it must not count
 * towards the expected sequence.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class CreateDestroyTest : public WmTest {};

TEST_F(CreateDestroyTest, TopLevelSendsCreationMessagesInOrderAndShows) {
    // The filter is set before Top because creation sends its messages synchronously, before the
    // handle is returned.
    Keep({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
          WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS});
    HWND top = Top(10, 20, 300, 200);
    ASSERT_TRUE(top);
    // WM_WINDOWPOSCHANGED comes last: activation and focus happen between the two position
    // messages. The 0 with WM_SETFOCUS means that no window held the focus before.
    ExpectSequence(R().Of(), {{top, WM_GETMINMAXINFO},
                              {top, WM_NCCREATE},
                              {top, WM_NCCALCSIZE, 0},
                              {top, WM_CREATE},
                              {top, WM_SIZE, SIZE_RESTORED},
                              {top, WM_MOVE},
                              {top, WM_SHOWWINDOW, TRUE},
                              {top, WM_WINDOWPOSCHANGING},
                              {top, WM_NCACTIVATE, TRUE},
                              {top, WM_ACTIVATE, WA_ACTIVE},
                              {top, WM_SETFOCUS, 0},
                              {top, WM_WINDOWPOSCHANGED}});
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    WCHAR text[16];
    // The count excludes the terminator. The title comes from the Top helper, since nothing here
    // sets one.
    EXPECT_EQ(GetWindowTextW(top, text, 16), 3);
    EXPECT_EQ(std::u16string(text), u"top");
}

TEST_F(CreateDestroyTest, ChildNotifiesItsParentUnlessAskedNotTo) {
    HWND top = Top(0, 0, 300, 200);
    // Set only after the parent exists, so the expected list starts with the child.
    // WM_GETMINMAXINFO is kept although no entry expects it: this child must not receive it.
    Keep({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
          WM_PARENTNOTIFY, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
    HWND child = Child(top, 7, 5, 6, 50, 40);
    ASSERT_TRUE(child);
    // The parent's notice packs the event in the low word and the child id in the high word:
    // WM_CREATE is 1 and the id is 7, giving 0x00070001. Size and position pack the same way, x or
    // width low, so 50 by 40 is 0x00280032.
    ExpectSequence(R().Of(), {{child, WM_NCCREATE},
                              {child, WM_NCCALCSIZE, 0},
                              {child, WM_CREATE},
                              {child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 40)},
                              {child, WM_MOVE, 0, MAKELPARAM(5, 6)},
                              {top, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 7),
                               reinterpret_cast<LPARAM>(child)},
                              {child, WM_SHOWWINDOW, TRUE},
                              {child, WM_WINDOWPOSCHANGING},
                              {child, WM_WINDOWPOSCHANGED}});
    // Without this the first child's WM_PARENTNOTIFY would still be in the log and fail the loop
    // below.
    ClearLog();
    HWND quiet = Child(top, 8, 0, 0, 10, 10, WS_CHILD, WS_EX_NOPARENTNOTIFY);
    ASSERT_TRUE(quiet);
    for (const auto& m : R().log) {
        EXPECT_NE(m.msg, WM_PARENTNOTIFY);
    }
}

// A window that refuses WM_CREATE has already passed WM_NCCREATE, so it gets the full teardown,
// WM_DESTROY as well as WM_NCDESTROY.
TEST_F(CreateDestroyTest, MinusOneFromCreateDestroysTheWindowAgain) {
    Keep({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    R().handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) {
            return -1;
        }
        return std::nullopt;
    };
    EXPECT_EQ(Top(0, 0, 100, 100), nullptr);
    // ASSERT rather than EXPECT, because the next line indexes the log. Top returned null, so the
    // log is the only place to learn the handle.
    ASSERT_EQ(R().log.size(), 4u);
    HWND gone = R().log[0].hwnd;
    ExpectSequence(
        R().Of(),
        {{gone, WM_NCCREATE}, {gone, WM_CREATE}, {gone, WM_DESTROY}, {gone, WM_NCDESTROY}});
    EXPECT_FALSE(IsWindow(gone));
}

// Refusing at WM_NCCREATE stops earlier than refusing at WM_CREATE: the window never sees
// WM_CREATE, and so gets no WM_DESTROY either.
TEST_F(CreateDestroyTest, FalseFromNcCreateFailsWithOnlyNcDestroy) {
    Keep({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    R().handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE) {
            return FALSE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(Top(0, 0, 100, 100), nullptr);
    ASSERT_EQ(R().log.size(), 2u);
    HWND gone = R().log[0].hwnd;
    ExpectSequence(R().Of(), {{gone, WM_NCCREATE}, {gone, WM_NCDESTROY}});
}

TEST_F(CreateDestroyTest, DestroyGoesOwnedFirstThenParentsBeforeChildrenThenNcDestroyUpwards) {
    HWND top = Top(0, 0, 300, 300);
    HWND child = Child(top, 1, 0, 0, 100, 100);
    HWND grandchild = Child(child, 2, 0, 0, 50, 50);
    // Without WS_CHILD the last argument makes top the owner, not the parent, which the GW_OWNER
    // check confirms.
    HWND owned = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE, 0, kRecorderClass, top);
    ASSERT_TRUE(owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    Keep({WM_DESTROY, WM_NCDESTROY});
    ASSERT_TRUE(DestroyWindow(top));
    // The owned window is finished completely before top hears anything. WM_DESTROY then runs down
    // the tree while the children still exist, and WM_NCDESTROY runs back up, so a parent is the
    // last to go.
    ExpectSequence(R().Of(), {{owned, WM_DESTROY},
                              {owned, WM_NCDESTROY},
                              {top, WM_DESTROY},
                              {child, WM_DESTROY},
                              {grandchild, WM_DESTROY},
                              {grandchild, WM_NCDESTROY},
                              {child, WM_NCDESTROY},
                              {top, WM_NCDESTROY}});
    for (HWND hwnd : {top, child, grandchild, owned}) {
        EXPECT_FALSE(IsWindow(hwnd));
    }
    // Clearing the error first proves that the code checked below was set by this SendMessageW and
    // not left over from an earlier call.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    RECT r;
    EXPECT_FALSE(GetWindowRect(top, &r));
    EXPECT_FALSE(PostMessageW(top, WM_USER, 0, 0));
    // The owned window went down with top, so no window of this test remains to take over
    // activation or focus.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(CreateDestroyTest, ChildDestroyNotifiesParentAndHandlesAreNotReused) {
    HWND top = Top(0, 0, 300, 300);
    HWND child = Child(top, 3, 0, 0, 100, 100);
    Keep({WM_PARENTNOTIFY, WM_DESTROY});
    DestroyWindow(child);
    // The parent is told before the child gets its own WM_DESTROY. With id 3 and WM_DESTROY being
    // 2, the packed value is 0x00030002.
    ExpectSequence(R().Of(), {{top, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 3),
                               reinterpret_cast<LPARAM>(child)},
                              {child, WM_DESTROY}});
    // Even with identical arguments the new window must get a different handle, so a stale handle
    // cannot silently refer to it.
    HWND again = Child(top, 3, 0, 0, 100, 100);
    EXPECT_NE(again, child);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(again));
}

TEST_F(CreateDestroyTest, WindowMayDestroyItselfWhileHandlingAMessage) {
    HWND top = Top(0, 0, 100, 100);
    R().handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            DestroyWindow(hwnd);
            // The window is gone, and every call on it fails safely.
            EXPECT_FALSE(IsWindow(hwnd));
            EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
            // The result must still reach the sender although the window died inside its own
            // procedure.
            return 5;
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageW(top, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(CreateDestroyTest, CloseDefaultsToDestroy) {
    HWND top = Top(0, 0, 100, 100);
    SendMessageW(top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(CreateDestroyTest, BadArgumentsFailWithTheirErrors) {
    EXPECT_EQ(
        CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // WS_CHILD demands a parent, and none is given here.
    EXPECT_EQ(CreateWindowExW(0, kRecorderClass, u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
    EXPECT_FALSE(UnregisterClassW(u"norecorder", nullptr));
    HWND top = Top(0, 0, 10, 10);
    // A class cannot be removed while one of its windows exists; once top is destroyed, the call
    // below succeeds. It spells the name in capitals to show that class lookup ignores case.
    EXPECT_FALSE(UnregisterClassW(kRecorderClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClassW(u"WMTESTRECORDER", nullptr));
}

}  // namespace
}  // namespace win::testing
