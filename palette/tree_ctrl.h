// CVrCtTreeCtrl: the navigator pane's tree control (control 1009 of the navigator's form).
// Keys (key-down): Tab goes to the item list of the pane group, except in the history tab;
// Shift+Tab, and Tab in the history tab, go to the tab strip; F5 refreshes the palette.
// Gaining the focus makes the tree the host's remembered focus pane.
#pragma once

#include "framework/tree_ctrl.h"

class CVrCtTreeCtrl : public CTreeCtrl {
    CONTORA_DECLARE_DYNAMIC(CVrCtTreeCtrl)
public:
    CVrCtTreeCtrl();
    ~CVrCtTreeCtrl() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSetFocus(CWnd* pOldWnd);

    CONTORA_DECLARE_MESSAGE_MAP()
};
