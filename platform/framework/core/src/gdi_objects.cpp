/*
 * Wraps pens, brushes, fonts, bitmaps and regions around one handle, m_hObject, that the base
 * class manages. The create and load methods make a GDI object and pass its handle to Attach,
 * after which the destructor deletes it. FromHandle instead lends out a temporary wrapper that
 * must not delete the handle it was given. A create method needs an empty object, so call
 * DeleteObject before reusing one.
 */
#include "framework/gdi_objects.h"

#include "framework/dc.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "win/load_image.h"
#include "win/resource.h"
#include "win/sys_color.h"

namespace {

// Clears the handle because ~CGdiObject deletes whatever is left in m_hObject, and this handle
// belongs to someone else.
struct ReleaseGdiObject {
    void operator()(CGdiObject* object) const { object->m_hObject = nullptr; }
};

template <typename T>
T* TemporaryWrapper(HGDIOBJ handle) {
    if (!handle) {
        return nullptr;
    }
    // Each T has its own map, so one handle requested as CPen and as CGdiObject gives two separate
    // wrappers. The map holds them, and callers must not delete the result.
    static framework::TempMap<T, ReleaseGdiObject> map;
    return map.Get(handle, [handle] {
        auto object = std::make_unique<T>();
        object->m_hObject = handle;
        return object;
    });
}

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CGdiObject, CObject)
CONTORA_IMPLEMENT_DYNCREATE(CPen, CGdiObject)
CONTORA_IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
CONTORA_IMPLEMENT_DYNCREATE(CFont, CGdiObject)
CONTORA_IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
CONTORA_IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    return TemporaryWrapper<CGdiObject>(handle);
}

// Takes over the handle: unlike CDC there is no ownership flag, so the destructor deletes it
// unless Detach is called first.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (m_hObject || !handle) {
        return FALSE;
    }
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) {
        return FALSE;
    }
    // Detach runs first, so the member is null whatever ::DeleteObject answers and the destructor
    // does not try again. Select the object out of any DC beforehand, as GDI may refuse to delete
    // one in use.
    return ::DeleteObject(Detach());
}

// Deleting a stock object has no effect in GDI, so the ordinary destructor needs no special case.
BOOL CGdiObject::CreateStockObject(int index) {
    return Attach(::GetStockObject(index));
}

int CGdiObject::GetObject(int count, LPVOID buffer) const {
    return ::GetObjectW(m_hObject, count, buffer);
}

UINT CGdiObject::GetObjectType() const {
    return ::GetObjectType(m_hObject);
}

// A constructor cannot report the result of CreatePen; a null handle afterwards means that it
// failed.
CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    return Attach(::CreatePenIndirect(pen));
}
int CPen::GetLogPen(LOGPEN* pen) const {
    return GetObject(sizeof(LOGPEN), pen);
}
CPen* CPen::FromHandle(HPEN handle) {
    return TemporaryWrapper<CPen>(handle);
}

CBrush::CBrush(COLORREF color) {
    CreateSolidBrush(color);
}
BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    return Attach(::CreateBrushIndirect(brush));
}
BOOL CBrush::CreateSysColorBrush(int index) {
    return Attach(::GetSysColorBrush(index));
}
int CBrush::GetLogBrush(LOGBRUSH* brush) const {
    return GetObject(sizeof(LOGBRUSH), brush);
}
CBrush* CBrush::FromHandle(HBRUSH handle) {
    return TemporaryWrapper<CBrush>(handle);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    return Attach(::CreateFontIndirectW(font));
}
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strike_out, BYTE charset,
                       BYTE out_precision, BYTE clip_precision, BYTE quality, BYTE pitch_and_family,
                       LPCWSTR face) {
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                                strike_out, charset, out_precision, clip_precision, quality,
                                pitch_and_family, face));
}
BOOL CFont::CreatePointFont(int point_size, LPCWSTR face, CDC* dc) {
    LOGFONTW font;
    // Without a dc, 96 pixels per inch is assumed. For 9 points, passed as 90, (90 * 96 + 360) /
    // 720 gives 12, and the minus sign asks for character height and not cell height.
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // Tenths of a point to a character height in pixels, rounded.
    font.lfHeight = -((point_size * dpi + 360) / 720);
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return CreateFontIndirect(&font);
}
int CFont::GetLogFont(LOGFONTW* font) const {
    return GetObject(sizeof(LOGFONTW), font);
}
CFont* CFont::FromHandle(HFONT handle) {
    return TemporaryWrapper<CFont>(handle);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return LoadBitmap(MAKEINTRESOURCEW(id));
}
BOOL CBitmap::LoadBitmap(LPCWSTR name) {
    return Attach(::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                           const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
}
// Pass a window or screen DC to get a colour bitmap. A fresh memory DC has a monochrome bitmap
// selected, and the result would be monochrome too.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}
int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return GetObject(sizeof(BITMAP), bitmap);
}
CBitmap* CBitmap::FromHandle(HBITMAP handle) {
    return TemporaryWrapper<CBitmap>(handle);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return Attach(::CreateRectRgnIndirect(rect));
}
void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    ::SetRectRgn(*this, left, top, right, bottom);
}
void CRgn::SetRectRgn(LPCRECT rect) {
    SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
// The region held here is overwritten but must exist beforehand, even as an empty rectangle. b may
// be null for RGN_COPY, which uses a alone.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
int CRgn::CopyRgn(const CRgn* source) {
    return ::CombineRgn(*this, *source, nullptr, RGN_COPY);
}
int CRgn::OffsetRgn(int dx, int dy) {
    return ::OffsetRgn(*this, dx, dy);
}
int CRgn::GetRgnBox(LPRECT rect) const {
    return ::GetRgnBox(*this, rect);
}
// The right and bottom edges lie outside: a region made from 0, 0, 10, 10 contains 9,9 but not
// 10,10.
BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(*this, x, y);
}
BOOL CRgn::RectInRegion(LPCRECT rect) const {
    return ::RectInRegion(*this, rect);
}
BOOL CRgn::EqualRgn(const CRgn* other) const {
    return ::EqualRgn(*this, *other);
}
CRgn* CRgn::FromHandle(HRGN handle) {
    return TemporaryWrapper<CRgn>(handle);
}
