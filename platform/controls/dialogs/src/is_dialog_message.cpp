// The dialog manager's keyboard handling: Tab, the arrow keys, Enter, Escape and mnemonics.
//
// Left out: WM_CHANGEUISTATE (focus cues always show) and cycling between several controls
// that share one mnemonic (the first one after the focus is taken).

#include "base/text.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/dialog_codes.h"
#include "controls/static_control.h"
#include "dialog_navigation.h"
#include "modal_session.h"
#include "win/focus.h"
#include "win/keys.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace controls {
namespace {

// Turns keyboard messages into dialog navigation and dispatches the rest. IsDialogMessageW accepts
// a message for the dialog or a window inside it, takes the outermost dialog as manager and hands
// key-downs to HandleKeyDown and characters to HandleChar. These ask the target control by
// WM_GETDLGCODE whether it wants the key itself; if not, the key becomes a WM_NEXTDLGCTL,
// WM_COMMAND or BM_CLICK message. Nothing is remembered between calls: focus, styles and default
// button are read afresh. A caller that gets TRUE must not dispatch the message again.
LRESULT DialogCodeFor(HWND hwnd, MSG* msg) {
    return SendMessageW(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

bool IsShownAndEnabled(HWND hwnd) {
    DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void SendCommand(HWND dialog, int id, HWND control) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

bool OnTab(HWND dialog) {
    bool previous = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    SendMessageW(dialog, WM_NEXTDLGCTL, previous ? 1 : 0, 0);
    return true;
}

bool OnArrow(HWND dialog, HWND from, UINT vkey) {
    bool previous = vkey == VK_LEFT || vkey == VK_UP;
    HWND next = GetNextDlgGroupItem(dialog, from, previous);
    if (!next) {
        return true;
    }
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
        SetFocus(next);
        // Asked after SetFocus, so a button that checked itself on gaining the focus is not
        // clicked twice. A plain BS_RADIOBUTTON gets the focus and no click.
        if ((StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
            SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
            SendMessageW(next, BM_CLICK, 0, 0);
        }
    } else {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    }
    return true;
}

bool OnEnter(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) &&
        (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendCommand(dialog, GetDlgCtrlID(focus), focus);
        return true;
    }
    int id = ReadDefaultButton(dialog);
    if (id) {
        HWND button = FindDescendantById(dialog, id);
        // A disabled default button swallows Enter instead of letting it fall through to IDOK. An
        // id without a control is still sent, with a null handle.
        if (!button || IsWindowEnabled(button)) {
            SendCommand(dialog, id, button);
        }
        return true;
    }
    SendCommand(dialog, IDOK, FindDescendantById(dialog, IDOK));
    return true;
}

bool OnEscape(HWND dialog) {
    SendCommand(dialog, IDCANCEL, FindDescendantById(dialog, IDCANCEL));
    return true;
}

// The character after the single '&' of a text ("&&" is a literal ampersand), or 0.
WCHAR MnemonicOf(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1];
            }
            // Steps over the second half of "&&": in "A&&B&C" the scan goes on at B and returns C,
            // where it would otherwise stop at B.
            ++i;
        }
    }
    return 0;
}

bool SameLetter(WCHAR a, WCHAR b) {
    return base::EqualsNoCase(std::u16string_view(&a, 1), std::u16string_view(&b, 1));
}

// A label's mnemonic moves the focus to the next control that can take it.
void FocusAfterLabel(HWND dialog, const std::vector<HWND>& all, std::size_t label) {
    // Looks forward without wrapping. If no later control qualifies the focus stays where it is,
    // yet OnMnemonic still reports the key as handled.
    for (std::size_t i = label + 1; i < all.size(); ++i) {
        HWND next = all[i];
        if (!IsShownAndEnabled(next)) {
            continue;
        }
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) {
            continue;
        }
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
        return;
    }
}

bool OnMnemonic(HWND dialog, HWND from, WCHAR ch) {
    std::vector<HWND> all = ControlsInDialogOrder(dialog);
    int n = static_cast<int>(all.size());
    int start = PositionOfControl(all, from);
    for (int step = 1; step <= n; ++step) {
        // Starts behind `from` and reaches it last: with n 5 and start 3 the order is 4, 0, 1, 2,
        // 3. An unknown start begins at 0, and with n 0 the loop body, and so the modulo, is not
        // reached.
        std::size_t at = static_cast<std::size_t>(((start < 0 ? -1 : start) + step) % n);
        HWND control = all[at];
        if (!IsShownAndEnabled(control)) {
            continue;
        }
        LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
        // The text of a control that is neither label nor button is content, so an '&' in it is no
        // mnemonic.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON))) {
            continue;
        }
        if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX)) {
            continue;
        }
        WCHAR key = MnemonicOf(WindowTextOf(control));
        if (!key || !SameLetter(key, ch)) {
            continue;
        }
        if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
            FocusAfterLabel(dialog, all, at);
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessageW(control, BM_CLICK, 0, 0);
        } else if ((StyleOf(control) & BS_TYPEMASK) == BS_GROUPBOX) {
            FocusAfterLabel(dialog, all, at);
        } else {
            // Unlike the push buttons above, which are clicked without a focus move here, check
            // boxes and radio buttons take the focus first.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
            SendMessageW(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// True when the key was the dialog manager's (not to be dispatched).
bool HandleKeyDown(HWND dialog, MSG* msg) {
    LRESULT code = DialogCodeFor(msg->hwnd, msg);
    // This answer outranks the whole switch, Escape and Enter included; false sends the message on
    // to the control.
    if (code & DLGC_WANTMESSAGE) {
        return false;
    }
    switch (msg->wParam) {
        case VK_TAB:
            return !(code & DLGC_WANTTAB) && OnTab(dialog);
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return !(code & DLGC_WANTARROWS) && OnArrow(dialog, msg->hwnd, msg->wParam);
        case VK_ESCAPE:
        case VK_CANCEL:
            return OnEscape(dialog);
        case VK_RETURN:
        case VK_EXECUTE:
            return OnEnter(dialog);
        default:
            return false;
    }
}

bool HandleChar(HWND dialog, MSG* msg, bool system) {
    // A system character (Alt plus a letter) skips the question, so mnemonics work even from a
    // control that wants characters.
    if (!system) {
        LRESULT code = DialogCodeFor(msg->hwnd, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) {
            return false;
        }
        if (msg->wParam == u'\t' && (code & DLGC_WANTTAB)) {
            return false;
        }
    }
    WCHAR ch = static_cast<WCHAR>(msg->wParam);
    if (ch <= u' ') {
        return false;
    }
    return OnMnemonic(dialog, msg->hwnd, ch);
}

}  // namespace
}  // namespace controls

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) {
        return FALSE;
    }
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) {
        return FALSE;
    }
    HWND manager = controls::OutermostDialog(dialog);
    bool handled = false;
    switch (msg->message) {
        case WM_KEYDOWN:
            handled = controls::HandleKeyDown(manager, msg);
            break;
        case WM_CHAR:
            handled = controls::HandleChar(manager, msg, false);
            break;
        case WM_SYSCHAR:
            handled = controls::HandleChar(manager, msg, true);
            break;
        default:
            break;
    }
    // A consumed key-down is not translated, so a handled Tab or Enter leaves no WM_CHAR behind
    // for whichever control has the focus next.
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
    }
    return TRUE;
}
