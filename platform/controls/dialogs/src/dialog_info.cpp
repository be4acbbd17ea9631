// The table of dialog records and the registration of the dialog class.

#include "dialog_info.h"

#include <cstdlib>
#include <unordered_map>

#include "controls/dialog.h"
#include "win/cursor.h"
#include "win/focus.h"
#include "win/gdi_objects.h"
#include "win/load_image.h"
#include "win/styles.h"
#include "win/window_class.h"

namespace controls {
namespace {

// Keyed by handle: handles are never reused with the same generation, and the record is
// dropped at WM_NCDESTROY.
std::unordered_map<HWND, DialogInfo>& Table() {
    static std::unordered_map<HWND, DialogInfo> table;
    return table;
}

}  // namespace

DialogInfo* FindDialogInfo(HWND dialog) {
    auto it = Table().find(dialog);
    return it == Table().end() ? nullptr : &it->second;
}

DialogInfo& EnsureDialogInfo(HWND dialog) {
    return Table()[dialog];
}

void ForgetDialogInfo(HWND dialog) {
    auto it = Table().find(dialog);
    if (it == Table().end()) {
        return;
    }
    HFONT owned_font = it->second.owned_font;
    HWND disabled_owner = it->second.disabled_owner;
    Table().erase(it);
    if (owned_font) {
        DeleteObject(owned_font);
    }
    // A modal dialog destroyed before EndDialog (or while it was being made) does not leave
    // its owner disabled.
    if (disabled_owner) {
        EnableWindow(disabled_owner, TRUE);
    }
}

bool EnsureDialogClass() {
    WNDCLASSEXW existing;
    if (GetClassInfoExW(nullptr, WC_DIALOG, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    return RegisterClassExW(&wc) != 0;
}

int MulDivRound(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    long long product = static_cast<long long>(a) * b;
    long long half = std::llabs(static_cast<long long>(c)) / 2;
    long long rounded = (product >= 0) == (c > 0) ? (product + (c > 0 ? half : -half)) / c
                                                  : (product - (c > 0 ? half : -half)) / c;
    return static_cast<int>(rounded);
}

}  // namespace controls
