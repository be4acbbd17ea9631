// The status bar ("msctls_statusbar32"): one or more panes (or one simple pane) docked at the
// bottom of its parent, with a size grip. Owner-drawn panes (SBT_OWNERDRAW is kept but drawn as
// text), pane icons and pane tooltips are not provided.
#pragma once

#include "win/messages.h"
#include "win/types.h"

inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr DWORD SBARS_TOOLTIPS = 0x0800;

// Styles of the common controls that place themselves in their parent.
inline constexpr DWORD CCS_TOP = 0x0001;
inline constexpr DWORD CCS_NOMOVEY = 0x0002;
inline constexpr DWORD CCS_BOTTOM = 0x0003;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
inline constexpr DWORD CCS_ADJUSTABLE = 0x0020;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;

inline constexpr UINT SB_SETTEXTW = WM_USER + 11;
inline constexpr UINT SB_GETTEXTW = WM_USER + 13;
inline constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
inline constexpr UINT SB_GETBORDERS = WM_USER + 7;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;

// The pane index of the simple pane, and the drawing types in the high byte of SB_SETTEXTW's
// wParam (kept and answered by SB_GETTEXTW; SBT_NOBORDERS and SBT_POPOUT change the look).
inline constexpr WPARAM SB_SIMPLEID = 0x00FF;
inline constexpr WORD SBT_NOBORDERS = 0x0100;
inline constexpr WORD SBT_POPOUT = 0x0200;
inline constexpr WORD SBT_RTLREADING = 0x0400;
inline constexpr WORD SBT_NOTABPARSING = 0x0800;
inline constexpr WORD SBT_OWNERDRAW = 0x1000;

// WM_NOTIFY code when SB_SIMPLE switches the mode.
inline constexpr UINT SBN_FIRST = static_cast<UINT>(-880);
inline constexpr UINT SBN_SIMPLEMODECHANGE = SBN_FIRST - 0;
