// Scroll bars in a window's non-client area, for controls that scroll their own content.
//
// The window manager reserves the bar areas of WS_VSCROLL and WS_HSCROLL and answers
// HTVSCROLL/HTHSCROLL for them, but draws them as plain areas and offers no scroll-bar calls.
// A control owns one NonClientScrollBars, gives it the ranges (SCROLLINFO's meaning: a bar is
// needed when max - min + 1 > page), lets it paint after the default WM_NCPAINT, and passes it
// the non-client button presses and, while it tracks the thumb, the captured mouse messages.
// It shows and hides the bars by the window style (a frame change), and sends the window
// WM_VSCROLL / WM_HSCROLL with the SB_* request codes (controls/scroll_codes.h), as the system
// bars do. The wheel stays the control's: it scrolls in its own units.
//
// Not provided: arrow auto-repeat while the button is held (one step per press), disabled
// arrows, SB_CTL scroll-bar controls, and keyboard control of the bars.
#pragma once

#include <optional>

#include "controls/scroll_codes.h"
#include "win/types.h"

namespace controls {

enum class ScrollBar { kVertical, kHorizontal };

struct ScrollRange {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};

class NonClientScrollBars {
public:
    // Sets both ranges (positions are clamped to min..max-page+1) and shows or hides each
    // bar by its need; `allowed` bars only. Answers whether a bar appeared or went (the
    // window's client area then changed and WM_SIZE has been sent).
    bool Update(HWND hwnd, const ScrollRange& vertical, const ScrollRange& horizontal,
                bool vertical_allowed = true, bool horizontal_allowed = true);
    // Moves one bar's position (clamped) and repaints it.
    void SetPos(HWND hwnd, ScrollBar bar, int pos);

    const ScrollRange& Range(ScrollBar bar) const;
    bool Visible(ScrollBar bar) const;
    // The thumb's position while it is dragged (the full 32-bit value that the 16-bit
    // position in the message cannot carry); the position otherwise.
    int TrackPos(ScrollBar bar) const;
    bool Tracking() const { return m_drag.has_value(); }

    // After DefWindowProcW's WM_NCPAINT.
    void Paint(HWND hwnd) const;

    // WM_NCLBUTTONDOWN / WM_NCLBUTTONDBLCLK: true when the press was on a bar.
    bool OnNcButtonDown(HWND hwnd, WPARAM hit, POINT screen);
    // While Tracking(): the captured WM_MOUSEMOVE and WM_LBUTTONUP (client coordinates).
    // True when consumed.
    bool OnMouseMove(HWND hwnd, POINT client);
    bool OnButtonUp(HWND hwnd, POINT client);
    // WM_CAPTURECHANGED or WM_CANCELMODE: drop the drag (the thumb stays where it was).
    void CancelTracking(HWND hwnd);

    // The messages above in one call, for a control that has no other use for them: the
    // default WM_NCPAINT and then the bars; WM_NCLBUTTONDOWN/DBLCLK on a bar; while tracking,
    // the captured WM_MOUSEMOVE and WM_LBUTTONUP. Answers the result when the message was the
    // bars' own. WM_CAPTURECHANGED and WM_CANCELMODE drop a drag but answer nothing, so that
    // the control sees them too.
    std::optional<LRESULT> HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // Geometry in window coordinates, for tests and painting: the bar, its two arrow
    // buttons and the thumb. Empty when the bar is hidden.
    struct Parts {
        RECT bar;
        RECT arrow_back;
        RECT arrow_forward;
        RECT thumb;
    };
    Parts Geometry(HWND hwnd, ScrollBar bar) const;

private:
    struct Drag {
        ScrollBar bar = ScrollBar::kVertical;
        int grab_offset = 0;  // pointer offset into the thumb along the bar, pixels
        int track_pos = 0;
    };
    struct State {
        ScrollRange range;
        bool visible = false;
    };

    State& StateOf(ScrollBar bar) {
        return bar == ScrollBar::kVertical ? m_vertical : m_horizontal;
    }
    const State& StateOf(ScrollBar bar) const {
        return bar == ScrollBar::kVertical ? m_vertical : m_horizontal;
    }
    void Send(HWND hwnd, ScrollBar bar, WORD request, int pos) const;
    void PaintBar(HWND hwnd, ScrollBar bar) const;
    int PosFromThumbStart(HWND hwnd, ScrollBar bar, int thumb_start) const;

    State m_vertical;
    State m_horizontal;
    std::optional<Drag> m_drag;
};

}  // namespace controls
