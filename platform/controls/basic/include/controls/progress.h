// The progress bar ("msctls_progress32"): a position within a range, drawn as a filled bar
// (smooth with PBS_SMOOTH, in blocks otherwise). Marquee and vertical bars are not provided.
#pragma once

#include "win/image_list.h"  // CLR_DEFAULT
#include "win/messages.h"
#include "win/types.h"

inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
inline constexpr UINT PBM_GETSTEP = WM_USER + 13;
inline constexpr UINT PBM_GETBKCOLOR = WM_USER + 14;
inline constexpr UINT PBM_GETBARCOLOR = WM_USER + 15;
inline constexpr UINT PBM_SETBKCOLOR = 0x2001;  // CCM_SETBKCOLOR

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};
