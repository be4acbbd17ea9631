/*
 * Draws one block of a drawing onto cairo, fitted into a rectangle, or measures how far it
 * reaches. Both jobs run the same recursive walk: Walker resolves layer, colour, lineweight and
 * linetype, composes transforms through nested inserts, flattens curves and hands the results to a
 * Sink. Render makes two passes, the first into a BoundsSink in the block's own units, the second
 * into a CairoSink with the transform that FitTransform derives from those extents. Each pass
 * builds a fresh Walker, because the entity budget and the stack of open blocks belong to a single
 * walk. The public functions at the end only find a block and pass it to Measure or Render.
 */
#include "drawing/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "base/text.h"
#include "drawing/block_copy.h"
#include "render_sink.h"
#include "tessellate.h"
#include "text_format.h"

namespace drawing {
namespace detail {
namespace {

// Nested inserts deeper than this are not drawn (a file may nest blocks in a loop).
constexpr int kMaxDepth = 16;
// Entities drawn in one rendering at most, arrays and nesting counted: a damaged or hostile
// file must not keep the renderer busy without end.
constexpr long long kEntityBudget = 300'000;
// Hatch pattern lines per pattern line definition at most; closer lines fill instead.
constexpr int kMaxHatchLines = 1500;
constexpr double kDefaultLineweight = 25;  // hundredths of a millimetre

// What an insert or dimension passes down to the entities of its block. Child fills it with values
// that are already resolved, so a BYBLOCK entity several levels down needs to look only one level
// up.
struct Inherited {
    const Layer* layer = nullptr;  // the insert's layer, for entities on layer 0
    uint32_t rgb = 0;              // the insert's colour, for BYBLOCK
    int lineweight = kLineweightDefault;
    std::u16string linetype;
    // False at the top level, where no insert exists to supply BYBLOCK values; colour, lineweight
    // and linetype then fall back to the foreground, the default weight and Continuous.
    bool in_block = false;
};

// Builds the map from an entity's own plane, given by its extrusion n, to world x and y. The z
// parts of the axes are dropped, so the result is a view from above. For n = (0, 0, -1) the axes
// come out as (-1, 0, 0) and (0, 1, 0), which mirrors x. A zero vector has no direction and counts
// as the default extrusion.
Transform OcsTransform(const Point3& n) {
    if (n.x == 0 && n.y == 0 && n.z == 1) {
        return {};
    }
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len == 0) {
        return {};
    }
    Point3 az{n.x / len, n.y / len, n.z / len};
    // The arbitrary axis algorithm.
    Point3 ax;
    // Close to the world Z axis the product with Wz shrinks towards zero and could not be
    // normalised reliably, so Wy is used there instead.
    if (std::fabs(az.x) < 1.0 / 64 && std::fabs(az.y) < 1.0 / 64) {
        ax = {az.z, 0, -az.x};  // Wy × Az
    } else {
        ax = {-az.y, az.x, 0};  // Wz × Az
    }
    double l = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / l, ax.y / l, ax.z / l};
    // Az × Ax: both are unit length and perpendicular, so this needs no normalising.
    Point3 ay{az.y * ax.z - az.z * ax.y, az.z * ax.x - az.x * ax.z, az.x * ax.y - az.y * ax.x};
    return {ax.x, ax.y, ay.x, ay.y, 0, 0};
}

// Carries the state of one walk. The maps and the stack point into the Drawing, which must outlive
// the walker and keep its lists unchanged meanwhile.
class Walker {
public:
    Walker(const Drawing& d, Background bg, Sink& sink, double min_radius_px)
        : m_dwg(d), m_sink(sink), m_bg(bg), m_min_radius(min_radius_px) {
        // emplace leaves an existing key alone, so of several entries whose names compare equal
        // the first one wins, here and in the maps below.
        for (const Layer& l : d.layers) {
            m_layers.emplace(l.name, &l);
        }
        for (const Block& b : d.blocks) {
            m_blocks.emplace(b.name, &b);
        }
        for (const Linetype& lt : d.linetypes) {
            m_linetypes.emplace(lt.name, &lt);
        }
        for (const TextStyle& st : d.text_styles) {
            m_styles.emplace(st.name, &st);
        }
    }

    // Draws the entities of a block in list order, so later ones paint over earlier ones. xf takes
    // block coordinates to the device. Draw calls back into this method for inserts and
    // dimensions, with depth one higher.
    void WalkBlock(const Block& block, const Transform& xf, const Inherited& in, int depth) {
        if (depth > kMaxDepth) {
            return;
        }
        if (std::find(m_stack.begin(), m_stack.end(), &block) != m_stack.end()) {
            return;  // a block that inserts itself
        }
        // The stack holds just the blocks open at this moment, so a block may be used many times
        // side by side but not inside itself. Push and pop must stay paired, which is why a spent
        // budget breaks out of the loop instead of returning.
        m_stack.push_back(&block);
        for (const Entity& e : block.entities) {
            // Invisible entities are charged too, since the count drops before Draw looks at them.
            // Once it is below zero, the enclosing blocks stop at their next entity as well.
            if (--m_budget < 0) {
                break;
            }
            Draw(e, xf, in, depth);
        }
        m_stack.pop_back();
    }

    const Block* FindBlock(std::u16string_view name) const {
        auto it = m_blocks.find(name);
        return it == m_blocks.end() ? nullptr : it->second;
    }

private:
    template <class T>
    static const T* Find(const std::map<std::u16string, const T*, base::NoCaseLess>& m,
                         std::u16string_view name) {
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second;
    }

    uint32_t Foreground() const { return ForegroundColor(m_bg); }

    // Index 7 follows the background, so that it shows on light and dark alike. Values outside 1
    // to 255 get the same colour and never reach AciToRgb.
    uint32_t IndexColor(int index) const {
        if (index == 7 || index <= 0 || index > 255) {
            return Foreground();
        }
        return AciToRgb(index);
    }

    uint32_t LayerColor(const Layer* layer) const {
        if (!layer) {
            return Foreground();
        }
        return layer->color.rgb ? *layer->color.rgb : IndexColor(layer->color.index);
    }

    // An explicit RGB value wins over the index. BYLAYER and BYBLOCK are resolved next, and what
    // remains is a plain palette index.
    uint32_t ColorOf(const Entity& e, const Layer* layer, const Inherited& in) const {
        if (e.color.rgb) {
            return *e.color.rgb;
        }
        if (e.color.index == kColorByLayer) {
            return LayerColor(layer);
        }
        if (e.color.index == kColorByBlock) {
            return in.in_block ? in.rgb : Foreground();
        }
        return IndexColor(e.color.index);
    }

    // The two tests run in this order because a layer's own weight may be BYBLOCK, which the
    // second one then resolves. The result can still be negative; LineweightPixels puts the
    // default in its place.
    int LineweightOf(const Entity& e, const Layer* layer, const Inherited& in) const {
        int lw = e.lineweight;
        if (lw == kLineweightByLayer) {
            lw = layer ? layer->lineweight : kLineweightDefault;
        }
        if (lw == kLineweightByBlock) {
            lw = in.in_block ? in.lineweight : kLineweightDefault;
        }
        return lw;
    }

    // Works like LineweightOf: an empty name counts as BYLAYER, and a layer whose linetype is
    // BYBLOCK goes on to the second test. The name returned need not exist in the drawing; StyleOf
    // draws solid when the lookup fails.
    std::u16string LinetypeOf(const Entity& e, const Layer* layer, const Inherited& in) const {
        std::u16string name = e.linetype;
        if (name.empty() || base::EqualsNoCase(name, u"BYLAYER")) {
            name = layer ? layer->linetype : u"Continuous";
        }
        if (base::EqualsNoCase(name, u"BYBLOCK")) {
            name = in.in_block ? in.linetype : u"Continuous";
        }
        return name;
    }

    static double LineweightPixels(int lw) {
        if (lw < 0) {
            lw = static_cast<int>(kDefaultLineweight);
        }
        // Up to 0.25 mm a line is one pixel, as CAD programs show lineweights on screen.
        if (lw <= kDefaultLineweight) {
            return 1;
        }
        // Hundredths of a millimetre to pixels at 96 per inch, capped at 8. A weight of 50 gives
        // 0.5 × 96 / 25.4, about 1.9 pixels.
        return std::min(lw / 100.0 * 96 / 25.4, 8.0);
    }

    // Pass the transform that the geometry itself goes through, as its scale turns the linetype's
    // lengths into pixels.
    StrokeStyle StyleOf(const Entity& e, const Layer* layer, const Inherited& in,
                        const Transform& xf) const {
        StrokeStyle s;
        s.rgb = ColorOf(e, layer, in);
        s.width = LineweightPixels(LineweightOf(e, layer, in));
        // Dashes do not change the extents, so the measuring pass skips the linetype lookup.
        if (!m_sink.Drawing()) {
            return s;
        }
        const Linetype* lt = Find(m_linetypes, LinetypeOf(e, layer, in));
        if (!lt || lt->pattern.empty()) {
            return s;
        }
        // Drawing-wide scale, entity scale and transform multiply. A pattern {0.5, -0.25} at a
        // combined scale of 10 is 7.5 pixels long and gets dashes; at 5 it is 3.75 pixels and
        // stays solid.
        double scale = m_dwg.header.ltscale * e.linetype_scale * xf.Scale();
        double total = 0;
        for (double p : lt->pattern) {
            total += std::fabs(p) * scale;
        }
        // Patterns shorter than a few pixels would only grey the line.
        if (!(total >= 4) || !std::isfinite(total) || total > 1e6) {
            return s;
        }
        std::vector<double> dashes;
        bool on = true;
        for (double p : lt->pattern) {
            bool dash = p >= 0;
            // A dot is a square of the pen's width, so that it shows on wide lines too.
            double len = p == 0 ? std::max(0.5, s.width) : std::fabs(p) * scale;
            if (dashes.empty() && !dash) {
                dashes.push_back(0);
                on = false;
            }
            // The output list has no signs, only alternating lengths, so neighbours of the same
            // kind must be added together: at scale 1, {3, 2, -1} becomes {5, 1}.
            if (!dashes.empty() && dash == on) {
                dashes.back() += len;
            } else {
                dashes.push_back(len);
                on = dash;
            }
        }
        // The list repeats, so with an odd count on and off would swap places in every other
        // round. At scale 1, {5, -2, 3} gives {5, 2, 3} and then {8, 2}, while a lone {6} becomes
        // {6, 0}.
        if (dashes.size() % 2 == 1) {
            if (dashes.size() > 1 && on) {
                dashes[0] += dashes.back();  // dash at both ends joins up
                dashes.pop_back();
            } else {
                dashes.push_back(0);
            }
        }
        s.dashes = dashes;
        return s;
    }

    Points Apply(const Transform& t, Points pts) const {
        for (Point3& p : pts) {
            p = t.Apply(p);
        }
        return pts;
    }

    double PixelScale(const Transform& xf) const { return xf.Scale(); }
    // Radius in pixels, used to choose how finely an arc is split. The lower bound matters while
    // measuring, where the transform has no pixel size to offer; when drawing it is 0 and the true
    // size counts.
    double RadiusPx(double r, const Transform& xf) const {
        return std::max(std::fabs(r) * xf.Scale(), m_min_radius);
    }

    // Draws a polyline as a stroke, or as filled bands when a width in it exceeds 1.5 pixels.
    // Bands take just the colour from the style: the drawn width comes from the polyline, and
    // dashes do not apply.
    void StrokeWide(const Polyline& p, const Transform& xf, const StrokeStyle& style) {
        double scale = PixelScale(xf);
        bool wide = p.constant_width * scale > 1.5;
        for (const Vertex& v : p.vertices) {
            wide |= std::max(v.start_width, v.end_width) * scale > 1.5;
        }
        if (!wide) {
            // The floor of a tenth of the minimum radius is a scale of 20 while measuring, so that
            // bulges are split finely there as well. Ellipses, splines and hatches use the same
            // floor.
            m_sink.Stroke(Apply(xf, PolylinePoints(p, std::max(scale, m_min_radius / 10))), style);
            return;
        }
        // Each segment becomes a band whose width runs from the start to the end width.
        size_t n = p.vertices.size();
        // A closed polyline has one more segment, from the last vertex back to the first; the
        // modulo below finds its end.
        size_t segments = p.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const Vertex& a = p.vertices[i];
            const Vertex& b = p.vertices[(i + 1) % n];
            double w0 = a.start_width, w1 = a.end_width;
            // A segment without widths of its own takes the constant one. One that tapers from or
            // to zero keeps its own values, as just one of them is 0.
            if (w0 == 0 && w1 == 0) {
                w0 = w1 = p.constant_width;
            }
            // The centre line is split and widened in local coordinates and transformed last, so a
            // mirrored or unevenly scaled insert distorts the width along with the shape.
            Points centre{a.point};
            AppendBulge(centre, a.point, b.point, a.bulge, scale);
            if (centre.size() < 2) {
                continue;
            }
            Points left, right;
            for (size_t k = 0; k < centre.size(); ++k) {
                const Point3& c = centre[k];
                // Each point uses the direction of the chord that leads to it; the first has none
                // and borrows the chord that follows.
                const Point3& from = centre[k == 0 ? 0 : k - 1];
                const Point3& to = centre[k == 0 ? 1 : k];
                double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
                // Coinciding points have no direction, and dividing by their distance would give
                // NaN offsets.
                if (len == 0) {
                    continue;
                }
                // The width grows with the point's index. Running from 2 to 4 over five points,
                // the third (k = 2) gets 3, which puts the two edges 1.5 either side of the
                // centre.
                double w = w0 + (w1 - w0) * static_cast<double>(k) / (centre.size() - 1);
                double nx = -dy / len * w / 2, ny = dx / len * w / 2;
                left.push_back({c.x + nx, c.y + ny});
                right.push_back({c.x - nx, c.y - ny});
            }
            // The ring runs out along the left edge and back along the right one; without the
            // reversal the outline would cross itself.
            std::reverse(right.begin(), right.end());
            left.insert(left.end(), right.begin(), right.end());
            m_sink.Fill({Apply(xf, left)}, style.rgb);
        }
    }

    // Turns each boundary path into a ring of points in the hatch's own coordinates. Edges are
    // appended end to end, so each has to be sampled in its direction of travel. Scale is pixels
    // per unit and only affects how finely curves are split.
    std::vector<Points> HatchRings(const Hatch& h, double scale) const {
        std::vector<Points> rings;
        for (const HatchPath& path : h.paths) {
            Points ring;
            if (path.is_polyline) {
                Polyline p;
                p.vertices = path.vertices;
                p.closed = true;
                ring = PolylinePoints(p, scale);
            } else {
                for (const HatchEdge& edge : path.edges) {
                    Points part;
                    switch (edge.type) {
                        case HatchEdge::Type::Line:
                            part = {edge.start, edge.end};
                            break;
                        case HatchEdge::Type::Arc: {
                            double start = Radians(edge.start_angle);
                            double sweep = Radians(edge.end_angle - edge.start_angle);
                            // An arc through zero gets a positive sweep: 350 to 10 degrees is
                            // -340, then 20. Equal angles give a full circle.
                            while (sweep <= 0) {
                                sweep += 2 * kPi;
                            }
                            // A clockwise edge from 0 to 90 degrees becomes start 0 and sweep -90,
                            // running through the lower right quarter.
                            if (!edge.counter_clockwise) {
                                // Angles of clockwise edges are mirrored.
                                start = -start;
                                sweep = -sweep;
                            }
                            AppendArc(part, edge.center, edge.radius, start, sweep,
                                      SegmentsFor(sweep, edge.radius * scale));
                            break;
                        }
                        case HatchEdge::Type::Ellipse: {
                            double s = Radians(edge.start_angle), e = Radians(edge.end_angle);
                            // A clockwise 0 to 90 turns into -90 to 0, so EllipsePoints still gets
                            // its range in rising order. The reversal afterwards restores the
                            // travel from 0 down to -90, so that the edge joins its neighbours.
                            if (!edge.counter_clockwise) {
                                std::swap(s, e);
                                s = -s;
                                e = -e;
                            }
                            part = EllipsePoints(edge.center, edge.major_axis, edge.radius, s, e,
                                                 scale);
                            if (!edge.counter_clockwise) {
                                std::reverse(part.begin(), part.end());
                            }
                            break;
                        }
                        case HatchEdge::Type::Spline:
                            part = SplinePoints(edge.spline, scale);
                            break;
                    }
                    ring.insert(ring.end(), part.begin(), part.end());
                }
            }
            // Fewer than three points enclose no area. If no path yields a ring, DrawHatch draws
            // nothing.
            if (ring.size() >= 3) {
                rings.push_back(std::move(ring));
            }
        }
        return rings;
    }

    // Fills the boundary, or clips to it and strokes the pattern lines across its bounding box.
    // Pattern lines are worked out in local coordinates and transformed one segment at a time, so
    // the pattern turns and scales with the hatch.
    void DrawHatch(const Hatch& h, const Transform& xf, const StrokeStyle& style) {
        double scale = PixelScale(xf);
        std::vector<Points> local = HatchRings(h, std::max(scale, m_min_radius / 10));
        if (local.empty()) {
            return;
        }
        std::vector<Points> rings;
        for (const Points& r : local) {
            rings.push_back(Apply(xf, r));
        }
        // For the extents the outline is enough, and a hatch that has no pattern lines is filled
        // as if solid.
        if (h.solid || !m_sink.Drawing() || h.pattern.empty()) {
            m_sink.Fill(rings, style.rgb);
            return;
        }
        Point3 lo = local[0][0], hi = local[0][0];
        for (const Points& r : local) {
            for (const Point3& p : r) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        // Each way out below must call PopClip, or the clip would also cut off the entities that
        // follow. The fallbacks pop before they fill.
        m_sink.PushClip(rings);
        StrokeStyle thin = style;
        // Pattern lines are one pixel wide whatever the lineweight of the hatch.
        thin.width = 1;
        for (const HatchPatternLine& line : h.pattern) {
            double a = Radians(line.angle);
            Point3 d{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
            // Distance between neighbouring lines, measured across them. The rest of the offset
            // runs along the line and shifts the dashes from one line to the next.
            double spacing = line.offset.x * n.x + line.offset.y * n.y;
            // Besides dense patterns this catches a spacing of zero, by which the code below would
            // divide. Lines from earlier definitions stay under the fill, in the same colour.
            if (!std::isfinite(spacing) || std::fabs(spacing) * scale < 1.0) {
                m_sink.PopClip();
                m_sink.Fill(rings, style.rgb);  // too dense to draw line by line
                return;
            }
            // The range of line numbers k whose line base + k·offset crosses the boundary.
            double kmin = 1e300, kmax = -1e300, tmin = 1e300, tmax = -1e300;
            // The distance across the lines is greatest and least at corners of the box, so four
            // points suffice. With angle 0, base (0, 0), offset (0, 2) and a box from y = 3 to 9,
            // k runs from 1.5 to 4.5, rounded outwards to 1 and 5.
            for (const Point3& c : {lo, hi, Point3{lo.x, hi.y}, Point3{hi.x, lo.y}}) {
                double dn = (c.x - line.base.x) * n.x + (c.y - line.base.y) * n.y;
                kmin = std::min(kmin, dn / spacing);
                kmax = std::max(kmax, dn / spacing);
            }
            long long k0 = static_cast<long long>(std::floor(std::min(kmin, kmax)));
            long long k1 = static_cast<long long>(std::ceil(std::max(kmin, kmax)));
            if (k1 - k0 > kMaxHatchLines) {
                m_sink.PopClip();
                m_sink.Fill(rings, style.rgb);
                return;
            }
            double pattern = 0;
            for (double dash : line.dashes) {
                pattern += std::fabs(dash);
            }
            for (long long k = k0; k <= k1; ++k) {
                Point3 origin{line.base.x + line.offset.x * k, line.base.y + line.offset.y * k};
                // The span along this line, measured from its own origin. It covers the whole box;
                // the clip cuts it to the boundary.
                tmin = 1e300;
                tmax = -1e300;
                for (const Point3& c : {lo, hi, Point3{lo.x, hi.y}, Point3{hi.x, lo.y}}) {
                    double t = (c.x - origin.x) * d.x + (c.y - origin.y) * d.y;
                    tmin = std::min(tmin, t);
                    tmax = std::max(tmax, t);
                }
                auto segment = [&](double t0, double t1) {
                    m_sink.Stroke(Apply(xf, {{origin.x + d.x * t0, origin.y + d.y * t0},
                                             {origin.x + d.x * t1, origin.y + d.y * t1}}),
                                  thin);
                };
                // Draws the line solid when its dashes would blur together or be too many. The
                // length test comes first and also stops a pattern of nothing but dots, whose sum
                // of 0 would break the division and keep the loop below from advancing.
                if (line.dashes.empty() || pattern * scale < 3 || (tmax - tmin) / pattern > 2000) {
                    segment(tmin, tmax);
                    continue;
                }
                // Dashes start at the line's origin: step back to before tmin.
                double t = tmin - std::fmod(tmin, pattern) - (tmin < 0 ? 0 : 0);
                // fmod takes the sign of tmin. With a pattern of 5, tmin = 7 gives 5, already
                // before the span; tmin = -7 gives -5, which lies inside it, and is moved back to
                // -10.
                if (t > tmin) {
                    t -= pattern;
                }
                while (t < tmax) {
                    for (double dash : line.dashes) {
                        double len = std::fabs(dash);
                        if (dash > 0) {
                            segment(t, t + len);
                        } else if (dash == 0) {
                            // A dot becomes a dash half a pixel long, as a segment without length
                            // might not show.
                            segment(t, t + 0.5 / scale);
                        }
                        t += len;
                    }
                }
            }
        }
        m_sink.PopClip();
    }

    // An unknown style falls back to Standard. The result is still null when the drawing has no
    // such style, so callers must check it.
    const TextStyle* StyleNamed(std::u16string_view name) const {
        const TextStyle* st = Find(m_styles, name);
        return st ? st : Find(m_styles, u"Standard");
    }

    // The text is passed separately from t because an attribute definition shows its tag instead.
    // Sizes and positions are converted to the device here; the sink does the layout.
    void DrawText(const Text& t, const Transform& xf, uint32_t rgb, std::u16string_view text) {
        const TextStyle* st = StyleNamed(t.style);
        TextRun run;
        run.text = PlainText(text);
        run.family = FontFamily(st ? st->font : u"txt");
        run.rgb = rgb;
        // The entity's height comes first, then the style's, then 1, so zero or negative heights
        // never reach the sink.
        double height = t.height > 0 ? t.height : (st && st->height > 0 ? st->height : 1);
        run.height = height * xf.Scale();
        run.width_factor = t.width_factor > 0 ? t.width_factor : 1;
        run.oblique = t.oblique;
        // Text that is not left-aligned on the baseline hangs from its alignment point, provided
        // it has one; otherwise the insertion point serves.
        bool aligned = (t.halign != 0 || t.valign != 0) && t.has_align;
        Point3 anchor = aligned ? t.align : t.insert;
        double angle = Radians(t.rotation);
        // Alignment 4 means the middle both ways: centred here, and given vertical middle on the
        // next line.
        run.halign = t.halign == 1 || t.halign == 4 ? 1 : t.halign == 2 ? 2 : 0;
        run.valign = t.halign == 4 ? 2 : t.valign;
        if ((t.halign == 3 || t.halign == 5) && t.has_align) {
            // Aligned and fit: the text runs from the insertion to the alignment point.
            anchor = t.insert;
            // The width to fit is the distance between the transformed points: (0, 0) and (3, 4)
            // at a scale of 10 are 50 pixels apart.
            Point3 a = xf.Apply(t.insert), b = xf.Apply(t.align);
            run.fit = std::hypot(b.x - a.x, b.y - a.y);
            angle = std::atan2(t.align.y - t.insert.y, t.align.x - t.insert.x);
            run.halign = 0;
            run.valign = 0;
        }
        run.anchor = xf.Apply(anchor);
        // The angle is taken from a transformed direction, so rotated and mirrored parents are
        // accounted for. Under the view's flipped y, text rotated by 90 degrees points along (0,
        // -s) and gets -90.
        Point3 dir = xf.ApplyVector({std::cos(angle), std::sin(angle)});
        run.angle = std::atan2(dir.y, dir.x);
        m_sink.Text(run);
    }

    // Like DrawText, but with a wrap width and an attachment point. The caller passes the parent
    // transform, without the extrusion's.
    void DrawMText(const MText& m, const Transform& xf, uint32_t rgb) {
        const TextStyle* st = StyleNamed(m.style);
        TextRun run;
        run.text = PlainMText(m.text);
        run.family = FontFamily(st ? st->font : u"txt");
        run.rgb = rgb;
        run.height = (m.height > 0 ? m.height : 1) * xf.Scale();
        run.width_factor = st && st->width_factor > 0 ? st->width_factor : 1;
        run.wrap = m.width > 0 ? m.width * xf.Scale() : 0;
        // Attachments 1 to 9 go row by row from the top left. Number 6 becomes 5: column 2 is
        // right and row 1 is middle.
        int attach = std::clamp(m.attachment, 1, 9) - 1;
        run.halign = attach % 3;
        run.valign = attach / 3 == 0 ? 3 : attach / 3 == 1 ? 2 : 1;
        run.anchor = xf.Apply(m.insert);
        // An explicit direction vector takes precedence over the rotation angle.
        Point3 local = m.has_direction
                           ? m.direction
                           : Point3{std::cos(Radians(m.rotation)), std::sin(Radians(m.rotation))};
        Point3 dir = xf.ApplyVector(local);
        run.angle = std::atan2(dir.y, dir.x);
        m_sink.Text(run);
    }

    // Transform of one cell of an insert, applied from top to bottom. The cell offset follows the
    // scaling, so spacing is not scaled, and precedes the rotation, so the grid turns with the
    // insert. With base (1, 1), scale 2, column 1 at spacing 10, no rotation and insertion at
    // (100, 0), the block point (2, 1) goes to (1, 0), (2, 0), (12, 0) and ends at (112, 0).
    Transform InsertTransform(const Insert& ins, const Block& block, int column, int row) const {
        double r = Radians(ins.rotation);
        return Transform::Translate(-block.base.x, -block.base.y)
            .Then(Transform::ScaleBy(ins.scale.x, ins.scale.y))
            .Then(Transform::Translate(column * ins.column_spacing, row * ins.row_spacing))
            .Then(Transform::Rotate(r))
            .Then(Transform::Translate(ins.insert.x, ins.insert.y));
    }

    void Draw(const Entity& e, const Transform& parent, const Inherited& in, int depth) {
        if (e.invisible) {
            return;
        }
        // An entity on layer 0 of a block takes the layer of the insert, including its visibility.
        // A layer that cannot be found gives null, which counts as visible and has the foreground
        // colour.
        const Layer* layer = (in.layer && e.layer == u"0") ? in.layer : Find(m_layers, e.layer);
        if (layer && (!layer->on || layer->frozen)) {
            // Entities of an insert on an off layer that are on other layers stay visible;
            // a frozen layer hides the whole insert.
            if (layer->frozen || e.kind != EntityKind::Insert) {
                return;
            }
        }
        // Kinds whose coordinates lie in the entity's own plane go through xf; those given in
        // world coordinates, such as lines, splines and 3D faces, use parent directly. Using the
        // wrong one shows only with an extrusion other than the default.
        Transform xf = OcsTransform(e.extrusion).Then(parent);
        switch (e.kind) {
            case EntityKind::Line: {
                const Line& l = e.As<Line>();
                m_sink.Stroke({parent.Apply(l.start), parent.Apply(l.end)},
                              StyleOf(e, layer, in, parent));
                break;
            }
            case EntityKind::Circle:
            case EntityKind::Arc: {
                Point3 c;
                double r = 0, start = 0, sweep = 2 * kPi;
                if (e.kind == EntityKind::Circle) {
                    c = e.As<Circle>().center;
                    r = e.As<Circle>().radius;
                } else {
                    const Arc& a = e.As<Arc>();
                    c = a.center;
                    r = a.radius;
                    start = Radians(a.start_angle);
                    sweep = Radians(a.end_angle - a.start_angle);
                    while (sweep <= 0) {
                        sweep += 2 * kPi;
                    }
                    // Angles more than a full turn apart, such as 0 to 720 degrees, would trace
                    // the circle more than once.
                    sweep = std::min(sweep, 2 * kPi);
                }
                Points pts;
                AppendArc(pts, c, r, start, sweep, SegmentsFor(sweep, RadiusPx(r, xf)));
                m_sink.Stroke(Apply(xf, pts), StyleOf(e, layer, in, xf));
                break;
            }
            case EntityKind::Ellipse: {
                const Ellipse& el = e.As<Ellipse>();
                double scale = std::max(PixelScale(parent), m_min_radius / 10);
                m_sink.Stroke(Apply(parent, EllipsePoints(el.center, el.major_axis, el.ratio,
                                                          el.start_param, el.end_param, scale)),
                              StyleOf(e, layer, in, parent));
                break;
            }
            case EntityKind::LwPolyline:
            case EntityKind::Polyline: {
                const Polyline& p = e.As<Polyline>();
                // With one of these flag bits set, a polyline's vertices are taken as world
                // coordinates and skip the extrusion.
                bool world = e.kind == EntityKind::Polyline && (p.flags & (8 | 16 | 64));
                const Transform& t = world ? parent : xf;
                StrokeWide(p, t, StyleOf(e, layer, in, t));
                break;
            }
            case EntityKind::Spline: {
                double scale = std::max(PixelScale(parent), m_min_radius / 10);
                m_sink.Stroke(Apply(parent, SplinePoints(e.As<Spline>(), scale)),
                              StyleOf(e, layer, in, parent));
                break;
            }
            case EntityKind::Point: {
                StrokeStyle s = StyleOf(e, layer, in, parent);
                m_sink.Dot(parent.Apply(e.As<PointEntity>().point), s.rgb, std::max(1.5, s.width));
                break;
            }
            case EntityKind::Solid:
            case EntityKind::Trace: {
                const auto& c = e.As<Solid>().corners;
                // The last two corners are stored crosswise. For (0,0), (1,0), (0,1), (1,1) the
                // swapped order goes round the square, where the stored one would draw a bow tie.
                m_sink.Fill({Apply(xf, {c[0], c[1], c[3], c[2]})}, ColorOf(e, layer, in));
                break;
            }
            case EntityKind::Face3D: {
                const Face3D& f = e.As<Face3D>();
                StrokeStyle s = StyleOf(e, layer, in, parent);
                for (int i = 0; i < 4; ++i) {
                    // Bit i hides the edge from corner i to the next; a value of 4 hides the one
                    // between corners 2 and 3.
                    if (!(f.invisible_edges & (1 << i))) {
                        m_sink.Stroke({parent.Apply(f.corners[static_cast<size_t>(i)]),
                                       parent.Apply(f.corners[static_cast<size_t>((i + 1) % 4)])},
                                      s);
                    }
                }
                break;
            }
            case EntityKind::Hatch:
                DrawHatch(e.As<Hatch>(), xf, StyleOf(e, layer, in, xf));
                break;
            case EntityKind::Text: {
                const Text& t = e.As<Text>();
                DrawText(t, xf, ColorOf(e, layer, in), t.text);
                break;
            }
            case EntityKind::AttributeDefinition: {
                // Definitions show their tag in the block itself, not where it is inserted.
                const Text& t = e.As<Text>();
                if (depth == 0 && !(t.attribute_flags & 1)) {
                    DrawText(t, xf, ColorOf(e, layer, in), t.tag);
                }
                break;
            }
            case EntityKind::MText:
                DrawMText(e.As<MText>(), parent, ColorOf(e, layer, in));
                break;
            case EntityKind::Insert: {
                const Insert& ins = e.As<Insert>();
                Inherited next = Child(e, layer, in);
                const Block* b = FindBlock(ins.block);
                // WalkBlock would refuse an open block too, but testing here spares running
                // through every cell of the array for nothing.
                if (b && std::find(m_stack.begin(), m_stack.end(), b) == m_stack.end()) {
                    // Counts of zero or less still draw the block once.
                    int columns = std::clamp(ins.columns, 1, 10000);
                    int rows = std::clamp(ins.rows, 1, 10000);
                    for (int r = 0; r < rows && m_budget > 0; ++r) {
                        for (int c = 0; c < columns && m_budget > 0; ++c) {
                            // Each cell costs one unit itself; otherwise a large array of an empty
                            // block would loop up to 100 million times without touching the
                            // budget.
                            --m_budget;
                            WalkBlock(*b, InsertTransform(ins, *b, c, r).Then(xf), next, depth + 1);
                        }
                    }
                }
                // The contents of an insert on an off layer were walked above, but its attributes
                // go by the insert's own layer and are hidden with it.
                if (layer && !layer->on) {
                    break;
                }
                // Attributes already have their final place beside the insert, so they use xf
                // without the cell's transform and appear once, not per cell.
                for (const Text& a : ins.attributes) {
                    if (!(a.attribute_flags & 1)) {
                        DrawText(a, xf, ColorOf(e, layer, in), a.text);
                    }
                }
                break;
            }
            case EntityKind::Dimension: {
                const Dimension& d = e.As<Dimension>();
                // A dimension is shown through its ready-made block, placed as it stands with no
                // insertion point or scale. Without that block nothing is drawn.
                if (const Block* b = FindBlock(d.block)) {
                    WalkBlock(*b, xf, Child(e, layer, in), depth + 1);
                }
                break;
            }
        }
    }

    // Resolves the insert's properties against its own parent, so that a chain of BYBLOCK values
    // is settled one level at a time.
    Inherited Child(const Entity& e, const Layer* layer, const Inherited& in) const {
        Inherited next;
        next.layer = layer;
        next.rgb = ColorOf(e, layer, in);
        next.lineweight = LineweightOf(e, layer, in);
        next.linetype = LinetypeOf(e, layer, in);
        next.in_block = true;
        return next;
    }

    const Drawing& m_dwg;
    Sink& m_sink;
    Background m_bg;
    double m_min_radius;
    // Shared by all levels of the walk and not refilled, so nesting cannot multiply the work.
    long long m_budget = kEntityBudget;
    std::vector<const Block*> m_stack;
    std::map<std::u16string, const Layer*, base::NoCaseLess> m_layers;
    std::map<std::u16string, const Block*, base::NoCaseLess> m_blocks;
    std::map<std::u16string, const Linetype*, base::NoCaseLess> m_linetypes;
    std::map<std::u16string, const TextStyle*, base::NoCaseLess> m_styles;
};

// Curves are measured as if a unit were this many pixels, so that extents follow arcs
// closely.
constexpr double kExtentsRadius = 200;

// Walks the block with the identity transform, so the extents come out in its own units. The
// background passed is arbitrary, as BoundsSink ignores colours. Returns nothing when no geometry
// reached the sink.
std::optional<Extents> Measure(const Drawing& d, const Block& block) {
    BoundsSink bounds;
    Walker walker(d, Background::Light, bounds, kExtentsRadius);
    walker.WalkBlock(block, Transform{}, Inherited{}, 0);
    if (bounds.Empty()) {
        return std::nullopt;
    }
    return Extents{bounds.Min(), bounds.Max()};
}

// Saves and restores the cairo state so that the caller's source colour survives.
void FillBackground(cairo_t* cr, const RenderOptions& o) {
    if (!o.fill_background) {
        return;
    }
    uint32_t rgb = BackgroundColor(o.background);
    cairo_save(cr);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, o.x, o.y, o.width, o.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Returns false when there is nothing to show or no usable fit. The background has been painted by
// then, so the area is not left with old content.
bool Render(cairo_t* cr, const Drawing& d, const Block* block, const RenderOptions& o) {
    FillBackground(cr, o);
    if (!block) {
        return false;
    }
    std::optional<Extents> ext = Measure(d, *block);
    if (!ext) {
        return false;
    }
    std::optional<Transform> fit = FitTransform(*ext, o);
    if (!fit) {
        return false;
    }
    const Transform view = *fit;
    cairo_save(cr);
    // Keeps wide lines and text from spilling out of the target rectangle.
    cairo_rectangle(cr, o.x, o.y, o.width, o.height);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    {
        // The inner scope matters: the sink's destructor flushes a stroke that is still pending,
        // which has to happen before cairo_restore drops the clip and the line settings.
        CairoSink sink(cr);
        Walker walker(d, o.background, sink, 0);
        walker.WalkBlock(*block, view, Inherited{}, 0);
    }
    cairo_restore(cr);
    return true;
}

}  // namespace
}  // namespace detail

uint32_t BackgroundColor(Background background) {
    return background == Background::Dark ? 0x212830 : 0xFFFFFF;
}

uint32_t ForegroundColor(Background background) {
    return background == Background::Dark ? 0xFFFFFF : 0x000000;
}

// Scales the extents evenly into the area within the margins, centres them and flips y, since
// drawings count upwards and the device downwards. For extents of 10 × 5 in a 101 × 101 area at
// (0, 0) without margin, s is min(100 / 10, 100 / 5) = 10; x runs from 0.5 to 100.5 and y from
// 75.5 up to 25.5.
std::optional<Transform> FitTransform(const Extents& extents, const RenderOptions& o) {
    // However large the margin, at least one pixel remains, so the scale cannot turn negative.
    const double w = std::max(o.width - 2 * o.margin, 1.0);
    const double h = std::max(o.height - 2 * o.margin, 1.0);
    const double dx = extents.max.x - extents.min.x, dy = extents.max.y - extents.min.y;
    // The extents run from the first pixel's centre to the last one's.
    double s = 1;
    // An axis without length sets no limit; 1e300 lets the other one decide. A single point has
    // neither and keeps the scale of 1.
    if (dx > 0 || dy > 0) {
        s = std::min(dx > 0 ? std::max(w - 1, 1.0) / dx : 1e300,
                     dy > 0 ? std::max(h - 1, 1.0) / dy : 1e300);
    }
    // Infinite extents lead to a scale of 0 and stop here. NaN extents pass with a scale of 1 and
    // are caught by the offset check below.
    if (!std::isfinite(s) || s <= 0) {
        return std::nullopt;
    }
    const double cx = (extents.min.x + extents.max.x) / 2, cy = (extents.min.y + extents.max.y) / 2;
    const Transform fit{s, 0, 0, -s, o.x + o.width / 2 - cx * s, o.y + o.height / 2 + cy * s};
    if (!std::isfinite(fit.e) || !std::isfinite(fit.f)) {
        return std::nullopt;
    }
    return fit;
}

// Always gives an area to show: what is really drawn, else the extents stored in the header, else
// a default sheet. The first step walks the whole model space.
Extents ModelSpaceViewExtents(const Drawing& drawing) {
    if (std::optional<Extents> drawn = BlockExtents(drawing, kModelSpace)) {
        return *drawn;
    }
    const std::optional<Point3>&lo = drawing.header.extmin, &hi = drawing.header.extmax;
    // Stored extents count only if finite and with a positive size both ways, which rules out
    // placeholder values with the corners reversed.
    if (lo && hi && std::isfinite(lo->x) && std::isfinite(lo->y) && std::isfinite(hi->x) &&
        std::isfinite(hi->y) && hi->x > lo->x && hi->y > lo->y) {
        return Extents{*lo, *hi};
    }
    // The customary sheet of an empty drawing: A3 (420 × 297 mm) in a metric drawing,
    // 12 × 9 inches in any other (12 × 9 units when unitless).
    const int units = drawing.header.insunits;
    constexpr int kInches = 1, kMillimetres = 4;
    constexpr int kMetric[] = {4, 5, 6, 7, 12, 13, 14, 15, 16, 17};
    if (std::find(std::begin(kMetric), std::end(kMetric), units) != std::end(kMetric)) {
        const double f = UnitsFactor(kMillimetres, units);
        return Extents{{0, 0, 0}, {420 * f, 297 * f, 0}};
    }
    const double f = UnitsFactor(kInches, units);
    return Extents{{0, 0, 0}, {12 * f, 9 * f, 0}};
}

// Returns nothing both for an unknown block and for one that draws nothing; callers cannot tell
// the two apart.
std::optional<Extents> BlockExtents(const Drawing& drawing, std::u16string_view block) {
    const Block* b = drawing.FindBlock(block);
    return b ? detail::Measure(drawing, *b) : std::nullopt;
}

// An unknown name goes on to Render as null, so the background is still painted before false comes
// back.
bool RenderBlock(cairo_t* cr, const Drawing& drawing, std::u16string_view block,
                 const RenderOptions& options) {
    return detail::Render(cr, drawing, drawing.FindBlock(block), options);
}

bool RenderLayout(cairo_t* cr, const Drawing& drawing, std::u16string_view layout,
                  const RenderOptions& options) {
    const Layout* l = drawing.FindLayout(layout);
    const Block* b = l ? drawing.FindBlock(l->block) : nullptr;
    // Some drawings name the model space block $MODEL_SPACE. It is tried only if the layout refers
    // to model space and the usual name was not found.
    if (l && !b && base::EqualsNoCase(l->block, kModelSpace)) {
        b = drawing.FindBlock(u"$MODEL_SPACE");
    }
    return detail::Render(cr, drawing, b, options);
}

bool RenderModelSpace(cairo_t* cr, const Drawing& drawing, const RenderOptions& options) {
    const Block* b = drawing.FindBlock(kModelSpace);
    return detail::Render(cr, drawing, b, options);
}

}  // namespace drawing
