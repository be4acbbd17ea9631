// CImageList: an image list (the gdi part's ImageList_* calls) that it owns and destroys.
#pragma once

#include "framework/geometry.h"
#include "framework/object.h"
#include "win/image_list.h"

// Gives an image list handle an owning object. The handle sits in one member, and copying is
// deleted because two objects holding the same handle would both destroy it. Create and Attach are
// the ways to bring a list in, Detach and DeleteImageList the ways to let it go. Bitmaps and
// device contexts appear only as pointers, so declaring their classes is enough here.
class CBitmap;
class CDC;

class CImageList : public CObject {
    CONTORA_DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Null while the object has no list. The conversion operator and GetSafeHandle lend it out
    // without giving up ownership, so callers must not destroy what they get.
    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST list);

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A strip bitmap of the resource chain cut into images cx wide; mask CLR_NONE for none.
    BOOL Create(UINT bitmap_id, int cx, int grow, COLORREF mask);
    BOOL Create(LPCWSTR bitmap_name, int cx, int grow, COLORREF mask);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL SetImageCount(UINT count);
    BOOL GetIconSize(int* cx, int* cy) const;
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask_color);
    int Add(HICON icon);
    BOOL Replace(int index, CBitmap* image, CBitmap* mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    // ImageList_Remove takes the index -1 to mean every image.
    BOOL RemoveAll() { return Remove(-1); }
    HICON ExtractIcon(int index);
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);
    BOOL DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF background, COLORREF foreground,
                UINT style);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL SetOverlayImage(int image, int overlay);
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
};
