// The GDI object wrappers: CGdiObject and its kinds CPen, CBrush, CFont, CBitmap and CRgn. A
// wrapper owns the object it created or attached and deletes it when it is destroyed; Detach
// hands the handle back. FromHandle answers a temporary wrapper (framework/temp_maps.h).
#pragma once

#include "framework/object.h"
#include "win/bitmap.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/types.h"

class CDC;

class CGdiObject : public CObject {
    CONTORA_DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }  // NOLINT
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ handle);

    // Attach fails (FALSE) when the wrapper already holds an object or the handle is null.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);

    int GetObject(int count, LPVOID buffer) const;
    UINT GetObjectType() const;
};

class CPen : public CGdiObject {
    CONTORA_DECLARE_DYNCREATE(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const;
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
    static CPen* FromHandle(HPEN handle);
};

class CBrush : public CGdiObject {
    CONTORA_DECLARE_DYNCREATE(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    // The system colour's stock brush (it follows the colour scheme and survives deletion).
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
    static CBrush* FromHandle(HBRUSH handle);
};

class CFont : public CGdiObject {
    CONTORA_DECLARE_DYNCREATE(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONTW* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                    BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCWSTR face);
    // point_size in tenths of a point, at the screen's 96 dpi.
    BOOL CreatePointFont(int point_size, LPCWSTR face, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
    static CFont* FromHandle(HFONT handle);
};

class CBitmap : public CGdiObject {
    CONTORA_DECLARE_DYNCREATE(CBitmap)
public:
    // From the module of the resource chain that has it (AfxFindResourceHandle).
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCWSTR name);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
    static CBitmap* FromHandle(HBITMAP handle);
};

class CRgn : public CGdiObject {
    CONTORA_DECLARE_DYNCREATE(CRgn)
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    int OffsetRgn(int dx, int dy);
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    BOOL EqualRgn(const CRgn* other) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }  // NOLINT
    static CRgn* FromHandle(HRGN handle);
};
