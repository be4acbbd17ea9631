/*
 * Creates a tooltip control and limits its tip width so long texts wrap.
 */
#include "vrelion/ui/tool_tip.h"

CONTORA_IMPLEMENT_DYNAMIC(CNwToolTipCtrl, CToolTipCtrl)

BOOL CNwToolTipCtrl::Create(CWnd* parent, DWORD style) {
    if (!CToolTipCtrl::Create(parent, style)) {
        return FALSE;
    }
    SetMaxTipWidth(kMaxTipWidth);
    return TRUE;
}
