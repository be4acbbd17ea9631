/*
 * Wraps a device context handle, m_hDC, in an object whose drawing, text, clipping and blit
 * methods hand their work to GDI. Ownership decides the cleanup: CreateCompatibleDC marks its
 * handle as owned and the destructor deletes it, while handles from Attach or FromHandle stay with
 * whoever supplied them. The paint, client and window variants acquire a handle in the constructor
 * and give it back in their own destructor, before the CDC destructor runs. Selecting a pen,
 * brush, font or bitmap returns the former one as a temporary wrapper, so that callers can put it
 * back.
 */
#include "framework/dc.h"

#include "framework/temp_maps.h"
#include "framework/wnd.h"
#include "win/bitmap.h"
#include "win/font.h"
#include "win/surface_dc.h"

namespace {

// Empties a wrapper made by FromHandle, so that its destructor finds no handle and the borrowed DC
// outlives the wrapper.
struct ReleaseTemporaryDC {
    void operator()(CDC* dc) const { dc->m_hDC = nullptr; }
};

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CDC, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CPaintDC, CDC)
CONTORA_IMPLEMENT_DYNAMIC(CClientDC, CDC)
CONTORA_IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
    if (m_owns_dc) {
        DeleteDC();
    }
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) {
        return nullptr;
    }
    // One map serves all calls and is keyed by the handle. It holds the wrappers that the lambda
    // builds, so callers must not delete the result.
    static framework::TempMap<CDC, ReleaseTemporaryDC> map;
    return map.Get(hdc, [hdc] {
        auto dc = std::make_unique<CDC>();
        dc->m_hDC = hdc;
        return dc;
    });
}

CWnd* CDC::GetWindow() const {
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// Refuses to replace a handle already held; Detach has to come first. An attached handle is not
// owned, so its supplier still has to release it.
BOOL CDC::Attach(HDC hdc) {
    if (m_hDC || !hdc) {
        return FALSE;
    }
    m_hDC = hdc;
    m_owns_dc = false;
    return TRUE;
}

// Gives up the handle without freeing it. For a DC made by CreateCompatibleDC the duty to delete
// it passes to the caller, because the ownership flag is cleared too.
HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_owns_dc = false;
    return hdc;
}

// Needs an empty object. A null dc asks for a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC) {
        return FALSE;
    }
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    m_owns_dc = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) {
        return FALSE;
    }
    // Detach clears m_owns_dc, so the flag has to be read first. An attached handle is merely let
    // go and reported as TRUE; an owned one goes on to ::DeleteDC.
    bool owned = m_owns_dc;
    HDC hdc = Detach();
    return owned ? ::DeleteDC(hdc) : TRUE;
}

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
// A positive value is a level returned by SaveDC; a negative one counts back from the present, so
// -1 undoes the latest save.
BOOL CDC::RestoreDC(int saved) {
    return ::RestoreDC(m_hDC, saved);
}
int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

// Returns a wrapper for the pen selected before, or null when GDI reports failure. Select that one
// back before the new pen is destroyed, since a GDI object should not be deleted while a DC uses
// it. The brush, font and bitmap overloads follow the same pattern.
CPen* CDC::SelectObject(CPen* pen) {
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->GetSafeHandle())));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->GetSafeHandle())));
}
CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle())));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(
        static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->GetSafeHandle())));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->GetSafeHandle()));
}
// A region becomes the clip region, so the result is a region complexity code and not a previous
// object to restore.
int CDC::SelectObject(CRgn* region) {
    return SelectClipRgn(region);
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return ::SelectObject(m_hDC, object);
}
CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return ::SetTextColor(m_hDC, color);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hDC);
}
COLORREF CDC::SetBkColor(COLORREF color) {
    return ::SetBkColor(m_hDC, color);
}
COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hDC);
}
int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hDC);
}
int CDC::SetStretchBltMode(int mode) {
    return ::SetStretchBltMode(m_hDC, mode);
}
int CDC::GetStretchBltMode() const {
    return ::GetStretchBltMode(m_hDC);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT previous;
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT previous;
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
    return previous;
}
CPoint CDC::GetViewportOrg() const {
    POINT origin;
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

// Can only narrow the clip region. To widen it again, bracket the call with SaveDC and RestoreDC
// or reset the clip through SelectClipRgn.
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::IntersectClipRect(LPCRECT rect) {
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::ExcludeClipRect(LPCRECT rect) {
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}
// A null region removes the clip region. GDI works on a copy, so the CRgn can be changed or
// destroyed straight after the call.
int CDC::SelectClipRgn(CRgn* region) {
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}
int CDC::GetClipBox(LPRECT rect) const {
    return ::GetClipBox(m_hDC, rect);
}
BOOL CDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}
BOOL CDC::RectVisible(LPCRECT rect) const {
    return ::RectVisible(m_hDC, rect);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}
// Needs no brush: an opaque ExtTextOutW without characters paints the rectangle in the background
// colour. The former colour is put back so that later text output is unaffected.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    CRect rect(x, y, x + cx, y + cy);
    // Lets a negative size extend to the left or upwards: x = 10 with cx = -4 becomes the span 6
    // to 10.
    rect.NormalizeRect();
    FillSolidRect(&rect, color);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    return ::FillRgn(m_hDC, *region, *brush);
}
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}
BOOL CDC::Rectangle(LPCRECT rect) {
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}
void CDC::DrawFocusRect(LPCRECT rect) {
    ::DrawFocusRect(m_hDC, rect);
}
void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, top_left,
               bottom_right);
}
// For a 10 by 5 box at 0,0 the top line covers x 0 to 8 and the left line y 0 to 3, while the
// right and bottom lines run the full 5 and 10 pixels. The top right and bottom left corners
// therefore take bottom_right.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
    FillSolidRect(x, y, cx - 1, 1, top_left);
    FillSolidRect(x, y, 1, cy - 1, top_left);
    FillSolidRect(x + cx - 1, y, 1, cy, bottom_right);
    FillSolidRect(x, y + cy - 1, cx, 1, bottom_right);
}
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
    return ::DrawEdge(m_hDC, rect, edge, flags);
}
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
    return ::DrawFrameControl(m_hDC, rect, type, state);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::Polyline(const POINT* points, int count) {
    return ::Polyline(m_hDC, points, count);
}
BOOL CDC::Polygon(const POINT* points, int count) {
    return ::Polygon(m_hDC, points, count);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    return ::SetPixel(m_hDC, x, y, color);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int length) {
    return ::TextOutW(m_hDC, x, y, text, length);
}
BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text, text.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT length,
                     const INT* dx) {
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, length, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* dx) {
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}
// With DT_CALCRECT nothing is drawn and rect is resized to fit the text, which is why it is not
// const.
int CDC::DrawText(LPCWSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextW(m_hDC, text, length, rect, format);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}
CSize CDC::GetTextExtent(LPCWSTR text, int length) const {
    SIZE size;
    ::GetTextExtentPoint32W(m_hDC, text, length, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& text) const {
    return GetTextExtent(text, text.GetLength());
}
BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const {
    return ::GetTextMetricsW(m_hDC, metrics);
}
int CDC::GetTextFace(CString& face) const {
    // A null buffer makes GDI return the number of characters to reserve. If that fails, the
    // caller's string is emptied so that it does not keep an older face name.
    int needed = ::GetTextFaceW(m_hDC, 0, nullptr);
    if (needed <= 0) {
        face.Empty();
        return 0;
    }
    int length = ::GetTextFaceW(m_hDC, needed, face.GetBuffer(needed));
    face.ReleaseBuffer(length);
    return length;
}

// A null src suits raster operations that read no source, such as PATCOPY or BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, src_x, src_y, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y,
                     int src_width, int src_height, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, src_x, src_y,
                        src_width, src_height, rop);
}
BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y,
                         int src_width, int src_height, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, src_x, src_y,
                            src_width, src_height, transparent);
}
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(m_hDC, x, y, icon);
}

// Unlike the client and window variants, this one does not accept a null wnd. BeginPaint fills
// m_ps, and the destructor must pass the same structure to EndPaint.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // Leaves the base destructor no handle to delete, as EndPaint has already released it.
    Detach();
}

// A null wnd leaves m_hWnd null, and GetDC then supplies a DC for the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
