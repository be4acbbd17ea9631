/*
 * Lays out the description pane as a close button strip above an edit control, and passes F5 to
 * the pane group. OnCreate finds the group and makes the button; the edit is attached later, in
 * DoDataExchange.
 */
#include "palette/descr_view.h"

#include "framework/data_exchange.h"
#include "palette/view_frame.h"
#include "palette/view_frame_host.h"
#include "win/keys.h"
#include "win/sys_metrics.h"

CONTORA_IMPLEMENT_DYNCREATE(CVrCtDescrView, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtDescrView, CFormView)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_SYSCOLORCHANGE()
CONTORA_END_MESSAGE_MAP()

CVrCtDescrView::CVrCtDescrView()
    : CFormView(kTemplate), m_closeButton(IVrCtPaneHost::kDescriptionToggle) {}

CVrCtDescrView::~CVrCtDescrView() = default;

int CVrCtDescrView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    m_paneGroup = CVrCtViewFrame::FromPane(this);
    if (!m_closeButton.CreateIn(this))
        return -1;
    return 0;
}

void CVrCtDescrView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, kEditId, m_edit);
}

void CVrCtDescrView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

// The strip is as high as a scroll bar is wide. With s = 17 and height 100 the edit starts at 17
// and is 84 high, ending one pixel below the client area.
void CVrCtDescrView::LayOut(int width, int height) {
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    m_closeButton.PlaceAt(width);
    // Sizing can come before DoDataExchange has attached the edit.
    if (m_edit.GetSafeHwnd())
        m_edit.MoveWindow(0, s, width, height - s + 1);
}

void CVrCtDescrView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // Scaling needs a positive size, so 0 is raised to 1.
    SetScaleToFitSize(CSize(cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    LayOut(cx, cy);
}

void CVrCtDescrView::OnSysColorChange() {
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CVrCtDescrView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CRect client;
    GetClientRect(&client);
    // An empty client area gives the scaling no extent to work with.
    if (!client.IsRectEmpty())
        CFormView::OnPrepareDC(pDC, pInfo);
}

BOOL CVrCtDescrView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
        if (m_paneGroup)
            m_paneGroup->RefreshFromPane();
        return TRUE;
    }
    return CFormView::PreTranslateMessage(pMsg);
}
