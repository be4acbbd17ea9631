// The progress bar ("msctls_progress32"): a range (0 to 100 at first), a position and a step
// (10), drawn as a bar in the highlight colour (or PBM_SETBARCOLOR's) over the window colour,
// smooth with PBS_SMOOTH and in blocks otherwise. Left out: PBS_MARQUEE, PBS_VERTICAL and
// the error and paused states.

#include <algorithm>

#include "control_util.h"
#include "controls/control_paint.h"
#include "controls/progress.h"
#include "procs.h"

namespace controls::detail {
namespace {

// State of one progress bar. CLR_DEFAULT marks a colour nobody has set; OnPaint resolves it on
// each paint, so such a bar follows changes of the system colours.
struct ProgressState {
    HWND hwnd = nullptr;
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;
};

// Moves the position, held within the range, and returns the old one as PBM_SETPOS and
// PBM_DELTAPOS report it. An unchanged position causes no repaint.
LRESULT SetPos(ProgressState& s, long pos) {
    int previous = s.pos;
    s.pos = static_cast<int>(std::clamp<long>(pos, s.low, s.high));
    if (s.pos != previous)
        InvalidateRect(s.hwnd, nullptr, FALSE);
    return previous;
}

// Returns the old limits packed into two 16-bit halves, so larger limits are cut there;
// PBM_GETRANGE reports them whole. The position is pulled into the new range: 90 becomes 40 when
// the range shrinks to 0 to 40.
LRESULT SetRange(ProgressState& s, int low, int high) {
    LRESULT previous =
        static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high)));
    s.low = low;
    s.high = high;
    s.pos = std::clamp(s.pos, std::min(low, high), std::max(low, high));
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return previous;
}

// Past the maximum, stepping starts again from the minimum.
LRESULT StepIt(ProgressState& s) {
    int previous = s.pos;
    long next = static_cast<long>(s.pos) + s.step;
    long span = static_cast<long>(s.high) - s.low;
    // From 25 with step 20 in 0 to 40, next is 45 and wraps to 45 % 40 = 5; landing exactly on 40
    // stays there. A negative step mirrors this: 5 - 20 = -15 becomes 40 - 15 = 25. The span test
    // also keeps the remainder from dividing by zero.
    if (span > 0 && next > s.high) {
        next = s.low + (next - s.low) % span;
    } else if (span > 0 && next < s.low) {
        next = s.high - (s.low - next) % span;
    }
    s.pos = static_cast<int>(std::clamp<long>(next, s.low, s.high));
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return previous;
}

LRESULT OnPaint(ProgressState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    RECT client = ClientRect(s.hwnd);
    COLORREF back = s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
    COLORREF bar = s.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.bar;
    HBRUSH back_brush = CreateSolidBrush(back);
    FillRect(hdc, &client, back_brush);
    DeleteObject(back_brush);
    HBRUSH frame = CreateSolidBrush(BlendColor(GetSysColor(COLOR_BTNSHADOW), back, 30));
    FrameRect(hdc, &client, frame);
    DeleteObject(frame);
    // The bar is measured inside the one-pixel frame, so a control 202 wide has 200 pixels to
    // fill.
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    long span = static_cast<long>(s.high) - s.low;
    int width = inner.right - inner.left;
    // The product is 64-bit, so a wide range times the width does not overflow. Position 100 in 0
    // to 200 over 200 pixels fills 100; an empty range fills nothing.
    int filled =
        span > 0 ? static_cast<int>((static_cast<long long>(s.pos) - s.low) * width / span) : 0;
    HBRUSH bar_brush = CreateSolidBrush(bar);
    if (Style(s.hwnd) & PBS_SMOOTH) {
        RECT r{inner.left, inner.top, inner.left + filled, inner.bottom};
        FillRect(hdc, &r, bar_brush);
    } else {
        // Blocks two thirds of the height wide, two pixels apart; a block is drawn once the
        // position reaches its start.
        int block = std::max(2, (inner.bottom - inner.top) * 2 / 3);
        for (int x = inner.left; x < inner.left + filled; x += block + 2) {
            // The last block is drawn whole even when it runs past the filled width; only the
            // inner edge cuts it.
            RECT r{x, inner.top, std::min(x + block, static_cast<int>(inner.right)), inner.bottom};
            FillRect(hdc, &r, bar_brush);
        }
    }
    DeleteObject(bar_brush);
    return 0;
}

}  // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ProgressState* s = StateFor<ProgressState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            // OnPaint fills the whole client area itself, so erasing first would only add flicker.
            // The repaints here pass FALSE for the same reason.
            return 1;
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case PBM_SETRANGE:
            // Both limits come as unsigned 16-bit halves of lp; PBM_SETRANGE32 takes full signed
            // values instead.
            return SetRange(*s, LOWORD(lp), HIWORD(lp));
        case PBM_SETRANGE32:
            return SetRange(*s, static_cast<int>(wp), static_cast<int>(lp));
        case PBM_GETRANGE: {
            // The structure is optional. The return value depends on wp alone: nonzero asks for
            // the low limit, zero for the high one.
            if (lp) {
                auto* range = reinterpret_cast<PBRANGE*>(lp);
                range->iLow = s->low;
                range->iHigh = s->high;
            }
            return wp ? s->low : s->high;
        }
        case PBM_SETPOS:
            return SetPos(*s, static_cast<long>(static_cast<INT_PTR>(wp)));
        case PBM_DELTAPOS:
            // The cast through INT_PTR keeps the sign, so a delta of -15 from 40 gives 25.
            return SetPos(*s,
                          static_cast<long>(s->pos) + static_cast<long>(static_cast<INT_PTR>(wp)));
        case PBM_GETPOS:
            return s->pos;
        case PBM_SETSTEP: {
            int previous = s->step;
            // No repaint: the step matters only at the next PBM_STEPIT.
            s->step = static_cast<int>(static_cast<INT_PTR>(wp));
            return previous;
        }
        case PBM_GETSTEP:
            return s->step;
        case PBM_STEPIT:
            return StepIt(*s);
        case PBM_SETBARCOLOR: {
            // The old value is CLR_DEFAULT if no colour was set, and sending CLR_DEFAULT brings
            // the system colour back.
            COLORREF previous = s->bar;
            s->bar = static_cast<COLORREF>(lp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return previous;
        }
        case PBM_GETBARCOLOR:
            return s->bar;
        case PBM_SETBKCOLOR: {
            COLORREF previous = s->background;
            s->background = static_cast<COLORREF>(lp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return previous;
        }
        case PBM_GETBKCOLOR:
            return s->background;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
