// Painting the tab control in a flat modern look: the strip in the button face colour; tabs a
// shade darker with a shadow-coloured outline, the hot tab tinted with the highlight colour;
// the selected tab larger, in the window colour, joined to the display area below it, with a
// highlight-coloured accent along its outer edge; a focus rectangle on the focused tab while
// the control has the focus (never with TCS_FOCUSNEVER). TCS_BUTTONS draws outlined buttons
// (flat until hot with TCS_FLATBUTTONS), the selected one tinted and outlined in the
// highlight colour. Disabled tabs have grey text.

#include <algorithm>

#include "tab_strip.h"

namespace controls::tabs {
namespace {

constexpr int kSelectedGrowth = 2;
constexpr int kAccent = 2;
constexpr int kImageGap = 3;

COLORREF Mix(COLORREF a, COLORREF b, int percent_b) {
    auto channel = [&](BYTE x, BYTE y) {
        return static_cast<BYTE>((x * (100 - percent_b) + y * percent_b) / 100);
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void Outline(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

void TabStrip::Paint(HDC hdc) {
    RECT client = Client();
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    bool buttons = (style & TCS_BUTTONS) != 0;
    bool bottom = (style & TCS_BOTTOM) != 0;
    if (!buttons) {
        int band = BandHeight();
        RECT body = bottom ? RECT{0, 0, client.right, client.bottom - band}
                           : RECT{0, band, client.right, client.bottom};
        if (body.bottom > body.top) {
            FillSolid(hdc, body, GetSysColor(COLOR_WINDOW));
            Outline(hdc, body, GetSysColor(COLOR_BTNSHADOW));
        }
    }
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, 0, 0, VisibleRight(), client.bottom);
    SelectObject(hdc, Font());
    SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (i != m_selected) {
            buttons ? PaintButton(hdc, i, false) : PaintTab(hdc, i, false);
        }
    }
    if (m_selected >= 0 && m_selected < static_cast<int>(m_items.size())) {
        buttons ? PaintButton(hdc, m_selected, true) : PaintTab(hdc, m_selected, true);
    }
    if (GetFocus() == m_hwnd && !(style & TCS_FOCUSNEVER) && m_focus >= 0 &&
        m_focus < static_cast<int>(m_items.size())) {
        RECT focus = DisplayedRect(m_focus);
        InflateRect(&focus, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
    RestoreDC(hdc, saved);
}

void TabStrip::PaintTab(HDC hdc, int index, bool selected) {
    bool bottom = (GetWindowLongW(m_hwnd, GWL_STYLE) & TCS_BOTTOM) != 0;
    RECT r = DisplayedRect(index);
    if (selected) {
        // Larger by the margin, and over the display area's edge so that the two join.
        InflateRect(&r, kSelectedGrowth, 0);
        if (bottom) {
            r.top -= 1;
            r.bottom += kSelectedGrowth;
        } else {
            r.top -= kSelectedGrowth;
            r.bottom += 1;
        }
    }
    COLORREF fill = selected ? GetSysColor(COLOR_WINDOW)
                    : index == m_hot
                        ? Mix(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), 15)
                        : GetSysColor(COLOR_3DLIGHT);
    FillSolid(hdc, r, fill);
    COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    FillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, line);
    FillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, line);
    RECT edge = bottom ? RECT{r.left, r.bottom - 1, r.right, r.bottom}
                       : RECT{r.left, r.top, r.right, r.top + 1};
    FillSolid(hdc, edge, line);
    if (selected) {
        RECT accent = bottom ? RECT{r.left, r.bottom - kAccent, r.right, r.bottom}
                             : RECT{r.left, r.top, r.right, r.top + kAccent};
        FillSolid(hdc, accent, GetSysColor(COLOR_HIGHLIGHT));
    }
    PaintLabel(hdc, index, DisplayedRect(index));
}

void TabStrip::PaintButton(HDC hdc, int index, bool selected) {
    bool flat = (GetWindowLongW(m_hwnd, GWL_STYLE) & TCS_FLATBUTTONS) != 0;
    RECT r = DisplayedRect(index);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    bool hot = index == m_hot;
    if (selected) {
        FillSolid(hdc, r, Mix(window, highlight, 20));
        Outline(hdc, r, highlight);
    } else {
        if (hot) {
            FillSolid(hdc, r, Mix(window, highlight, 10));
        }
        if (!flat || hot) {
            Outline(hdc, r, GetSysColor(COLOR_BTNSHADOW));
        }
    }
    PaintLabel(hdc, index, r);
}

void TabStrip::PaintLabel(HDC hdc, int index, const RECT& rect) {
    const TabItem& tab = m_items[index];
    RECT content = rect;
    content.left += m_padding.cx;
    content.right -= m_padding.cx;
    bool image = m_images && tab.image >= 0;
    if (image) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_images, &cx, &cy);
        ImageList_Draw(m_images, tab.image, hdc, content.left,
                       rect.top + (rect.bottom - rect.top - cy) / 2, ILD_TRANSPARENT);
        content.left += cx + kImageGap;
    }
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextW(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &content,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (image ? DT_LEFT : DT_CENTER));
}

}  // namespace controls::tabs
