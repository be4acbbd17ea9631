/*
 * Takes the navigator tree's keys as they leave the message queue and reports when the tree gains
 * the focus. The tree stores no link to its surroundings: each handler looks up the pane group
 * through the parent windows when the event comes, and outside such a group the tree acts as a
 * plain tree control.
 */
#include "palette/tree_ctrl.h"

#include "content/content_view.h"
#include "palette/list_ctrl.h"
#include "palette/palette_view.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "win/keys.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtTreeCtrl, CTreeCtrl)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtTreeCtrl, CTreeCtrl)
CONTORA_ON_WM_SETFOCUS()
CONTORA_END_MESSAGE_MAP()

CVrCtTreeCtrl::CVrCtTreeCtrl() = default;

CVrCtTreeCtrl::~CVrCtTreeCtrl() = default;

BOOL CVrCtTreeCtrl::PreTranslateMessage(MSG* pMsg) {
    // Parents are offered their children's messages too, so keys typed into a label edit box
    // inside the tree are left to that box.
    if (pMsg->message != WM_KEYDOWN || pMsg->hwnd != m_hWnd)
        return CTreeCtrl::PreTranslateMessage(pMsg);
    CVrCtViewFrame* group = CVrCtViewFrame::FromPane(this);
    if (!group)
        return CTreeCtrl::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_TAB) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        VrCtContentView* view = group->GetContentView();
        const bool history = view && view->GetTabIndex() == VrCtContentView::kHistoryTab;
        CVrCtPaletteView* palette =
            group->GetSplitterFrame() ? group->GetSplitterFrame()->PalettePane() : nullptr;
        if (!shift && !history && palette)
            palette->GetListCtrl().SetFocus();
        else
            group->FocusTabStrip();
        return TRUE;
    }
    if (pMsg->wParam == VK_F5) {
        group->RefreshFromPane();
        return TRUE;
    }
    // Asked after Tab and F5, which therefore never reach the host.
    if (group->PaneKeyDown(*pMsg))
        return TRUE;
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

void CVrCtTreeCtrl::OnSetFocus(CWnd* pOldWnd) {
    Default();
    if (CVrCtViewFrame* group = CVrCtViewFrame::FromPane(this))
        group->PaneFocused(this);
}
