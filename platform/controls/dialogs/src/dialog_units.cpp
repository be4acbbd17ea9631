// Dialog base units: what one horizontal dialog unit (a quarter of the average character
// width) and one vertical unit (an eighth of the character height) are in pixels.

#include <algorithm>

#include "base/error.h"
#include "controls/dialog.h"
#include "dialog_info.h"
#include "win/dc.h"
#include "win/font.h"
#include "win/gdi_objects.h"

namespace controls {

SIZE DialogBaseUnitsOfFont(HFONT font) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent;
    GetTextExtentPoint32W(hdc, kLetters, 52, &extent);
    TEXTMETRICW metrics;
    GetTextMetricsW(hdc, &metrics);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    // The average of 52 letters, rounded half up: (width / 26 + 1) / 2.
    return SIZE{std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}

}  // namespace controls

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    controls::DialogInfo* info = controls::FindDialogInfo(dialog);
    if (!info || !rect) {
        SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE units = info->base_units;
    rect->left = controls::MulDivRound(rect->left, units.cx, 4);
    rect->right = controls::MulDivRound(rect->right, units.cx, 4);
    rect->top = controls::MulDivRound(rect->top, units.cy, 8);
    rect->bottom = controls::MulDivRound(rect->bottom, units.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    SIZE units = controls::DialogBaseUnitsOfFont(nullptr);
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}
