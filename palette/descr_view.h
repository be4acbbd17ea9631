// CVrCtDescrView: the description pane (form template 171): the edit control 1010 into which
// the owning content view writes the selected item's description, below a close button in
// the top right corner. F5 refreshes the palette.
#pragma once

#include "framework/edit.h"
#include "framework/form_view.h"
#include "palette/preview_close_button.h"

class CVrCtViewFrame;

class CVrCtDescrView : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CVrCtDescrView)
public:
    static constexpr UINT kTemplate = 171;
    static constexpr UINT kEditId = 1010;

    CVrCtDescrView();
    ~CVrCtDescrView() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    CEdit& GetEditCtrl() { return m_edit; }
    CVrCtPaneCloseButton& GetCloseButton() { return m_closeButton; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSysColorChange();

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void LayOut(int width, int height);

    CEdit m_edit;
    CVrCtViewFrame* m_paneGroup = nullptr;
    CVrCtPaneCloseButton m_closeButton;
};
