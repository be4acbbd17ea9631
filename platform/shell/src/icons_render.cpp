/*
 * Turns icon files and a few drawn shapes into square arrays of straight-alpha pixels, and such
 * arrays into HICONs. Drawing happens on a cairo surface of the asked size, and the result leaves
 * through FromSurface, which undoes cairo's premultiplied alpha; ToSurface goes the other way when
 * something is drawn over a finished icon. Themed rendering tries the names in order and ends with
 * a drawn page, so callers need not handle a missing icon. CreateIconFromPixels is a separate last
 * step whose HICON belongs to the caller.
 */
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "shell/icon_theme.h"
#include "shell/icons.h"
#include "win/bitmap.h"
#include "win/gdi_objects.h"
#include "win/icon.h"

namespace shell {
namespace {

// Each deleter drops one reference. A cairo context holds its own reference to its surface, so the
// two smart pointers may be released in either order.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface NewSurface(int size) {
    // A new image surface starts fully transparent. The drawing code relies on this for the parts
    // of the square it leaves uncovered.
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
}

// cairo keeps premultiplied alpha; icons keep it straight.
IconPixels FromSurface(cairo_surface_t* surface, int size) {
    // Drawing still pending inside cairo has to reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    IconPixels pixels{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed the width of the pixels, so rows are located on the
    // byte pointer and only then read as 32-bit values.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t out = 0;
            // Opaque pixels are the same in both forms. Alpha 0 keeps the zero set above, which
            // also avoids a division by zero.
            if (a == 255) {
                out = p;
            } else if (a != 0) {
                // Divides by alpha with rounding: a channel of 64 at alpha 128 gives (64 * 255 +
                // 64) / 128 = 128. The cap at 255 keeps a channel larger than its alpha from
                // spilling into the neighbouring one.
                auto un = [a](std::uint32_t c) {
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
                      un(p & 0xFF);
            }
            pixels.argb[static_cast<std::size_t>(y) * size + x] = out;
        }
    }
    return pixels;
}

// The inverse of FromSurface. It indexes size * size pixels without a check, so the array must
// have that many.
Surface ToSurface(const IconPixels& pixels) {
    Surface surface = NewSurface(pixels.size);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < pixels.size; ++x) {
            const std::uint32_t p = pixels.argb[static_cast<std::size_t>(y) * pixels.size + x];
            const std::uint32_t a = p >> 24;
            // Multiplies by alpha with rounding: 128 at alpha 128 gives (16384 + 127) / 255 = 64,
            // which FromSurface turns back into 128. At alpha 255 the channel is unchanged.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) |
                     pre(p & 0xFF);
        }
    }
    // The pixels were written without cairo's knowledge, so it must be told before it draws on
    // this surface.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string_view s(suffix);
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the suffix. The comparison is case-sensitive, so ".SVG" does not match ".svg".
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

std::optional<IconPixels> RenderSvg(const std::string& path, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        // Frees the error and sets the pointer back to null. The call accepts a null error, so the
        // one after rendering needs no test for success.
        g_clear_error(&error);
        return std::nullopt;
    }
    Surface surface = NewSurface(size);
    Context cr(cairo_create(surface.get()));
    // The document is scaled to fit this viewport with its proportions kept, so the size written
    // in the SVG does not decide the size of the result.
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    const bool drawn = rsvg_handle_render_document(handle, cr.get(), &viewport, &error);
    g_clear_error(&error);
    // The handle is released before the result is examined, so both returns below leave nothing
    // behind.
    g_object_unref(handle);
    if (!drawn)
        return std::nullopt;
    return FromSurface(surface.get(), size);
}

std::optional<IconPixels> RenderPng(const std::string& path, int size) {
    Surface image(cairo_image_surface_create_from_png(path.c_str()));
    // cairo returns a surface object even when the file is missing or damaged, so the status has
    // to be checked and not the pointer.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    if (width <= 0 || height <= 0)
        return std::nullopt;
    Surface surface = NewSurface(size);
    Context cr(cairo_create(surface.get()));
    // The smaller ratio makes the whole image fit. A 48 by 24 image at size 16 gets min(1/3, 2/3)
    // = 1/3 and is drawn 16 by 8.
    const double scale =
        std::min(static_cast<double>(size) / width, static_cast<double>(size) / height);
    // Centres the image; in the 48 by 24 example it moves down by 4. The move comes before the
    // scaling because the offsets are in target pixels.
    cairo_translate(cr.get(), (size - width * scale) / 2, (size - height * scale) / 2);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), image.get(), 0, 0);
    // The filter belongs to the current source pattern, so it can be set only after the source has
    // been chosen.
    cairo_pattern_set_filter(cairo_get_source(cr.get()),
                             scale < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr.get());
    return FromSurface(surface.get(), size);
}

// A page with a folded corner, for names no theme has.
IconPixels DrawPlainPage(int size) {
    Surface surface = NewSurface(size);
    Context cr(cairo_create(surface.get()));
    const double s = size / 16.0;
    // Positions are on a grid of 16 units. The extra half pixel puts the centre of the 1 pixel
    // outline in the middle of a pixel, so straight edges stay sharp: at size 16 the page runs
    // from 3.5 to 12.5 across and from 1.5 to 14.5 down.
    const double left = 3 * s + 0.5, top = 1 * s + 0.5, right = 13 * s - 0.5, bottom = 15 * s - 0.5;
    const double fold = 4 * s;
    cairo_move_to(cr.get(), left, top);
    cairo_line_to(cr.get(), right - fold, top);
    cairo_line_to(cr.get(), right, top + fold);
    cairo_line_to(cr.get(), right, bottom);
    cairo_line_to(cr.get(), left, bottom);
    cairo_close_path(cr.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    // Keeps the path for the outline, which is stroked afterwards so that it lies over the edge of
    // the white area.
    cairo_fill_preserve(cr.get());
    cairo_set_source_rgb(cr.get(), 0.4, 0.4, 0.4);
    cairo_set_line_width(cr.get(), 1);
    cairo_stroke(cr.get());
    return FromSurface(surface.get(), size);
}

// The arrow box: white square with a grey frame and a black arrow curving up to the right.
void PaintArrow(cairo_t* cr, int size) {
    // The box takes three eighths of the icon but at least 7 pixels: 12 at size 32, and 7 instead
    // of 6 at size 16.
    const double box = std::max(7.0, std::round(size * 0.375));
    // Places the box in the lower left corner with its outline centred on half pixels. At size 32,
    // y0 is 20.5 and w is 11, so the frame covers rows 20 to 31.
    const double x0 = 0.5, y0 = size - box + 0.5, w = box - 1;
    cairo_rectangle(cr, x0, y0, w, w);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The arrow is laid out in tenths of the box. The shaft's minimum width matters at small
    // sizes: at 16, u is 0.6 and 1.6 * u would be only 0.96.
    const double u = w / 10.0;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, std::max(1.2, 1.6 * u));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0 + 2.5 * u, y0 + 8.5 * u);
    cairo_curve_to(cr, x0 + 2.5 * u, y0 + 5 * u, x0 + 4 * u, y0 + 3.5 * u, x0 + 7 * u,
                   y0 + 3.5 * u);
    cairo_stroke(cr);
    // The head: a filled triangle pointing right.
    cairo_move_to(cr, x0 + 8.8 * u, y0 + 3.5 * u);
    cairo_line_to(cr, x0 + 5.8 * u, y0 + 0.8 * u);
    cairo_line_to(cr, x0 + 5.8 * u, y0 + 6.2 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

std::optional<IconPixels> RenderIconFile(const std::string& path, int size) {
    // Rejects sizes outside 1 to 1024 before any surface is made. After that the extension alone
    // picks the renderer, and other files give no result.
    if (size <= 0 || size > 1024)
        return std::nullopt;
    if (EndsWith(path, ".svg"))
        return RenderSvg(path, size);
    if (EndsWith(path, ".png"))
        return RenderPng(path, size);
    return std::nullopt;
}

IconPixels RenderThemedIcon(std::span<const std::string> names, int size) {
    return RenderThemedIcon(IconTheme::User(), names, size);
}

IconPixels RenderThemedIcon(const IconTheme& theme, std::span<const std::string> names, int size) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Passes one name at a time, so that a file which is found but cannot be rendered leads on
        // to the next name. With the whole list, FindIcon would give a single path and the later
        // names would be lost.
        const auto path = theme.FindIcon(names.subspan(i, 1), size);
        if (!path)
            continue;
        if (auto pixels = RenderIconFile(*path, size))
            return std::move(*pixels);
    }
    return DrawPlainPage(size);
}

void DrawLinkOverlay(IconPixels& icon) {
    // The icon is converted, painted on and converted back in place. Opaque pixels outside the
    // arrow box come back unchanged, while translucent ones may shift slightly through rounding.
    Surface surface = ToSurface(icon);
    Context cr(cairo_create(surface.get()));
    PaintArrow(cr.get(), icon.size);
    icon = FromSurface(surface.get(), icon.size);
}

IconPixels LinkOverlayImage(int size) {
    // Everything around the arrow box stays transparent, so the image can be laid over an icon of
    // the same size.
    Surface surface = NewSurface(size);
    Context cr(cairo_create(surface.get()));
    PaintArrow(cr.get(), size);
    return FromSurface(surface.get(), size);
}

HICON CreateIconFromPixels(const IconPixels& pixels) {
    const int size = pixels.size;
    // The pixel count must match exactly, because the copy below fills the bitmap's memory from
    // the array without another check.
    if (size <= 0 || pixels.argb.size() != static_cast<std::size_t>(size) * size)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color)
        return nullptr;
    // Rows of 32-bit pixels need no padding, so the whole image can be copied as one block. The
    // memory belongs to the bitmap and goes away with it.
    std::copy(pixels.argb.begin(), pixels.argb.end(), static_cast<std::uint32_t*>(bits));

    // Monochrome mask, rows padded to 16 bits: set (transparent) where alpha is 0.
    const int row_bytes = ((size + 15) / 16) * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(row_bytes) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((pixels.argb[static_cast<std::size_t>(y) * size + x] >> 24) == 0)
                mask[static_cast<std::size_t>(y) * row_bytes + x / 8] |= BYTE(0x80 >> (x % 8));
    HBITMAP mono = CreateBitmap(size, size, 1, 1, mask.data());

    ICONINFO icon_info{};
    icon_info.fIcon = TRUE;
    icon_info.hbmColor = color;
    icon_info.hbmMask = mono;
    HICON icon = mono ? CreateIconIndirect(&icon_info) : nullptr;
    // CreateIconIndirect copies the bitmaps, so both are deleted here whether or not the icon was
    // made.
    DeleteObject(color);
    if (mono)
        DeleteObject(mono);
    return icon;
}

}  // namespace shell
