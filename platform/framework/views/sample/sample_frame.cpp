/*
 * Builds the frame's status bar and two panes and carries a folder choice to both. ShowFolder
 * takes an index into sample::Folders(), fills the item pane and writes the count into the status
 * bar.
 */
#include "sample_frame.h"

#include "folder_view.h"
#include "item_view.h"
#include "sample_content.h"
#include "sample_ids.h"

CONTORA_IMPLEMENT_DYNCREATE(CSampleFrame, CFrameWnd)

CONTORA_BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
CONTORA_ON_WM_CREATE()
CONTORA_END_MESSAGE_MAP()

int CSampleFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    if (!m_status.Create(this)) {
        return -1;
    }
    CString ready;
    ready.LoadString(sample::kReadyString);
    m_status.SetText(ready);
    // Laid out again now that the bar exists, so that it gets its strip.
    RecalcLayout();
    return 0;
}

BOOL CSampleFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    // The folder pane takes a third: a width of 720 gives 240. A width of zero or below, as
    // CW_USEDEFAULT is, counts as 600 and gives 200.
    int width = lpcs->cx > 0 ? lpcs->cx : 600;
    return m_splitter.CreateStatic(this, 1, 2) &&
           m_splitter.CreateView(0, 0, CONTORA_RUNTIME_CLASS(CFolderView), CSize(width / 3, 0),
                                 pContext) &&
           m_splitter.CreateView(0, 1, CONTORA_RUNTIME_CLASS(CItemView), CSize(0, 0), pContext);
}

CFolderView* CSampleFrame::FolderView() const {
    return dynamic_cast<CFolderView*>(m_splitter.GetPane(0, 0));
}

CItemView* CSampleFrame::ItemView() const {
    return dynamic_cast<CItemView*>(m_splitter.GetPane(0, 1));
}

void CSampleFrame::ShowFolder(int index) {
    auto folders = sample::Folders();
    // Tested for a negative value first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= folders.size()) {
        return;
    }
    const sample::Folder& folder = folders[static_cast<std::size_t>(index)];
    if (CItemView* items = ItemView()) {
        items->ShowFolder(folder);
    }
    CString count;
    // Index 2 gives "5 items in Blocks".
    count.Format(sample::kCountString, static_cast<int>(folder.items.size()), folder.name);
    m_status.SetText(count);
}
