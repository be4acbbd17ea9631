/*
 * Wraps an image list handle in an object that owns at most one. The Create overloads make or load
 * a list and hand it to Attach; the destructor goes through DeleteImageList, which detaches the
 * handle and destroys it. FromHandle is the other way in: it answers wrappers, kept in a map, for
 * handles that belong to someone else. The remaining methods pass the stored handle straight to
 * the ImageList API and return its result.
 */
#include "framework/image_list.h"

#include "framework/dc.h"
#include "framework/gdi_objects.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "win/load_image.h"
#include "win/resource.h"

namespace {

// Clears the handle of a mapped wrapper, so that the wrapper's destructor finds nothing to destroy
// and the real owner keeps its list.
struct ReleaseImageList {
    void operator()(CImageList* list) const { list->m_hImageList = nullptr; }
};

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList() {
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
    if (!list) {
        return nullptr;
    }
    // One map serves all calls, being a function-local static. The lambda sets the handle
    // directly, and ReleaseImageList is the counterpart that takes it out again.
    static framework::TempMap<CImageList, ReleaseImageList> map;
    return map.Get(list, [list] {
        auto object = std::make_unique<CImageList>();
        object->m_hImageList = list;
        return object;
    });
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmap_id, int cx, int grow, COLORREF mask) {
    return Create(MAKEINTRESOURCEW(bitmap_id), cx, grow, mask);
}

BOOL CImageList::Create(LPCWSTR bitmap_name, int cx, int grow, COLORREF mask) {
    // The module that has the bitmap must be found first, as the load call searches only the
    // module it is given. The strip is then cut into images cx pixels wide.
    HINSTANCE module = AfxFindResourceHandle(bitmap_name, RT_BITMAP);
    return Attach(ImageList_LoadImageW(module, bitmap_name, cx, grow, mask, IMAGE_BITMAP, 0));
}

// Refuses a null handle, which is how a failed create or load turns into FALSE, and refuses a
// second handle, so the one already held is not overwritten.
BOOL CImageList::Attach(HIMAGELIST list) {
    if (m_hImageList || !list) {
        return FALSE;
    }
    m_hImageList = list;
    return TRUE;
}

// Ownership passes to the caller, and the destructor will no longer destroy the list.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) {
        return FALSE;
    }
    // Detach empties the member before the list is destroyed, so a second call returns FALSE and
    // does not destroy the handle twice.
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}
BOOL CImageList::SetImageCount(UINT count) {
    return ImageList_SetImageCount(m_hImageList, count);
}
BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    return ImageList_GetIconSize(m_hImageList, cx, cy);
}
// The mask may be null, but the image is dereferenced and must not be.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
// Pixels of mask_color become the transparent part of the image, so no separate mask bitmap is
// needed.
int CImageList::Add(CBitmap* image, COLORREF mask_color) {
    return ImageList_AddMasked(m_hImageList, *image, mask_color);
}
int CImageList::Add(HICON icon) {
    return ImageList_AddIcon(m_hImageList, icon);
}
BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, index, *image,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int CImageList::Replace(int index, HICON icon) {
    return ImageList_ReplaceIcon(m_hImageList, index, icon);
}
BOOL CImageList::Remove(int index) {
    return ImageList_Remove(m_hImageList, index);
}
// The API creates a new icon for each call; the caller has to destroy it.
HICON CImageList::ExtractIcon(int index) {
    return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL);
}
BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style) {
    return ImageList_Draw(m_hImageList, index, *dc, pt.x, pt.y, style);
}
BOOL CImageList::DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF background,
                        COLORREF foreground, UINT style) {
    return ImageList_DrawEx(m_hImageList, index, *dc, pt.x, pt.y, size.cx, size.cy, background,
                            foreground, style);
}
COLORREF CImageList::SetBkColor(COLORREF color) {
    return ImageList_SetBkColor(m_hImageList, color);
}
COLORREF CImageList::GetBkColor() const {
    return ImageList_GetBkColor(m_hImageList);
}
BOOL CImageList::SetOverlayImage(int image, int overlay) {
    return ImageList_SetOverlayImage(m_hImageList, image, overlay);
}
BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
    return ImageList_GetImageInfo(m_hImageList, index, info);
}
