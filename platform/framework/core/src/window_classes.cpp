/*
 * Picks or registers the window class for a new window so that its messages reach AfxWndProc
 * first. A class with a foreign procedure is copied under a private module tag, and its original
 * procedure is remembered by name for OriginalProcedureOf. Windows must be created with the
 * instance returned in CreationClass, because that instance is how a superclassed window is
 * recognised later.
 */
#include "window_classes.h"

#include <map>
#include <set>
#include <string>

#include "base/format.h"
#include "base/text.h"
#include "framework/module_state.h"
#include "framework/wnd.h"
#include "win/load_image.h"
#include "win/sys_color.h"
#include "win/window_class.h"

namespace framework {
namespace {

// The module the superclasses belong to: an address of ours that no real module has, so
// that looking a class up there finds the superclass first and the original everywhere else.
char g_superclass_module_tag;
HINSTANCE SuperclassModule() {
    return reinterpret_cast<HINSTANCE>(&g_superclass_module_tag);
}

constexpr LPCWSTR kDefaultClassName = u"ContoraWnd";

// Original procedures of the superclassed classes, by class name ignoring case.
std::map<std::u16string, WNDPROC, base::NoCaseLess>& OriginalProcedures() {
    static auto* procedures = new std::map<std::u16string, WNDPROC, base::NoCaseLess>();
    return *procedures;
}

bool EnsureDefaultClass() {
    WNDCLASSEXW wc;
    // Already registered for this instance, so repeated calls don't register it again.
    if (GetClassInfoExW(AfxGetInstanceHandle(), kDefaultClassName, &wc)) {
        return true;
    }
    wc = WNDCLASSEXW{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour as a class brush in the form index plus one, so that index 0
    // differs from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kDefaultClassName;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace

bool PrepareCreationClass(LPCWSTR class_name, CreationClass* out) {
    if (!class_name) {
        if (!EnsureDefaultClass()) {
            return false;
        }
        *out = CreationClass{kDefaultClassName, AfxGetInstanceHandle(), DefWindowProcW};
        return true;
    }
    WNDCLASSEXW wc;
    // The lookup may also answer a class from elsewhere, such as a system-wide one, so the
    // instance is compared before it counts as our superclass.
    if (GetClassInfoExW(SuperclassModule(), class_name, &wc) &&
        wc.hInstance == SuperclassModule()) {
        std::u16string name = wc.lpszClassName;
        *out = CreationClass{class_name, SuperclassModule(), OriginalProcedures()[name]};
        return true;
    }
    if (!GetClassInfoExW(AfxGetInstanceHandle(), class_name, &wc)) {
        return false;
    }
    // This class already leads to AfxWndProc. Superclassing it would make AfxWndProc its own
    // original, so DefWindowProcW is given instead.
    if (wc.lpfnWndProc == AfxWndProc) {
        *out = CreationClass{class_name, wc.hInstance, DefWindowProcW};
        return true;
    }
    // Superclass: the same class with the framework's procedure in front.
    std::u16string name = wc.lpszClassName;
    // Saved before AfxWndProc takes its place in wc below.
    WNDPROC original = wc.lpfnWndProc;
    wc.cbSize = sizeof(WNDCLASSEXW);
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = SuperclassModule();
    // Without this the copy would be visible to other modules and could be found in place of the
    // original class.
    wc.style &= ~CS_GLOBALCLASS;
    wc.lpszClassName = name.c_str();
    if (!RegisterClassExW(&wc)) {
        return false;
    }
    // Recorded only after registration succeeded, so each entry belongs to a registered
    // superclass.
    OriginalProcedures()[name] = original;
    *out = CreationClass{class_name, SuperclassModule(), original};
    return true;
}

WNDPROC OriginalProcedureOf(HWND hwnd) {
    // The name alone isn't enough, since the original and the superclass share it; the window's
    // instance tells them apart.
    if (reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)) ==
        SuperclassModule()) {
        WCHAR name[256];
        if (GetClassNameW(hwnd, name, 256) > 0) {
            auto it = OriginalProcedures().find(name);
            if (it != OriginalProcedures().end()) {
                return it->second;
            }
        }
    }
    return DefWindowProcW;
}

}  // namespace framework

LPCWSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor, HBRUSH background, HICON icon) {
    // Set elements don't move when others are added, so the returned name pointers stay valid; the
    // set is never freed.
    static auto* names = new std::set<std::u16string>();
    HINSTANCE instance = AfxGetInstanceHandle();
    // The name spells out the instance and all four arguments, so equal requests share one class
    // and different ones don't collide.
    std::u16string name =
        base::Format(u"Contora:%Ix:%x:%Ix:%Ix:%Ix", reinterpret_cast<UINT_PTR>(instance),
                     class_style, reinterpret_cast<UINT_PTR>(cursor),
                     reinterpret_cast<UINT_PTR>(background), reinterpret_cast<UINT_PTR>(icon));
    LPCWSTR stored = names->insert(name).first->c_str();
    WNDCLASSEXW wc;
    if (GetClassInfoExW(instance, stored, &wc)) {
        return stored;
    }
    wc = WNDCLASSEXW{};
    wc.style = class_style;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = stored;
    RegisterClassExW(&wc);
    return stored;
}
