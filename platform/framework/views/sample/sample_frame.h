// The sample's frame: a status bar along the bottom and a 1 × 2 splitter in the rest, the
// folder pane on the left and the item pane on the right.
#pragma once

#include "framework/frame_wnd.h"
#include "framework/splitter_wnd.h"
#include "status_bar.h"

class CFolderView;
class CItemView;

class CSampleFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNCREATE(CSampleFrame)
public:
    CFolderView* FolderView() const;
    CItemView* ItemView() const;
    CSplitterWnd& Splitter() { return m_splitter; }
    CSampleStatusBar& StatusBar() { return m_status; }
    // Lists the folder's items on the right and counts them in the status bar.
    void ShowFolder(int index);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    CSplitterWnd m_splitter;
    CSampleStatusBar m_status;
};
