/*
 * Checks painting through two kinds of evidence: the log of messages the windows received, and the
 * pixels left in a top-level's surface or in a PNG written from it. A test creates windows,
 * usually lets the message loop run until idle so that the first paint is over, then invalidates,
 * draws or changes something and compares. Handlers that paint fill far more than their window, so
 * a wrong clip shows up as a wrong colour at a chosen pixel. Pixels of a child are read from the
 * surface of its top-level, in window coordinates of that top-level.
 */
#include "test_support.h"

namespace win::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A pixel of a top-level's surface, in window coordinates.
COLORREF SurfacePixel(HWND top, int x, int y) {
    cairo_surface_t* surface = GetWindowSurface(top);
    if (!surface) {
        return CLR_INVALID;
    }
    // Cairo may hold back drawing; the flush makes the bytes current before they are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Four bytes to a pixel, and rows are stride bytes apart, which can be more than the width
    // times four. Red sits in bits 16 to 23 here but lowest in a COLORREF, hence the repacking.
    uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

COLORREF PngPixel(const std::string& path, int x, int y) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    COLORREF color = CLR_INVALID;
    // A file that cannot be read still gives a surface, in an error state. The colour then stays
    // CLR_INVALID, which no expected colour equals.
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(png);
        int stride = cairo_image_surface_get_stride(png);
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        color = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    cairo_surface_destroy(png);
    return color;
}

void Fill(HDC hdc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

class PaintTest : public WmTest {
protected:
    // Windows in `painters` fill far past their client area with their colour in WM_PAINT.
    void PaintWith(std::vector<std::pair<HWND, COLORREF>> painters) {
        // painters is captured by value because the handler outlives this call. It replaces the
        // handler set before, so each call must name all the windows that are to paint.
        R().handler = [painters](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_PAINT) {
                return std::nullopt;
            }
            for (const auto& [window, color] : painters) {
                if (window == hwnd) {
                    PAINTSTRUCT ps;
                    HDC hdc = BeginPaint(hwnd, &ps);
                    Fill(hdc, RECT{-1000, -1000, 1000, 1000}, color);
                    EndPaint(hwnd, &ps);
                    return 0;
                }
            }
            return std::nullopt;
        };
    }
};

// The walk is depth first: a1, inside a, comes before b, the sibling of a. Each WM_ERASEBKGND
// follows its WM_PAINT in the log because BeginPaint sends it from inside the paint handler.
TEST_F(PaintTest, ParentsPaintBeforeChildrenAndEraseInsideBeginPaint) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 1, 10, 10, 50, 50);
    HWND b = Child(top, 2, 100, 10, 50, 50);
    HWND a1 = Child(a, 3, 5, 5, 10, 10);
    Keep({WM_PAINT, WM_ERASEBKGND});
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{top, WM_PAINT},
                              {top, WM_ERASEBKGND},
                              {a, WM_PAINT},
                              {a, WM_ERASEBKGND},
                              {a1, WM_PAINT},
                              {a1, WM_ERASEBKGND},
                              {b, WM_PAINT},
                              {b, WM_ERASEBKGND}});
    // Posted messages come before paint.
    ClearLog();
    // No erase is asked for, so b gets a WM_PAINT without WM_ERASEBKGND in the second sequence.
    InvalidateRect(b, nullptr, FALSE);
    PostMessageW(top, WM_USER, 0, 0);
    Keep({WM_PAINT, WM_ERASEBKGND, WM_USER});
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{top, WM_USER}, {b, WM_PAINT}});
}

TEST_F(PaintTest, UpdateRegionCollectsInvalidAreasUntilPainted) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    input::PumpUntilIdle();
    RECT r;
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
    RECT one{10, 10, 20, 20};
    RECT two{50, 60, 70, 80};
    InvalidateRect(top, &one, FALSE);
    InvalidateRect(top, &two, TRUE);
    EXPECT_TRUE(GetUpdateRect(top, &r, FALSE));
    // The box around both areas, from the smallest left and top to the largest right and bottom,
    // although most of it is not invalid.
    EXPECT_EQ(r, (RECT{10, 10, 70, 80}));
    // Subtracting two leaves exactly one. The erase asked for with two stays pending, since the
    // region did not become empty, and that is why fErase can be checked below.
    ValidateRect(top, &two);
    GetUpdateRect(top, &r, FALSE);
    EXPECT_EQ(r, one);
    PAINTSTRUCT seen;
    R().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_ERASEBKGND) {
            return 0;  // not erased: BeginPaint reports fErase
        }
        if (msg == WM_PAINT) {
            BeginPaint(hwnd, &seen);
            EndPaint(hwnd, &seen);
            return 0;
        }
        return std::nullopt;
    };
    input::PumpUntilIdle();
    EXPECT_EQ(seen.rcPaint, one);
    EXPECT_TRUE(seen.fErase);
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
    // Outside the client area nothing is invalidated.
    RECT outside{300, 300, 400, 400};
    // Clipped to the 200 by 200 client area nothing is left of it, so no update region is made.
    InvalidateRect(top, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
}

TEST_F(PaintTest, EraseFillsWithTheClassBrushAndChildrenStayInsideTheirArea) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 1, 50, 50, 40, 30);
    PaintWith({{child, kRed}});
    input::PumpUntilIdle();
    COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(SurfacePixel(top, 10, 10), window);
    EXPECT_EQ(SurfacePixel(top, 50, 50), kRed);
    // The child covers x 50 to 89 and y 50 to 79, so this is its last pixel. The next two lines
    // step one past its right and bottom edges.
    EXPECT_EQ(SurfacePixel(top, 89, 79), kRed);
    EXPECT_EQ(SurfacePixel(top, 90, 79), window);
    EXPECT_EQ(SurfacePixel(top, 89, 80), window);
    // The DC of the child reads back what is on the screen there.
    HDC hdc = GetDC(child);
    EXPECT_EQ(GetPixel(hdc, 0, 0), kRed);
    ReleaseDC(child, hdc);
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentOffItsChildren) {
    for (bool clip_children : {false, true}) {
        HWND top =
            Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | (clip_children ? WS_CLIPCHILDREN : 0));
        HWND child = Child(top, 1, 50, 50, 40, 30);
        PaintWith({{child, kRed}});
        input::PumpUntilIdle();
        HDC hdc = GetDC(top);
        Fill(hdc, RECT{0, 0, 200, 200}, kBlue);
        ReleaseDC(top, hdc);
        EXPECT_EQ(SurfacePixel(top, 10, 10), kBlue);
        // The blue fill covers the whole parent. Only with WS_CLIPCHILDREN is the child's
        // rectangle cut out of the DC, leaving the red from its own paint.
        EXPECT_EQ(SurfacePixel(top, 60, 60), clip_children ? kRed : kBlue) << clip_children;
        DestroyWindow(top);
    }
}

// The parent has WS_CLIPCHILDREN in each case, yet with flags 0 its DC still draws over the child.
// The style counts only through DCX_USESTYLE, while DCX_CLIPCHILDREN works by itself.
TEST_F(PaintTest, GetDCExAppliesTheClipChildrenStyleOnlyWhenAsked) {
    struct Case {
        DWORD flags;
        bool child_kept;
    } cases[] = {{0, false}, {DCX_USESTYLE, true}, {DCX_CLIPCHILDREN, true}};
    for (const Case& c : cases) {
        HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND child = Child(top, 1, 50, 50, 40, 30);
        PaintWith({{child, kRed}});
        input::PumpUntilIdle();
        HDC hdc = GetDCEx(top, nullptr, c.flags);
        Fill(hdc, RECT{0, 0, 200, 200}, kBlue);
        ReleaseDC(top, hdc);
        EXPECT_EQ(SurfacePixel(top, 60, 60), c.child_kept ? kRed : kBlue) << c.flags;
        DestroyWindow(top);
    }
}

TEST_F(PaintTest, ClipSiblingsKeepsALowerSiblingUnderTheUpperOne) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND upper = Child(top, 1, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND lower = Child(top, 2, 30, 30, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    PaintWith({{upper, kRed}, {lower, kGreen}});
    input::PumpUntilIdle();
    // The lower window is painted last here, so without sibling clipping its green would cover the
    // overlap, which runs from 30 to 59 both ways.
    RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(SurfacePixel(top, 40, 40), kRed);  // the overlap belongs to the upper one
    EXPECT_EQ(SurfacePixel(top, 70, 70), kGreen);
}

TEST_F(PaintTest, SetRedrawFalseStopsPaintingUntilTurnedBackOn) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND list = Child(top, 1, 0, 0, 100, 100);
    input::PumpUntilIdle();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    Keep({WM_PAINT});
    // Dropped, not postponed: turning redraw back on does not bring this area back, so the test
    // invalidates again afterwards.
    InvalidateRect(list, nullptr, TRUE);
    input::PumpUntilIdle();
    EXPECT_TRUE(R().log.empty());
    // Redraw being off is a state apart from visibility, so the window still reports itself as
    // visible.
    EXPECT_TRUE(IsWindowVisible(list));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{list, WM_PAINT}});
}

TEST_F(PaintTest, RedrawWindowUpdatesNowAndUpdateWindowPaintsChildren) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, 1, 0, 0, 100, 100);
    input::PumpUntilIdle();
    Keep({WM_PAINT, WM_ERASEBKGND});
    // RDW_UPDATENOW sends the messages before the call returns, so the log is checked without
    // running the loop.
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ExpectSequence(
        R().Of(),
        {{top, WM_PAINT}, {top, WM_ERASEBKGND}, {child, WM_PAINT}, {child, WM_ERASEBKGND}});
    ClearLog();
    InvalidateRect(top, nullptr, TRUE);  // WS_CLIPCHILDREN: the child stays valid
    UpdateWindow(top);
    ExpectSequence(R().Of(), {{top, WM_PAINT}, {top, WM_ERASEBKGND}});
    ClearLog();
    InvalidateRect(child, nullptr, TRUE);
    // Erasing at once leaves the update region in place, so the WM_PAINT is still due, as the peek
    // below shows.
    RedrawWindow(child, nullptr, nullptr, RDW_ERASENOW);
    ExpectSequence(R().Of(), {{child, WM_ERASEBKGND}});
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, child);
}

TEST_F(PaintTest, DefaultFrameHasCaptionAndBorderColours) {
    HWND top = Top(10, 10, 200, 100, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    HWND bordered = Child(top, 1, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
    input::PumpUntilIdle();
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(SurfacePixel(top, frame + 20, frame + 3), GetSysColor(COLOR_ACTIVECAPTION));
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    RECT r;
    GetWindowRect(bordered, &r);
    // GetWindowRect answers in screen coordinates and the top-level stands at (10, 10), so taking
    // 10 off gives surface coordinates. The 20 more goes down the left border, clear of the
    // corners.
    EXPECT_EQ(SurfacePixel(top, r.left - 10, r.top - 10 + 20), GetSysColor(COLOR_WINDOWFRAME));
    std::string path = TempPath("caption.png");
    ASSERT_TRUE(SnapshotWindow(top, path));
    EXPECT_EQ(PngPixel(path, frame + 20, frame + 3), GetSysColor(COLOR_ACTIVECAPTION));
    (void)origin;
}

TEST_F(PaintTest, SnapshotsOfShownAndHiddenWindows) {
    HWND top = Top(0, 0, 120, 80, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 1, 20, 20, 30, 30);
    PaintWith({{child, kRed}});
    std::string shown = TempPath("shown.png");
    ASSERT_TRUE(SnapshotWindow(top, shown));  // paints what is pending first
    EXPECT_EQ(PngPixel(shown, 25, 25), kRed);
    EXPECT_EQ(PngPixel(shown, 5, 5), GetSysColor(COLOR_WINDOW));
    std::string just_child = TempPath("child.png");
    // A child's picture starts at its own corner, so its pixel (0, 0) is the one at (20, 20) of
    // the top-level.
    ASSERT_TRUE(SnapshotWindow(child, just_child));
    EXPECT_EQ(PngPixel(just_child, 0, 0), kRed);

    HWND hidden = Top(0, 0, 60, 60, WS_POPUP);
    HWND inside = Child(hidden, 1, 10, 10, 20, 20);
    HWND hidden_child = Child(hidden, 2, 40, 40, 10, 10, WS_CHILD);
    PaintWith({{inside, kBlue}, {hidden_child, kGreen}});
    Keep({WM_PAINT});
    input::PumpUntilIdle();
    EXPECT_TRUE(R().log.empty());  // nothing hidden is painted by the loop
    std::string offscreen = TempPath("hidden.png");
    ASSERT_TRUE(SnapshotWindow(hidden, offscreen));
    EXPECT_EQ(PngPixel(offscreen, 15, 15), kBlue);
    // (45, 45) lies in the second child, which lacks WS_VISIBLE and is skipped even in an
    // offscreen paint, so the parent's background shows.
    EXPECT_EQ(PngPixel(offscreen, 45, 45), GetSysColor(COLOR_WINDOW));  // its hidden child is not
    EXPECT_FALSE(IsWindowVisible(hidden));
    // The folder does not exist, so writing the file fails and the call answers false.
    EXPECT_FALSE(SnapshotWindow(top, TempPath("no/such/folder.png")));
}

class RecordingHost : public DisplayHost {
public:
    void WindowShown(HWND hwnd) override { events.push_back("shown"); }
    void WindowHidden(HWND hwnd) override { events.push_back("hidden"); }
    void WindowMoved(HWND hwnd, const RECT& r) override {
        events.push_back("moved " + std::to_string(r.right - r.left));
    }
    void WindowDestroyed(HWND hwnd) override { events.push_back("destroyed"); }
    // Counted and kept out of events, so the exact list compared below does not depend on how many
    // damage calls arrive.
    void SurfaceDamaged(HWND hwnd, const RECT&) override { ++damage; }
    void CursorChanged(HCURSOR) override { events.push_back("cursor"); }
    std::vector<std::string> events;
    int damage = 0;
};

TEST_F(PaintTest, TheDisplayHostHearsOfTopLevelsAndDamage) {
    RecordingHost host;
    SetDisplayHost(&host);
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    input::PumpUntilIdle();
    EXPECT_GT(host.damage, 0);
    cairo_surface_t* surface = GetWindowSurface(top);
    ASSERT_TRUE(surface);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 100);
    MoveWindow(top, 0, 0, 150, 100, TRUE);
    // The surface is fetched again after the resize, because the pointer from before need not be
    // the window's surface any more.
    EXPECT_EQ(cairo_image_surface_get_width(GetWindowSurface(top)), 150);
    SetCursor(reinterpret_cast<HCURSOR>(0x1234));
    DestroyWindow(top);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"shown", "moved 150", "cursor", "hidden", "destroyed"}));
    // host is a local variable, so it must be unset before the test returns.
    SetDisplayHost(nullptr);
}

}  // namespace
}  // namespace win::testing
