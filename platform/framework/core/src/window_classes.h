// The window classes the framework creates its windows with: its own classes (the framework's
// window procedure, DefWindowProcW behind it) and superclasses of other classes registered
// under the same name in a module of the framework's own.
#pragma once

#include "fs/module.h"
#include "win/types.h"

namespace framework {

struct CreationClass {
    LPCWSTR class_name = nullptr;  // the class to create the window of
    HINSTANCE instance = nullptr;  // the module to create the window with
    WNDPROC super = nullptr;       // what the window's object passes unhandled messages to
};

// The class to create a window of `class_name` with (null: the framework's default class),
// registering the default class or the superclass on first use. False when no such class
// exists.
bool PrepareCreationClass(LPCWSTR class_name, CreationClass* out);

// The procedure behind a window that runs the framework's procedure without an object: the
// original procedure of a superclassed class, else DefWindowProcW.
WNDPROC OriginalProcedureOf(HWND hwnd);

}  // namespace framework
