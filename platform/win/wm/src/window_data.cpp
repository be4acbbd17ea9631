// Per-window data: text (through its messages), properties, and GetWindowLongPtrW's indices.

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "internal.h"
#include "win/message_queue.h"
#include "win/window.h"

using win::detail::GetWindowObject;
using win::detail::Window;
using win::detail::WindowProp;

namespace {

// A property is keyed either by string or by atom, and an empty stored name marks the atom kind.
// An integer name is a number below 0x10000 carried in the pointer, so it must be recognised
// before anything reads it as a string. Null counts as an integer too, which is why callers reject
// it first.
bool PropMatches(const WindowProp& prop, LPCWSTR name) {
    if (IS_INTRESOURCE(name)) {
        return prop.name.empty() &&
               prop.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    }
    return !prop.name.empty() && base::EqualsNoCase(prop.name, name);
}

// Changes a style in two announced steps: WM_STYLECHANGING lets the window alter the proposed
// value, and WM_STYLECHANGED reports what was stored. Returns the replaced style, or 0 if the
// window died in between.
LONG_PTR SetStyle(Window* w, int index, DWORD value) {
    DWORD& field = index == GWL_STYLE ? w->style : w->ex_style;
    STYLESTRUCT ss{field, value};
    HWND hwnd = w->handle;
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The handler may have destroyed the window, so nothing may be stored and no second message
    // sent.
    if (w->dead) {
        return 0;
    }
    // Read again after the message, since a handler may have set the style itself through a nested
    // call. Both the return value and styleOld then name the value really replaced.
    DWORD previous = field;
    ss.styleOld = previous;
    // Takes the struct's value, not the parameter: if WS_BORDER was proposed and the handler added
    // WS_TABSTOP, both bits are stored.
    field = ss.styleNew;
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG_PTR>(previous);
}

}  // namespace

// The text is handed to the window procedure rather than stored here, so a window can keep its
// text in its own way. A zero answer from the procedure is reported as failure.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!GetWindowObject(hwnd)) {
        return FALSE;
    }
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count) {
    if (!buffer || count <= 0) {
        return 0;
    }
    // Terminated before the handle is checked, so the caller has a valid empty string even when
    // the window does not exist or its procedure writes nothing.
    buffer[0] = 0;
    if (!GetWindowObject(hwnd)) {
        return 0;
    }
    // The count includes the terminator: with room for 4, the text "Contora" yields "Con" and a
    // result of 3.
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!GetWindowObject(hwnd)) {
        return 0;
    }
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    Window* w = GetWindowObject(hwnd);
    // The integer test must come before *name, because an atom is not a readable address. An empty
    // string is refused since an empty name marks an atom entry in the list.
    if (!w || !name || (!IS_INTRESOURCE(name) && !*name)) {
        if (w) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    // Replacing in place keeps one entry per key. GetPropW can therefore stop at the first match,
    // and RemovePropW needs to erase only one.
    for (auto& prop : w->props) {
        if (PropMatches(prop, name)) {
            prop.data = data;
            return TRUE;
        }
    }
    WindowProp prop;
    if (IS_INTRESOURCE(name)) {
        prop.atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    } else {
        prop.name = name;
    }
    prop.data = data;
    w->props.push_back(std::move(prop));
    return TRUE;
}

// Null means either that there is no such property or that null was stored under it; the result
// alone does not tell them apart.
HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    Window* w = GetWindowObject(hwnd);
    if (!w || !name) {
        return nullptr;
    }
    for (const auto& prop : w->props) {
        if (PropMatches(prop, name)) {
            return prop.data;
        }
    }
    return nullptr;
}

// Takes the entry off the list and hands its value back without closing or freeing it, so whatever
// the handle stands for remains the caller's concern.
HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    Window* w = GetWindowObject(hwnd);
    if (!w || !name) {
        return nullptr;
    }
    auto found = std::find_if(w->props.begin(), w->props.end(),
                              [name](const WindowProp& p) { return PropMatches(p, name); });
    if (found == w->props.end()) {
        return nullptr;
    }
    // Copied first, because erase invalidates the iterator.
    HANDLE data = found->data;
    w->props.erase(found);
    return data;
}

// A non-negative index is a byte offset into the window's extra bytes; a negative one selects a
// fixed field.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    if (index >= 0) {
        // The whole value must fit. With 16 extra bytes and an 8-byte LONG_PTR, offset 8 ends
        // exactly at 16 and passes, while 9 would end at 17 and is refused.
        if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR value;
        // Any byte offset is allowed, so the value may be unaligned; memcpy copes with that where
        // a pointer cast would not.
        std::memcpy(&value, w->extra.data() + index, sizeof(value));
        return value;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->ex_style);
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
        case GWLP_ID:
            return static_cast<LONG_PTR>(w->id);
        case GWLP_USERDATA:
            return w->user_data;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
}

// Stores a value and returns the one it replaced. Since 0 can be a genuine old value as well as a
// failure, a caller who must know should clear the last error before the call.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    LONG_PTR previous = 0;
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        std::memcpy(&previous, w->extra.data() + index, sizeof(previous));
        std::memcpy(w->extra.data() + index, &value, sizeof(value));
        return previous;
    }
    switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            // Held for the whole of SetStyle, which looks at w again after handlers that may
            // destroy the window.
            win::detail::CallScope scope;
            return SetStyle(w, index, static_cast<DWORD>(value));
        }
        case GWLP_WNDPROC:
            // A window without a procedure could not answer its next message, so null is refused
            // and the old one stays.
            if (!value) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWLP_HWNDPARENT: {
            // For a child this index moves it to another parent; for other windows it changes only
            // the owner.
            if (w->style & WS_CHILD) {
                return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
            }
            previous = reinterpret_cast<LONG_PTR>(w->owner ? w->owner->handle : nullptr);
            Window* owner = value ? GetWindowObject(reinterpret_cast<HWND>(value)) : nullptr;
            // A handle that does not resolve leaves the owner as it was, whereas 0 deliberately
            // clears it.
            if (value && !owner) {
                return 0;
            }
            w->owner = owner ? win::detail::TopLevelOf(owner) : nullptr;
            return previous;
        }
        case GWLP_ID:
            previous = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
            return previous;
        case GWLP_USERDATA:
            previous = w->user_data;
            w->user_data = value;
            return previous;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
}

// The 32-bit form has its own bounds check because it needs only 4 bytes: in 16 extra bytes offset
// 12 is valid here, though GetWindowLongPtrW would refuse it.
LONG GetWindowLongW(HWND hwnd, int index) {
    if (index >= 0) {
        Window* w = GetWindowObject(hwnd);
        if (!w) {
            return 0;
        }
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG value;
        std::memcpy(&value, w->extra.data() + index, sizeof(value));
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    if (index >= 0) {
        Window* w = GetWindowObject(hwnd);
        if (!w) {
            return 0;
        }
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG previous;
        std::memcpy(&previous, w->extra.data() + index, sizeof(previous));
        std::memcpy(w->extra.data() + index, &value, sizeof(value));
        return previous;
    }
    // Styles are DWORDs: widen without sign extension.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                        ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                        : static_cast<LONG_PTR>(value);
    // Negative indices share the pointer-sized path, so a style set here sends the same two
    // messages.
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    // The sign test must come first. Cast to an unsigned size, -1 becomes the largest value, and
    // adding 2 wraps round to 1, which would pass the bounds test.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(WORD) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WORD value;
    std::memcpy(&value, w->extra.data() + index, sizeof(value));
    return value;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(WORD) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WORD previous;
    std::memcpy(&previous, w->extra.data() + index, sizeof(previous));
    // Overwrites two bytes only, leaving neighbouring values intact; the old word had to be copied
    // out first.
    std::memcpy(w->extra.data() + index, &value, sizeof(value));
    return previous;
}
