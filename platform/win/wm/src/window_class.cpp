// Window classes. A class belongs to the module that registered it unless it is a global
// class (CS_GLOBALCLASS); lookups by name ignore case and try the module's classes first.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "internal.h"
#include "win/styles.h"
#include "win/sys_color.h"
#include "win/window.h"

namespace win::detail {
namespace {

// Held by pointer so that a class keeps its address while the table grows; windows refer to their
// class through a plain pointer.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

// The class name an argument stands for: a string or an atom of the table.
bool NameOf(LPCWSTR name, std::u16string* out) {
    if (!name) {
        return false;
    }
    // A value that fits in 16 bits is an atom, not an address, and must not be read as a string.
    if (IS_INTRESOURCE(name)) {
        return AtomName(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), out);
    }
    *out = name;
    // An empty name names no class, so registering or looking one up fails.
    return !out->empty();
}

// Returns the module's own class as soon as it is met and otherwise the first global class of that
// name. With exact_module there is no global fallback, so a module can register its own class
// under a name that another module has made global.
WindowClass* Find(const std::u16string& name, HINSTANCE instance, bool exact_module) {
    WindowClass* global = nullptr;
    for (auto& cls : Classes()) {
        if (!base::EqualsNoCase(cls->name, name)) {
            continue;
        }
        if (cls->instance == instance && !(exact_module && (cls->style & CS_GLOBALCLASS))) {
            return cls.get();
        }
        // Only remembered, because a class of the module itself may still follow in the table and
        // goes first.
        if ((cls->style & CS_GLOBALCLASS) && !global) {
            global = cls.get();
        }
    }
    return exact_module ? nullptr : global;
}

// The name and a menu name given as a string are not copied: the pointers lead into the class and
// are good only while it stays registered.
void FillClassInfo(const WindowClass& cls, WNDCLASSEXW* wc) {
    wc->style = cls.style;
    wc->lpfnWndProc = cls.proc;
    wc->cbClsExtra = cls.class_extra;
    wc->cbWndExtra = cls.window_extra;
    wc->hInstance = cls.instance;
    wc->hIcon = cls.icon;
    wc->hCursor = cls.cursor;
    wc->hbrBackground = cls.background;
    wc->lpszMenuName = cls.menu_name;
    wc->lpszClassName = cls.name.c_str();
    wc->hIconSm = cls.icon_small;
}

}  // namespace

// Sets no error of its own when nothing is found; callers choose one that suits their function.
WindowClass* FindClass(LPCWSTR name, HINSTANCE instance) {
    std::u16string text;
    if (!NameOf(name, &text)) {
        return nullptr;
    }
    return Find(text, instance, false);
}

// Does not look at window_count, so the windows must be gone already: each holds a plain pointer
// to its class.
void UnregisterAllClasses() {
    Classes().clear();
}

HBRUSH ClassBackground(const Window* w) {
    HBRUSH brush = w->cls->background;
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
    // (HBRUSH)(COLOR_xxx + 1) stands for the system colour's brush.
    if (value > 0 && value <= static_cast<ULONG_PTR>(kSysColorCount)) {
        return GetSysColorBrush(static_cast<int>(value - 1));
    }
    return brush;
}

}  // namespace win::detail

using win::detail::WindowClass;

// Copies what it needs from wc, the strings included, so the caller may free them afterwards. The
// returned atom can stand in for the name wherever a class name is taken.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    std::u16string name;
    // The extra sizes are checked for negative values because they are later cast to size_t, where
    // -1 would become a huge allocation.
    if (!wc || !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
        !win::detail::NameOf(wc->lpszClassName, &name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (win::detail::Find(name, wc->hInstance, true)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_unique<WindowClass>();
    cls->name = name;
    cls->atom = win::detail::AddAtom(name);
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->class_extra = wc->cbClsExtra;
    cls->window_extra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->icon_small = wc->hIconSm;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        cls->menu_name_text = wc->lpszMenuName;
        // Points into the class's own copy of the text. This holds only while the WindowClass
        // stays where it is: moving the object could move a short string's characters with it.
        cls->menu_name = cls->menu_name_text.c_str();
    } else {
        // Null or a resource id, kept as the value it is.
        cls->menu_name = wc->lpszMenuName;
    }
    // Class extra bytes start as zero, and GetClassLongPtrW checks offsets against this size.
    cls->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
    // Read before the move below, after which cls is null.
    ATOM atom = cls->atom;
    win::detail::Classes().push_back(std::move(cls));
    return atom;
}

// Widens the older structure and leaves all checks and the registration to RegisterClassExW.
ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassExW(&ex);
}

// The lookup is the same as for creating a window, so if the module has no class of that name, a
// global one registered by another module is removed.
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance) {
    std::u16string name;
    WindowClass* cls = nullptr;
    if (win::detail::NameOf(class_name, &name)) {
        cls = win::detail::Find(name, instance, false);
    }
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class with live windows stays, since they still read their class data through it.
    // CreateWindowExW raises the count and FreeWindow lowers it.
    if (cls->window_count > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = win::detail::Classes();
    // The search cannot miss, as cls was just found in this table; erasing it also frees the class
    // and the strings handed out by GetClassInfoExW.
    classes.erase(std::find_if(classes.begin(), classes.end(),
                               [cls](const auto& c) { return c.get() == cls; }));
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSEXW* wc) {
    WindowClass* cls = win::detail::FindClass(class_name, instance);
    if (!cls || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    win::detail::FillClassInfo(*cls, wc);
    // The atom serves as the nonzero success value, so callers should test for nonzero and not
    // compare with TRUE.
    return cls->atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSW* wc) {
    // The two structures differ in layout, so the fields go through a WNDCLASSEXW and are copied
    // one by one, without the small icon.
    WNDCLASSEXW ex;
    BOOL found = GetClassInfoExW(instance, class_name, &ex);
    if (found && wc) {
        wc->style = ex.style;
        wc->lpfnWndProc = ex.lpfnWndProc;
        wc->cbClsExtra = ex.cbClsExtra;
        wc->cbWndExtra = ex.cbWndExtra;
        wc->hInstance = ex.hInstance;
        wc->hIcon = ex.hIcon;
        wc->hCursor = ex.hCursor;
        wc->hbrBackground = ex.hbrBackground;
        wc->lpszMenuName = ex.lpszMenuName;
        wc->lpszClassName = ex.lpszClassName;
    }
    return found;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int count) {
    auto* w = win::detail::GetWindowObject(hwnd);
    if (!w || !buffer || count <= 0) {
        return 0;
    }
    const std::u16string& name = w->cls->name;
    // One place is kept for the terminator: with a count of 4, the name Button is cut to But and 3
    // is returned.
    int n = std::min<int>(static_cast<int>(name.size()), count - 1);
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

int RealGetWindowClassW(HWND hwnd, LPWSTR buffer, UINT count) {
    return GetClassNameW(hwnd, buffer, static_cast<int>(count));
}

// An index of 0 or more is a byte offset into the class extra bytes; negative ones name fields of
// the class. Since 0 can be a stored value as well as a failure, only the last error tells them
// apart.
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    auto* w = win::detail::GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    WindowClass& cls = *w->cls;
    if (index >= 0) {
        // The whole value must fit: with 16 extra bytes and 8-byte pointers, offset 8 is the last
        // good one.
        if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > cls.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        ULONG_PTR value;
        // Copied bytewise because the offset need not be aligned for a pointer-sized value.
        std::memcpy(&value, cls.extra.data() + index, sizeof(value));
        return value;
    }
    switch (index) {
        case GCLP_MENUNAME:
            return reinterpret_cast<ULONG_PTR>(cls.menu_name);
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(cls.background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(cls.cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(cls.icon);
        case GCLP_HICONSM:
            return reinterpret_cast<ULONG_PTR>(cls.icon_small);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(cls.instance);
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(cls.window_extra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(cls.class_extra);
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(cls.proc);
        case GCL_STYLE:
            return cls.style;
        case GCW_ATOM:
            return cls.atom;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
}

// Changes the class itself, so other windows of the class see the new value too. Returns the
// previous value, or 0 on failure.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    auto* w = win::detail::GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    // Read before anything is written, as it is the return value.
    ULONG_PTR previous = GetClassLongPtrW(hwnd, index);
    WindowClass& cls = *w->cls;
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > cls.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        std::memcpy(cls.extra.data() + index, &value, sizeof(value));
        return previous;
    }
    switch (index) {
        case GCLP_HBRBACKGROUND:
            cls.background = reinterpret_cast<HBRUSH>(value);
            break;
        case GCLP_HCURSOR:
            cls.cursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            cls.icon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_HICONSM:
            cls.icon_small = reinterpret_cast<HICON>(value);
            break;
        case GCLP_WNDPROC:
            // Reaches only windows created later: CreateWindowExW copies the procedure into each
            // window, and existing windows keep their copy.
            cls.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_STYLE:
            cls.style = static_cast<UINT>(value);
            break;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
    return previous;
}

DWORD GetClassLongW(HWND hwnd, int index) {
    // Keeps the low 32 bits only, so handles and procedures on a 64-bit build need
    // GetClassLongPtrW.
    return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}

DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtrW(hwnd, index, value));
}
