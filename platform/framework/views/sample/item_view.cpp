/*
 * Shows one folder's items as rows of a report list that fills the pane. The data exchange ties
 * m_list to the template's list control, OnInitialUpdate then adds the columns, and ShowFolder
 * replaces the rows on each call.
 */
#include "item_view.h"

#include "framework/data_exchange.h"
#include "sample_ids.h"

CONTORA_IMPLEMENT_DYNCREATE(CItemView, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CItemView, CFormView)
CONTORA_ON_WM_SIZE()
CONTORA_END_MESSAGE_MAP()

CItemView::CItemView() : CFormView(sample::kItemTemplate) {}

void CItemView::DoDataExchange(CDataExchange* dx) {
    CFormView::DoDataExchange(dx);
    DDX_Control(dx, sample::kListId, m_list);
}

void CItemView::OnInitialUpdate() {
    // The base call runs UpdateData(FALSE) and with it DoDataExchange, so m_list has its window
    // before the columns go in.
    CFormView::OnInitialUpdate();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"Name", LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, u"Size", LVCFMT_RIGHT, 80);
    m_list.InsertColumn(2, u"Type", LVCFMT_LEFT, 100);
}

void CItemView::ShowFolder(const sample::Folder& folder) {
    m_list.DeleteAllItems();
    int row = 0;
    for (const sample::Item& item : folder.items) {
        m_list.InsertItem(row, item.name);
        m_list.SetItemText(row, 1, item.size);
        m_list.SetItemText(row, 2, item.type);
        ++row;
    }
    // An empty folder leaves the list empty, with no row to select.
    if (row > 0) {
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CItemView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    SetScaleToFitSize(CSize(cx, cy));
    // Looked up by id, so the list is also resized by a WM_SIZE that comes before the data
    // exchange has tied m_list to it.
    if (HWND list = ::GetDlgItem(m_hWnd, sample::kListId)) {
        ::MoveWindow(list, 0, 0, cx, cy, TRUE);
    }
}
