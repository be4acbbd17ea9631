// The sample's left pane: a form view (template 168) whose tree lists the folders. Selecting
// a folder shows its items in the right pane.
#pragma once

#include "framework/form_view.h"
#include "framework/tree_ctrl.h"

class CFolderView : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CFolderView)
public:
    CFolderView();

    CTreeCtrl m_tree;

    void DoDataExchange(CDataExchange* dx) override;
    // Fills the tree and expands it.
    void OnInitialUpdate() override;
    // Selects the tree item of the folder with that index.
    BOOL SelectFolder(int index);

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    CONTORA_DECLARE_MESSAGE_MAP()
};
