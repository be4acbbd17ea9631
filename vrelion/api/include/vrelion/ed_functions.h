// The host calls of the editor (vred), the utilities (vrut) and the shown state of the
// palette, and the host's windows.
#pragma once

#include "fs/module.h"
#include "vrelion/resbuf.h"
#include "win/types.h"

// Asks for a line at the command line. cronly non-zero lets the answer hold spaces (only
// Enter ends it); otherwise a space ends it too. result receives at most bufLen - 1
// characters and a null; an answer that does not fit is refused with a message and asked
// for again. RTNORM with the answer; RTCAN when cancelled or when no input can be had (no
// line source: see vrelion/core/command_line.h); RTERROR for a null result or bufLen 0.
int vredGetString(int cronly, const WCHAR* prompt, WCHAR* result, std::size_t bufLen);
// Asks for a point at the command line, typed as "x,y" or "x,y,z" (z is 0 when left out;
// spaces around the numbers are allowed), or as "@dx,dy[,dz]" relative to base when base is
// given. An answer that is not a point (or "@" without a base) is refused with a message and
// asked for again. RTNORM with the point in result; RTCAN when cancelled or when no input can
// be had; RTERROR for a null result.
int vredGetPoint(const double* base, const WCHAR* prompt, double result[3]);
// Prints on the command line. The format is UTF-16, with the conversions of base::Format.
int vrutPrintf(const WCHAR* format, ...);

// Help for a command: while the command runs, the help command ('help at its prompts, or
// the UI's help key) shows topic of helpFile. RTNORM; RTERROR for a null or empty function.
int vredSetFunHelp(const WCHAR* functionName, const WCHAR* helpFile, const WCHAR* topic,
                   int command);
// Shows topic of helpFile (null or empty: the host's help file, "Help\vrelion.chm" in the
// program folder). RTNORM when shown; RTERROR when the help viewer could not show it.
int vredHelp(const WCHAR* helpFile, const WCHAR* topic, int command);

// System variables (names ignore letter case): "VCTSTATE" (RTSHORT, 0 or 1, set through
// VCTSetState), "CleanScreenState" (RTSHORT, set by CLEANSCREENON and CLEANSCREENOFF),
// "CEDISPLAY" (RTSHORT, 0 or 1, settable), "TEMPPREFIX" (RTSTR, the temporary folder with
// a trailing backslash). RTNORM with the value written into result (a string belongs to
// result and goes with vrutRelRb); RTERROR for an unknown name or a null result.
int vredGetVar(const WCHAR* name, resbuf* result);
// RTNORM when set; RTERROR for an unknown name, a read-only variable, a value of the wrong
// type or out of range. Every successful set is told to the editor reactors.
int vredSetVar(const WCHAR* name, const resbuf* value);

// Records the palette's shown state: "VCTSTATE" becomes 1 for any non-zero state, else 0.
void VCTSetState(int state);

// The file dialog: the user interface's dialog when it provides one, else a prompt on the
// command line. flags: 1 a new file (it need not exist), 16 the default names a folder,
// 32 no question about replacing an existing file; other bits are accepted and ignored.
// extension: ";"-separated suffixes without dots ("dwg;dxf"), the first one appended to a
// typed name without one. RTNORM with the chosen name in *result (one RTSTR buffer, freed
// with vrutRelRb); RTCAN when cancelled; RTERROR for a null result.
int vredGetFileNavDialog(const WCHAR* title, const WCHAR* defaultName, const WCHAR* extension,
                         const WCHAR* dialogName, int flags, resbuf** result);
// Opens the online design-content search for text. RTNORM.
int vredTarvo(const WCHAR* searchText);

// The host's windows (null until the user interface has made them) and resources.
HWND vredGetVrelFrame();
HWND vredGetVrelDwgView();
HWND vredGetVrelDockCmdLine();
HWND vdsw_vrelMainWnd();  // the main frame's window
HINSTANCE vredGetVrelResourceInstance();
// Shows or hides a control bar of the main frame (delay: at the next layout pass). FALSE
// when there is no main frame or bar is not a window.
BOOL vredShowControlBar(HWND bar, BOOL show, BOOL delay);
// Lays the main frame out again, applying delayed control bar changes.
void vredRecalcFrameLayout();
