// Visual styles: themed drawing of the parts the palette draws itself, in the host's own flat
// look, or clean failure when styles are off so that the caller draws the classic way.
//
// Styles are on unless the environment variable VRELION_VISUAL_STYLES is "0", "off", "no" or
// "false" (any letter case); it is read on every call, so switching it off takes effect at
// once. While styles are off, IsAppThemed and IsThemed answer FALSE, OpenThemeData answers
// null and every drawing or colour call answers E_FAIL, also for handles opened before.
//
// One class is themed: "TOOLBAR", part TP_BUTTON (1), states TS_NORMAL (1), TS_HOT (2),
// TS_PRESSED (3), TS_DISABLED (4), TS_CHECKED (5) and TS_HOTCHECKED (6). Colours are those
// of TMT_BORDERCOLOR, TMT_FILLCOLOR, TMT_TEXTCOLOR, TMT_EDGELIGHTCOLOR and
// TMT_EDGESHADOWCOLOR.
//
// Left out: every other class, part and property, theme fonts, metrics and images, partial
// transparency (DrawThemeParentBackground) and WM_THEMECHANGED broadcasts.
#pragma once

#include "base/error.h"
#include "win/types.h"

// A theme handle: a number that is never reused, so a closed handle stays closed.
struct NwUiThemeHandle;
using HTHEME = NwUiThemeHandle*;

inline constexpr int TP_BUTTON = 1;
inline constexpr int TS_NORMAL = 1;
inline constexpr int TS_HOT = 2;
inline constexpr int TS_PRESSED = 3;
inline constexpr int TS_DISABLED = 4;
inline constexpr int TS_CHECKED = 5;
inline constexpr int TS_HOTCHECKED = 6;

inline constexpr int TMT_BORDERCOLOR = 3801;
inline constexpr int TMT_FILLCOLOR = 3802;
inline constexpr int TMT_TEXTCOLOR = 3803;
inline constexpr int TMT_EDGELIGHTCOLOR = 3804;
inline constexpr int TMT_EDGESHADOWCOLOR = 3806;

class CNwUiVisualStyles {
public:
    // Styles are on for the application.
    static BOOL IsAppThemed();
    // The theme engine draws: here the same setting as IsAppThemed (there is no separate
    // engine that could be stopped).
    static BOOL IsThemed();

    // The theme of the first class of a semicolon-separated list that is themed (letter case
    // ignored), for drawing in window hwnd (which may be null). Null when styles are off or
    // no class is themed (GetLastError: ERROR_NOT_FOUND).
    static HTHEME OpenThemeData(HWND hwnd, LPCWSTR class_list);
    // S_OK; E_HANDLE for a handle that is not open.
    static HRESULT CloseThemeData(HTHEME theme);

    // The part's face in the state: its fill colour, framed by its border colour in the hot,
    // pressed and checked states. clip (may be null) limits the drawing.
    static HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                       const RECT* clip);
    // DrawEdge's bevels (BDR_*, BF_* flags) in the part's edge colours; with BF_ADJUST the
    // rectangle inside the edge goes to content (may be null).
    static HRESULT DrawThemeEdge(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                 UINT edge, UINT flags, RECT* content);
    // DrawTextW (DT_* text_flags) in the part's text colour, on a transparent background.
    // text_flags2 is not used.
    static HRESULT DrawThemeText(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text,
                                 int count, DWORD text_flags, DWORD text_flags2, const RECT* rect);
    // S_OK with the colour; E_INVALIDARG for another part or state,
    // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for another property.
    static HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color);
};
