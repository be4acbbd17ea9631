// The screen and its work area, and the system metrics and parameters that follow from them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/error.h"
#include "region_ops.h"
#include "win/surface_dc.h"
#include "win/sys_metrics.h"

namespace gdi {
namespace {

// Holds the size of the one screen and its work area behind a mutex, and answers the Win32 metric
// and parameter queries from them. GetSystemMetrics and SystemParametersInfoW read through
// GetScreenRect and GetWorkArea, so a new size shows in the next query. Later changes go through
// ConfigureScreen, which stores both rectangles and then runs the change handler with the lock
// released. Metrics that don't depend on the screen are fixed numbers.
constexpr int kTaskBarHeight = 40;

// m_mutex guards the other three fields. m_work lies inside m_rect and isn't empty, which both
// TheScreen and ConfigureScreen keep.
struct Screen {
    std::mutex m_mutex;
    RECT m_rect{0, 0, 1280, 800};
    RECT m_work{0, 0, 1280, 800 - kTaskBarHeight};
    std::function<void()> m_on_change;
};

// VRELION_SCREEN=WxH sets the size, read once when the screen is first asked about.
Screen& TheScreen() {
    // The lambda runs once, under the thread-safe initialization of a local static. The object is
    // never deleted, so calls made during static destruction still find it.
    static Screen* screen = [] {
        auto* s = new Screen;
        if (const char* env = std::getenv("VRELION_SCREEN")) {
            int w = 0, h = 0;
            char tail = 0;
            // The %c catches trailing text: "1024x768" converts two items and is accepted,
            // "1024x768x" converts three and is refused. A refused value leaves the default of
            // 1280 by 800.
            if (std::sscanf(env, "%dx%d%c", &w, &h, &tail) == 2 && w >= 320 && h >= 240 &&
                w <= 16384 && h <= 16384) {
                s->m_rect = RECT{0, 0, w, h};
                // 1024x768 gives a work area 728 high. The lower limit of 240 still leaves 200.
                s->m_work = RECT{0, 0, w, h - kTaskBarHeight};
            }
        }
        return s;
    }();
    return *screen;
}

void Announce() {
    std::function<void()> handler;
    {
        Screen& screen = TheScreen();
        std::lock_guard lock(screen.m_mutex);
        // Copied under the lock and called after it is released: m_mutex isn't recursive, so a
        // handler that calls GetScreenRect would otherwise deadlock.
        handler = screen.m_on_change;
    }
    if (handler) {
        handler();
    }
}

}  // namespace

void ConfigureScreen(int width, int height, RECT work_area) {
    {
        Screen& screen = TheScreen();
        std::lock_guard lock(screen.m_mutex);
        // At least 1 by 1, so the screen itself can't be empty and can stand in for an empty work
        // area below.
        screen.m_rect = RECT{0, 0, std::max(1, width), std::max(1, height)};
        RECT work = IntersectRects(work_area, screen.m_rect);
        // A work area of 0,0,2000,560 on an 800 by 600 screen becomes 0,0,800,560; one that misses
        // the screen altogether becomes the whole screen.
        screen.m_work = IsEmptyRect(work) ? screen.m_rect : work;
    }
    // Must stay outside the block above, because Announce takes the same mutex.
    Announce();
}

RECT GetScreenRect() {
    Screen& screen = TheScreen();
    std::lock_guard lock(screen.m_mutex);
    return screen.m_rect;
}

RECT GetWorkArea() {
    Screen& screen = TheScreen();
    std::lock_guard lock(screen.m_mutex);
    return screen.m_work;
}

// Replaces the single handler; an empty function turns announcements off. The handler isn't run
// for the current state, only for later changes.
void SetScreenChangeHandler(std::function<void()> handler) {
    Screen& screen = TheScreen();
    std::lock_guard lock(screen.m_mutex);
    screen.m_on_change = std::move(handler);
}

}  // namespace gdi

int GetSystemMetrics(int index) {
    RECT screen = gdi::GetScreenRect();
    RECT work = gdi::GetWorkArea();
    int caption = 23;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
            return screen.right - screen.left;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return screen.bottom - screen.top;
        case SM_CXFULLSCREEN:
            return work.right - work.left;
        case SM_CYFULLSCREEN:
            // Room left for a client area under a caption: 760 - 23 = 737 with the default screen.
            return work.bottom - work.top - caption;
        case SM_CXMAXIMIZED:
            return work.right - work.left + 8;
        case SM_CYMAXIMIZED:
            return work.bottom - work.top + 8;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CXHTHUMB:
        case SM_CYVTHUMB:
            return 17;
        case SM_CYCAPTION:
            return caption;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 17;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return caption - 2;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE:
            return 15;
        case SM_CYMENU:
            return 20;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CXMIN:
            return 132;
        case SM_CYMIN:
            // 23 + 8 = 31; the minimum track height below adds 8 more, giving 39.
            return caption + 2 * 4;
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMINTRACK:
            return caption + 2 * 4 + 8;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CMONITORS:
            return 1;
        default:
            // An unknown index gives 0 and sets no error, so callers can't tell it from a metric
            // that is 0.
            return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT ui_param, void* pv_param, UINT) {
    switch (action) {
        case SPI_GETWORKAREA:
            if (!pv_param) {
                break;
            }
            *static_cast<RECT*>(pv_param) = gdi::GetWorkArea();
            return TRUE;
        case SPI_SETWORKAREA: {
            RECT screen = gdi::GetScreenRect();
            // A null pointer makes the whole screen the work area; it doesn't bring back the strip
            // kept free for the task bar.
            RECT work = pv_param ? *static_cast<RECT*>(pv_param) : screen;
            // The screen starts at 0,0, so right and bottom are its width and height. Going
            // through ConfigureScreen clips the work area and runs the change handler.
            gdi::ConfigureScreen(screen.right, screen.bottom, work);
            return TRUE;
        }
        case SPI_GETNONCLIENTMETRICS: {
            auto* metrics = static_cast<NONCLIENTMETRICSW*>(pv_param);
            // The caller must fill in cbSize before the call. ui_param may be 0 or the same size;
            // another value fails without writing to the structure.
            if (!metrics || metrics->cbSize != sizeof(NONCLIENTMETRICSW) ||
                (ui_param != 0 && ui_param != sizeof(NONCLIENTMETRICSW))) {
                break;
            }
            LOGFONTW font = gdi::DefaultGuiLogFont();
            NONCLIENTMETRICSW m;
            m.iBorderWidth = 1;
            m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
            m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
            m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
            m.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
            m.lfCaptionFont = font;
            m.lfCaptionFont.lfWeight = FW_BOLD;
            m.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
            m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
            m.lfSmCaptionFont = font;
            m.iMenuWidth = 19;
            m.iMenuHeight = 19;
            m.lfMenuFont = font;
            m.lfStatusFont = font;
            m.lfMessageFont = font;
            *metrics = m;
            return TRUE;
        }
        case SPI_GETICONTITLELOGFONT:
            if (!pv_param) {
                break;
            }
            *static_cast<LOGFONTW*>(pv_param) = gdi::DefaultGuiLogFont();
            return TRUE;
        default:
            break;
    }
    // Reached by a break from the cases above: a missing or wrongly sized buffer, or an action
    // that isn't handled.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
