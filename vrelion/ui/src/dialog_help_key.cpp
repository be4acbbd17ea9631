/*
 * Swaps a control's window procedure and keeps the former one in a window property, which serves
 * both to forward messages and to mark the control as already done.
 */
#include "dialog_help_key.h"

#include "win/keys.h"
#include "win/messages.h"
#include "win/styles.h"
#include "win/window.h"

namespace vrui {
namespace {

constexpr LPCWSTR kPreviousProc = u"VrUiHelpKeyPrevious";

LRESULT HelpKeyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPreviousProc));
    if (msg == WM_KEYDOWN && wp == VK_F1) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        // The former procedure was read above, so it still receives this last message.
        RemovePropW(hwnd, kPreviousProc);
    }
    return previous ? CallWindowProcW(previous, hwnd, msg, wp, lp)
                    : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void PassHelpKey(HWND control) {
    if (!control || GetPropW(control, kPreviousProc)) {
        return;
    }
    const LONG_PTR previous = GetWindowLongPtrW(control, GWLP_WNDPROC);
    if (!previous || previous == reinterpret_cast<LONG_PTR>(&HelpKeyProc)) {
        return;
    }
    // Stored before the swap, so that HelpKeyProc finds the former procedure from its first
    // message on.
    SetPropW(control, kPreviousProc, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HelpKeyProc));
}

}  // namespace vrui
