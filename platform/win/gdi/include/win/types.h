// The handle, geometry and message types shared by every part of the window system.
#pragma once

#include "base/types.h"

// Handles are pointers to distinct incomplete types, so that passing a bitmap where a window is
// expected does not compile. GDI objects also convert to the generic HGDIOBJ.
#define CONTORA_DECLARE_HANDLE(name) \
    struct name##__;                 \
    using name = name##__*

CONTORA_DECLARE_HANDLE(HWND);
CONTORA_DECLARE_HANDLE(HDC);
CONTORA_DECLARE_HANDLE(HBITMAP);
CONTORA_DECLARE_HANDLE(HBRUSH);
CONTORA_DECLARE_HANDLE(HPEN);
CONTORA_DECLARE_HANDLE(HFONT);
CONTORA_DECLARE_HANDLE(HRGN);
CONTORA_DECLARE_HANDLE(HICON);
CONTORA_DECLARE_HANDLE(HMENU);
CONTORA_DECLARE_HANDLE(HIMAGELIST_OPAQUE);
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HIMAGELIST = HIMAGELIST_OPAQUE;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
inline constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
inline constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Message parameters pack points as two signed 16-bit halves.
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(MAKELONG(low, high));
}
inline constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
}
inline constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
}

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Resource names are strings or 16-bit ids carried in the pointer.
#define MAKEINTRESOURCEW(i) \
    (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
inline bool IS_INTRESOURCE(LPCWSTR name) {
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}
