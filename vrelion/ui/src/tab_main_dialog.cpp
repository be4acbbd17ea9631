#include "base/text.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/tab_control.h"
#include "vrelion/ui/tab_dialog.h"
#include "win/keys.h"

CONTORA_IMPLEMENT_DYNAMIC(CNwUiTabMainDialog, CNwUiDialog)
CONTORA_IMPLEMENT_DYNAMIC(CVrUiTabMainDialog, CNwUiTabMainDialog)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiTabMainDialog, CNwUiDialog)
CONTORA_ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
CONTORA_END_MESSAGE_MAP()

CNwUiTabMainDialog::CNwUiTabMainDialog(UINT template_id, CWnd* parent, HINSTANCE resources)
    : CNwUiDialog(template_id, parent, resources) {}

BOOL CNwUiTabMainDialog::OnInitDialog() {
    if (const win::DialogTemplate* dialog_template = GetTemplate()) {
        for (const win::DialogControl& control : dialog_template->controls) {
            if (base::EqualsNoCase(control.class_name, WC_TABCONTROLW) &&
                m_tab.SubclassDlgItem(static_cast<UINT>(control.id), this)) {
                // The pages lie above the tab in the z-order; the tab must not paint them over.
                m_tab.ModifyStyle(0, WS_CLIPSIBLINGS);
                m_tab.m_resources = GetResourceModule();
                break;
            }
        }
    }
    return CNwUiDialog::OnInitDialog();
}

void CNwUiTabMainDialog::SetDefaultButton(UINT id) {
    const DWORD old = GetDefID();
    SetDefID(id);
    // A default that came from the template's BS_DEFPUSHBUTTON is not known to DM_SETDEFID,
    // so its look is taken away here.
    if (HIWORD(old) == DC_HASDEFID && LOWORD(old) != id) {
        if (CWnd* previous = GetDescendantWindow(LOWORD(old))) {
            previous->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
    }
}

LRESULT CNwUiTabMainDialog::OnNextDlgCtl(WPARAM wp, LPARAM lp) {
    const bool keyboard_step = lp == 0;
    if (keyboard_step && (GetKeyState(VK_CONTROL) & 0x8000) && m_tab.GetTabCount() > 1) {
        m_tab.SwitchTab(wp == 0);
        return 0;
    }
    return Default();
}
