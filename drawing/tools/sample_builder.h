// Small helpers that build the sample drawings: tables, blocks and the entities of symbols.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "drawing/model.h"

namespace samples {

using namespace drawing;

// Fills one Drawing step by step: the constructor puts in the linetypes, layer, text, dimension
// and table styles that later entities refer to by name, and Begin opens a block that becomes the
// target. The shape helpers each build one kind of entity data and pass it to Add, which appends
// it to the target block. A block has to exist before the first Add, since the target index is
// used unchecked. The entity helpers return a reference for adjusting the new entity, good only
// until the next one is added to the same block, because that may move the list. Dim opens a block
// of its own and then returns to the previous target.
class Builder {
public:
    explicit Builder(int insunits) {
        m_d.header.insunits = insunits;
        // The third value is the total length of the dash pattern, with gaps negative: HIDDEN is
        // 6.35 + 3.175 = 9.525, and CENTER is 31.75 + 3 * 6.35 = 50.8. Keep the two in step when
        // changing a pattern.
        m_d.linetypes = {{u"ByBlock", u"", 0, {}},
                         {u"ByLayer", u"", 0, {}},
                         {u"Continuous", u"Solid line", 0, {}},
                         {u"HIDDEN", u"Hidden __ __ __", 9.525, {6.35, -3.175}},
                         {u"CENTER", u"Center ____ _ ____", 50.8, {31.75, -6.35, 6.35, -6.35}}};
        m_d.layers = {{u"0", {7, {}}}};
        m_d.text_styles = {{u"Standard", u"txt", u"", 0, 1, 0, 0},
                           {u"Notes", u"romans.shx", u"", 0, 0.9, 0, 0},
                           {u"Titles", u"arial.ttf", u"", 0, 1, 0, 0}};
        m_d.dim_styles = {{u"Standard"},
                          {u"Contora", u"Notes", 1, 2.5, 2.5, 1.25, 0.625, 0.625, 0}};
        m_d.table_styles = {{u"Standard", u""}, {u"Schedule", u"Symbol schedule"}};
    }

    // The reference lives as long as the builder. Removing or reordering blocks through it would
    // leave m_target on the wrong block.
    Drawing& Model() { return m_d; }

    // Neither a duplicate name nor a linetype missing from the table is checked here.
    void AddLayer(std::u16string name, int color, int lineweight = kLineweightDefault,
                  std::u16string linetype = u"Continuous") {
        Layer l;
        l.name = std::move(name);
        l.color = {color, {}};
        l.lineweight = lineweight;
        l.linetype = std::move(linetype);
        m_d.layers.push_back(l);
    }

    // Starts a block; the entities that follow go into it until the next Begin.
    void Begin(std::u16string name, std::u16string description, Point3 base = {}) {
        Block b;
        b.name = std::move(name);
        b.description = std::move(description);
        b.base = base;
        m_d.blocks.push_back(std::move(b));
        // An index stays valid when a later push_back moves the blocks; a pointer might not.
        m_target = m_d.blocks.size() - 1;
    }
    void BeginModel() { Begin(std::u16string(kModelSpace), u""); }
    void BeginPaper(std::u16string block) { Begin(std::move(block), u""); }

    Entity& Add(EntityKind kind, EntityData data, const std::u16string& layer) {
        Entity e;
        e.kind = kind;
        e.layer = layer;
        e.data = std::move(data);
        auto& list = m_d.blocks[m_target].entities;
        list.push_back(std::move(e));
        return list.back();
    }

    Entity& L(double x1, double y1, double x2, double y2, const std::u16string& layer) {
        return Add(EntityKind::Line, Line{{x1, y1}, {x2, y2}}, layer);
    }
    Entity& Rect(double x, double y, double w, double h, const std::u16string& layer) {
        return Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true, layer);
    }
    Entity& Poly(std::vector<Point3> pts, bool closed, const std::u16string& layer,
                 std::vector<double> bulges = {}) {
        Polyline p;
        p.closed = closed;
        for (size_t i = 0; i < pts.size(); ++i) {
            Vertex v;
            v.point = pts[i];
            // Bulges may be fewer than the points: the rest become 0, a straight segment, and
            // extra ones are ignored.
            v.bulge = i < bulges.size() ? bulges[i] : 0;
            p.vertices.push_back(v);
        }
        return Add(EntityKind::LwPolyline, p, layer);
    }
    Entity& C(double x, double y, double r, const std::u16string& layer) {
        return Add(EntityKind::Circle, Circle{{x, y}, r}, layer);
    }
    Entity& A(double x, double y, double r, double a0, double a1, const std::u16string& layer) {
        return Add(EntityKind::Arc, Arc{{x, y}, r, a0, a1}, layer);
    }
    Entity& E(double x, double y, double mx, double my, double ratio, const std::u16string& layer) {
        return Add(EntityKind::Ellipse, Ellipse{{x, y}, {mx, my}, ratio, 0, 2 * kPi}, layer);
    }
    Entity& T(double x, double y, double h, std::u16string text, const std::u16string& layer,
              int halign = 0) {
        Text t;
        t.text = std::move(text);
        t.height = h;
        t.insert = t.align = {x, y};
        t.has_align = halign != 0;
        t.halign = halign;
        t.style = u"Notes";
        return Add(EntityKind::Text, t, layer);
    }
    Entity& Ins(std::u16string block, double x, double y, double rotation = 0, double scale = 1,
                const std::u16string& layer = u"0") {
        Insert ins;
        ins.block = std::move(block);
        ins.insert = {x, y};
        ins.rotation = rotation;
        // Scaling is uniform in the plane only; z stays at 1.
        ins.scale = {scale, scale, 1};
        return Add(EntityKind::Insert, ins, layer);
    }
    Entity& SolidHatch(std::vector<Point3> pts, const std::u16string& layer) {
        Hatch h;
        HatchPath path;
        path.is_polyline = true;
        path.flags = 3;
        for (const Point3& p : pts) {
            path.vertices.push_back(Vertex{p});
        }
        h.paths.push_back(path);
        return Add(EntityKind::Hatch, h, layer);
    }
    // ANSI31: lines at 45 degrees, 3.175 units apart at scale 1.
    Entity& Ansi31(std::vector<Point3> pts, double scale, const std::u16string& layer) {
        // Nothing is added after this call, so the reference can be edited in place and returned.
        Entity& e = SolidHatch(std::move(pts), layer);
        Hatch& h = e.As<Hatch>();
        h.solid = false;
        h.pattern_name = u"ANSI31";
        h.pattern_scale = scale;
        double d = 3.175 * scale;
        // The offset between lines is perpendicular to 45 degrees and d long: scale 2 gives d =
        // 6.35 and an offset of about (-4.49, 4.49).
        h.pattern = {{45, {0, 0}, {-d * std::sqrt(0.5), d * std::sqrt(0.5)}, {}}};
        return e;
    }

    // A horizontal linear dimension drawn through its own block.
    void Dim(double x1, double x2, double y, double at, const std::u16string& layer) {
        std::u16string name = u"*D" + ToText(++m_dims);
        size_t keep = m_target;
        Begin(name, u"");
        m_d.blocks.back().flags = kBlockAnonymous;
        double arrow = 2.5, ext = 1.25;
        // Extension lines run from 0.625 off the measured point to 1.25 past the dimension line,
        // on whichever side that lies: y = 0 and at = 10 gives 0.625 to 11.25, at = -10 gives
        // -0.625 to -11.25.
        double sign = at > y ? 1 : -1;
        L(x1, y + sign * 0.625, x1, at + sign * ext, u"0").color = {kColorByBlock, {}};
        L(x2, y + sign * 0.625, x2, at + sign * ext, u"0").color = {kColorByBlock, {}};
        L(x1, at, x2, at, u"0").color = {kColorByBlock, {}};
        for (double x : {x1, x2}) {
            // Each arrow has its tip at x and its body towards the other end, which holds when x1
            // is less than x2.
            double dir = x == x1 ? 1 : -1;
            // The last corner is repeated, so the four-cornered solid becomes a triangle.
            Solid s{{Point3{x, at}, Point3{x + dir * arrow, at + arrow / 6},
                     Point3{x + dir * arrow, at - arrow / 6},
                     Point3{x + dir * arrow, at - arrow / 6}}};
            Add(EntityKind::Solid, s, u"0").color = {kColorByBlock, {}};
        }
        std::u16string value = ToText(std::fabs(x2 - x1));
        T((x1 + x2) / 2, at + 0.625, 2.5, value, u"0", 1).As<Text>().valign = 1;
        // As returns the text data, not the entity, so the colour is set through the last entity
        // of the block just begun.
        m_d.blocks.back().entities.back().color = {kColorByBlock, {}};
        // Without this the Dimension would land inside its own picture block.
        m_target = keep;
        Dimension d;
        d.block = name;
        d.style = u"Contora";
        d.type = 32;
        d.definition = {x2, at};
        d.text_midpoint = {(x1 + x2) / 2, at + 1.5};
        d.first_point = {x1, y};
        d.second_point = {x2, y};
        d.measurement = std::fabs(x2 - x1);
        Add(EntityKind::Dimension, d, layer);
    }

    // Rounds to a whole number, halves away from zero, so 899.6 reads "900" while the dimension's
    // measurement keeps the fraction. Digits and the minus sign are ASCII, so widening each char
    // is enough.
    static std::u16string ToText(double v) {
        std::string s = std::to_string(static_cast<long long>(std::llround(v)));
        return std::u16string(s.begin(), s.end());
    }

private:
    Drawing m_d;
    size_t m_target = 0;
    // Incremented before use, so the names run *D1, *D2 and stay distinct within one builder.
    int m_dims = 0;
};

}  // namespace samples
