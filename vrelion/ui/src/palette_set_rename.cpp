// Renaming a palette set in place: a one-line edit over the top of the palette area.
#include <memory>

#include "controls/dialog_codes.h"
#include "controls/message_box.h"
#include "framework/edit.h"
#include "vrelion/ui/palette.h"
#include "vrelion/ui/palette_set.h"
#include "win/keys.h"

// The edit: Enter applies, Escape or losing the focus cancels. It tells its set, which deletes
// it after the message that ended it.
class CNwUiRenameEdit : public CEdit {
public:
    explicit CNwUiRenameEdit(CNwUiPaletteSet* set) : m_set(set) {}

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_WANTALLKEYS | CEdit::WindowProc(message, wp, lp);
            case WM_KEYDOWN:
                if (wp == VK_RETURN || wp == VK_ESCAPE) {
                    Finish(wp == VK_RETURN);
                    return 0;
                }
                break;
            case WM_CHAR:
                if (wp == u'\r' || wp == 0x1B) {
                    return 0;  // handled at the key press; no beep
                }
                break;
            case WM_KILLFOCUS:
                Finish(false);
                break;
            default:
                break;
        }
        return CEdit::WindowProc(message, wp, lp);
    }

    bool m_done = false;

private:
    void Finish(bool apply) {
        if (!m_done) {
            m_set->EndRename(apply);
        }
    }
    CNwUiPaletteSet* m_set;
};

BOOL CNwUiPaletteSet::BeginRename() {
    if (!m_hWnd || m_rolledUp) {
        return FALSE;
    }
    if (m_renameEdit && m_renameEdit->GetSafeHwnd()) {
        m_renameEdit->SetFocus();
        return TRUE;
    }
    CRect area = PaletteAreaRect();
    CRect place(area.left + 2, area.top + 2, area.right - 2, area.top + 24);
    auto edit = std::make_unique<CNwUiRenameEdit>(this);
    if (!edit->CreateEx(WS_EX_CLIENTEDGE, WC_EDITW, m_name,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, place, this,
                        kRenameEditId)) {
        return FALSE;
    }
    // Above the palette, which would otherwise cover it.
    edit->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    edit->SetFont(GetWindowFont());
    edit->SetSel(0, -1);
    edit->SetFocus();
    m_renameEdit = std::move(edit);
    return TRUE;
}

CWnd* CNwUiPaletteSet::GetRenameEdit() const {
    return m_renameEdit && m_renameEdit->GetSafeHwnd() ? m_renameEdit.get() : nullptr;
}

void CNwUiPaletteSet::EndRename(bool apply) {
    auto* edit = static_cast<CNwUiRenameEdit*>(m_renameEdit.get());
    if (!edit || edit->m_done) {
        return;
    }
    if (apply) {
        CString text;
        edit->GetWindowText(text);
        if (!EditName(text)) {
            // Refused: the user keeps what was typed and may correct it.
            MessageBeep(MB_ICONWARNING);
            edit->SetSel(0, -1);
            return;
        }
    }
    edit->m_done = true;
    bool had_focus = ::GetFocus() == edit->GetSafeHwnd();
    edit->ShowWindow(SW_HIDE);
    if (had_focus) {
        CNwUiPalette* palette = GetActivePalette();
        if (palette && palette->GetSafeHwnd()) {
            palette->SetFocus();
        } else {
            SetFocus();
        }
    }
    PostMessage(kRenameDoneMessage);
}

LRESULT CNwUiPaletteSet::OnRenameDone(WPARAM, LPARAM) {
    auto* edit = static_cast<CNwUiRenameEdit*>(m_renameEdit.get());
    if (edit && edit->m_done) {
        m_renameEdit.reset();
    }
    return 0;
}
