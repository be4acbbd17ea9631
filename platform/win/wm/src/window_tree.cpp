// The window tree: parents, owners, children in z-order, and the searches over it.

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "internal.h"
#include "win/window.h"
#include "win/window_pos.h"

using win::detail::FindWindowObject;
using win::detail::GetWindowObject;
using win::detail::Window;

namespace {

HWND HandleOf(const Window* w) {
    return w ? w->handle : nullptr;
}

// Pre-order list of the descendants of w, children top first.
void CollectDescendants(const Window* w, std::vector<HWND>* out) {
    for (Window* child : w->children) {
        out->push_back(child->handle);
        CollectDescendants(child, out);
    }
}

// A null class or name matches anything. The class may also be an atom packed into the pointer,
// which has to be recognised before the value is read as a string. The name must equal the whole
// text, apart from case.
bool Matches(const Window* w, LPCWSTR class_name, LPCWSTR window_name) {
    if (class_name) {
        if (IS_INTRESOURCE(class_name)) {
            if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(class_name))) {
                return false;
            }
        } else if (!base::EqualsNoCase(w->cls->name, class_name)) {
            return false;
        }
    }
    return !window_name || base::EqualsNoCase(w->text, window_name);
}

}  // namespace

BOOL IsWindow(HWND hwnd) {
    return FindWindowObject(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    return w && win::detail::IsReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsWindowUnicode(HWND hwnd) {
    return IsWindow(hwnd);
}

HWND GetDesktopWindow() {
    return win::detail::DesktopHandle();
}

HWND GetParent(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    // WS_CHILD is tested first, so a window with both styles reports its parent and not its owner.
    // The desktop is hidden as a parent here, while GetAncestor with GA_PARENT does return it.
    if (w->style & WS_CHILD) {
        return w->parent == win::detail::Desktop() ? nullptr : HandleOf(w->parent);
    }
    if (w->style & WS_POPUP) {
        return HandleOf(w->owner);
    }
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    Window* desktop = win::detail::Desktop();
    if (w == desktop) {
        return nullptr;
    }
    switch (flags) {
        case GA_PARENT:
            return HandleOf(w->parent);
        case GA_ROOT:
            return win::detail::TopLevelOf(w)->handle;
        case GA_ROOTOWNER: {
            Window* root = win::detail::TopLevelOf(w);
            // Follows owners without looking up the top-level again at each step, so it relies on
            // owners being top-level windows themselves.
            while (root->owner) {
                root = root->owner;
            }
            return root->handle;
        }
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    // These first three relations need no siblings, so they are answered before the parent check
    // and also work for a window without a parent.
    if (relation == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front()->handle;
    }
    if (relation == GW_OWNER) {
        return HandleOf(w->owner);
    }
    if (relation == GW_ENABLEDPOPUP) {
        // The desktop's children are in z-order, so of several visible, enabled popups owned by w
        // the topmost is returned.
        for (Window* top : win::detail::Desktop()->children) {
            if (top->owner == w && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED)) {
                return top->handle;
            }
        }
        return nullptr;
    }
    if (!w->parent) {
        return nullptr;
    }
    const auto& siblings = w->parent->children;
    // A window with a parent is in that parent's list, so the search finds it and the list has a
    // first and a last entry.
    auto at = std::find(siblings.begin(), siblings.end(), w);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front()->handle;
        case GW_HWNDLAST:
            return siblings.back()->handle;
        case GW_HWNDNEXT:
            return (at + 1) == siblings.end() ? nullptr : (*(at + 1))->handle;
        case GW_HWNDPREV:
            return at == siblings.begin() ? nullptr : (*(at - 1))->handle;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? GetWindowObject(hwnd) : win::detail::Desktop();
    if (!w || w->children.empty()) {
        return nullptr;
    }
    return w->children.front()->handle;
}

// A window is not its own child, and unknown handles give FALSE. For a1 inside a inside top,
// IsChild(top, a1) passes a1, whose parent is a, and succeeds at a, whose parent is top.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = FindWindowObject(parent);
    Window* w = FindWindowObject(hwnd);
    if (!p || !w) {
        return FALSE;
    }
    // Only the chain of WS_CHILD windows counts, as on Windows.
    for (Window* up = w; up && (up->style & WS_CHILD); up = up->parent) {
        if (up->parent == p) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = GetWindowObject(dialog);
    if (!w) {
        return nullptr;
    }
    // Looks at direct children only. If several share the id, the topmost one is returned.
    for (Window* child : w->children) {
        if (static_cast<int>(child->id) == id) {
            return child->handle;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    // Zero can mean a bad handle, a window without WS_CHILD, or a child whose id really is 0.
    if (!w || !(w->style & WS_CHILD)) {
        return 0;
    }
    return static_cast<int>(w->id);
}

// Searches the direct children of parent, or the top-levels if it is null, from the top or from
// just below child_after. Calling again with the last result as child_after therefore walks
// through all matches.
HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name) {
    Window* p = parent ? GetWindowObject(parent) : win::detail::Desktop();
    if (!p) {
        return nullptr;
    }
    const auto& children = p->children;
    auto it = children.begin();
    if (child_after) {
        Window* after = GetWindowObject(child_after);
        // The parent check guarantees that the search below finds the window, so stepping one past
        // it stays within the list.
        if (!after || after->parent != p) {
            return nullptr;
        }
        it = std::find(children.begin(), children.end(), after) + 1;
    }
    for (; it != children.end(); ++it) {
        if (Matches(*it, class_name, window_name)) {
            return (*it)->handle;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
    return FindWindowExW(nullptr, nullptr, class_name, window_name);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp) {
    // The handles are copied first because the callback may create, destroy or reorder windows,
    // which would upset a loop over the live list. Windows destroyed meanwhile are skipped, new
    // ones are not visited, and a zero result from the callback ends the enumeration with FALSE.
    std::vector<HWND> list;
    for (Window* top : win::detail::Desktop()->children) {
        list.push_back(top->handle);
    }
    for (HWND hwnd : list) {
        if (IsWindow(hwnd) && !proc(hwnd, lp)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
    Window* p = parent ? GetWindowObject(parent) : win::detail::Desktop();
    if (!p) {
        return FALSE;
    }
    // Works on a copy of the handles, as EnumWindows does, but with descendants at all depths.
    std::vector<HWND> list;
    CollectDescendants(p, &list);
    for (HWND hwnd : list) {
        if (IsWindow(hwnd) && !proc(hwnd, lp)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Moves the window to the top of the new parent's children and returns the previous parent, which
// for a top-level is the desktop. A null new_parent means the desktop.
HWND SetParent(HWND child, HWND new_parent) {
    Window* w = GetWindowObject(child);
    Window* p = new_parent ? GetWindowObject(new_parent) : win::detail::Desktop();
    if (!w || !p) {
        return nullptr;
    }
    // Moving a window under itself or one of its descendants would close the tree into a loop, and
    // walks along the parent pointers would not end.
    if (w == win::detail::Desktop() || p == w || win::detail::IsDescendant(w, p)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    win::detail::CallScope scope;
    Window* old_parent = w->parent;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    // Hidden while still in the old place and shown again in the new one. Hiding can run window
    // procedures, which may destroy the window, so dead is checked before the tree is touched.
    if (was_visible) {
        ShowWindow(child, SW_HIDE);
        if (w->dead) {
            return nullptr;
        }
    }
    win::detail::Unlink(w);
    win::detail::LinkInto(p, w, win::detail::ZPlace::kTop);
    // A window without WS_CHILD loses its owner when it is moved.
    if (!(w->style & WS_CHILD)) {
        w->owner = nullptr;
    }
    if (was_visible) {
        // Position and size flags make the zeros ignored; the call just raises the window and
        // shows it.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    }
    return HandleOf(old_parent);
}
