/*
 * Shows the sample's folders as a tree filling a form view and reports the selected one to the
 * frame. Each tree item carries its folder's index in sample::Folders() as item data, which
 * SelectFolder searches for and OnSelChanged passes to ShowFolder.
 */
#include "folder_view.h"

#include <vector>

#include "framework/data_exchange.h"
#include "sample_content.h"
#include "sample_frame.h"
#include "sample_ids.h"

CONTORA_IMPLEMENT_DYNCREATE(CFolderView, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CFolderView, CFormView)
CONTORA_ON_WM_SIZE()
CONTORA_ON_NOTIFY(TVN_SELCHANGEDW, sample::kTreeId, OnSelChanged)
CONTORA_END_MESSAGE_MAP()

CFolderView::CFolderView() : CFormView(sample::kFolderTemplate) {}

void CFolderView::DoDataExchange(CDataExchange* dx) {
    CFormView::DoDataExchange(dx);
    DDX_Control(dx, sample::kTreeId, m_tree);
}

void CFolderView::OnInitialUpdate() {
    // Must come first: its UpdateData(FALSE) runs DoDataExchange, which attaches m_tree.
    CFormView::OnInitialUpdate();
    m_tree.DeleteAllItems();
    std::vector<HTREEITEM> items;
    for (const sample::Folder& folder : sample::Folders()) {
        // Parents must precede their children in Folders(): a folder with parent 2 needs items[2]
        // already filled.
        HTREEITEM parent =
            folder.parent < 0 ? TVI_ROOT : items[static_cast<std::size_t>(folder.parent)];
        HTREEITEM item = m_tree.InsertItem(folder.name, parent);
        m_tree.SetItemData(item, items.size());
        items.push_back(item);
    }
    for (HTREEITEM item : items) {
        m_tree.Expand(item, TVE_EXPAND);
    }
}

BOOL CFolderView::SelectFolder(int index) {
    // The walk skips items under a collapsed parent, so a folder hidden that way gives FALSE.
    for (HTREEITEM item = m_tree.GetRootItem(); item;
         item = m_tree.GetNextItem(item, TVGN_NEXTVISIBLE)) {
        if (static_cast<int>(m_tree.GetItemData(item)) == index) {
            return m_tree.SelectItem(item);
        }
    }
    return FALSE;
}

void CFolderView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    // The pane is as large as its window: nothing to scroll, the tree fills it.
    SetScaleToFitSize(CSize(cx, cy));
    // Looking the tree up by id works before m_tree is attached, and skips the move while no
    // control exists.
    if (HWND tree = ::GetDlgItem(m_hWnd, sample::kTreeId)) {
        ::MoveWindow(tree, 0, 0, cx, cy, TRUE);
    }
}

void CFolderView::OnSelChanged(NMHDR* header, LRESULT* result) {
    auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    if (auto* frame = dynamic_cast<CSampleFrame*>(GetParentFrame());
        frame && change->itemNew.hItem) {
        frame->ShowFolder(static_cast<int>(m_tree.GetItemData(change->itemNew.hItem)));
    }
    *result = 0;
}
