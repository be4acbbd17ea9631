// CFormView: a view built on a dialog template. Its window is a child dialog (DS_CONTROL,
// WS_CHILD) made by the controls layer's dialog builder from the template found through the
// resource chain, so its controls are children of the view and the dialog manager gives it
// the dialog keyboard (Tab and Shift+Tab, arrows in groups, mnemonics) through
// PreTranslateMessage. DoDataExchange binds the controls to members (DDX_Control subclasses a
// tree or a list into its CTreeCtrl- or CListCtrl-derived object); OnInitialUpdate fills them
// with UpdateData(FALSE). The scroll sizes start as the template's size.
//
// Creation order: the dialog window is made, the view's WM_CREATE (OnCreate) runs before the
// controls exist, then the controls are created and WM_INITDIALOG is handled by the dialog
// class. The dialog builder hands the window to its dialog procedure only after creating it,
// so the view sends itself WM_CREATE when its dialog procedure first hears from the window
// (the template is given DS_SETFONT so that this is WM_SETFONT, before any control).
//
// Left out: OLE controls in templates and the help-mode keys.
#pragma once

#include "framework/scroll_view.h"

class CFormView : public CScrollView {
    CONTORA_DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCWSTR lpszTemplateName);
    ~CFormView() override;

    // Makes the dialog from the template as a child of `parent` with control id `id`, placed
    // at `rect`; WS_VISIBLE in `style` shows it, WS_BORDER gives it a sunken edge. `param` is
    // the CCreateContext (lpCreateParams of WM_CREATE). FALSE when the template is missing or
    // the dialog cannot be built; the object has then been through PostNcDestroy.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID param = nullptr) override;

    // The dialog keyboard for keys meant for the view or its controls.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // UpdateData(FALSE), then the scroll view's initial update.
    void OnInitialUpdate() override;
    // The controls paint themselves.
    void OnDraw(CDC* pDC) override;
    // Remembers the control with the focus when the view stops being active.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    LPCWSTR m_lpszTemplateName;

protected:
    // The focus goes back to the control that had it, else the dialog's default (its first
    // tab stop).
    void OnSetFocus(CWnd* pOldWnd);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR FormViewDlgProc(HWND, UINT, WPARAM, LPARAM);
    // Runs WM_CREATE for the dialog window the view was just attached to.
    void SendCreate(HWND hwnd);

    CCreateContext* m_pCreateContext = nullptr;
    HWND m_hWndFocus = nullptr;
    BOOL m_bCreateFailed = FALSE;
};

// The dialog procedure of form views: attaches the view being created (see above) and
// leaves every message to the dialog class.
INT_PTR FormViewDlgProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
