/*
 * Checks how LookOfWindow sorts windows into framed, bare and pop-up, and which part of the window
 * rectangle is then shown. The windows are created but never made visible, since the decision
 * rests on styles and on where the client area lies in the window. Two classes supply the
 * difference in layout: one keeps the default frame, the other claims the whole window as client
 * area.
 */
#include "window_look.h"

#include <gtest/gtest.h>

#include "win/testing.h"
#include "win/user.h"

namespace present {
namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Lays out its own non-client area: the client area is the whole window, caption included.
LRESULT OwnCaptionProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCALCSIZE) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class WindowLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before and after each test lets the same class names be registered again and
        // leaves no windows behind.
        win::ResetWindowSystemForTesting();
        for (auto [name, proc] :
             {std::pair{u"LookPlain", &PlainProc}, std::pair{u"LookOwnCaption", &OwnCaptionProc}}) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = proc;
            wc.lpszClassName = name;
            ASSERT_NE(RegisterClassExW(&wc), 0);
        }
    }
    void TearDown() override { win::ResetWindowSystemForTesting(); }

    HWND Create(DWORD style, DWORD ex_style = 0, HWND owner = nullptr,
                LPCWSTR class_name = u"LookPlain") {
        HWND hwnd = CreateWindowExW(ex_style, class_name, u"look", style, 50, 60, 300, 200, owner,
                                    nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }
};

TEST_F(WindowLookTest, KindFollowsCaptionAndPopupStyles) {
    HWND owner = Create(WS_OVERLAPPEDWINDOW);
    struct Case {
        const char* what;
        DWORD style;
        DWORD ex_style;
        HWND owner;
        WindowKind kind;
        bool resizable;
    };
    // The caption is tested before WS_POPUP, so the dialog is framed although it has both. The
    // application window has WS_THICKFRAME but is not resizable here, because that flag is set
    // only for framed windows.
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, nullptr, WindowKind::kFramed, true},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, owner,
         WindowKind::kFramed, false},
        {"menu", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, owner, WindowKind::kPopup,
         false},
        {"tooltip without owner", WS_POPUP, WS_EX_TOOLWINDOW, nullptr, WindowKind::kPopup, false},
        {"captionless application window", WS_POPUP | WS_THICKFRAME, WS_EX_APPWINDOW, nullptr,
         WindowKind::kBare, false},
        // As on Windows, an overlapped top-level always gets a caption.
        {"overlapped without caption", WS_OVERLAPPED, 0, nullptr, WindowKind::kFramed, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = Create(c.style, c.ex_style, c.owner);
        WindowLook look = LookOfWindow(hwnd);
        EXPECT_EQ(look.kind, c.kind) << c.what;
        EXPECT_EQ(look.resizable, c.resizable) << c.what;
        EXPECT_EQ(look.owner, c.owner) << c.what;
        DestroyWindow(hwnd);
    }
}

// What GTK shows of a framed window is everything inside the caption and the sizing border:
// for a window without a menu or edges, exactly its client area.
TEST_F(WindowLookTest, AFramedWindowShowsItsClientArea) {
    for (DWORD style : {WS_OVERLAPPEDWINDOW, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME}) {
        HWND hwnd = Create(style);
        WindowLook look = LookOfWindow(hwnd);
        ASSERT_EQ(look.kind, WindowKind::kFramed) << std::hex << style;
        RECT window_rect;
        GetWindowRect(hwnd, &window_rect);
        RECT client;
        GetClientRect(hwnd, &client);
        // The client rectangle starts at (0, 0), so its origin must be mapped to the screen before
        // it can be compared with the shown part.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(ShownRect(look, window_rect),
                  (RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom}))
            << std::hex << style;
        // The left side holds only the border, while the top holds the border and the caption.
        EXPECT_GT(look.frame.top, look.frame.left) << "the caption is part of the frame";
        // The two conversions must undo each other, or a size reported by the display would change
        // the window.
        EXPECT_EQ(WindowRectFromShown(look, ShownRect(look, window_rect)), window_rect);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowLookTest, ClientEdgesAreShownNotReplaced) {
    HWND plain = Create(WS_OVERLAPPEDWINDOW);
    HWND edged = Create(WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE);
    // The edge is masked out before the frame is computed, so it counts as shown content and the
    // frames are equal.
    EXPECT_EQ(LookOfWindow(edged).frame, LookOfWindow(plain).frame);
}

TEST_F(WindowLookTest, AWindowThatDrawsItsOwnCaptionShowsBare) {
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 0, nullptr, u"LookOwnCaption");
    WindowLook look = LookOfWindow(hwnd);
    // The client area starts at the window's top, less than the standard frame's height below it,
    // so the caption style alone does not make it framed.
    EXPECT_EQ(look.kind, WindowKind::kBare);
    RECT window_rect;
    GetWindowRect(hwnd, &window_rect);
    // A bare window has a zero frame, so nothing is cut off.
    EXPECT_EQ(ShownRect(look, window_rect), window_rect);
}

}  // namespace
}  // namespace present
