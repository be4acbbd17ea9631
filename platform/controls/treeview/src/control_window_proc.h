// The window procedure shared by the controls of this part: the control's state is created at
// WM_NCCREATE and kept in the first window long, and it is deleted only when the outermost of
// any nested calls returns after WM_NCDESTROY, so that a parent that destroys the control from
// inside a notification does not pull the state away from a handler still running.
#pragma once

#include "win/user.h"

namespace controls::detail {

// Control needs: Control(HWND, const CREATESTRUCTW*), LRESULT Dispatch(UINT, WPARAM, LPARAM),
// and the members m_depth (int) and m_destroyed (bool, set by its WM_NCDESTROY handler).
template <class Control>
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, 0));
    if (!control) {
        if (msg != WM_NCCREATE) {
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        control = new Control(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lp));
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
    }
    ++control->m_depth;
    LRESULT result = control->Dispatch(msg, wp, lp);
    if (--control->m_depth == 0 && control->m_destroyed) {
        delete control;
    }
    return result;
}

}  // namespace controls::detail
