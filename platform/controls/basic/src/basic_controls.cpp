/*
 * Registers the window classes of the basic controls from one table that pairs each class name
 * with its window procedure, style and cursor. It has to run before a window of these classes is
 * created. Names that are already registered are left as they are, so calling it again does no
 * harm.
 */
#include "controls/basic_controls.h"

#include "control_util.h"
#include "procs.h"
#include "win/load_image.h"

namespace controls {
namespace {

struct ClassEntry {
    LPCWSTR name;
    WNDPROC proc;
    UINT style;
    LPCWSTR cursor;
    int background;  // COLOR_xxx + 1, or 0 for none
};

}  // namespace

bool RegisterBasicControls() {
    using namespace detail;
    // The combo box's drop-down list shares the list box procedure under a class name of its own.
    const ClassEntry classes[] = {
        {WC_BUTTONW, ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, 0},
        {WC_STATICW, StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, 0},
        {WC_EDITW, EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM, 0},
        {WC_LISTBOXW, ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, 0},
        {WC_COMBOLBOXW, ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, 0},
        {WC_COMBOBOXW, ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, 0},
        {UPDOWN_CLASSW, UpDownProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW, 0},
        {PROGRESS_CLASSW, ProgressProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW, 0},
        {ANIMATE_CLASSW, AnimationProc, CS_DBLCLKS, IDC_ARROW, 0},
        {STATUSCLASSNAMEW, StatusBarProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, IDC_ARROW, 0},
        {TOOLTIPS_CLASSW, TooltipProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, 0},
    };
    bool ok = true;
    for (const ClassEntry& entry : classes) {
        WNDCLASSEXW existing;
        if (GetClassInfoExW(nullptr, entry.name, &existing)) {
            continue;
        }
        WNDCLASSEXW wc;
        wc.style = entry.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = entry.proc;
        // Reserves the extra bytes in each window that hold the control's state slot.
        wc.cbWndExtra = kStateSlotBytes;
        wc.hCursor = LoadCursorW(nullptr, entry.cursor);
        wc.hbrBackground = entry.background
                               ? reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(entry.background))
                               : nullptr;
        wc.lpszClassName = entry.name;
        // The registration stands before "&& ok", so one failure is remembered but the remaining
        // classes are still tried.
        ok = RegisterClassExW(&wc) != 0 && ok;
    }
    return ok;
}

}  // namespace controls
