// CVrCtPaletteView: the item palette, a form (template 169) whose list control 1008 fills the
// pane. The list's notifications go to the content view that owns the pane group; a selection
// (never a deselection) also asks the preview for a new picture. Enter on a selected item
// activates it.
#pragma once

#include "framework/form_view.h"
#include "palette/list_ctrl.h"

class CVrCtViewFrame;

class CVrCtPaletteView : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CVrCtPaletteView)
public:
    static constexpr UINT kTemplate = 169;
    static constexpr UINT kListId = 1008;

    CVrCtPaletteView();
    ~CVrCtPaletteView() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CVrCtListCtrl& GetListCtrl() { return m_list; }
    CVrCtViewFrame* GetPaneGroup() const { return m_paneGroup; }

    // While set (the default), a context menu also has the frame show the status text again.
    int m_statusRefresh = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnMouseMove(UINT nFlags, CPoint pt);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnBeginRightDrag(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void RedrawPreview() const;

    CVrCtListCtrl m_list;
    CVrCtViewFrame* m_paneGroup = nullptr;
};
