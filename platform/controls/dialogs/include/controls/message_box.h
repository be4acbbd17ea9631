// Message boxes: a modal dialog with an icon, a text sized to fit, and a row of buttons.
// MessageBeep itself is the window manager's (win/message_queue.h); a message box sounds the
// beep of its icon when it opens.
//
// Left out: MB_HELP (no Help button), MB_USERICON, MB_RTLREADING, MB_SERVICE_NOTIFICATION.
#pragma once

#include "controls/dialog.h"
#include "win/types.h"

// Button sets.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;

// Icons (also the beep types of MessageBeep).
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// The default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

// Modality and placement.
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_MODEMASK = 0x00003000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_NOFOCUS = 0x00008000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_RIGHT = 0x00080000;

// The control ids of the message text and the icon inside a message box.
inline constexpr int kMessageBoxTextId = 0xFFFF;
inline constexpr int kMessageBoxIconId = 0x0440;

// Shows the box modally over `owner` (its top-level window is disabled while the box runs and
// enabled again after; the focus goes back where it was) and answers the id of the button
// chosen: IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN, IDCONTINUE.
// A null caption shows "Error", as on Windows. Escape and the close box answer IDCANCEL when
// there is a Cancel button, IDOK for a box with the single OK button, and do nothing
// otherwise; Enter presses the focused button, which starts as the default one. A null owner
// disables nothing, unless MB_TASKMODAL disables every top-level window. 0 for an unknown
// button set. Headless with nobody to answer, the default button is the answer.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
