/*
 * Wraps tab control messages in typed calls, packing arguments into a TCITEMW and turning image
 * list handles back into objects.
 */
#include "framework/tab_ctrl.h"

CONTORA_IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

int CTabCtrl::InsertItem(int index, LPCWSTR text, int image) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}

// Only the fields named in mask count; the short overload passes 0 for param without TCIF_PARAM,
// so that value is ignored.
int CTabCtrl::InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param) {
    TCITEMW item;
    item.mask = mask;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    item.lParam = param;
    return InsertItem(index, &item);
}

CImageList* CTabCtrl::SetImageList(CImageList* list) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}
