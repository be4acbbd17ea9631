// The plain GDI objects: pens, brushes, bitmaps and regions.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "objects.h"
#include "pixels.h"
#include "win/types.h"

namespace gdi {

struct Pen : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kPen;
    Pen() : GdiObject(kKind) {}
    int m_style = 0;  // PS_*
    int m_width = 1;
    COLORREF m_color = 0;
    bool m_dc_pen = false;  // takes the DC's pen colour
};

struct Brush : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kBrush;
    Brush() : GdiObject(kKind) {}
    bool m_null = false;
    COLORREF m_color = 0;
    int m_sys_color = -1;     // a system colour brush follows the scheme
    bool m_dc_brush = false;  // takes the DC's brush colour
    COLORREF Color() const;
};

// A bitmap's pixels are a cairo ARGB32 surface (see pixels.h). A DIB section's surface lies
// over the caller-visible bits; bottom-up sections use a negative stride.
struct Bitmap : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kBitmap;
    Bitmap() : GdiObject(kKind) {}
    ~Bitmap() override;

    int m_width = 0;
    int m_height = 0;
    int m_bits_per_pixel = 32;
    cairo_surface_t* m_surface = nullptr;
    std::vector<BYTE> m_dib_storage;  // a DIB section's bits
    void* m_dib_bits = nullptr;       // what the caller of CreateDIBSection writes
    bool m_dib_bottom_up = false;

    bool IsMono() const { return m_bits_per_pixel == 1; }
    Pixel* Row(int y) const;
};

// Makes a bitmap of opaque black pixels; null when the size is not positive or too large.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bits_per_pixel);
// A bitmap whose pixels are copied from `pixels` (plain form, rows top-down).
std::shared_ptr<Bitmap> MakeBitmapFromPixels(int width, int height, int bits_per_pixel,
                                             const Pixel* pixels);
HBITMAP RegisterBitmap(std::shared_ptr<Bitmap> bitmap);

// Rows of a surface: the pointer to row y, whatever the sign of the stride.
Pixel* SurfaceRow(cairo_surface_t* surface, int y);

// A set of rectangles kept in a canonical form: bands from top to bottom, each with disjoint
// spans from left to right, equal neighbouring bands merged. Two equal sets have equal lists.
struct Region : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kRegion;
    Region() : GdiObject(kKind) {}
    std::vector<RECT> m_rects;
};

}  // namespace gdi
