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

// The flags are unsigned one-bit fields, so that a set flag reads as 1 (a signed one-bit
// field would hold -1).
struct SHELLFLAGSTATE {
    UINT fShowAllObjects : 1;
    UINT fShowExtensions : 1;
    UINT fNoConfirmRecycle : 1;
    UINT fShowSysFiles : 1;
    UINT fShowCompColor : 1;
    UINT fDoubleClickInWebView : 1;
    UINT fDesktopHTML : 1;
    UINT fWin95Classic : 1;
    UINT fDontPrettyPath : 1;
    UINT fShowAttribCol : 1;
    UINT fMapNetDrvBtn : 1;
    UINT fShowInfoTip : 1;
    UINT fHideIcons : 1;
    UINT fAutoCheckSelect : 1;
    UINT fIconsOnly : 1;
    UINT fRestFlags : 1;
};
using LPSHELLFLAGSTATE = SHELLFLAGSTATE*;

inline constexpr DWORD SSF_SHOWALLOBJECTS = 0x00000001;
inline constexpr DWORD SSF_SHOWEXTENSIONS = 0x00000002;
inline constexpr DWORD SSF_SHOWSYSFILES = 0x00000020;

// Fills the fields asked for by mask (SSF_*); the others are left as they were. An export
// with its plain name, as programs look it up at run time: GetProcAddress on
// LoadLibraryW("shell32.dll"), which is the build's bin/shell32.dll, a link to this library.
extern "C" __attribute__((visibility("default"))) void SHGetSettings(SHELLFLAGSTATE* state,
                                                                     DWORD mask);
