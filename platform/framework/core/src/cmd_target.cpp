/*
 * Routes commands, control notifications and user-interface updates to handlers found in message
 * maps, and lets those handlers change a menu item or control through CCmdUI. DoUpdate sends the
 * CCmdUI itself through OnCmdMsg; the handler calls Enable, SetCheck, SetRadio or SetText on it,
 * and each of these acts on the menu if there is one and otherwise on the control. Two flags carry
 * the outcome back: m_bContinueRouting tells whether the handler declined, and m_bEnableChanged
 * whether it decided the enabled state.
 */
#include "framework/cmd_target.h"

#include "controls/button.h"
#include "controls/dialog_codes.h"
#include "framework/app.h"
#include "framework/menu.h"
#include "framework/message_map.h"
#include "framework/wait_cursor.h"
#include "framework/wnd.h"
#include "win/message_queue.h"

CONTORA_IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const framework::MessageMap* CCmdTarget::GetThisMessageMap() {
    // The single default entry ends the list, and the null base map ends the search up the class
    // chain.
    static const framework::MessageMapEntry entries[] = {framework::MessageMapEntry{}};
    static const framework::MessageMap map{nullptr, entries};
    return &map;
}

const framework::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    using framework::EntryKind;
    framework::DispatchArgs args;
    args.id = nID;
    EntryKind kind = EntryKind::kCommand;
    UINT code = static_cast<UINT>(nCode) & 0xFFFF;
    if (nCode == CN_UPDATE_COMMAND_UI) {
        kind = EntryKind::kUpdateCommandUI;
        args.cmd_ui = static_cast<CCmdUI*>(pExtra);
    } else if (HIWORD(static_cast<DWORD>(nCode)) == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!notify || !notify->pNMHDR) {
            return FALSE;
        }
        kind = EntryKind::kNotify;
        args.nmhdr = notify->pNMHDR;
        args.notify_result = notify->pResult;
        // The full code is taken from the header, because the low word computed above would cut
        // notification codes, many of which are negative values.
        code = notify->pNMHDR->code;
    }
    auto matches = [&](const framework::MessageMapEntry& e) {
        return e.kind == kind && nID >= e.first_id && nID <= e.last_id &&
               (kind == EntryKind::kUpdateCommandUI || e.code == code);
    };
    // With pHandlerInfo set this is only a query: the matching entry is reported and no handler
    // runs.
    if (pHandlerInfo) {
        const framework::MessageMapEntry* entry = framework::FindInMap(GetMessageMap(), matches);
        if (!entry) {
            return FALSE;
        }
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    LRESULT ignored = 0;
    if (kind == EntryKind::kNotify && !args.notify_result) {
        // Handlers can then write a result even when the caller did not ask for one.
        args.notify_result = &ignored;
    }
    if (kind == EntryKind::kUpdateCommandUI) {
        // The flag is cleared so that only this handler can set it. If it does, the update counts
        // as not handled, and the flag is cleared again for the next target.
        args.cmd_ui->m_bContinueRouting = FALSE;
    }
    if (!framework::DispatchToMap(GetMessageMap(), this, args, matches)) {
        return FALSE;
    }
    if (kind == EntryKind::kUpdateCommandUI) {
        BOOL handled = !args.cmd_ui->m_bContinueRouting;
        args.cmd_ui->m_bContinueRouting = FALSE;
        return handled;
    }
    return TRUE;
}

// The wait methods pass 1, -1 or 0 to begin, end or restore. They go through the application when
// there is one, so its override sees the call.
void CCmdTarget::BeginWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : framework::DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : framework::DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : framework::DoWaitCursor(0);
}

// CCmdUI.

void CCmdUI::Enable(BOOL on) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        // A control losing the enabled state while it has the focus hands the focus on.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) {
            if (CWnd* parent = m_pOther->GetParent()) {
                parent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
            }
        }
        m_pOther->EnableWindow(on);
    }
    // This is set even for TRUE, and with neither menu nor control, so that DoUpdate will not
    // override the handler's decision.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on) {
    if (m_pMenu) {
        MENUITEMINFOW info;
        // Type and state are read first and written back with single bits changed, so a grayed
        // item, for example, stays grayed.
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE)) {
            info.fType = on ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            info.fState = on ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
            m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
        }
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCWSTR text) {
    if (m_pMenu) {
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // ModifyMenu replaces the item's flags, so those to be preserved are read and passed back
        // in.
        UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep, m_nID, text);
    } else if (m_pOther) {
        CString current;
        m_pOther->GetWindowText(current);
        // Updates run repeatedly during idle time; skipping equal text avoids needless repainting.
        if (current != text) {
            m_pOther->SetWindowText(text);
        }
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler) {
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disable_if_no_handler && !m_bEnableChanged) {
        // No handler has called Enable, so the item is enabled exactly if a command handler
        // exists. Passing info makes the base OnCmdMsg look it up without executing the command.
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
