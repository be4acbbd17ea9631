#include "render_sink.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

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

namespace {

// Texts are measured at this em size in pixels and the result scaled to the run's: the bounds
// pass works in drawing units, where an em may be a fraction of a pixel and hinting would
// distort the metrics.
constexpr double kMeasureEm = 100;

struct TextMetrics {
    double width = 0, height = 0, baseline = 0;  // unscaled by the width factor
};

// The text's logical box at the reference em size, as CairoSink lays it out, through a pango
// context of its own (the bounds pass has no cairo context). Unwrapped texts are kept by
// family and text: a drawing's texts repeat (tags, dimension values), and a preview or a
// thumbnail measures the same drawing again at each drawing. Rendering runs on the
// user-interface thread only, so the context and the cache take no lock.
TextMetrics MeasureAtReference(const TextRun& run, double wrap_at_reference) {
    static PangoContext* context =
        pango_font_map_create_context(pango_cairo_font_map_get_default());
    static std::unordered_map<std::string, TextMetrics> cache;
    constexpr size_t kCacheLimit = 8192;
    std::string utf8 = base::Utf16ToUtf8(run.text);
    std::string key;
    if (wrap_at_reference <= 0) {
        key = run.family + '\0' + utf8;
        if (auto it = cache.find(key); it != cache.end()) {
            return it->second;
        }
    }
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, run.family.c_str());
    pango_font_description_set_absolute_size(font, kMeasureEm * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    if (wrap_at_reference > 0) {
        pango_layout_set_width(layout, static_cast<int>(wrap_at_reference * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics m;
    m.width = logical.width / static_cast<double>(PANGO_SCALE);
    m.height = logical.height / static_cast<double>(PANGO_SCALE);
    m.baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    g_object_unref(layout);
    if (!key.empty()) {
        if (cache.size() >= kCacheLimit) {
            cache.clear();
        }
        cache.emplace(std::move(key), m);
    }
    return m;
}

// The text's logical box at the run's size.
TextMetrics Measure(const TextRun& run) {
    const double scale = run.height / kCapHeight / kMeasureEm;
    TextMetrics m = MeasureAtReference(run, run.wrap > 0 ? run.wrap / run.width_factor / scale : 0);
    m.width *= scale;
    m.height *= scale;
    m.baseline *= scale;
    return m;
}

}  // namespace

void BoundsSink::Text(const TextRun& run) {
    if (run.text.empty() || !(run.height > 0) || !std::isfinite(run.height)) {
        return;
    }
    const TextMetrics m = Measure(run);
    double width = run.wrap > 0 ? run.wrap : m.width * run.width_factor;
    TextBox box = Place(run, width, m.height, m.baseline);
    width *= box.scale_x;
    // Extents are measured in drawing space, where y runs up: the box's downward offsets
    // go against the text's up direction. Obliquing shears the box about the baseline, as
    // CairoSink draws it.
    const double shear = std::tan(run.oblique * 3.14159265358979 / 180);
    const double c = std::cos(run.angle), s = std::sin(run.angle);
    for (double y : {0.0, m.height}) {
        const double lean = -shear * (y - m.baseline);
        for (double x : {box.dx, box.dx + width}) {
            const double bx = x + lean, by = box.dy + y;
            Add({run.anchor.x + bx * c + by * s, run.anchor.y + bx * s - by * c, 0});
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
