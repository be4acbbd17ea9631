// The notification codes every common control shares (WM_NOTIFY with an NMHDR first), the
// answers to WM_NOTIFYFORMAT, and the ranges of the list view's and the header's own codes.
// One definition for every control part, so that headers of several parts can be included
// together.
#pragma once

#include "win/types.h"

inline constexpr UINT NM_FIRST = 0;
inline constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
inline constexpr UINT NM_HOVER = NM_FIRST - 13;
inline constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

// WM_NOTIFYFORMAT's answers: the control's notifications carry ANSI or UTF-16 text.
inline constexpr LRESULT NFR_ANSI = 1;
inline constexpr LRESULT NFR_UNICODE = 2;

inline constexpr UINT LVN_FIRST = 0U - 100U;
inline constexpr UINT LVN_LAST = 0U - 199U;
inline constexpr UINT HDN_FIRST = 0U - 300U;
inline constexpr UINT HDN_LAST = 0U - 399U;
