/*
 * Drives real top-level windows through the running presenter and checks that painting, input,
 * geometry, cursor, closing and focus pass between the window system and the display. Xdotool and
 * GTK calls act for the user on the display's side, Win32 calls act for the program. RecordingProc
 * logs chosen messages into the one record behind Rec(), and the tests read them back from there.
 * The display answers later, while messages are pumped, so a test waits with PumpUntil for a
 * condition before it relies on the result. SetUp empties the record first, since it outlives each
 * test.
 */
#include "presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "cursor_map.h"
#include "display_test_support.h"
#include "win/load_image.h"

namespace present {
namespace {

using testing::ClientRectOnScreen;
using testing::DisplayRect;
using testing::PumpUntil;
using testing::ScreenPixel;
using testing::Xdotool;
using testing::XWindowId;

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// The messages of input and geometry the tests look for, and the colour windows paint.
struct Record {
    std::vector<Logged> log;
    COLORREF paint = RGB(40, 160, 90);
    // While true, WM_CLOSE is swallowed and the window survives; a test clears it to let the
    // default procedure destroy the window.
    bool refuse_close = true;
    // Runs inside WM_LBUTTONDOWN of whichever recording window is clicked, and is taken out of the
    // record before it runs.
    std::function<void(HWND)> on_left_click;

    // The last such message.
    std::optional<Logged> Find(HWND hwnd, UINT msg) const {
        // Searches from the back, because creating and showing a window may already have logged a
        // message of the same kind, such as WM_SIZE.
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->hwnd == hwnd && it->msg == msg) {
                return *it;
            }
        }
        return std::nullopt;
    }
    // Matches at any place in the log and ignores lParam, so it proves that a message came but not
    // when or how often.
    bool Has(HWND hwnd, UINT msg, WPARAM wp) const {
        return std::any_of(log.begin(), log.end(), [&](const Logged& m) {
            return m.hwnd == hwnd && m.msg == msg && m.wp == wp;
        });
    }
};

Record& Rec() {
    static Record record;
    return record;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    static const std::set<UINT> kLogged = {WM_LBUTTONDOWN, WM_LBUTTONUP,  WM_RBUTTONDOWN,
                                           WM_MOUSEWHEEL,  WM_KEYDOWN,    WM_CHAR,
                                           WM_SIZE,        WM_SYSCOMMAND, WM_CLOSE};
    if (kLogged.count(msg)) {
        // Logging comes before handling, so a click stands in the log ahead of whatever a nested
        // loop in its handler adds.
        Rec().log.push_back(Logged{hwnd, msg, wp, lp});
    }
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint validates the update region; without it WM_PAINT would be generated again
            // and again.
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            // The brush is made anew for each paint, so a changed Rec().paint shows at the next
            // repaint.
            HBRUSH brush = CreateSolidBrush(Rec().paint);
            FillRect(hdc, &client, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (Rec().on_left_click) {
                // The handler moves to a local first, because it may assign a new on_left_click
                // while it runs, which would otherwise destroy the closure being executed.
                auto handler = std::move(Rec().on_left_click);
                handler(hwnd);
            }
            return 0;
        case WM_CLOSE:
            if (Rec().refuse_close) {
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class PresenterTest : public testing::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Rec() = Record{};
        RegisterClass(u"PresentPlain", IDC_ARROW);
        RegisterClass(u"PresentText", IDC_IBEAM);
        RegisterClass(u"PresentHand", IDC_HAND);
        RegisterClass(u"PresentNoCursor", nullptr);
    }

    static void RegisterClass(LPCWSTR name, LPCWSTR cursor) {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = name;
        wc.hCursor = cursor ? LoadCursorW(nullptr, cursor) : nullptr;
        // A fatal assertion needs a function returning void and leaves only that function, so
        // SetUp itself would carry on.
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }

    // A top-level window shown and mapped where the window manager has it.
    static HWND ShowTopLevel(DWORD style, RECT rect, HWND owner = nullptr,
                             LPCWSTR text = u"Presented", LPCWSTR class_name = u"PresentPlain") {
        // The rectangle gives edges while CreateWindowExW takes a size: {100, 80, 500, 380}
        // becomes 400 by 300, frame included.
        HWND hwnd =
            CreateWindowExW(0, class_name, text, style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        // A pop-up without a caption is shown without activation, so that it does not take the
        // activation from its owner.
        ShowWindow(hwnd, (style & WS_POPUP) && !(style & WS_CAPTION) ? SW_SHOWNOACTIVATE : SW_SHOW);
        EXPECT_TRUE(PumpUntil([&] { return Mapped(hwnd); })) << "the window was not mapped";
        return hwnd;
    }

    // The rectangle is in the parent's client coordinates. For a child the menu argument is its
    // identifier, here 1 for every child.
    static HWND Child(HWND parent, LPCWSTR class_name, RECT rect) {
        return CreateWindowExW(0, class_name, u"child", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
    }

    // The presenter owns the result, which is null for a window never shown or already destroyed.
    static PresentedWindow* Shown(HWND hwnd) { return CurrentPresenter()->Find(hwnd); }

    // Being mapped is not enough: the window manager may still move the window, so the display's
    // rectangle must also agree with the client area. That comparison suits windows without a menu
    // or edges, where the client area is all that GTK shows.
    static bool Mapped(HWND hwnd) {
        PresentedWindow* w = Shown(hwnd);
        return w && gtk_widget_get_mapped(w->Area()) &&
               DisplayRect(w) == testing::ClientRectOnScreen(hwnd);
    }

    static std::string Xid(HWND hwnd) { return XWindowId(Shown(hwnd)); }
};

// What GTK shows of a framed window is its client area; a pop-up shows whole, as a GTK pop-up
// over its owner, exactly at its window rectangle.
TEST_F(PresenterTest, ShowsEachKindOfWindowWhereTheWindowIs) {
    HWND main = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380}, nullptr, u"Main window");
    HWND popup = ShowTopLevel(WS_POPUP, {600, 500, 720, 560}, main, u"Pop-up");

    PresentedWindow* shown_main = Shown(main);
    EXPECT_EQ(gtk_window_get_window_type(shown_main->Gtk()), GTK_WINDOW_TOPLEVEL);
    EXPECT_TRUE(gtk_window_get_decorated(shown_main->Gtk()));
    EXPECT_STREQ(gtk_window_get_title(shown_main->Gtk()), "Main window");
    EXPECT_EQ(DisplayRect(shown_main), ClientRectOnScreen(main));
    // The presenter passes titles on just before it waits, so the new text needs a turn of the
    // message loop to arrive.
    SetWindowTextW(main, u"Renamed");
    EXPECT_TRUE(PumpUntil([&] {
        return std::string(gtk_window_get_title(shown_main->Gtk())) == "Renamed";
    })) << "the title bar follows the window text";

    PresentedWindow* shown_popup = Shown(popup);
    EXPECT_EQ(gtk_window_get_window_type(shown_popup->Gtk()), GTK_WINDOW_POPUP);
    EXPECT_EQ(gtk_window_get_transient_for(shown_popup->Gtk()), shown_main->Gtk());
    // A pop-up has no frame to cut off, so the full 120 by 60 window rectangle shows.
    EXPECT_EQ(DisplayRect(shown_popup), (RECT{600, 500, 720, 560}));

    // Hiding keeps the PresentedWindow, so shown_popup can still be asked here; destroying the
    // window drops it, and the pointer must not be used after that.
    ShowWindow(popup, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(shown_popup->Area()); }));
    DestroyWindow(popup);
    EXPECT_EQ(Shown(popup), nullptr);
}

TEST_F(PresenterTest, PaintingReachesTheScreenAndRepaintsFollowDamage) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    RECT client = ClientRectOnScreen(hwnd);
    int x = (client.left + client.right) / 2;
    int y = (client.top + client.bottom) / 2;
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(x, y) == RGB(40, 160, 90); }));

    // Setting the colour alone repaints nothing; the invalidation below is what leads to WM_PAINT.
    Rec().paint = RGB(220, 200, 10);
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(x, y) == RGB(220, 200, 10); }))
        << "the repaint did not reach the screen";
}

TEST_F(PresenterTest, ClicksReachTheWindowUnderThePointerInItsClientCoordinates) {
    HWND main = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    HWND child = Child(main, u"PresentPlain", {30, 40, 130, 100});
    // Xdotool counts from the corner of main's client area, and the child starts at (30, 40), so
    // (50, 65) is (20, 25) in the child.
    ASSERT_TRUE(Xdotool("mousemove --window " + Xid(main) + " 50 65 click 1"));
    // The release is logged after the press, so waiting for it makes the lookup of WM_LBUTTONDOWN
    // below valid.
    ASSERT_TRUE(PumpUntil([&] { return Rec().Find(child, WM_LBUTTONUP).has_value(); }));
    EXPECT_EQ(LParamToPoint(Rec().Find(child, WM_LBUTTONDOWN)->lp), (POINT{20, 25}));

    // This point lies beyond the child's right and bottom edges (130, 100), so main gets it with
    // its coordinates unchanged.
    ASSERT_TRUE(Xdotool("mousemove --window " + Xid(main) + " 200 150 click 3"));
    ASSERT_TRUE(PumpUntil([&] { return Rec().Find(main, WM_RBUTTONDOWN).has_value(); }));
    EXPECT_EQ(LParamToPoint(Rec().Find(main, WM_RBUTTONDOWN)->lp), (POINT{200, 150}));
}

TEST_F(PresenterTest, WheelNotchesAndKeysArriveAsMessages) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    // Keys go to the focus window, so the focus must have reached the window system before any are
    // typed.
    ASSERT_TRUE(Xdotool("windowfocus --sync " + Xid(hwnd)));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd; }));

    // X reports the wheel as buttons: 4 is a notch up and 5 a notch down, hence +120 and then
    // -120.
    ASSERT_TRUE(Xdotool("mousemove --window " + Xid(hwnd) + " 10 20 click 4 click 5"));
    ASSERT_TRUE(PumpUntil([&] {
        return std::count_if(Rec().log.begin(), Rec().log.end(),
                             [](const Logged& m) { return m.msg == WM_MOUSEWHEEL; }) == 2;
    }));
    std::vector<short> deltas;
    for (const Logged& m : Rec().log) {
        if (m.msg == WM_MOUSEWHEEL) {
            deltas.push_back(GET_WHEEL_DELTA_WPARAM(m.wp));
            RECT client = ClientRectOnScreen(hwnd);
            EXPECT_EQ(LParamToPoint(m.lp), (POINT{client.left + 10, client.top + 20}))
                << "the wheel's point is on the screen";
        }
    }
    EXPECT_EQ(deltas, (std::vector<short>{120, -120}));

    ASSERT_TRUE(Xdotool("key a shift+1 Return"));
    ASSERT_TRUE(PumpUntil([&] { return Rec().Has(hwnd, WM_KEYDOWN, VK_RETURN); }));
    // WM_KEYDOWN names the key whatever the shift state, so a plain a gives 'A' and shift+1 gives
    // '1'; WM_CHAR carries the typed character, 'a' and '!'.
    EXPECT_TRUE(Rec().Has(hwnd, WM_KEYDOWN, 'A'));
    EXPECT_TRUE(Rec().Has(hwnd, WM_CHAR, 'a'));
    EXPECT_TRUE(Rec().Has(hwnd, WM_KEYDOWN, '1'));
    EXPECT_TRUE(Rec().Has(hwnd, WM_CHAR, '!'));
    EXPECT_TRUE(Rec().Has(hwnd, WM_CHAR, '\r'));
}

// The parent's class has no cursor, so that each child's WM_SETCURSOR decides.
TEST_F(PresenterTest, TheCursorFollowsWmSetCursorOfTheWindowUnderThePointer) {
    HWND main = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380}, nullptr, u"Cursors",
                             u"PresentNoCursor");
    Child(main, u"PresentText", {30, 40, 130, 100});
    Child(main, u"PresentHand", {200, 40, 300, 100});
    GdkDisplay* display = CurrentPresenter()->Display();
    // The children have no display window of their own here, so both cursors are looked for on
    // main's single drawing area.
    GdkWindow* area = gtk_widget_get_window(Shown(main)->Area());

    ASSERT_TRUE(Xdotool("mousemove --window " + Xid(main) + " 60 60"));
    EXPECT_TRUE(PumpUntil([&] {
        // The comparison is by pointer, so it relies on EnsureCursor answering the same cursor
        // object for a shape each time.
        return gdk_window_get_cursor(area) == EnsureCursor(display, gdi::CursorShape::kIBeam);
    })) << "the text child's I-beam";
    ASSERT_TRUE(Xdotool("mousemove --window " + Xid(main) + " 250 60"));
    EXPECT_TRUE(PumpUntil([&] {
        return gdk_window_get_cursor(area) == EnsureCursor(display, gdi::CursorShape::kHand);
    })) << "the other child's hand";
}

TEST_F(PresenterTest, SizingAndMovingOnTheDisplayMoveTheWindow) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    // The X window covers the client area alone, so 320 by 240 arrives in WM_SIZE without any
    // frame added.
    ASSERT_TRUE(Xdotool("windowsize " + Xid(hwnd) + " 320 240"));
    ASSERT_TRUE(PumpUntil([&] {
        auto size = Rec().Find(hwnd, WM_SIZE);
        return size && size->lp == MAKELPARAM(320, 240);
    })) << "WM_SIZE with the new client size";
    ASSERT_TRUE(Xdotool("windowmove " + Xid(hwnd) + " 300 200"));
    EXPECT_TRUE(PumpUntil([&] {
        RECT client = ClientRectOnScreen(hwnd);
        // The size set before must survive the move: 300 + 320 = 620 and 200 + 240 = 440.
        return client == RECT{300, 200, 620, 440};
    }));
}

TEST_F(PresenterTest, MovesOfTheWindowMoveItOnTheDisplay) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    // SetWindowPos takes the whole window, frame included, so the window rectangle ends at 250 +
    // 500 = 750 and 150 + 350 = 500.
    SetWindowPos(hwnd, nullptr, 250, 150, 500, 350, SWP_NOZORDER);
    EXPECT_TRUE(PumpUntil([&] { return DisplayRect(Shown(hwnd)) == ClientRectOnScreen(hwnd); }));
    RECT window_rect;
    // Read only after the display has caught up: a frame added or removed wrongly on the way back
    // would show here as a shifted or resized window.
    GetWindowRect(hwnd, &window_rect);
    EXPECT_EQ(window_rect, (RECT{250, 150, 750, 500})) << "the display's answer changed nothing";
}

TEST_F(PresenterTest, ClosingFromTheTitleBarAsksTheWindowProcedure) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    gtk_window_close(Shown(hwnd)->Gtk());
    ASSERT_TRUE(PumpUntil([&] { return Rec().Find(hwnd, WM_CLOSE).has_value(); }));
    // The request comes as WM_SYSCOMMAND, which RecordingProc leaves to DefWindowProcW, and that
    // sends the WM_CLOSE.
    EXPECT_TRUE(Rec().Has(hwnd, WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_TRUE(IsWindow(hwnd)) << "the procedure refused";

    // Now WM_CLOSE reaches DefWindowProcW, which destroys the window, and the presenter must then
    // forget it.
    Rec().refuse_close = false;
    gtk_window_close(Shown(hwnd)->Gtk());
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(Shown(hwnd), nullptr);
}

TEST_F(PresenterTest, ActivationFollowsTheDisplayFocusAndTheOtherWayRound) {
    HWND first = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 400, 300}, nullptr, u"First");
    HWND second = ShowTopLevel(WS_OVERLAPPEDWINDOW, {500, 80, 800, 300}, nullptr, u"Second");
    ASSERT_EQ(GetActiveWindow(), second);

    ASSERT_TRUE(Xdotool("windowfocus --sync " + Xid(first)));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));

    SetActiveWindow(second);
    EXPECT_TRUE(PumpUntil([&] { return gtk_window_is_active(Shown(second)->Gtk()); }))
        << "the display's focus follows the activation";
    // Asked again after the display's focus has moved, so that a focus report must not have handed
    // the activation back to the first window.
    EXPECT_EQ(GetActiveWindow(), second);
}

// A modal loop inside a window procedure waits through the presenter as the outer loop does:
// input, repaints and real-time timers all go on.
TEST_F(PresenterTest, ANestedModalLoopKeepsTheDisplayAlive) {
    HWND hwnd = ShowTopLevel(WS_OVERLAPPEDWINDOW, {100, 80, 500, 380});
    RECT client = ClientRectOnScreen(hwnd);
    std::string xid = Xid(hwnd);
    bool loop_done = false;
    bool repainted = false;
    bool timer_fired = false;
    bool second_click = false;
    Rec().on_left_click = [&](HWND w) {
        // The second click must not start another nested loop, so the handler replaces itself with
        // one that only notes the click.
        Rec().on_left_click = [&](HWND) { second_click = true; };
        Rec().paint = RGB(10, 20, 200);
        InvalidateRect(w, nullptr, TRUE);
        SetTimer(w, 7, 30, nullptr);
        SetTimer(w, 8, 100, nullptr);  // so that no wait of the loop lasts past its deadline
        // Sent while the outer click is still being handled, so only the loop below can deliver it
        // before the handler returns.
        EXPECT_TRUE(Xdotool("mousemove --window " + xid + " 30 30 click 1"));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        MSG msg;
        // GetMessageW blocks, so the deadline is checked only between messages; timer 8 brings one
        // regularly.
        while (!(second_click && timer_fired && repainted) &&
               std::chrono::steady_clock::now() < deadline && GetMessageW(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == 7) {
                timer_fired = true;
                KillTimer(w, 7);
            }
            DispatchMessageW(&msg);
            // WM_PAINT is handled in the dispatch, so the pixel is read after it; if the screen
            // lags behind, a later round reads it again.
            repainted = ScreenPixel(client.left + 5, client.top + 5) == RGB(10, 20, 200);
        }
        KillTimer(w, 8);
        loop_done = true;
    };
    ASSERT_TRUE(Xdotool("mousemove --window " + xid + " 200 150 click 1"));
    // The whole nested loop runs within a single dispatch of this pump, so loop_done turns true
    // only after the handler has finished.
    ASSERT_TRUE(PumpUntil([&] { return loop_done; }));
    EXPECT_TRUE(second_click) << "input inside the nested loop";
    EXPECT_TRUE(timer_fired) << "a timer inside the nested loop";
    EXPECT_TRUE(repainted) << "a repaint inside the nested loop";
}

}  // namespace
}  // namespace present
