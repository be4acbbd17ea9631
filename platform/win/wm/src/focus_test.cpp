/*
 * Drives the focus, activation, enabling and capture calls on real window trees and compares both
 * their return values and the exact order of the messages they cause. Each test builds its windows
 * first and then calls Keep with the messages it cares about, so that setup traffic stays out of
 * the expected sequence. The expected parameters matter as much as the order, since they name the
 * partner window that gains or loses. State carries over between the steps of a test, so moving a
 * step changes what later ones should see.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class FocusTest : public WmTest {};

TEST_F(FocusTest, SetFocusNamesThePartnerWindows) {
    HWND top = Top(0, 0, 300, 300);
    HWND a = Child(top, 1, 0, 0, 50, 50);
    HWND b = Child(top, 2, 60, 0, 50, 50);
    // Creating the top-level already gave it the focus, which is why the first SetFocus below
    // returns top.
    EXPECT_EQ(GetFocus(), top);
    Keep({WM_SETFOCUS, WM_KILLFOCUS});
    EXPECT_EQ(SetFocus(a), top);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(SetFocus(b), b);  // no change, no messages
    ExpectSequence(R().Of(), {{top, WM_KILLFOCUS, reinterpret_cast<WPARAM>(a)},
                              {a, WM_SETFOCUS, reinterpret_cast<WPARAM>(top)},
                              {a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b)},
                              {b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a)}});
    ClearLog();
    EXPECT_EQ(SetFocus(nullptr), b);
    // Nobody gains the focus, so the partner is 0 and no WM_SETFOCUS follows.
    ExpectSequence(R().Of(), {{b, WM_KILLFOCUS, 0}});
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusTest, FocusLeavesWindowsThatAreHiddenDisabledOrDestroyed) {
    HWND top = Top(0, 0, 300, 300);
    HWND a = Child(top, 1, 0, 0, 50, 50);
    HWND inner = Child(a, 2, 0, 0, 10, 10);

    SetFocus(inner);
    Keep({WM_SETFOCUS, WM_KILLFOCUS});
    ShowWindow(a, SW_HIDE);  // the focus was inside it: it goes to a's parent
    ExpectSequence(R().Of(), {{inner, WM_KILLFOCUS, reinterpret_cast<WPARAM>(top)},
                              {top, WM_SETFOCUS, reinterpret_cast<WPARAM>(inner)}});
    EXPECT_EQ(GetFocus(), top);

    ShowWindow(a, SW_SHOW);
    SetFocus(a);
    Keep({WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_CANCELMODE});
    // False here is the earlier state, "was not disabled", rather than a failure; enabling it
    // again below returns true for the same reason.
    EXPECT_FALSE(EnableWindow(a, FALSE));
    ExpectSequence(R().Of(), {{a, WM_CANCELMODE}, {a, WM_KILLFOCUS, 0}, {a, WM_ENABLE, FALSE}});
    // Unlike hiding, disabling does not pass the focus on to the parent.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(a), nullptr);      // a disabled window cannot take it
    EXPECT_EQ(SetFocus(inner), nullptr);  // nor a window inside one
    EXPECT_TRUE(EnableWindow(a, TRUE));
    EXPECT_FALSE(IsWindowEnabled(a) == FALSE);

    SetFocus(inner);
    Keep({WM_SETFOCUS, WM_KILLFOCUS});
    DestroyWindow(a);
    // The focus goes straight from inner to top; a, which is being destroyed, never receives it in
    // between.
    ExpectSequence(R().Of(), {{inner, WM_KILLFOCUS, reinterpret_cast<WPARAM>(top)},
                              {top, WM_SETFOCUS, reinterpret_cast<WPARAM>(inner)}});
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(FocusTest, ActivationSwitchesBetweenTopLevelsAndCarriesTheFocus) {
    HWND one = Top(0, 0, 100, 100);
    HWND child = Child(one, 1, 0, 0, 10, 10);
    HWND two = Top(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), two);
    Keep({WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    EXPECT_EQ(SetFocus(child), one);  // the activation gave one the focus first
    // The window two keeps the focus through its own deactivation and loses it only while one
    // handles WM_ACTIVATE. SetFocus then moves it from one to child, so the focus changes hands
    // twice.
    ExpectSequence(R().Of(), {{two, WM_NCACTIVATE, FALSE},
                              {two, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(one)},
                              {one, WM_NCACTIVATE, TRUE},
                              {one, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(two)},
                              {two, WM_KILLFOCUS, reinterpret_cast<WPARAM>(one)},
                              {one, WM_SETFOCUS, reinterpret_cast<WPARAM>(two)},
                              {one, WM_KILLFOCUS, reinterpret_cast<WPARAM>(child)},
                              {child, WM_SETFOCUS, reinterpret_cast<WPARAM>(one)}});
    EXPECT_EQ(GetActiveWindow(), one);
    EXPECT_EQ(GetForegroundWindow(), one);
    EXPECT_EQ(GetTopWindow(nullptr), one);  // activation raises

    // Hiding the active window activates the next one.
    ShowWindow(one, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), two);
    EXPECT_EQ(GetFocus(), two);
    // The return value is the window that was active before the call; leaving nobody active also
    // clears the focus.
    EXPECT_EQ(SetActiveWindow(nullptr), two);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusTest, CaptureChangesAreAnnouncedToTheLoser) {
    HWND top = Top(0, 0, 100, 100);
    HWND a = Child(top, 1, 0, 0, 10, 10);
    HWND b = Child(top, 2, 20, 0, 10, 10);
    Keep({WM_CAPTURECHANGED});
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Only the loser hears of a change: a is told that b took over, and b gets 0 because a release
    // has no successor.
    ExpectSequence(R().Of(), {{a, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(b)},
                              {b, WM_CAPTURECHANGED, 0, 0}});
    SetCapture(a);
    EnableWindow(a, FALSE);  // disabling takes the capture away
    EXPECT_EQ(GetCapture(), nullptr);
    EnableWindow(a, TRUE);
    SetCapture(a);
    // The capture must not outlive its window, even when nobody calls ReleaseCapture.
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace win::testing
