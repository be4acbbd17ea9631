#include "vrelion/ui/tab_dialog.h"

CONTORA_IMPLEMENT_DYNAMIC(CNwUiTabChildDialog, CNwUiDialog)
CONTORA_IMPLEMENT_DYNAMIC(CVrUiTabChildDialog, CNwUiTabChildDialog)

CNwUiTabChildDialog::CNwUiTabChildDialog(UINT template_id, CWnd* parent, HINSTANCE resources)
    : CNwUiDialog(template_id, parent, resources) {}

// A page sits inside the main dialog: no caption, frame or pop-up style, shown by the tab.
void CNwUiTabChildDialog::AdjustTemplate(win::DialogTemplate& dialog_template) {
    dialog_template.style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE |
                               WS_BORDER | DS_MODALFRAME);
    dialog_template.style |= WS_CHILD | DS_CONTROL;
}

BOOL CNwUiTabChildDialog::CreatePage(UINT template_id, HINSTANCE resources, CWnd* main_dialog) {
    ChangeTemplate(template_id, resources);
    return Create(main_dialog);
}
