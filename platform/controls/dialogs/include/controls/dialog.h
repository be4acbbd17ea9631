// Dialogs from templates (win/dialog_template.h): creating modeless and modal dialogs, the
// dialog class "#32770" and its default procedure, the dialog manager (keyboard navigation
// with IsDialogMessageW) and the calls on dialog items.
//
// Left out: DLGTEMPLATE memory layouts (templates are win::DialogTemplate, parsed by the
// resources part), DS_SYSMODAL and DS_CENTERMOUSE positioning, WM_CHANGEUISTATE focus-cue
// hiding (focus rectangles always show), dialog menus and DlgDirList.
#pragma once

#include <optional>

#include "fs/module.h"
#include "win/dialog_template.h"
#include "win/types.h"

// Template styles (the low word of a dialog's style).
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_NOFAILCREATE = 0x0010;
inline constexpr DWORD DS_LOCALEDIT = 0x0020;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Dialog results and the ids of the standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// The dialog class and the window data it keeps for its dialog procedure.
inline constexpr LPCWSTR WC_DIALOG = u"#32770";
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(void*));
inline constexpr int DLGWINDOWEXTRA = 30;

// Messages of the dialog class.
inline constexpr UINT DM_GETDEFID = 0x0400;  // WM_USER
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr UINT DM_REPOSITION = 0x0402;
// The high word of DM_GETDEFID's answer when the dialog has a default button.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_ENTERIDLE reasons (wParam) and the modal loops' message filter codes.
inline constexpr WPARAM MSGF_DIALOGBOX = 0;
inline constexpr WPARAM MSGF_MESSAGEBOX = 1;
inline constexpr WPARAM MSGF_MENU = 2;

// Answers TRUE when it handled the message (the answer to the sender is then in
// DWLP_MSGRESULT, except for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM,
// WM_CHARTOITEM and WM_QUERYDRAGICON, whose answer is the return value itself).
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCDLGTEMPLATEW = const win::DialogTemplate*;

// Creates the dialog and its controls, sends WM_SETFONT and WM_INITDIALOG (focus on the first
// tab stop when it answers TRUE) and shows it when the template has WS_VISIBLE. Every control
// class of the common controls is registered first (InitCommonControlsEx). Null with the
// error when the template is missing or a control cannot be created (unless
// DS_NOFAILCREATE). The instance is the module of the template and of the controls.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC dialog_proc, LPARAM init_param);
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC dialog_proc,
                        LPARAM init_param);
inline HWND CreateDialogW(HINSTANCE instance, LPCWSTR template_name, HWND parent,
                          DLGPROC dialog_proc) {
    return CreateDialogParamW(instance, template_name, parent, dialog_proc, 0);
}

// Creates the dialog, disables its owner (the top-level window of `parent`) and runs the
// modal loop until EndDialog; then re-enables the owner, gives the focus back to the window
// that had it, destroys the dialog and answers the EndDialog result. -1 when the dialog
// cannot be created. Headless with nobody to answer, the dialog gets IDCANCEL as a command
// and, if it stays open, ends with IDCANCEL (controls/modal_answer.h).
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC dialog_proc, LPARAM init_param);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC dialog_proc,
                        LPARAM init_param);
inline INT_PTR DialogBoxW(HINSTANCE instance, LPCWSTR template_name, HWND parent,
                          DLGPROC dialog_proc) {
    return DialogBoxParamW(instance, template_name, parent, dialog_proc, 0);
}

// Stores the result, re-enables the owner of a modal dialog and hides the dialog; the modal
// loop ends after the message being handled. A modeless dialog is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The procedure of the dialog class: calls the DLGPROC of DWLP_DLGPROC first, then does the
// dialog's default handling (default button, focus saved on deactivation and restored,
// WM_NEXTDLGCTL, WM_CLOSE as an IDCANCEL command, the background from WM_CTLCOLORDLG).
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

// The dialog manager: Tab and Shift+Tab through WS_TABSTOP controls (into WS_EX_CONTROLPARENT
// children), arrow keys within WS_GROUP groups, Enter for the default (or focused) push
// button, Escape for IDCANCEL, mnemonics on buttons and on labels. TRUE when the message was
// for the dialog or one of its descendants (it was then handled or dispatched).
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

// In the order Tab follows: the children in z-order, with the children of visible, enabled
// WS_EX_CONTROLPARENT children in their place. Only visible, enabled controls count.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// The leading decimal number of the item's text after leading blanks (with a sign when
// is_signed); *translated is FALSE when there is no number or it does not fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other buttons whose ids lie between first and last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

// Dialog units to pixels with the dialog's base units (those of its font).
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: average character width in the low word, height in the
// high word.
LONG GetDialogBaseUnits();

namespace controls {

// The template a dialog was made from (a copy owned by the dialog), for the resizable dialog
// class of the host, which applies the resize rules. Null for a window that is no dialog.
const win::DialogTemplate* GetDialogTemplate(HWND dialog);
// The resize rule of one of the dialog's controls made from its template.
std::optional<win::ResizeRule> GetDialogItemResizeRule(HWND dialog, HWND control);

// Dialog base units of a font: the average width of the 52 letters A-Z and a-z, rounded as
// Windows rounds it, and the font's cell height.
SIZE DialogBaseUnitsOfFont(HFONT font);

}  // namespace controls
