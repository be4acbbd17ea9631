// Building a dialog from its template: the font and base units, the window placed in dialog
// units, the controls, WM_SETFONT and WM_INITDIALOG with its focus rule.

#include "dialog_create.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "base/text.h"
#include "controls/common_controls.h"
#include "controls/dialog.h"
#include "controls/dialog_codes.h"
#include "dialog_info.h"
#include "dialog_navigation.h"
#include "win/focus.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/message_queue.h"
#include "win/surface_dc.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// The faces that Windows dialog templates name for "the dialog font" are all drawn with the
// default GUI face here, so that templates written for Windows look as they should.
bool IsShellDialogFace(std::u16string_view face) {
    static constexpr std::array<std::u16string_view, 7> kFaces = {
        u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Microsoft Sans Serif",
        u"Tahoma",       u"Segoe UI",       u"System"};
    // Case is ignored but the whole name must match: "tahoma" is found, "Tahoma Bold" is not.
    return std::any_of(kFaces.begin(), kFaces.end(),
                       [face](std::u16string_view f) { return base::EqualsNoCase(f, face); });
}

// The template's font at its point size at 96 dpi, or null for the system font.
HFONT CreateTemplateFont(const win::DialogTemplate& t) {
    // On null the caller falls back to a stock font and has nothing to delete.
    if (!(t.style & DS_SETFONT) || t.font_size == 0) {
        return nullptr;
    }
    LOGFONTW font = gdi::DefaultGuiLogFont();
    // A negative height asks for the character height without internal leading. 8 points give 8 *
    // 96 / 72 = 10.67, so lfHeight is -11.
    font.lfHeight = -MulDivRound(t.font_size, 96, 72);
    if (!t.font_name.empty() && !IsShellDialogFace(t.font_name)) {
        std::size_t n = std::min<std::size_t>(t.font_name.size(), LF_FACESIZE - 1);
        // The default face name is wiped first, so that a shorter name leaves no tail of it
        // behind. Copying at most LF_FACESIZE - 1 characters keeps the terminator.
        std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
        std::copy_n(t.font_name.begin(), n, font.lfFaceName);
    }
    return CreateFontIndirectW(&font);
}

RECT WorkAreaOf() {
    return gdi::GetWorkArea();
}

// Top-level dialogs are moved so that they lie inside the work area.
POINT KeepInWorkArea(POINT pos, int width, int height) {
    RECT work = WorkAreaOf();
    // The left and top edges win because max is applied last. In a work area from 0 to 1000, a
    // dialog 300 wide at 900 moves to 700, while one 1200 wide gets min(x, -200) and then 0, so
    // its caption's start stays in reach.
    pos.x = std::max<LONG>(work.left, std::min<LONG>(pos.x, work.right - width));
    pos.y = std::max<LONG>(work.top, std::min<LONG>(pos.y, work.bottom - height));
    return pos;
}

}  // namespace

// The order matters: the window is made hidden, then its record, then the owner is disabled, and
// only then do the controls and WM_INITDIALOG run, since both can call code that looks the record
// up or destroys the dialog. Returns null when the dialog could not be made or did not survive its
// own creation.
HWND CreateDialogFromTemplate(HINSTANCE instance, const win::DialogTemplate& t, HWND parent,
                              DLGPROC dialog_proc, LPARAM init_param, DialogMode mode) {
    INITCOMMONCONTROLSEX icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&icc);
    if (!EnsureDialogClass()) {
        return nullptr;
    }

    DWORD style = t.style;
    DWORD ex_style = t.ex_style;
    if (style & DS_CONTROL) {
        // A dialog inside another: no frame of its own, and Tab walks into it.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        ex_style |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_MODALFRAME) {
        ex_style |= WS_EX_DLGMODALFRAME;
    }
    bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    HFONT owned_font = CreateTemplateFont(t);
    // Only a font made here goes into owned_font and is deleted with the dialog. The stock font is
    // used but not owned.
    HFONT font = owned_font ? owned_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SIZE units = DialogBaseUnitsOfFont(font);

    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height. With base units 6 by 13, a template size of 50 by 14 becomes 75 by 23 pixels (22.75
    // rounded).
    RECT frame{0, 0, MulDivRound(t.cx, units.cx, 4), MulDivRound(t.cy, units.cy, 8)};
    // Grows the client size to the full window size. The left and top edges move to zero or below,
    // and those offsets are used again for the position.
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    POINT pos{MulDivRound(t.x, units.cx, 4), MulDivRound(t.y, units.cy, 8)};

    HWND owner = nullptr;
    if (!child) {
        owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        // Centring ignores the template's x and y.
        if (style & DS_CENTER) {
            RECT work = WorkAreaOf();
            pos.x = work.left + (work.right - work.left - width) / 2;
            pos.y = work.top + (work.bottom - work.top - height) / 2;
        } else {
            // Unless DS_ABSALIGN is set, the position counts from the parent's client area. Adding
            // the frame offsets afterwards puts the dialog's client area, not its border, at that
            // point.
            if (!(style & DS_ABSALIGN) && parent) {
                ClientToScreen(parent, &pos);
            }
            pos.x += frame.left;
            pos.y += frame.top;
        }
        pos = KeepInWorkArea(pos, width, height);
    } else {
        pos.x += frame.left;
        pos.y += frame.top;
    }

    // WS_VISIBLE is held back so that the dialog does not appear half built; the end of this
    // function shows it. The DLGPROC is stored only after this call, so it does not get the
    // messages sent during creation.
    HWND dialog = CreateWindowExW(ex_style, WC_DIALOG, t.title.c_str(), style & ~WS_VISIBLE, pos.x,
                                  pos.y, width, height, child ? parent : owner, nullptr, instance,
                                  reinterpret_cast<LPVOID>(init_param));
    if (!dialog) {
        // No record holds the font yet, so it must be deleted here. From the next step on, the
        // record owns it.
        if (owned_font) {
            DeleteObject(owned_font);
        }
        return nullptr;
    }
    DialogInfo& info = EnsureDialogInfo(dialog);
    info.font = font;
    info.owned_font = owned_font;
    info.base_units = units;
    // The record keeps its own copy, so the caller's template need not outlive this call.
    info.source_template = std::make_shared<const win::DialogTemplate>(t);
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialog_proc));

    // An owner that was already disabled is not noted, so that ending this dialog does not enable
    // a window somebody else disabled.
    if (mode == DialogMode::kModal && owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        info.disabled_owner = owner;
    }
    if (style & DS_SETFONT) {
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    for (std::size_t index = 0; index < t.controls.size(); ++index) {
        const win::DialogControl& c = t.controls[index];
        // A nonzero text_id is passed as a resource ordinal in place of a string.
        LPCWSTR text = c.text_id ? MAKEINTRESOURCEW(c.text_id) : c.text.c_str();
        int x = MulDivRound(c.x, units.cx, 4);
        int y = MulDivRound(c.y, units.cy, 8);
        int cx = MulDivRound(c.cx, units.cx, 4);
        int cy = MulDivRound(c.cy, units.cy, 8);
        HWND control = CreateWindowExW(
            c.ex_style | WS_EX_NOPARENTNOTIFY, c.class_name.c_str(), text, c.style | WS_CHILD, x, y,
            cx, cy, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (!control) {
            if (t.style & DS_NOFAILCREATE) {
                continue;
            }
            // The error is kept across DestroyWindow, which may change it, so that the caller
            // learns why the control failed.
            DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Looked up again for each control instead of using the earlier reference, which would
        // dangle if the record were dropped.
        DialogInfo* current = FindDialogInfo(dialog);
        if (!current) {
            return nullptr;  // a control's creation destroyed the dialog
        }
        // The index is the place in the template, not in this list. The two differ once
        // DS_NOFAILCREATE has skipped a control.
        current->template_controls.push_back(DialogInfo::MadeControl{control, index});
        // The first default push button with a nonzero id wins; later ones do not replace it.
        if (current->default_id == 0 &&
            (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            current->default_id = c.id;
        }
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The first tab stop goes along as WPARAM, or null if there is none. A nonzero answer asks for
    // the focus to be set here; zero leaves it where the DLGPROC put it.
    LRESULT wants_focus =
        SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param);
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    // A page inside another dialog takes the focus only when it is created visible.
    if (wants_focus && (!(t.style & DS_CONTROL) || (t.style & WS_VISIBLE))) {
        // WM_INITDIALOG may have changed the controls: look for the first tab stop again.
        if (HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
            SetDialogFocus(dialog, focus);
        }
    }
    // Remembers the focus whether it was set above or by the DLGPROC itself, but only when it lies
    // inside this dialog.
    if (DialogInfo* current = FindDialogInfo(dialog)) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) {
            current->saved_focus = focus;
        }
    }
    // Tests the template's style, since the window was made without WS_VISIBLE. A template without
    // it stays hidden here, and a modal loop shows it later.
    if ((t.style & WS_VISIBLE) && !(GetWindowLongW(dialog, GWL_STYLE) & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return dialog;
}

// The pointer belongs to the dialog's record and is valid only while that record exists.
const win::DialogTemplate* GetDialogTemplate(HWND dialog) {
    DialogInfo* info = FindDialogInfo(dialog);
    return info ? info->source_template.get() : nullptr;
}

// Controls the program added itself are not in the list and give nullopt, as does a window that is
// not a dialog.
std::optional<win::ResizeRule> GetDialogItemResizeRule(HWND dialog, HWND control) {
    DialogInfo* info = FindDialogInfo(dialog);
    if (!info || !info->source_template) {
        return std::nullopt;
    }
    for (const DialogInfo::MadeControl& made : info->template_controls) {
        if (made.hwnd == control) {
            return info->source_template->controls[made.index].resize;
        }
    }
    return std::nullopt;
}

}  // namespace controls

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC dialog_proc, LPARAM init_param) {
    if (!dialog_template) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Modeless creation leaves the owner enabled.
    return controls::CreateDialogFromTemplate(instance, *dialog_template, parent, dialog_proc,
                                              init_param, controls::DialogMode::kModeless);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC dialog_proc,
                        LPARAM init_param) {
    const win::DialogTemplate* t = win::LoadDialogTemplate(instance, template_name);
    if (!t) {
        return nullptr;
    }
    return CreateDialogIndirectParamW(instance, t, parent, dialog_proc, init_param);
}
