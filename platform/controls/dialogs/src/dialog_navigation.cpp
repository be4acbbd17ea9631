// Tab order and groups, focus moves and the default button's look.

#include "dialog_navigation.h"

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/dialog_codes.h"
#include "controls/edit.h"
#include "dialog_info.h"
#include "modal_session.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace controls {
namespace {

// Finds the next tab stop or group member, moves the focus and keeps the default look on the right
// push button. The child windows are first flattened into one list in dialog order; a search then
// walks that list from the current control, wraps round and takes the first control that passes a
// test. The list is built anew for each call, so it follows controls being added, hidden or
// disabled. Setting the focus ends with an update of the button look for the outermost dialog, so
// a nested page and its host share one default button.
DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

// Looks only at the window's own style bits, not at its ancestors. Collect makes up for that by
// leaving out hidden or disabled containers.
bool IsShownAndEnabled(HWND hwnd) {
    DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsTabStop(HWND hwnd) {
    return IsShownAndEnabled(hwnd) && (StyleOf(hwnd) & WS_TABSTOP);
}

// A WS_EX_CONTROLPARENT container is not listed itself; its children take its place. If it is
// hidden or disabled, they are skipped with it, even though their own styles may still say visible
// and enabled.
void Collect(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (IsShownAndEnabled(child)) {
                Collect(child, out);
            }
            continue;
        }
        out.push_back(child);
    }
}

// The next (or previous) position after `from`, wrapping; `from` -1 starts before the first
// (or after the last) control. The start position itself comes last.
template <typename Accept>
HWND Walk(const std::vector<HWND>& controls, int from, bool previous, Accept accept) {
    int n = static_cast<int>(controls.size());
    for (int step = 1; step <= n; ++step) {
        int at;
        if (from < 0) {
            at = previous ? n - step : step - 1;
        } else {
            // The second "+ n" is needed because a remainder in C++ can be negative: going back
            // from 0 among 3 controls gives -1, then 2. At step n the result is the start position
            // again.
            at = ((from + (previous ? -step : step)) % n + n) % n;
        }
        if (accept(controls[static_cast<std::size_t>(at)])) {
            return controls[static_cast<std::size_t>(at)];
        }
    }
    return nullptr;
}

LRESULT DialogCode(HWND hwnd) {
    return SendMessageW(hwnd, WM_GETDLGCODE, 0, 0);
}

bool IsPushButtonCode(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

}  // namespace

std::vector<HWND> ControlsInDialogOrder(HWND dialog) {
    std::vector<HWND> controls;
    Collect(dialog, controls);
    return controls;
}

// Climbs through the parents, so a window inside a control counts as that control. It stops after
// the first window that is not a child, and gives -1 when nothing on the way is in the list.
int PositionOfControl(const std::vector<HWND>& controls, HWND hwnd) {
    for (HWND at = hwnd; at; at = GetParent(at)) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i] == at) {
                return static_cast<int>(i);
            }
        }
        if (!(StyleOf(at) & WS_CHILD)) {
            break;
        }
    }
    return -1;
}

// Goes up from page to host while the window is a DS_CONTROL child and its parent has a dialog
// record. A page placed in an ordinary window is therefore its own outermost dialog.
HWND OutermostDialog(HWND dialog) {
    HWND at = dialog;
    while ((StyleOf(at) & DS_CONTROL) && (StyleOf(at) & WS_CHILD)) {
        HWND parent = GetParent(at);
        if (!parent || !FindDialogInfo(parent)) {
            break;
        }
        at = parent;
    }
    return at;
}

void SetPushButtonDefaultLook(HWND button, bool is_default) {
    DWORD style = StyleOf(button);
    DWORD type = style & BS_TYPEMASK;
    // Other button types, such as check boxes, keep their type; overwriting it would turn them
    // into push buttons.
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
        return;
    }
    DWORD wanted = is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (type != wanted) {
        // Keeps the other low style bits and swaps only the type, so 0x0100 becomes 0x0101 for the
        // default look. TRUE asks for a redraw.
        SendMessageW(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | wanted, TRUE);
    }
}

// A focused push button takes the default look; otherwise the button with the dialog's default id
// does. The look is taken from the others before the target gets it, and with no target none keeps
// it.
void UpdateDefaultButtonLook(HWND dialog, HWND focus) {
    HWND target = nullptr;
    if (focus && IsPushButtonCode(DialogCode(focus))) {
        target = focus;
    } else {
        int id = ReadDefaultButton(dialog);
        if (id) {
            target = FindDescendantById(dialog, id);
        }
    }
    for (HWND control : ControlsInDialogOrder(dialog)) {
        if (control != target && (DialogCode(control) & DLGC_DEFPUSHBUTTON)) {
            SetPushButtonDefaultLook(control, false);
        }
    }
    if (target && (DialogCode(target) & DLGC_UNDEFPUSHBUTTON)) {
        SetPushButtonDefaultLook(target, true);
    }
}

void SetDialogFocus(HWND dialog, HWND control) {
    // Controls that report DLGC_HASSETSEL get their whole text selected before the focus arrives,
    // so that typing replaces it.
    if (DialogCode(control) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    SetFocus(control);
    UpdateDefaultButtonLook(OutermostDialog(dialog), control);
}

}  // namespace controls

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> controls = controls::ControlsInDialogOrder(dialog);
    // Null, the dialog itself or an unlisted control gives -1, which starts the search at the
    // first control, or at the last when going back.
    int from = control && control != dialog ? controls::PositionOfControl(controls, control) : -1;
    HWND found = controls::Walk(controls, from, previous != FALSE, controls::IsTabStop);
    // With no tab stop at all the caller gets its own control back, which may be null.
    return found ? found : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> all = controls::ControlsInDialogOrder(dialog);
    if (all.empty()) {
        return nullptr;
    }
    int at = control && control != dialog ? controls::PositionOfControl(all, control) : -1;
    if (at < 0) {
        at = 0;
    }
    // The group runs from the nearest WS_GROUP control at or before `at` to the control before
    // the next WS_GROUP one.
    int start = at;
    // The list's ends also bound a group. With WS_GROUP on positions 0, 3 and 6 and the control at
    // 4, start becomes 3 and end 6, so the group is 3 to 5.
    while (start > 0 && !(controls::StyleOf(all[static_cast<std::size_t>(start)]) & WS_GROUP)) {
        --start;
    }
    int end = at + 1;
    while (end < static_cast<int>(all.size()) &&
           !(controls::StyleOf(all[static_cast<std::size_t>(end)]) & WS_GROUP)) {
        ++end;
    }
    std::vector<HWND> group(all.begin() + start, all.begin() + end);
    // The position is shifted into the slice, 4 - 3 = 1 in that case, so wrapping stays inside the
    // group. WS_TABSTOP plays no part here; being visible and enabled is enough.
    HWND found = controls::Walk(group, at - start, previous != FALSE, controls::IsShownAndEnabled);
    return found ? found : control;
}
