// Text output: TextOutW, ExtTextOutW and DrawTextW, laid out and drawn with pango.
#pragma once

#include "win/types.h"

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

// At (x, y), the top left of the text's cell; an opaque background mode fills the cell with the
// background colour first.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length);
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED clips to it. Character
// spacing (dx) is not applied: the font's own advances are used.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const INT* dx);
// Length -1: null-terminated. Answers the text's height (with DT_VCENTER or DT_BOTTOM, the
// offset from rect->top to the bottom of the text), 0 on failure. Ellipses are three full
// stops. With DT_MODIFYSTRING (and an ellipsis flag) the shortened text is written back into
// `text`, which must have room for 4 more characters.
int DrawTextW(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format);
