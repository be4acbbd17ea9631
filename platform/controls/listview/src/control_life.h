// Ties a control's state object to its window: the object is made at WM_NCCREATE, kept in the
// first window-data slot, and freed after WM_NCDESTROY once no message of the window is being
// handled any more. A parent may destroy a control from inside one of its notifications; the
// control's handlers then see Dead() and return without touching the window again.
#pragma once

#include "win/messages.h"
#include "win/window.h"

namespace controls::detail {

class ControlLife {
public:
    bool Dead() const { return m_dead; }

    // T: a constructor T(HWND, const CREATESTRUCTW&), LRESULT Handle(UINT, WPARAM, LPARAM)
    // whose WM_NCDESTROY releases what the window owns, and a ControlLife member m_life.
    template <typename T>
    static LRESULT Run(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, 0));
        if (!self) {
            if (msg != WM_NCCREATE || !lp) {
                return DefWindowProcW(hwnd, msg, wp, lp);
            }
            self = new T(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lp));
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
        }
        ControlLife& life = self->m_life;
        ++life.m_depth;
        LRESULT result = self->Handle(msg, wp, lp);
        if (msg == WM_NCDESTROY) {
            life.m_dead = true;
        }
        if (--life.m_depth == 0 && life.m_dead) {
            delete self;
        }
        return result;
    }

    // Called by Handle for WM_NCDESTROY before the default processing, while the window
    // data can still be written.
    static void Detach(HWND hwnd) { SetWindowLongPtrW(hwnd, 0, 0); }

private:
    int m_depth = 0;
    bool m_dead = false;
};

}  // namespace controls::detail
