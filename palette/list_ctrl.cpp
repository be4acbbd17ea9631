/*
 * Handles the item list's focus keys before the control sees them, and reports a gained focus to
 * the pane group. Keys not used here go to the group's PaneKeyDown, then to the base class.
 */
#include "palette/list_ctrl.h"

#include "content/content_view.h"
#include "palette/navigator_view.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "win/keys.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtListCtrl, CListCtrl)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtListCtrl, CListCtrl)
CONTORA_ON_WM_SETFOCUS()
CONTORA_END_MESSAGE_MAP()

CVrCtListCtrl::CVrCtListCtrl() = default;

CVrCtListCtrl::~CVrCtListCtrl() = default;

BOOL CVrCtListCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || pMsg->hwnd != m_hWnd)
        return CListCtrl::PreTranslateMessage(pMsg);
    CVrCtViewFrame* group = CVrCtViewFrame::FromPane(this);
    CVrCtSplitterFrame* frame = group ? group->GetSplitterFrame() : nullptr;
    // Outside a pane group with a splitter the list keeps its standard keys.
    if (!frame)
        return CListCtrl::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_TAB) {
        // A negative state means the key is down.
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        if (shift && frame->m_treeShown) {
            if (group->OnlineTabTakesFocus())
                return TRUE;
            if (CVrCtNavigatorView* navigator = frame->NavigatorPane())
                navigator->GetTreeCtrl().SetFocus();
            // TRUE consumes the Tab even without a navigator, so it is not processed further.
            return TRUE;
        }
        group->FocusTabStrip();
        return TRUE;
    }
    if (pMsg->wParam == VK_F5) {
        group->RefreshFromPane();
        return TRUE;
    }
    if (group->PaneKeyDown(*pMsg))
        return TRUE;
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CVrCtListCtrl::OnSetFocus(CWnd* pOldWnd) {
    // The control's own focus handling runs before the group is told.
    Default();
    if (CVrCtViewFrame* group = CVrCtViewFrame::FromPane(this))
        group->PaneFocused(this);
}
