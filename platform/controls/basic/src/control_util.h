// What every basic control's window procedure shares: its state block bound to the window,
// the control font, notifications to the parent, WM_CTLCOLOR* brushes, painting scopes and
// the timer that notices the pointer leaving (hot tracking).
#pragma once

#include <string>

#include "win/user.h"

namespace controls::detail {

// The state block lives in the first cbWndExtra slot: created on WM_NCCREATE, deleted on
// WM_NCDESTROY, null before and after.
inline constexpr int kStateSlotBytes = static_cast<int>(sizeof(void*));

template <class State>
State* GetState(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, 0));
}

// The usual opening of a control's procedure: answers the state, creating it on WM_NCCREATE
// and deleting it (after the default) on WM_NCDESTROY, where it answers null.
template <class State>
State* StateFor(HWND hwnd, UINT msg) {
    if (msg == WM_NCCREATE) {
        auto* state = new State();
        state->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        return state;
    }
    State* state = GetState<State>(hwnd);
    if (msg == WM_NCDESTROY && state) {
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
        return nullptr;
    }
    return state;
}

// The font set with WM_SETFONT, else the default GUI font.
HFONT ControlFont(HFONT font);
// Text height of a font (tmHeight).
int FontHeight(HFONT font);
// Text extent of a string in a font.
SIZE TextExtent(HFONT font, std::u16string_view text);

std::u16string WindowText(HWND hwnd);
RECT ClientRect(HWND hwnd);
DWORD Style(HWND hwnd);
int ControlId(HWND hwnd);

// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent (or owner of a pop-up).
void NotifyParent(HWND hwnd, WORD code);
// WM_NOTIFY with the header filled in (hwndFrom, idFrom, code) to `to` (the parent when
// null); answers the parent's result.
LRESULT SendNotify(HWND hwnd, NMHDR* header, UINT code, HWND to = nullptr,
                   UINT_PTR id_from = static_cast<UINT_PTR>(-1));

// The brush the parent answers to WM_CTLCOLOR* (msg), its default when it answers none.
HBRUSH ParentCtlColor(HWND hwnd, HDC hdc, UINT msg);

// BeginPaint/EndPaint, or the DC of WM_PAINT's wParam (WM_PRINTCLIENT style) when given.
class PaintScope {
public:
    PaintScope(HWND hwnd, WPARAM wp);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc = nullptr;
    bool m_begun = false;
    PAINTSTRUCT m_ps;
};

// A DC on the client area with the font selected, released at the end of the scope.
class ClientDC {
public:
    explicit ClientDC(HWND hwnd, HFONT font = nullptr);
    ~ClientDC();
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC dc() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
    HGDIOBJ m_old_font = nullptr;
};

// Hot tracking without capture: a timer that looks every kLeaveCheckMs whether the pointer
// is still over the window (or `area` of it) and calls back once it is not. The clock is the
// window system's, so tests move it with win::AdvanceTimeForTesting.
inline constexpr UINT kLeaveCheckMs = 100;
bool PointerOver(HWND hwnd, const RECT* area = nullptr);

// Text measuring without a window: a screen-compatible memory DC with the font selected.
class MeasureDC {
public:
    explicit MeasureDC(HFONT font);
    ~MeasureDC();
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return m_hdc; }

private:
    HDC m_hdc;
    HGDIOBJ m_old_font;
};

}  // namespace controls::detail
