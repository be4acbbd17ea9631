// The animation control ("SysAnimate32"): plays the frames of an animation strip resource
// (type "AVI", win::LoadAnimationStrip) on the window system's timers. Opening a file by path
// is not provided.
#pragma once

#include "win/messages.h"
#include "win/types.h"

inline constexpr DWORD ACS_CENTER = 0x0001;
inline constexpr DWORD ACS_TRANSPARENT = 0x0002;
inline constexpr DWORD ACS_AUTOPLAY = 0x0004;
inline constexpr DWORD ACS_TIMER = 0x0008;

// ACM_OPENW: wParam the module, lParam the resource id (MAKEINTRESOURCEW) or name; a null
// lParam closes. ACM_PLAY: wParam the repeat count (-1 forever), lParam MAKELONG(from, to)
// with to = -1 for the last frame; from = to shows that frame (a seek). ACM_STOP stops.
inline constexpr UINT ACM_OPENW = WM_USER + 103;
inline constexpr UINT ACM_PLAY = WM_USER + 101;
inline constexpr UINT ACM_STOP = WM_USER + 102;
inline constexpr UINT ACM_ISPLAYING = WM_USER + 104;

// Notifications (WM_COMMAND, high word of wParam).
inline constexpr WORD ACN_START = 1;
inline constexpr WORD ACN_STOP = 2;
