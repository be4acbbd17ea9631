// CVrCtNavigatorView: the navigator pane, a form (template 168) with a header bar over the
// tree control 1009. It holds no content logic: the tree's notifications go to the content
// view that owns the pane group, and the per-item records the view attached are freed when
// their items are deleted. The header bar (a "Static" with the tab's title) is hidden in the
// history tab, where the tree is the history list. A close button at the header's right end
// closes the navigator in every pane group.
#pragma once

#include "framework/form_view.h"
#include "framework/static_ctrl.h"
#include "palette/preview_close_button.h"
#include "palette/tree_ctrl.h"

class CVrCtViewFrame;

class CVrCtNavigatorView : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CVrCtNavigatorView)
public:
    static constexpr UINT kTemplate = 168;
    static constexpr UINT kTreeId = 1009;
    static constexpr UINT kHeaderId = 1;
    static constexpr int kDefaultHeaderHeight = 19;
    // Titles of the header bar in the folders and the open-drawings tab.
    static constexpr UINT kFoldersTitle = 5184;
    static constexpr UINT kOpenDrawingsTitle = 6120;

    CVrCtNavigatorView();
    ~CVrCtNavigatorView() override;

    // With show, the header bar sits at the top and the tree below it; without, the tree
    // fills the pane.
    void ShowHeader(BOOL show);
    // Sets the header's title for a tab; other tabs keep the last title.
    void SetTitleForTab(int tab);

    CVrCtTreeCtrl& GetTreeCtrl() { return m_tree; }
    CWnd* GetHeaderBar() { return m_header.GetSafeHwnd() ? &m_header : nullptr; }
    // The header's close button: the tree toggle for every pane group.
    CVrCtPaneCloseButton& GetCloseButton() { return m_closeButton; }
    int GetHeaderHeight() const { return m_headerHeight; }
    CVrCtViewFrame* GetPaneGroup() const { return m_paneGroup; }

    // The header height for a default GUI font of that height: raised to
    // truncate(1.4 x font height) when the font is at least as high as the header.
    static int HeaderHeightFor(int header_height, int font_height);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnSelChanging(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnDeleteItem(NMHDR* header, LRESULT* result);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void LayOut(int width, int height);

    CVrCtTreeCtrl m_tree;
    CStatic m_header;
    CVrCtPaneCloseButton m_closeButton;
    CVrCtViewFrame* m_paneGroup = nullptr;
    int m_headerHeight = kDefaultHeaderHeight;
    bool m_headerShown = true;
};
