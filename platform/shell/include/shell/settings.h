// SHGetSettings: the shell settings the palette asks for.
//
// Whether hidden entries are shown follows the user's choice, kept where this platform keeps
// it for every program: the HKCU value "Hidden" under
// "Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced" (DWORD 1 shows hidden files,
// 2 hides them; missing or of another type: hidden). fShowAllObjects and fShowSysFiles both
// report it, since this file system has no separate class of system files to hide.
// "HideFileExt" (DWORD, 0 shows extensions; missing: shown, as in the file managers here)
// gives fShowExtensions.
//
// Left out: every other flag (answered 0).
#pragma once

#include "base/types.h"

struct SHELLFLAGSTATE {
    BOOL fShowAllObjects : 1;
    BOOL fShowExtensions : 1;
    BOOL fNoConfirmRecycle : 1;
    BOOL fShowSysFiles : 1;
    BOOL fShowCompColor : 1;
    BOOL fDoubleClickInWebView : 1;
    BOOL fDesktopHTML : 1;
    BOOL fWin95Classic : 1;
    BOOL fDontPrettyPath : 1;
    BOOL fShowAttribCol : 1;
    BOOL fMapNetDrvBtn : 1;
    BOOL fShowInfoTip : 1;
    BOOL fHideIcons : 1;
    BOOL fAutoCheckSelect : 1;
    BOOL fIconsOnly : 1;
    UINT fRestFlags : 1;
};
using LPSHELLFLAGSTATE = SHELLFLAGSTATE*;

inline constexpr DWORD SSF_SHOWALLOBJECTS = 0x00000001;
inline constexpr DWORD SSF_SHOWEXTENSIONS = 0x00000002;
inline constexpr DWORD SSF_SHOWSYSFILES = 0x00000020;

// Fills the fields asked for by mask (SSF_*); the others are left as they were.
void SHGetSettings(SHELLFLAGSTATE* state, DWORD mask);
