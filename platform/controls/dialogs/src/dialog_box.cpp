// Modal dialogs: DialogBox*, EndDialog and the loop they share with message boxes.

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "dialog_create.h"
#include "dialog_info.h"
#include "modal_dialog_loop.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Runs modal dialogs in a nested message loop. The dialog is built from its template with its
// owner disabled, then messages are handled until the dialog's record is marked as ended or is
// gone. EndDialog destroys nothing: it stores the result in the record, enables the owner and
// hides the window, and the loop sees the mark at its next check and destroys the window. The
// session reaches the dialog through this source object, whose window stays null until creation
// has succeeded.
class DialogSource : public ModalSource {
public:
    explicit DialogSource(HWND owner) : m_owner(owner) {}
    void SetWindow(HWND dialog) { m_dialog = dialog; }
    HWND Window() const override { return m_dialog; }
    HWND Owner() const override { return m_owner; }

private:
    HWND m_dialog = nullptr;
    HWND m_owner;
};

// A missing record also counts as ended but leaves the result alone, so a dialog destroyed without
// EndDialog makes the loop return its initial -1.
bool HasEnded(HWND dialog, INT_PTR* result) {
    DialogInfo* info = FindDialogInfo(dialog);
    if (!info) {
        return true;
    }
    if (info->ended) {
        *result = info->result;
        return true;
    }
    return false;
}

// The field is cleared before the call, so later calls for the same dialog do nothing, and the
// record is not touched after EnableWindow.
void EnableOwnerAgain(HWND dialog) {
    DialogInfo* info = FindDialogInfo(dialog);
    if (info && info->disabled_owner) {
        HWND owner = info->disabled_owner;
        info->disabled_owner = nullptr;
        EnableWindow(owner, TRUE);
    }
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, ModalSession& session, HWND focus_before,
                       const std::function<void(int attempt)>& take_default) {
    INT_PTR result = -1;
    int defaults = 0;
    // DS_NOIDLEMSG is judged by the style at the start, while WS_VISIBLE is read afresh whenever
    // the queue is empty.
    DWORD template_style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    HWND owner = GetWindow(dialog, GW_OWNER);
    while (!HasEnded(dialog, &result)) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit is posted again so that the loop outside this one sees it too. The
                // result is still -1 here, and the code after the loop still takes the dialog
                // down.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!IsDialogMessageW(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            continue;
        }
        // Showing waits until the queue is empty, and it also covers templates without WS_VISIBLE.
        // The loop then goes round again, so messages caused by the showing come before any idle
        // work.
        if (!(GetWindowLongW(dialog, GWL_STYLE) & WS_VISIBLE)) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            continue;
        }
        if (owner && !(template_style & DS_NOIDLEMSG)) {
            SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            // The owner's handler may have ended or destroyed the dialog, so this is checked
            // before the session idles.
            if (HasEnded(dialog, &result)) {
                break;
            }
        }
        if (session.Idle() == ModalSession::IdleAction::kTakeDefault) {
            // The count passed on is 0 the first time and grows by one each time, which lets the
            // callback try something firmer when the dialog stays open.
            take_default(defaults++);
        }
    }
    if (IsWindow(dialog)) {
        session.Finish(result);
        // After WM_QUIT nobody has called EndDialog, so the owner may still be disabled. It is
        // enabled before the window it owns is destroyed.
        EnableOwnerAgain(dialog);
        DestroyWindow(dialog);
    } else {
        session.Finish(result);
    }
    if (focus_before && IsWindow(focus_before) && IsWindowEnabled(focus_before) &&
        IsWindowVisible(focus_before)) {
        SetFocus(focus_before);
    }
    return result;
}

}  // namespace controls

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC dialog_proc, LPARAM init_param) {
    if (!dialog_template) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Read before creation, which can move the focus into the new dialog.
    HWND focus_before = GetFocus();
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    controls::DialogSource source(owner);
    controls::ModalSession session(controls::ModalKind::kDialog, source);
    HWND dialog = controls::CreateDialogFromTemplate(
        instance, *dialog_template, parent, dialog_proc, init_param, controls::DialogMode::kModal);
    if (!dialog) {
        return -1;
    }
    source.SetWindow(dialog);
    return controls::RunModalDialog(dialog, session, focus_before, [dialog](int attempt) {
        // First as the dialog would hear a Cancel button; if it stays open, end it.
        if (attempt == 0) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        } else {
            EndDialog(dialog, IDCANCEL);
        }
    });
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC dialog_proc,
                        LPARAM init_param) {
    const win::DialogTemplate* t = win::LoadDialogTemplate(instance, template_name);
    if (!t) {
        return -1;
    }
    return DialogBoxIndirectParamW(instance, t, parent, dialog_proc, init_param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    controls::DialogInfo* info = controls::FindDialogInfo(dialog);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    info->ended = true;
    info->result = result;
    // The owner is enabled before the dialog hides, so that it is the window activated next.
    controls::EnableOwnerAgain(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The empty message gives the loop something to fetch, so that it goes round and finds the
    // ended mark.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}
