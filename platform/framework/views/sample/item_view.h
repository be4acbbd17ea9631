// The sample's right pane: a form view (template 169) whose list shows the items of the
// folder selected on the left, in report mode with name, size and type columns.
#pragma once

#include "framework/form_view.h"
#include "framework/list_ctrl.h"
#include "sample_content.h"

class CItemView : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CItemView)
public:
    CItemView();

    CListCtrl m_list;

    void DoDataExchange(CDataExchange* dx) override;
    // Makes the columns.
    void OnInitialUpdate() override;
    void ShowFolder(const sample::Folder& folder);

protected:
    void OnSize(UINT type, int cx, int cy);
    CONTORA_DECLARE_MESSAGE_MAP()
};
