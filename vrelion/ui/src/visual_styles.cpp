/*
 * Draws toolbar buttons in a themed look, through calls shaped like those of the Windows theme
 * API. OpenThemeData hands out a numbered handle kept in one static table, the drawing and colour
 * calls take that handle, and CloseThemeData removes it. The drawing and colour calls first pass
 * CheckCall, then take their colours from LookOf for the given part and state. An environment
 * variable, read again at each check, can switch the styles off; opening, drawing and colour
 * queries then fail.
 */
#include "vrelion/ui/visual_styles.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/gdi_objects.h"
#include "win/rect.h"
#include "win/sys_color.h"

namespace {

// An open theme: the class it was opened for, by handle number. Handles are looked up, never
// dereferenced, so a closed or made-up handle fails with E_HANDLE.
struct OpenTheme {
    std::u16string class_name;
    HWND window = nullptr;
};

constexpr std::u16string_view kToolbarClass = u"TOOLBAR";

struct ThemeTable {
    std::map<std::uintptr_t, OpenTheme> open;
    // Starts at 1 because 0 would turn into a null HTHEME, which callers read as failure. It only
    // counts up, so closing a theme does not free its number for the next one.
    std::uintptr_t next = 1;
};

ThemeTable& Themes() {
    static ThemeTable table;
    return table;
}

bool IsOpen(HTHEME theme) {
    return Themes().open.count(reinterpret_cast<std::uintptr_t>(theme)) != 0;
}

// Styles are on unless the variable holds one of the listed words in any letter case. An unset
// variable or another value leaves them on.
bool StylesOn() {
    const char* setting = std::getenv("VRELION_VISUAL_STYLES");
    if (!setting) {
        return true;
    }
    const std::u16string value = base::Utf8ToUtf16(setting);
    for (std::u16string_view off : {u"0", u"off", u"no", u"false"}) {
        if (base::EqualsNoCase(value, off)) {
            return false;
        }
    }
    return true;
}

// The toolbar button's colours in one state. border_drawn: the background has a frame.
struct ButtonLook {
    COLORREF fill;
    COLORREF border;
    COLORREF text;
    // Colours for the lit and the shaded side of a raised edge; DrawThemeEdge swaps the two for a
    // sunken one.
    COLORREF edge_light;
    COLORREF edge_shadow;
    bool border_drawn;
};

// Packs red into the lowest byte, as COLORREF expects: Rgb(0, 120, 215) gives 0x00D77800.
constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

// The single source of colours and of which parts and states are supported; an empty result
// becomes E_INVALIDARG in CheckCall. System colours are fetched on each call, so a change of them
// shows at the next drawing.
std::optional<ButtonLook> LookOf(int part, int state) {
    if (part != TP_BUTTON) {
        return std::nullopt;
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    switch (state) {
        case TS_NORMAL:
            return ButtonLook{face, face, text, Rgb(255, 255, 255), Rgb(160, 160, 160), false};
        case TS_HOT:
            return ButtonLook{Rgb(229, 241, 251), Rgb(0, 120, 215), text,
                              Rgb(255, 255, 255), Rgb(0, 120, 215), true};
        case TS_PRESSED:
            // The light and shadow colours trade places against the hot state, so an edge drawn as
            // raised looks pressed in. The checked states do the same.
            return ButtonLook{Rgb(204, 228, 247), Rgb(0, 84, 153),    text,
                              Rgb(0, 84, 153),    Rgb(255, 255, 255), true};
        case TS_DISABLED:
            return ButtonLook{
                face, face, GetSysColor(COLOR_GRAYTEXT), Rgb(255, 255, 255), Rgb(191, 191, 191),
                false};
        case TS_CHECKED:
            return ButtonLook{Rgb(204, 228, 247), Rgb(0, 120, 215),   text,
                              Rgb(0, 120, 215),   Rgb(255, 255, 255), true};
        case TS_HOTCHECKED:
            return ButtonLook{Rgb(187, 219, 245), Rgb(0, 84, 153),    text,
                              Rgb(0, 84, 153),    Rgb(255, 255, 255), true};
        default:
            return std::nullopt;
    }
}

// The checks every drawing call starts with; S_OK when it may draw.
HRESULT CheckCall(HTHEME theme, int part, int state) {
    // The order decides which error wins: with styles off even an open handle gets E_FAIL, and a
    // bad handle is reported before a bad part or state.
    if (!StylesOn()) {
        return E_FAIL;
    }
    if (!IsOpen(theme)) {
        return E_HANDLE;
    }
    return LookOf(part, state) ? S_OK : E_INVALIDARG;
}

void Fill(HDC hdc, const RECT& rect, COLORREF color) {
    // Empty or inverted rectangles draw nothing, so callers can pass rectangles too small for a
    // ring or a middle.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// One ring of a bevel: top and left in `top_left`, bottom and right in `bottom_right`.
void DrawRing(HDC hdc, const RECT& r, UINT flags, COLORREF top_left, COLORREF bottom_right) {
    // The sides overlap at the corners and later ones win: the top right and bottom left pixels
    // end in the bottom_right colour when all four sides are drawn.
    if (flags & BF_TOP) {
        Fill(hdc, RECT{r.left, r.top, r.right, r.top + 1}, top_left);
    }
    if (flags & BF_LEFT) {
        Fill(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, top_left);
    }
    if (flags & BF_BOTTOM) {
        Fill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    }
    if (flags & BF_RIGHT) {
        Fill(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
    }
}

// Moves in only the sides that the flags name, matching the ring just drawn, so the next ring
// starts right inside it.
void Shrink(RECT& r, UINT flags) {
    r.left += (flags & BF_LEFT) ? 1 : 0;
    r.top += (flags & BF_TOP) ? 1 : 0;
    r.right -= (flags & BF_RIGHT) ? 1 : 0;
    r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

}  // namespace

BOOL CNwUiVisualStyles::IsAppThemed() {
    return StylesOn() ? TRUE : FALSE;
}

BOOL CNwUiVisualStyles::IsThemed() {
    return IsAppThemed();
}

// Walks the semicolon-separated class list and opens the first name that is the toolbar class. For
// "Button; Toolbar", end is 6 and "Button" does not match; 7 characters are removed, and "
// Toolbar" is trimmed and matches.
HTHEME CNwUiVisualStyles::OpenThemeData(HWND hwnd, LPCWSTR class_list) {
    if (!StylesOn() || !class_list) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    std::u16string_view rest(class_list);
    while (!rest.empty()) {
        // Without a semicolon find returns npos, and min turns that into the end of the text. The
        // min at the foot of the loop likewise keeps the last step from removing more than is
        // left.
        const std::size_t end = std::min(rest.find(u';'), rest.size());
        std::u16string_view name = rest.substr(0, end);
        while (!name.empty() && name.front() == u' ') {
            name.remove_prefix(1);
        }
        while (!name.empty() && name.back() == u' ') {
            name.remove_suffix(1);
        }
        if (base::EqualsNoCase(name, kToolbarClass)) {
            ThemeTable& themes = Themes();
            const std::uintptr_t handle = themes.next++;
            themes.open.emplace(handle, OpenTheme{std::u16string(kToolbarClass), hwnd});
            return reinterpret_cast<HTHEME>(handle);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
}

HRESULT CNwUiVisualStyles::CloseThemeData(HTHEME theme) {
    // Does not ask StylesOn, so handles opened earlier can still be closed after the styles are
    // switched off. A second close finds nothing and gives E_HANDLE.
    return Themes().open.erase(reinterpret_cast<std::uintptr_t>(theme)) ? S_OK : E_HANDLE;
}

HRESULT CNwUiVisualStyles::DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state,
                                               const RECT* rect, const RECT* clip) {
    if (HRESULT checked = CheckCall(theme, part, state); checked != S_OK) {
        return checked;
    }
    if (!hdc || !rect) {
        return E_INVALIDARG;
    }
    RECT area = *rect;
    if (clip && !IntersectRect(&area, rect, clip)) {
        return S_OK;  // nothing of it is inside the clip
    }
    // The optional holds a value here, since CheckCall returned S_OK for the same part and state.
    const ButtonLook look = *LookOf(part, state);
    Fill(hdc, area, look.fill);
    if (look.border_drawn) {
        // The frame belongs to the whole rectangle; only its part inside the clip is drawn.
        const RECT& r = *rect;
        // Cutting the sides from the clipped area would draw a frame along the clip's edge. With a
        // rect of 0,0,10,10 and a clip of 5,0,20,10 the area is 5,0,10,10: the left side is
        // skipped, the right one is drawn whole, and top and bottom run from 5 to 10.
        const RECT sides[] = {{r.left, r.top, r.right, r.top + 1},
                              {r.left, r.bottom - 1, r.right, r.bottom},
                              {r.left, r.top, r.left + 1, r.bottom},
                              {r.right - 1, r.top, r.right, r.bottom}};
        for (const RECT& side : sides) {
            RECT visible;
            if (IntersectRect(&visible, &side, &area)) {
                Fill(hdc, visible, look.border);
            }
        }
    }
    return S_OK;
}

HRESULT CNwUiVisualStyles::DrawThemeEdge(HTHEME theme, HDC hdc, int part, int state,
                                         const RECT* rect, UINT edge, UINT flags, RECT* content) {
    if (HRESULT checked = CheckCall(theme, part, state); checked != S_OK) {
        return checked;
    }
    if (!hdc || !rect) {
        return E_INVALIDARG;
    }
    const ButtonLook look = *LookOf(part, state);
    // A working copy that each ring shrinks; the caller's rectangle stays as it was for the
    // content result.
    RECT r = *rect;
    // Outer ring, then inner ring; raised is light at the top left, sunken the other way.
    if (edge & BDR_OUTER) {
        const bool raised = (edge & BDR_RAISEDOUTER) != 0;
        DrawRing(hdc, r, flags, raised ? look.edge_light : look.edge_shadow,
                 raised ? look.edge_shadow : look.edge_light);
        Shrink(r, flags);
    }
    if (edge & BDR_INNER) {
        const bool raised = (edge & BDR_RAISEDINNER) != 0;
        DrawRing(hdc, r, flags, raised ? look.edge_light : look.edge_shadow,
                 raised ? look.edge_shadow : look.edge_light);
        Shrink(r, flags);
    }
    // Comes after the rings, so the fill covers only what they left inside.
    if (flags & BF_MIDDLE) {
        Fill(hdc, r, look.fill);
    }
    // With both rings, all four sides and BF_ADJUST, a rect of 0,0,20,20 gives a content of
    // 2,2,18,18; without BF_ADJUST it is the full rect.
    if (content) {
        *content = (flags & BF_ADJUST) ? r : *rect;
    }
    return S_OK;
}

HRESULT CNwUiVisualStyles::DrawThemeText(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text,
                                         int count, DWORD text_flags, DWORD, const RECT* rect) {
    if (HRESULT checked = CheckCall(theme, part, state); checked != S_OK) {
        return checked;
    }
    if (!hdc || !rect || !text) {
        return E_INVALIDARG;
    }
    const COLORREF old_color = SetTextColor(hdc, LookOf(part, state)->text);
    const int old_mode = SetBkMode(hdc, TRANSPARENT);
    // DrawTextW takes a writable rectangle and changes it under DT_CALCRECT, so it gets a copy.
    RECT area = *rect;
    DrawTextW(hdc, text, count, &area, static_cast<UINT>(text_flags));
    // Text colour and background mode belong to the caller's device context, so both are put back.
    SetBkMode(hdc, old_mode);
    SetTextColor(hdc, old_color);
    return S_OK;
}

HRESULT CNwUiVisualStyles::GetThemeColor(HTHEME theme, int part, int state, int property,
                                         COLORREF* color) {
    if (HRESULT checked = CheckCall(theme, part, state); checked != S_OK) {
        return checked;
    }
    if (!color) {
        return E_POINTER;
    }
    const ButtonLook look = *LookOf(part, state);
    switch (property) {
        case TMT_BORDERCOLOR:
            *color = look.border;
            return S_OK;
        case TMT_FILLCOLOR:
            *color = look.fill;
            return S_OK;
        case TMT_TEXTCOLOR:
            *color = look.text;
            return S_OK;
        case TMT_EDGELIGHTCOLOR:
            *color = look.edge_light;
            return S_OK;
        case TMT_EDGESHADOWCOLOR:
            *color = look.edge_shadow;
            return S_OK;
        default:
            // An unknown property leaves the caller's colour unwritten.
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
}
