/*
 * Draws the preview of one item into a window. DrawItemPreview makes an off-screen bitmap,
 * DrawItem picks the rendering by content type, and the finished bitmap is copied to the window.
 * Painter holds the drawing context, the colours and the area left for the picture. Captions
 * shrink that area, so they have to be set before Options is read for the renderer. Some problems,
 * such as an xref that can't be found, are shown as text in the picture and count as success,
 * while a missing item is returned as an error.
 */
#include "item_preview.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "com/server.h"
#include "content/contract/vrct_contract.h"
#include "drawing/entry_samples.h"
#include "drawing/renderer.h"
#include "drawing_source.h"
#include "fs/paths.h"
#include "item_thumbnail.h"
#include "win/gdi.h"
#include "win/paint.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace drawings {
namespace {

// The palette reads an error object's help context as flags; 4 shows the text in its status
// area, which suits a preview that is redrawn at every paint (a message box would come back
// with each one).
constexpr DWORD kShowInStatusArea = 4;
constexpr const char16_t* kSource = u"VrCtDrawings";

// Longer paths than this are tried as they are written.
constexpr DWORD kMaxPathText = 1024;

// Captions go under the picture only where they leave it room.
constexpr int kCaptionMinimumHeight = 96;
constexpr int kCaptionMinimumWidth = 96;

HRESULT Fail(HRESULT result, const std::u16string& text) {
    return com::ReportError(IID_IVrCtContentView, text.c_str(), kShowInStatusArea, result, kSource);
}

struct Palette {
    uint32_t background = 0xFFFFFF;  // 0xRRGGBB
    uint32_t text = 0x000000;
    drawing::Background style = drawing::Background::Light;
};

// COLORREF keeps red in its lowest byte, so the channels are swapped: 0x00FF8040 becomes 0x4080FF.
uint32_t Rgb(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The preview pane's own colours: its window background, and the drawing's colours for a
// light or a dark background to match it.
Palette PreviewPalette() {
    Palette p;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    p.background = Rgb(window);
    p.text = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    // The weights add up to 1000, so the result stays within 0 to 255. A window colour of (30, 30,
    // 30) gives 30 and selects the dark style; white gives 255 and selects the light one.
    const int luminance =
        (GetRValue(window) * 299 + GetGValue(window) * 587 + GetBValue(window) * 114) / 1000;
    p.style = luminance < 128 ? drawing::Background::Dark : drawing::Background::Light;
    return p;
}

void SetSource(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

struct Area {
    double x = 0, y = 0, width = 0, height = 0;
};

// Borrows the cairo context and never destroys it, so the context must outlive every call. The
// constructor paints the whole pane, which means that even a failed item leaves a clean
// background.
class Painter {
public:
    Painter(cairo_t* cr, int width, int height)
        : m_cr(cr), m_width(width), m_height(height), m_area{0, 0, double(width), double(height)} {
        SetSource(cr, m_palette.background);
        cairo_paint(cr);
    }

    // Text lines under the picture, in a font sized to the pane; the picture area shrinks.
    void Caption(const std::vector<std::u16string>& lines) {
        if (lines.empty() || m_height < kCaptionMinimumHeight || m_width < kCaptionMinimumWidth)
            return;
        const int pixels = std::clamp(m_height / 16, 9, 13);
        const double line_height = pixels * 1.35;
        const double block = line_height * static_cast<double>(lines.size()) + pixels / 2.0;
        // Captions are shown whole or not at all. At a height of 96 the limit is 32 pixels: two
        // lines need 28.8 and fit, three need 40.95 and are dropped, leaving the picture the full
        // area.
        if (block > m_height / 3.0)
            return;
        double y = m_height - block;
        m_area.height = std::max(y, 1.0);
        for (const std::u16string& line : lines) {
            DrawTextLine(line, pixels, y);
            y += line_height;
        }
    }

    // A message across the middle of the picture area, wrapped to its width; a pane narrower
    // than two caption widths or lower than one shows the short form, which fits it.
    void Message(const std::u16string& text, const std::u16string& short_text) {
        const bool small = m_width < 2 * kCaptionMinimumWidth || m_height < kCaptionMinimumHeight;
        const int pixels = std::clamp(m_height / 12, 9, 14);
        PangoLayout* layout = Layout(small ? short_text : text, pixels);
        // Pango measures in units of 1/PANGO_SCALE pixel. The 8 pixels taken off are the 4 pixel
        // margins at the left and right.
        pango_layout_set_width(layout, static_cast<int>((m_area.width - 8) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        // Text taller than the area starts at its top instead of above it, so the beginning stays
        // readable.
        cairo_move_to(m_cr, m_area.x + 4, m_area.y + std::max(0.0, (m_area.height - h) / 2));
        SetSource(m_cr, m_palette.text);
        pango_cairo_show_layout(m_cr, layout);
        g_object_unref(layout);
    }

    drawing::RenderOptions Options() const {
        drawing::RenderOptions o;
        o.x = m_area.x;
        o.y = m_area.y;
        o.width = m_area.width;
        o.height = m_area.height;
        // A margin that grows with the pane, so small previews keep most of their pixels.
        o.margin = std::clamp(std::min(m_area.width, m_area.height) / 16, 2.0, 12.0);
        o.background = m_palette.style;
        // The constructor has already filled the pane with the exact window colour, so the
        // renderer is given the style but told not to paint a background of its own.
        o.fill_background = false;
        return o;
    }

    cairo_t* Cairo() const { return m_cr; }

private:
    // The caller owns the returned layout and must release it with g_object_unref. The size is
    // absolute, in pixels and not points, so it agrees with the line heights worked out in
    // Caption.
    PangoLayout* Layout(const std::u16string& text, int pixels) {
        PangoLayout* layout = pango_cairo_create_layout(m_cr);
        PangoFontDescription* font = pango_font_description_from_string("Sans");
        pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        // The layout took its own copy of the description, so this one can be freed at once.
        pango_font_description_free(font);
        const std::string utf8 = base::Utf16ToUtf8(text);
        pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
        return layout;
    }

    void DrawTextLine(const std::u16string& text, int pixels, double y) {
        PangoLayout* layout = Layout(text, pixels);
        pango_layout_set_width(layout, (m_width - 8) * PANGO_SCALE);
        // A line that is too long ends in an ellipsis instead of wrapping, because Caption
        // reserved the height of one line for it.
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        cairo_move_to(m_cr, 4, y);
        SetSource(m_cr, m_palette.text);
        pango_cairo_show_layout(m_cr, layout);
        g_object_unref(layout);
    }

    cairo_t* m_cr;
    int m_width, m_height;
    // Set by its default initializer before the constructor's body runs, which already needs the
    // background colour.
    Palette m_palette = PreviewPalette();
    Area m_area;
};

// "%g" drops trailing zeros and keeps up to six significant digits: 1.0 becomes "1" and 2.5 stays
// "2.5".
std::u16string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return base::Utf8ToUtf16(buffer);
}

std::u16string NotFound(const ItemRef& item) {
    return item.name + u" is not in " + item.drawing_path + u".";
}

// The folder part of a Windows path, with its trailing backslash; empty without one.
std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// The length test guards the indexed reads. A path starting with a single backslash doesn't count
// as absolute.
bool IsAbsolute(const std::u16string& path) {
    return (path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/')) ||
           path.starts_with(u"\\\\");
}

// Where an xref's drawing is: its saved path when that exists, else the same path relative
// to the host drawing's folder, else a file of its name beside the host drawing. The Windows
// path, so that an xref open in the host shows as its document holds it.
std::optional<std::u16string> FindXrefFile(const std::u16string& xref_path,
                                           const std::u16string& host_drawing) {
    if (xref_path.empty())
        return std::nullopt;
    std::vector<std::u16string> candidates;
    const std::u16string folder = FolderOf(host_drawing);
    if (IsAbsolute(xref_path)) {
        candidates.push_back(xref_path);
    } else if (!folder.empty()) {
        candidates.push_back(folder + xref_path);
    }
    // For xref `..\ref\door.dwg` and host drawing `C:\job\a\plan.dwg`, the candidates resolve to
    // `C:\job\ref\door.dwg` and then `C:\job\a\door.dwg`. The order matters, as the first one that
    // exists wins.
    const std::u16string name = xref_path.substr(FolderOf(xref_path).size());
    if (!folder.empty() && !name.empty())
        candidates.push_back(folder + name);
    for (const std::u16string& candidate : candidates) {
        // "..\" and "." of a relative path are applied to the text first.
        WCHAR full[kMaxPathText];
        // Works on the text alone and doesn't check that the file exists. It returns 0 on failure
        // and the size needed when the buffer is too small, so both cases fall back to the
        // candidate as written.
        const DWORD length = GetFullPathNameW(candidate.c_str(), kMaxPathText, full, nullptr);
        const std::u16string path =
            length > 0 && length < kMaxPathText ? std::u16string(full, length) : candidate;
        // An open document is accepted even if no file is found under that path.
        if (OpenDocumentDrawing(path) || fs::WindowsPathToHost(path))
            return path;
    }
    return std::nullopt;
}

// Reports its problems as messages in the picture and returns nothing, so DrawItem answers S_OK
// for an xref in every case. The messages come before any caption and therefore have the whole
// pane.
void DrawXref(Painter& painter, const drawing::Block& block, const ItemRef& item) {
    const std::u16string shown = block.xref_path.empty() ? block.name : block.xref_path;
    const std::optional<std::u16string> file = FindXrefFile(block.xref_path, item.drawing_path);
    if (!file) {
        painter.Message(u"The referenced drawing " + shown + u" was not found.", u"Not found");
        return;
    }
    // The lookup is kept in a local until rendering is done, since the drawing is used through it.
    const DrawingLookup lookup = DrawingSource::Instance().Get(*file);
    if (!lookup.Ok()) {
        painter.Message(lookup.message, u"Unreadable");
        return;
    }
    painter.Caption({shown});
    drawing::RenderModelSpace(painter.Cairo(), *lookup.drawing, painter.Options());
}

std::u16string LayerState(const drawing::Layer& layer) {
    std::u16string state = layer.on ? u"On" : u"Off";
    state += layer.frozen ? u", frozen" : u", thawed";
    state += layer.locked ? u", locked" : u", unlocked";
    if (!layer.plot)
        state += u", not plotted";
    return state;
}

// The sample alone decides whether the item exists. Without one, the caption is ignored and the
// error is returned with only the background painted.
HRESULT DrawSample(Painter& painter, const std::optional<drawing::Drawing>& sample,
                   const ItemRef& item, std::vector<std::u16string> caption) {
    if (!sample)
        return Fail(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), NotFound(item));
    painter.Caption(caption);
    drawing::RenderModelSpace(painter.Cairo(), *sample, painter.Options());
    return S_OK;
}

HRESULT DrawItem(Painter& painter, const drawing::Drawing& dwg, const ItemRef& item) {
    switch (item.kind) {
        case ContentKind::kBlocks:
        case ContentKind::kXrefs: {
            const drawing::Block* block = dwg.FindBlock(item.name);
            if (!block)
                return Fail(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), NotFound(item));
            // The block's own flag decides here, not the item's kind, so an xref that was listed
            // among the blocks is also drawn from its referenced file.
            if (block->flags & drawing::kBlockXref) {
                DrawXref(painter, *block, item);
                return S_OK;
            }
            drawing::RenderBlock(painter.Cairo(), dwg, block->name, painter.Options());
            return S_OK;
        }
        case ContentKind::kLayouts: {
            if (!dwg.FindLayout(item.name))
                return Fail(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), NotFound(item));
            // A false answer is treated as a layout with nothing to show, which is no error.
            if (!drawing::RenderLayout(painter.Cairo(), dwg, item.name, painter.Options()))
                painter.Message(u"The layout " + item.name + u" is empty.", u"Empty");
            return S_OK;
        }
        case ContentKind::kLayers: {
            const drawing::Layer* layer = dwg.FindLayer(item.name);
            std::vector<std::u16string> caption;
            // A layer that isn't found only leaves the caption empty here; DrawSample reports the
            // failure.
            if (layer)
                caption = {LayerState(*layer), layer->linetype};
            return DrawSample(painter, drawing::LayerSample(dwg, item.name), item, caption);
        }
        case ContentKind::kLinetypes: {
            const drawing::Linetype* lt = dwg.FindLinetype(item.name);
            std::vector<std::u16string> caption;
            if (lt && !lt->description.empty()) {
                caption.push_back(lt->description);
            } else if (base::EqualsNoCase(item.name, u"ByLayer")) {
                caption.push_back(u"The linetype of the entity's layer");
            } else if (base::EqualsNoCase(item.name, u"ByBlock")) {
                caption.push_back(u"The linetype of the block reference");
            }
            return DrawSample(painter, drawing::LinetypeSample(dwg, item.name), item, caption);
        }
        case ContentKind::kTextStyles: {
            const drawing::TextStyle* st = dwg.FindTextStyle(item.name);
            std::vector<std::u16string> caption;
            if (st) {
                // Only values that differ from the defaults are added, so a caption reads
                // "romans.shx" or "romans.shx, width 0.8, oblique 15°". A style without a font is
                // shown as "txt".
                std::u16string line = st->font.empty() ? u"txt" : st->font;
                if (st->width_factor != 1)
                    line += u", width " + Number(st->width_factor);
                if (st->oblique != 0)
                    line += u", oblique " + Number(st->oblique) + u"\u00B0";
                caption.push_back(line);
            }
            return DrawSample(painter, drawing::TextStyleSample(dwg, item.name), item, caption);
        }
        case ContentKind::kDimensionStyles: {
            const drawing::DimStyle* st = dwg.FindDimStyle(item.name);
            std::vector<std::u16string> caption;
            if (st) {
                caption.push_back(u"Text " + Number(st->text_height) + u", arrows " +
                                  Number(st->arrow_size) + u", scale " + Number(st->scale));
            }
            return DrawSample(painter, drawing::DimStyleSample(dwg, item.name), item, caption);
        }
        case ContentKind::kTableStyles: {
            std::vector<std::u16string> caption;
            for (const drawing::TableStyle& st : dwg.table_styles) {
                if (base::EqualsNoCase(st.name, item.name) && !st.description.empty())
                    caption.push_back(st.description);
            }
            return DrawSample(painter, drawing::TableStyleSample(dwg, item.name), item, caption);
        }
    }
    // Reached only when the kind is none of the values handled above, as each case returns.
    return Fail(E_INVALIDARG, u"Unknown content type.");
}

}  // namespace

HRESULT DrawItemPreview(HWND window, const drawing::Drawing& drawing, const ItemRef& item) {
    if (!IsWindow(window))
        return Fail(E_HANDLE, u"The preview window is gone.");
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // A collapsed pane counts as success, because there is nothing to draw and a bitmap of no size
    // couldn't be made.
    if (width <= 0 || height <= 0)
        return S_OK;  // nothing of the pane shows
    cairo_surface_t* surface = nullptr;
    // The bitmap and the cairo surface share the same pixels: cairo draws through the one, and GDI
    // later copies from the other.
    HBITMAP canvas = CreateCanvasBitmap(width, height, &surface);
    if (!canvas)
        return Fail(E_OUTOFMEMORY, u"There is not enough memory to draw the preview.");
    HRESULT result;
    {
        cairo_t* cr = cairo_create(surface);
        Painter painter(cr, width, height);
        // The result is held back until the end, so a failed item still has its background copied
        // over the previous picture and the clean-up below always runs.
        result = DrawItem(painter, drawing, item);
        cairo_destroy(cr);
    }
    // Cairo may still hold back drawing, which has to reach the bitmap before GDI reads it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // The picture goes onto the window in one copy, so the pane never shows half a preview.
    HDC target = GetDC(window);
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, canvas);
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the device context before DeleteObject below, as GDI doesn't
    // delete a bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, target);
    DeleteObject(canvas);
    return result;
}

}  // namespace drawings
