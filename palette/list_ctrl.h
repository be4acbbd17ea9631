// CVrCtListCtrl: the palette pane's item list (control 1008 of the palette's form).
// Keys (key-down): Shift+Tab with the tree shown goes to the tree (unless the online tab takes
// the focus); Tab, and Shift+Tab with the tree hidden, go to the tab strip; F5 refreshes.
// Gaining the focus makes the list the host's remembered focus pane.
#pragma once

#include "framework/list_ctrl.h"

class CVrCtListCtrl : public CListCtrl {
    CONTORA_DECLARE_DYNAMIC(CVrCtListCtrl)
public:
    CVrCtListCtrl();
    ~CVrCtListCtrl() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSetFocus(CWnd* pOldWnd);

    CONTORA_DECLARE_MESSAGE_MAP()
};
