#include "render_sink.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace drawing::detail {
namespace {

// The cap height of the stand-in fonts, as a share of their em size.
constexpr double kCapHeight = 0.73;

void AddPath(cairo_t* cr, const Points& points) {
    if (points.empty()) {
        return;
    }
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].x, points[i].y);
    }
}

// Where the layout's top left goes relative to the anchor, and the layout's size.
struct TextBox {
    double dx = 0, dy = 0, width = 0, height = 0, scale_x = 1;
};

TextBox Place(const TextRun& run, double width, double height, double baseline) {
    TextBox box;
    box.width = width;
    box.height = height;
    if (run.fit > 0 && width > 0) {
        box.scale_x = run.fit / width;
    }
    double w = width * box.scale_x;
    box.dx = run.halign == 1 ? -w / 2 : run.halign == 2 ? -w : 0;
    switch (run.valign) {
        case 0:
            box.dy = -baseline;
            break;
        case 1:
            box.dy = -height;
            break;
        case 2:
            box.dy = run.wrap > 0 || run.text.find(u'\n') != std::u16string::npos
                         ? -height / 2
                         : -(baseline - run.height / 2);
            break;
        default:
            box.dy = -(baseline - run.height);
            break;
    }
    return box;
}

}  // namespace

void BoundsSink::Add(const Point3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return;
    }
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    m_min.x = std::min(m_min.x, p.x);
    m_min.y = std::min(m_min.y, p.y);
    m_max.x = std::max(m_max.x, p.x);
    m_max.y = std::max(m_max.y, p.y);
}

void BoundsSink::Text(const TextRun& run) {
    // An estimate: glyphs are about 0.6 of the em wide, lines 1.6 cap heights apart.
    size_t lines = 1, longest = 0, current = 0;
    for (char16_t c : run.text) {
        if (c == u'\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    double em = run.height / kCapHeight;
    double width = run.fit > 0 ? run.fit : longest * em * 0.6 * run.width_factor;
    if (run.wrap > 0) {
        width = std::min(width, run.wrap);
    }
    double height = lines * run.height * 1.6;
    TextBox box = Place(run, width, height, run.height * 1.25);
    // Extents are measured in drawing space, where y runs up: the box's downward offsets
    // go against the text's up direction.
    double c = std::cos(run.angle), s = std::sin(run.angle);
    for (double x : {box.dx, box.dx + width}) {
        for (double y : {box.dy, box.dy + height}) {
            Add({run.anchor.x + x * c + y * s, run.anchor.y + x * s - y * c, 0});
        }
    }
}

void CairoSink::SetColor(uint32_t rgb) {
    cairo_set_source_rgb(m_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void CairoSink::Flush() {
    if (!m_pending) {
        return;
    }
    SetColor(m_style.rgb);
    cairo_set_line_width(m_cr, m_style.width);
    cairo_set_dash(m_cr, m_style.dashes.data(), static_cast<int>(m_style.dashes.size()),
                   m_style.dash_offset);
    cairo_stroke(m_cr);
    m_pending = false;
}

void CairoSink::Stroke(const Points& points, const StrokeStyle& style) {
    if (points.size() < 2) {
        return;
    }
    // Strokes of one style share a path: a block of many lines is stroked at once.
    if (m_pending && !(style == m_style)) {
        Flush();
    }
    m_style = style;
    if (style.width <= 1.5) {
        // Thin lines on pixel centres stay crisp instead of greying over two pixels.
        Points snapped = points;
        for (Point3& p : snapped) {
            p.x = std::floor(p.x) + 0.5;
            p.y = std::floor(p.y) + 0.5;
        }
        AddPath(m_cr, snapped);
    } else {
        AddPath(m_cr, points);
    }
    m_pending = true;
}

void CairoSink::Fill(const std::vector<Points>& rings, uint32_t rgb) {
    Flush();
    for (const Points& r : rings) {
        AddPath(m_cr, r);
        cairo_close_path(m_cr);
    }
    SetColor(rgb);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cr);
}

void CairoSink::Dot(const Point3& p, uint32_t rgb, double size) {
    Flush();
    SetColor(rgb);
    cairo_rectangle(m_cr, p.x - size / 2, p.y - size / 2, size, size);
    cairo_fill(m_cr);
}

void CairoSink::PushClip(const std::vector<Points>& rings) {
    Flush();
    cairo_save(m_cr);
    for (const Points& r : rings) {
        AddPath(m_cr, r);
        cairo_close_path(m_cr);
    }
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
}

void CairoSink::PopClip() {
    Flush();
    cairo_restore(m_cr);
}

void CairoSink::Text(const TextRun& run) {
    Flush();
    if (run.height < 0.5 || run.text.empty()) {
        return;
    }
    PangoLayout* layout = pango_cairo_create_layout(m_cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, run.family.c_str());
    pango_font_description_set_absolute_size(font, run.height / kCapHeight * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    std::string utf8 = base::Utf16ToUtf8(run.text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    if (run.wrap > 0) {
        pango_layout_set_width(layout, static_cast<int>(run.wrap / run.width_factor * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, run.halign == 1   ? PANGO_ALIGN_CENTER
                                       : run.halign == 2 ? PANGO_ALIGN_RIGHT
                                                         : PANGO_ALIGN_LEFT);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    // A wrapped text is placed by its box, as wide as the wrap width.
    double width = run.wrap > 0 ? run.wrap / run.width_factor : logical.width;
    TextBox box = Place(run, width * run.width_factor, logical.height, baseline);
    cairo_save(m_cr);
    cairo_translate(m_cr, run.anchor.x, run.anchor.y);
    cairo_rotate(m_cr, run.angle);
    cairo_translate(m_cr, box.dx, box.dy + baseline);
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, run.width_factor * box.scale_x, 0,
                      -std::tan(run.oblique * 3.14159265358979 / 180), 1, 0, 0);
    cairo_transform(m_cr, &shear);
    cairo_translate(m_cr, 0, -baseline);
    SetColor(run.rgb);
    pango_cairo_show_layout(m_cr, layout);
    cairo_restore(m_cr);
    g_object_unref(layout);
}

}  // namespace drawing::detail
