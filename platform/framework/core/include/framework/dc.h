// Device context wrappers: CDC over any HDC (a memory DC it made, or one it was given),
// CPaintDC for WM_PAINT (BeginPaint/EndPaint), CClientDC (GetDC/ReleaseDC) and CWindowDC
// (GetWindowDC/ReleaseDC). The members are the gdi part's calls with the DC filled in.
//
// Left out: mapping modes, paths, metafiles, printing and the separate attribute DC.
#pragma once

#include "framework/cstring.h"
#include "framework/gdi_objects.h"
#include "framework/geometry.h"
#include "framework/object.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/icon.h"
#include "win/paint.h"

class CWnd;

class CDC : public CObject {
    CONTORA_DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    // Deletes a DC it made with CreateCompatibleDC; one it was given is only let go.
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;

    operator HDC() const { return m_hDC; }  // NOLINT
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc);
    // The window the DC draws on, or null for a memory DC.
    CWnd* GetWindow() const;

    // Attach wraps a DC without owning it; Detach lets it go.
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;

    // Each answers the object that was selected before, as a temporary wrapper.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // A region goes into the clip: answers the region kind.
    int SelectObject(CRgn* region);
    CGdiObject* SelectStockObject(int index);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;

    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;

    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int SelectClipRgn(CRgn* region);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT pt) const { return PtVisible(pt.x, pt.y); }
    BOOL RectVisible(LPCRECT rect) const;

    void FillRect(LPCRECT rect, CBrush* brush);
    // Fills with a colour without a brush; the background colour is kept.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    // A one-pixel frame: top and left in one colour, bottom and right in the other.
    void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT pt, COLORREF color) { return SetPixel(pt.x, pt.y, color); }

    BOOL TextOut(int x, int y, LPCWSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT length,
                    const INT* dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* dx);
    int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCWSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
    int GetTextFace(CString& face) const;

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y,
                    int src_width, int src_height, DWORD rop);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int src_x, int src_y,
                        int src_width, int src_height, UINT transparent);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT pt, HICON icon) { return DrawIcon(pt.x, pt.y, icon); }

protected:
    bool m_owns_dc = false;
};

// The DC of WM_PAINT: BeginPaint at construction, EndPaint at destruction.
class CPaintDC : public CDC {
    CONTORA_DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// A DC on the window's client area (the screen for a null window).
class CClientDC : public CDC {
    CONTORA_DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// A DC on the whole window, frame included (the screen for a null window).
class CWindowDC : public CDC {
    CONTORA_DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
