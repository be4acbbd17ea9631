// The animation control ("SysAnimate32"): an animation strip opened from a module by id (the
// resources part's win::LoadAnimationStrip), played frame by frame on a window timer at the
// strip's delay, so that the window system's clock drives it (tests move it with
// win::AdvanceTimeForTesting). ACS_TIMER makes no difference: there is no other way to play.
// ACN_START and ACN_STOP go to the parent as WM_COMMAND notifications; a seek (from = to)
// shows the frame without them.
//
// Left out: opening a file by path, and the clip's own palette.

#include <algorithm>
#include <optional>

#include "control_util.h"
#include "controls/animation.h"
#include "procs.h"
#include "win/animation_strip.h"

namespace controls::detail {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kForever = static_cast<UINT>(-1);

struct AnimationState {
    HWND hwnd = nullptr;
    std::optional<win::AnimationStrip> strip;
    int frame = 0;
    // While playing.
    bool playing = false;
    int from = 0;
    int to = 0;
    UINT repeats_left = 0;  // kForever: until stopped
};

void Stop(AnimationState& s, bool notify) {
    if (!s.playing)
        return;
    s.playing = false;
    KillTimer(s.hwnd, kFrameTimer);
    if (notify)
        NotifyParent(s.hwnd, ACN_STOP);
}

void Close(AnimationState& s) {
    Stop(s, true);
    if (s.strip) {
        DeleteObject(s.strip->bitmap);
        s.strip.reset();
    }
    s.frame = 0;
    InvalidateRect(s.hwnd, nullptr, TRUE);
}

LRESULT Play(AnimationState& s, UINT repeat, int from, int to) {
    if (!s.strip)
        return FALSE;
    int last = s.strip->frame_count - 1;
    if (to == 0xFFFF || to == -1)
        to = last;
    if (from < 0 || from > to || to > last)
        return FALSE;
    Stop(s, true);
    s.frame = from;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    if (from == to) {
        return TRUE;  // a seek
    }
    s.playing = true;
    s.from = from;
    s.to = to;
    s.repeats_left = repeat == 0 ? 1 : repeat;
    NotifyParent(s.hwnd, ACN_START);
    if (IsWindow(s.hwnd) && s.playing) {
        SetTimer(s.hwnd, kFrameTimer, std::max<UINT>(s.strip->frame_delay_ms, USER_TIMER_MINIMUM),
                 nullptr);
    }
    return TRUE;
}

LRESULT Open(AnimationState& s, HINSTANCE instance, LPCWSTR id) {
    Close(s);
    if (!id)
        return TRUE;
    s.strip = win::LoadAnimationStrip(instance, id);
    if (!s.strip)
        return FALSE;
    if (!(Style(s.hwnd) & ACS_CENTER)) {
        SetWindowPos(s.hwnd, nullptr, 0, 0, s.strip->frame_width, s.strip->frame_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(s.hwnd, nullptr, TRUE);
    if (Style(s.hwnd) & ACS_AUTOPLAY) {
        Play(s, kForever, 0, -1);
    }
    return TRUE;
}

LRESULT OnTimer(AnimationState& s, UINT_PTR id) {
    if (id != kFrameTimer || !s.playing)
        return 0;
    if (s.frame < s.to) {
        ++s.frame;
    } else if (s.repeats_left != kForever && --s.repeats_left == 0) {
        Stop(s, true);  // the last frame stays shown
        return 0;
    } else {
        s.frame = s.from;
    }
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnPaint(AnimationState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    RECT client = ClientRect(s.hwnd);
    HBRUSH background = ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    if (!s.strip)
        return 0;
    int w = s.strip->frame_width;
    int h = s.strip->frame_height;
    int x = 0;
    int y = 0;
    if (Style(s.hwnd) & ACS_CENTER) {
        x = (client.right - w) / 2;
        y = (client.bottom - h) / 2;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, s.strip->bitmap);
    int src_x = s.frame * w;
    if (Style(s.hwnd) & ACS_TRANSPARENT) {
        // The frame's first pixel is its background colour.
        COLORREF key = GetPixel(mem, src_x, 0);
        TransparentBlt(hdc, x, y, w, h, mem, src_x, 0, w, h, key);
    } else {
        BitBlt(hdc, x, y, w, h, mem, src_x, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    return 0;
}

}  // namespace

LRESULT AnimationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    AnimationState* s = GetState<AnimationState>(hwnd);
    if (msg == WM_NCDESTROY && s && s->strip) {
        DeleteObject(s->strip->bitmap);
        s->strip.reset();
    }
    s = StateFor<AnimationState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            return OnTimer(*s, wp);
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_DESTROY:
            Stop(*s, false);
            return 0;
        case ACM_OPENW:
            return Open(*s, reinterpret_cast<HINSTANCE>(wp), reinterpret_cast<LPCWSTR>(lp));
        case ACM_PLAY:
            return Play(*s, static_cast<UINT>(wp), static_cast<SHORT>(LOWORD(lp)),
                        static_cast<SHORT>(HIWORD(lp)) == -1 ? -1 : HIWORD(lp));
        case ACM_STOP:
            Stop(*s, true);
            return TRUE;
        case ACM_ISPLAYING:
            return s->playing ? TRUE : FALSE;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
