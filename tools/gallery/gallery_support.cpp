// The host frame and the screen composition shared by the gallery pages.

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "gallery.h"
#include "win/load_image.h"
#include "win/user.h"

namespace gallery {
namespace {

// Supplies the window that pages draw over and turns what is on the screen into a PNG. A page
// creates a frame, takes the area around it, opens its menu or box, then composes that area while
// the popup is still up and records the path. The hint travels as a bare pointer in the frame's
// user data and is read again at each paint, so the two functions share nothing else.
constexpr LPCWSTR kFrameClass = u"GalleryHostFrame";

// The backdrop behind the windows: a light, slightly cool grey.
constexpr double kBackdrop[3] = {0.894, 0.910, 0.929};

// Draws the hint over the background that the class brush supplies; other messages get the default
// handling.
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // The text is not copied, so it must outlive the window. The pointer is null until
        // CreateHostFrame stores it, and such a paint draws no text.
        auto* hint = reinterpret_cast<const WCHAR*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (hint) {
            HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
            RECT text{16, 12, client.right - 16, 40};
            DrawTextW(hdc, hint, -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            // The earlier font goes back before EndPaint gives up the device context.
            SelectObject(hdc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Six black rectangles of equal, faint opacity overlap, and the overlap makes the fade. The widest
// (i = 6) reaches 6 pixels past the right edge and 8 past the bottom, the narrowest (i = 1) only 1
// and 3. Where all six lie, the darkening is about 14 percent.
void PaintShadow(cairo_t* cr, double x, double y, double w, double h) {
    // A few widening, fading rectangles below and right of the window.
    for (int i = 6; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.025);
        cairo_rectangle(cr, x - i + 2, y - i + 4, w + 2 * i - 2, h + 2 * i - 2);
        cairo_fill(cr);
    }
}

}  // namespace

// Returns null when the class or the window cannot be made; otherwise the caller destroys the
// frame.
HWND CreateHostFrame(const RECT& r, LPCWSTR title, LPCWSTR hint) {
    WNDCLASSEXW existing;
    // A later call finds the class and skips registration, which would fail for a name already
    // taken.
    if (!GetClassInfoExW(nullptr, kFrameClass, &existing)) {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = FrameProc;
        // A class brush may be a system colour index plus one; the one keeps index 0 apart from
        // "no brush".
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kFrameClass;
        if (!RegisterClassExW(&wc)) {
            return nullptr;
        }
    }
    HWND frame =
        CreateWindowExW(0, kFrameClass, title, WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    if (frame) {
        // Stored before the window is shown, so that the first paint already finds the hint.
        SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hint));
        ShowWindow(frame, SW_SHOW);
        UpdateWindow(frame);
    }
    return frame;
}

// Answers false for an empty area or when the PNG cannot be written. Window positions are made
// relative to the area: with an area starting at (100, 50), a window at (130, 80) lands at (30,
// 30).
bool ComposeScreen(const RECT& area, const std::string& path) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            if (IsWindowVisible(hwnd)) {
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    // Cairo reports a failed creation through the surface's status rather than a null pointer, so
    // it shows up in the result of the write below.
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(canvas);
    cairo_set_source_rgb(cr, kBackdrop[0], kBackdrop[1], kBackdrop[2]);
    cairo_paint(cr);
    // EnumWindows lists the top of the z-order first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        HWND hwnd = *it;
        // Pending paints must be carried out before the surface is taken, or the picture would
        // show old content.
        UpdateWindow(hwnd);
        cairo_surface_t* surface = win::GetWindowSurface(hwnd);
        RECT r;
        if (!surface || !GetWindowRect(hwnd, &r)) {
            continue;
        }
        double x = r.left - area.left;
        double y = r.top - area.top;
        // The shadow comes first so that the window covers its middle and only the rim remains.
        PaintShadow(cr, x, y, r.right - r.left, r.bottom - r.top);
        cairo_set_source_surface(cr, surface, x, y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(canvas, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(canvas);
    return ok;
}

// A size larger than the work area gives a negative offset, so the rectangle overhangs equally on
// both sides.
RECT CentredRect(int width, int height) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int left = work.left + (work.right - work.left - width) / 2;
    int top = work.top + (work.bottom - work.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// The margin is cut at the screen edges: a window at left 10 with margin 24 starts at 0, not -14.
RECT AreaAround(HWND hwnd, int margin) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return RECT{std::max(screen.left, r.left - margin), std::max(screen.top, r.top - margin),
                std::min(screen.right, r.right + margin),
                std::min(screen.bottom, r.bottom + margin)};
}

std::string PathIn(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// A failed picture is left out of the list, and main counts a page with an empty list as failed.
void Record(bool ok, const std::string& path, std::vector<std::string>& written) {
    if (ok) {
        written.push_back(path);
    }
}

}  // namespace gallery
