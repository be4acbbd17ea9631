// Non-client scroll bars: geometry, the frame change that shows and hides them, painting in a
// flat modern look, and the press / thumb-drag interaction.
//
// Interaction states (one drag at a time):
//   idle      press on an arrow        send LINEUP/LINEDOWN, ENDSCROLL        idle
//   idle      press on the track       send PAGEUP/PAGEDOWN, ENDSCROLL        idle
//   idle      press on the thumb       capture                                dragging
//   dragging  captured mouse move      send THUMBTRACK when the position moves dragging
//   dragging  button up                send THUMBPOSITION, ENDSCROLL, release idle
//   dragging  capture lost / cancel    nothing more is sent                   idle

#include "controls/nonclient_scroll_bars.h"

#include <algorithm>

#include "win/user.h"

namespace controls {
namespace {

// Shortest thumb, in pixels along the bar, so that a huge range still leaves something to grab.
constexpr int kMinThumb = 10;

// Moves the client rectangle into window coordinates, the ones GetWindowDC draws in. With the
// window at screen x 100 and the client origin at 108, left becomes 8.
RECT ClientInWindow(HWND hwnd) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client{};
    GetClientRect(hwnd, &client);
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    return client;
}

// Highest position that still shows a full page: 0 to 99 with a page of 10 gives 99 - 10 + 1 = 90.
// The result is never below r.min, which std::clamp relies on wherever this is the upper bound.
int MaxPos(const ScrollRange& r) {
    return std::max(r.min, r.max - std::max(r.page, 1) + 1);
}

// Both ends are inclusive, so 0 to 99 is 100 items: a page of 100 needs no bar, a page of 99 does.
bool Needed(const ScrollRange& r) {
    return r.max > r.min && (r.page <= 0 || r.max - r.min + 1 > r.page);
}

int Along(ScrollBar bar, POINT pt) {
    return bar == ScrollBar::kVertical ? pt.y : pt.x;
}

// Start and length of the track between the arrows, along the bar.
struct Track {
    int start = 0;
    int length = 0;
};

// Parts that Geometry left empty give a length of 0, which callers treat as having no track.
Track TrackOf(ScrollBar bar, const NonClientScrollBars::Parts& parts) {
    if (bar == ScrollBar::kVertical) {
        return Track{parts.arrow_back.bottom, parts.arrow_forward.top - parts.arrow_back.bottom};
    }
    return Track{parts.arrow_back.right, parts.arrow_forward.left - parts.arrow_back.right};
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// A small solid triangle pointing along the bar, centred in the arrow button.
void PaintArrow(HDC hdc, const RECT& button, ScrollBar bar, bool forward, COLORREF color) {
    // Integer centre: a button from 0 to 17 gives 8, so a forward vertical arrow has its base at 6
    // and its tip at 10.
    int cx = (button.left + button.right) / 2;
    int cy = (button.top + button.bottom) / 2;
    POINT points[3];
    if (bar == ScrollBar::kVertical) {
        int tip = forward ? cy + 2 : cy - 2;
        int base = forward ? cy - 2 : cy + 2;
        points[0] = POINT{cx - 4, base};
        points[1] = POINT{cx + 4, base};
        points[2] = POINT{cx, tip};
    } else {
        int tip = forward ? cx + 2 : cx - 2;
        int base = forward ? cx - 2 : cx + 2;
        points[0] = POINT{base, cy - 4};
        points[1] = POINT{base, cy + 4};
        points[2] = POINT{tip, cy};
    }
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    Polygon(hdc, points, 3);
    // The brush and pen must be out of the DC before they are deleted.
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace

// Stores both ranges, works out which bars show and brings the window styles into line. Returns
// true when the styles changed and the frame was recalculated, false when the bars were only
// repainted.
bool NonClientScrollBars::Update(HWND hwnd, const ScrollRange& vertical,
                                 const ScrollRange& horizontal, bool vertical_allowed,
                                 bool horizontal_allowed) {
    m_vertical.range = vertical;
    m_horizontal.range = horizontal;
    for (State* s : {&m_vertical, &m_horizontal}) {
        s->range.pos = std::clamp(s->range.pos, s->range.min, MaxPos(s->range));
    }
    m_vertical.visible = vertical_allowed && Needed(vertical);
    m_horizontal.visible = horizontal_allowed && Needed(horizontal);
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD wanted = style & ~(WS_VSCROLL | WS_HSCROLL);
    wanted |= m_vertical.visible ? WS_VSCROLL : 0;
    wanted |= m_horizontal.visible ? WS_HSCROLL : 0;
    if (wanted != style) {
        // A bar about to vanish must not keep the mouse. Its visible flag is already false, so the
        // repaint inside CancelTracking draws nothing for it.
        if (m_drag && !StateOf(m_drag->bar).visible) {
            CancelTracking(hwnd);
        }
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
        // A style change alone does not move the client area; SWP_FRAMECHANGED has the frame
        // recalculated. The call can send messages back to the window, so the ranges and visible
        // flags are settled before it.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return true;
    }
    Paint(hwnd);
    return false;
}

// Repaints only when the clamped position differs. While this bar is dragged the thumb is drawn
// from TrackPos, so it stays under the pointer.
void NonClientScrollBars::SetPos(HWND hwnd, ScrollBar bar, int pos) {
    State& s = StateOf(bar);
    int clamped = std::clamp(pos, s.range.min, MaxPos(s.range));
    if (clamped != s.range.pos) {
        s.range.pos = clamped;
        PaintBar(hwnd, bar);
    }
}

const ScrollRange& NonClientScrollBars::Range(ScrollBar bar) const {
    return StateOf(bar).range;
}

bool NonClientScrollBars::Visible(ScrollBar bar) const {
    return StateOf(bar).visible;
}

// During a drag this is the tracked position, while range.pos stays as it was last set.
int NonClientScrollBars::TrackPos(ScrollBar bar) const {
    if (m_drag && m_drag->bar == bar) {
        return m_drag->track_pos;
    }
    return StateOf(bar).range.pos;
}

// Computes the rectangles in window coordinates for both painting and hit testing, so the two
// agree. A hidden bar gives empty parts; a bar without room for a track keeps its arrows but has
// an empty thumb.
NonClientScrollBars::Parts NonClientScrollBars::Geometry(HWND hwnd, ScrollBar bar) const {
    Parts parts;
    const State& s = StateOf(bar);
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD flag = bar == ScrollBar::kVertical ? WS_VSCROLL : WS_HSCROLL;
    if (!s.visible || !(style & flag)) {
        return parts;
    }
    RECT client = ClientInWindow(hwnd);
    if (bar == ScrollBar::kVertical) {
        int thickness = GetSystemMetrics(SM_CXVSCROLL);
        parts.bar = RECT{client.right, client.top, client.right + thickness, client.bottom};
        // On a short bar the arrows share the space: 20 pixels of height with a thickness of 17
        // give two arrows of 10 and no track.
        int arrow = std::min(thickness, (client.bottom - client.top) / 2);
        parts.arrow_back =
            RECT{parts.bar.left, parts.bar.top, parts.bar.right, parts.bar.top + arrow};
        parts.arrow_forward =
            RECT{parts.bar.left, parts.bar.bottom - arrow, parts.bar.right, parts.bar.bottom};
    } else {
        int thickness = GetSystemMetrics(SM_CYHSCROLL);
        parts.bar = RECT{client.left, client.bottom, client.right, client.bottom + thickness};
        int arrow = std::min(thickness, (client.right - client.left) / 2);
        parts.arrow_back =
            RECT{parts.bar.left, parts.bar.top, parts.bar.left + arrow, parts.bar.bottom};
        parts.arrow_forward =
            RECT{parts.bar.right - arrow, parts.bar.top, parts.bar.right, parts.bar.bottom};
    }
    Track track = TrackOf(bar, parts);
    const ScrollRange& r = s.range;
    int span = r.max - r.min + 1;
    if (track.length <= 0 || span <= 0) {
        return parts;
    }
    int page = r.page > 0 ? r.page : 1;
    // The thumb takes the page's share of the track: 200 pixels, 100 items and a page of 10 give
    // 20. The product is 64-bit against overflow, and the lower bound shrinks with a short track
    // because std::clamp needs its bounds in order.
    int length = std::clamp(static_cast<int>(static_cast<long long>(track.length) * page / span),
                            std::min(kMinThumb, track.length), track.length);
    int travel = track.length - length;
    // Positions are spread over the free pixels: with a travel of 180 and 90 positions, position
    // 45 lands at offset 90. A page covering the whole range leaves no positions, and the thumb
    // sits at the start.
    int positions = span - page;
    int pos = TrackPos(bar);
    int offset = positions > 0
                     ? static_cast<int>(static_cast<long long>(pos - r.min) * travel / positions)
                     : 0;
    // The clamp keeps the thumb in the track if the range changes in mid-drag and leaves the
    // tracked position outside it.
    int start = track.start + std::clamp(offset, 0, travel);
    if (bar == ScrollBar::kVertical) {
        parts.thumb = RECT{parts.bar.left, start, parts.bar.right, start + length};
    } else {
        parts.thumb = RECT{start, parts.bar.top, start + length, parts.bar.bottom};
    }
    return parts;
}

// Reverses Geometry's offset step, taking the thumb's leading edge in window coordinates. Without
// a thumb or anything to scroll the answer is r.min.
int NonClientScrollBars::PosFromThumbStart(HWND hwnd, ScrollBar bar, int thumb_start) const {
    Parts parts = Geometry(hwnd, bar);
    Track track = TrackOf(bar, parts);
    const ScrollRange& r = StateOf(bar).range;
    int length = bar == ScrollBar::kVertical ? parts.thumb.bottom - parts.thumb.top
                                             : parts.thumb.right - parts.thumb.left;
    int travel = track.length - length;
    int positions = r.max - r.min + 1 - std::max(r.page, 1);
    if (travel <= 0 || positions <= 0) {
        return r.min;
    }
    // A pointer beyond the track pins the thumb to its end. Offset 91 with a travel of 180 and 90
    // positions then gives (91 * 90 + 90) / 180 = 46.
    int offset = std::clamp(thumb_start - track.start, 0, travel);
    // Round to the nearest position so that the thumb lands where the pointer left it.
    long long scaled = (static_cast<long long>(offset) * positions + travel / 2) / travel;
    return std::clamp(r.min + static_cast<int>(scaled), r.min, MaxPos(r));
}

void NonClientScrollBars::Paint(HWND hwnd) const {
    PaintBar(hwnd, ScrollBar::kVertical);
    PaintBar(hwnd, ScrollBar::kHorizontal);
    // The square where the two bars meet belongs to neither: the bars' face colour.
    RECT vertical = Geometry(hwnd, ScrollBar::kVertical).bar;
    RECT horizontal = Geometry(hwnd, ScrollBar::kHorizontal).bar;
    if (IsRectEmpty(&vertical) || IsRectEmpty(&horizontal) || !IsWindowVisible(hwnd)) {
        return;
    }
    if (HDC hdc = GetWindowDC(hwnd)) {
        RECT corner{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
        ReleaseDC(hwnd, hdc);
    }
}

void NonClientScrollBars::PaintBar(HWND hwnd, ScrollBar bar) const {
    Parts parts = Geometry(hwnd, bar);
    if (IsRectEmpty(&parts.bar) || !IsWindowVisible(hwnd)) {
        return;
    }
    // The bars lie outside the client area, so a client DC could not reach them.
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) {
        return;
    }
    FillRect(hdc, &parts.bar, GetSysColorBrush(COLOR_BTNFACE));
    bool dragging = m_drag && m_drag->bar == bar;
    if (!IsRectEmpty(&parts.thumb)) {
        // Only the drawing is inset; hit testing uses the full parts.thumb, so the margins around
        // the visible thumb can be grabbed too.
        RECT thumb = parts.thumb;
        if (bar == ScrollBar::kVertical) {
            InflateRect(&thumb, -3, -1);
        } else {
            InflateRect(&thumb, -1, -3);
        }
        FillSolid(hdc, thumb, GetSysColor(dragging ? COLOR_BTNSHADOW : COLOR_SCROLLBAR));
    }
    COLORREF arrow = GetSysColor(COLOR_GRAYTEXT);
    PaintArrow(hdc, parts.arrow_back, bar, false, arrow);
    PaintArrow(hdc, parts.arrow_forward, bar, true, arrow);
    ReleaseDC(hwnd, hdc);
}

// The position shares wParam with the request and is cut to 16 bits: 70000 arrives as 4464. During
// SB_THUMBTRACK, TrackPos has the full value.
void NonClientScrollBars::Send(HWND hwnd, ScrollBar bar, WORD request, int pos) const {
    UINT msg = bar == ScrollBar::kVertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(hwnd, msg, MAKEWPARAM(request, static_cast<WORD>(pos)), 0);
}

// Takes a hit-test code and a screen point. False leaves the press to the caller; true means it is
// used up.
bool NonClientScrollBars::OnNcButtonDown(HWND hwnd, WPARAM hit, POINT screen) {
    ScrollBar bar;
    if (hit == static_cast<WPARAM>(HTVSCROLL)) {
        bar = ScrollBar::kVertical;
    } else if (hit == static_cast<WPARAM>(HTHSCROLL)) {
        bar = ScrollBar::kHorizontal;
    } else {
        return false;
    }
    Parts parts = Geometry(hwnd, bar);
    if (IsRectEmpty(&parts.bar)) {
        return false;
    }
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT pt{screen.x - window.left, screen.y - window.top};
    if (PtInRect(&parts.thumb, pt)) {
        int thumb_start = bar == ScrollBar::kVertical ? parts.thumb.top : parts.thumb.left;
        // Keeps how far into the thumb the press fell, so the thumb does not jump: a press at 105
        // on a thumb starting at 90 stores 15.
        m_drag = Drag{bar, Along(bar, pt) - thumb_start, StateOf(bar).range.pos};
        // Capture keeps the moves and the button-up coming after the pointer leaves the window.
        SetCapture(hwnd);
        PaintBar(hwnd, bar);
        return true;
    }
    WORD request;
    if (PtInRect(&parts.arrow_back, pt)) {
        request = SB_LINEUP;
    } else if (PtInRect(&parts.arrow_forward, pt)) {
        request = SB_LINEDOWN;
    } else if (IsRectEmpty(&parts.thumb)) {
        // Without a thumb there is no side to page towards, so the press is swallowed.
        return true;
    } else {
        int thumb_start = bar == ScrollBar::kVertical ? parts.thumb.top : parts.thumb.left;
        request = Along(bar, pt) < thumb_start ? SB_PAGEUP : SB_PAGEDOWN;
    }
    int pos = StateOf(bar).range.pos;
    Send(hwnd, bar, request, pos);
    Send(hwnd, bar, SB_ENDSCROLL, pos);
    return true;
}

bool NonClientScrollBars::OnMouseMove(HWND hwnd, POINT client) {
    if (!m_drag) {
        return false;
    }
    // Mouse moves carry client coordinates, while the bar's geometry is in window coordinates.
    RECT offset = ClientInWindow(hwnd);
    POINT pt{client.x + offset.left, client.y + offset.top};
    int pos = PosFromThumbStart(hwnd, m_drag->bar, Along(m_drag->bar, pt) - m_drag->grab_offset);
    if (pos != m_drag->track_pos) {
        // Stored before sending, so a handler that calls TrackPos gets the new value.
        m_drag->track_pos = pos;
        Send(hwnd, m_drag->bar, SB_THUMBTRACK, pos);
        // The handler may have ended the drag, so it is tested again before use.
        if (m_drag) {
            PaintBar(hwnd, m_drag->bar);
        }
    }
    return true;
}

bool NonClientScrollBars::OnButtonUp(HWND hwnd, POINT client) {
    if (!m_drag) {
        return false;
    }
    // Copied and cleared first: ReleaseCapture sends WM_CAPTURECHANGED, and CancelTracking must
    // then find no drag to cancel.
    Drag drag = *m_drag;
    m_drag.reset();
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    Send(hwnd, drag.bar, SB_THUMBPOSITION, drag.track_pos);
    Send(hwnd, drag.bar, SB_ENDSCROLL, drag.track_pos);
    // With the drag gone the thumb is drawn at range.pos, which the handlers have had their chance
    // to set.
    PaintBar(hwnd, drag.bar);
    return true;
}

// A value is the finished result of the message; nullopt asks the caller to go on with its own
// handling.
std::optional<LRESULT> NonClientScrollBars::HandleMessage(HWND hwnd, UINT msg, WPARAM wp,
                                                          LPARAM lp) {
    switch (msg) {
        case WM_NCPAINT:
            // Default frame painting goes first, since in the other order it could draw over the
            // bars.
            DefWindowProcW(hwnd, msg, wp, lp);
            Paint(hwnd);
            return 0;
        case WM_NCLBUTTONDOWN:
        // The second press of a fast pair arrives as a double-click; treating it as a press makes
        // quick arrow clicks count in full.
        case WM_NCLBUTTONDBLCLK:
            if (OnNcButtonDown(hwnd, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
                return 0;
            }
            return std::nullopt;
        case WM_MOUSEMOVE:
            if (OnMouseMove(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
                return 0;
            }
            return std::nullopt;
        case WM_LBUTTONUP:
            if (OnButtonUp(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
                return 0;
            }
            return std::nullopt;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            CancelTracking(hwnd);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Does nothing without a drag, so repeated calls are harmless. Once the drag is cleared the
// repaint puts the thumb back at range.pos.
void NonClientScrollBars::CancelTracking(HWND hwnd) {
    if (!m_drag) {
        return;
    }
    ScrollBar bar = m_drag->bar;
    m_drag.reset();
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    PaintBar(hwnd, bar);
}

}  // namespace controls
