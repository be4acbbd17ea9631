/*
 * Turns the groups of one DXF entity into a model Entity. ParseEntity picks a branch by the type
 * name and runs a Cursor over the groups; a handler for that kind takes its own codes first, and
 * what it leaves goes to the properties shared by all kinds. Hatches are the exception: their
 * codes change meaning with position, so their paths and edges are read in file order. Damage is
 * recorded in the reader inside ParseContext, and from then on the cursor reports its end, so
 * loops stop by themselves and a failure needs no separate check at each step. ParseVertex and
 * ParseAttribute use the same machinery for the records that belong to a polyline or an insert.
 */
#include "entity_parser.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "base/text.h"
#include "group_fields.h"

namespace drawing::detail {
namespace {

// Walks the groups of one entity. Every accessor checks the value and records damage.
class Cursor {
public:
    // Keeps references only, so the groups and the context must outlive the cursor. A copy is
    // cheap and moves on its own, which ParseHatchEdge uses to look ahead.
    Cursor(const std::vector<Group>& groups, ParseContext& ctx) : m_groups(groups), m_ctx(ctx) {}

    // Also true after a failure, so a loop that tests AtEnd or Code stops at the first damaged
    // value.
    bool AtEnd() const { return m_index >= m_groups.size() || m_ctx.in.Failed(); }
    // Has no range check of its own: call it only while a group is left.
    const Group& Current() const { return m_groups[m_index]; }
    // At the end this is -1, which equals no group code, so comparing Code() with an expected code
    // needs no AtEnd test before it.
    int Code() const { return AtEnd() ? -1 : m_groups[m_index].code; }
    void Advance() { ++m_index; }
    // Includes the current group.
    size_t Left() const { return m_groups.size() - m_index; }

    // Reads the value without moving on; the caller advances. Starts from 0, so the result is
    // defined even when the reader does not set it.
    double Real() {
        double v = 0;
        m_ctx.in.Real(Current(), v);
        return v;
    }
    int Int() {
        int v = 0;
        m_ctx.in.Int(Current(), v);
        return v;
    }
    std::u16string Text() const { return m_ctx.text.Decode(Current().text); }

    // A count read from the file: it can never be more than the groups that are left.
    bool CheckCount(int count, std::u16string_view what) {
        // The sign is tested before the cast, because -1 as size_t would be a huge number. This is
        // an upper bound, not an exact match: with 6 groups left a count of 6 passes and 7 fails,
        // although a vertex takes more than one group. It keeps a damaged count from driving a
        // loop far beyond the data.
        if (count < 0 || static_cast<size_t>(count) > Left()) {
            m_ctx.in.Fail(Current().line, u"the count of " + std::u16string(what) + u" is " +
                                              base::Utf8ToUtf16(std::to_string(count)) +
                                              u", more than the entity holds");
            return false;
        }
        return true;
    }
    // Reads the count but stays on its group, so that CheckCount can report the line of the count
    // itself.
    bool Count(int& out, std::u16string_view what) {
        out = Int();
        return !m_ctx.in.Failed() && CheckCount(out, what);
    }
    // Takes the count group when it has this code; out stays as it is when it has another.
    bool TakeCount(int code, int& out, std::u16string_view what) {
        if (Code() != code) {
            return true;
        }
        if (!Count(out, what)) {
            return false;
        }
        Advance();
        return true;
    }

    // Takes the group when it has this code: a real into a double, an integer into an int.
    template <class T>
    bool Take(int code, T& out) {
        if (Code() != code) {
            return false;
        }
        if constexpr (std::is_same_v<T, double>) {
            out = Real();
        } else {
            out = Int();
        }
        Advance();
        return true;
    }

    ParseContext& Ctx() { return m_ctx; }

private:
    const std::vector<Group>& m_groups;
    ParseContext& m_ctx;
    // Starts at 1 because the first group opens the entity; its type reaches ParseEntity as a
    // separate argument.
    size_t m_index = 1;
};

// Codes 10-39: the digit is the point's index, the tens its axis.
void SetAxis(Point3& p, int code, double v) {
    switch (code / 10) {
        case 1:
            p.x = v;
            break;
        case 2:
            p.y = v;
            break;
        default:
            p.z = v;
            break;
    }
}

bool IsPointCode(int code, int index) {
    return code == 10 + index || code == 20 + index || code == 30 + index;
}

// Stores an axis of point `index` (10-39: x, y or z by the tens); false for another code.
bool PointGroup(Cursor& c, int code, int index, Point3& p) {
    if (!IsPointCode(code, index)) {
        return false;
    }
    SetAxis(p, code, c.Real());
    return true;
}

// Reads x (and y, z when they follow) of a point whose x group is current; a repeated axis
// starts the next point.
Point3 TakePoint(Cursor& c, int index) {
    Point3 p;
    int seen = 0;
    while (!c.AtEnd() && IsPointCode(c.Code(), index)) {
        int axis = 1 << (c.Code() / 10);
        if (seen & axis) {
            break;
        }
        seen |= axis;
        SetAxis(p, c.Code(), c.Real());
        c.Advance();
    }
    return p;
}

// A point of a list (x, then y and z): its x group starts a new point, y and z belong to the
// last one and are passed over before the first x.
void TakeListAxis(Cursor& c, std::vector<Point3>& points) {
    if (c.Code() / 10 == 1) {
        points.push_back({c.Real(), 0, 0});
    } else if (!points.empty()) {
        SetAxis(points.back(), c.Code(), c.Real());
    }
}

// Entity properties shared by every kind. False when the group is not one of them.
bool CommonGroup(Cursor& c, Entity& e, bool& paper_space) {
    switch (c.Code()) {
        case 8:
            e.layer = c.Text();
            return true;
        case 6:
            e.linetype = c.Text();
            return true;
        case 62:
            e.color.index = c.Int();
            return true;
        case 420:
            // Keeps the low 24 bits, one byte per colour channel, and drops whatever stands above
            // them.
            e.color.rgb = static_cast<uint32_t>(c.Int()) & 0xFFFFFF;
            return true;
        case 370:
            e.lineweight = c.Int();
            return true;
        case 48:
            e.linetype_scale = c.Real();
            return true;
        case 60:
            e.invisible = c.Int() != 0;
            return true;
        case 67:
            paper_space = c.Int() != 0;
            return true;
        case 210:
            e.extrusion.x = c.Real();
            return true;
        case 220:
            e.extrusion.y = c.Real();
            return true;
        case 230:
            e.extrusion.z = c.Real();
            return true;
        // Known codes that the model does not keep, such as the handle in 5 and the subclass
        // marker in 100.
        case 5:
        case 100:
        case 330:
        case 360:
        case 39:
        case 347:
        case 348:
        case 390:
        case 430:
        case 440:
        case 284:
            return true;
        default:
            return false;
    }
}

// Group 70 of LWPOLYLINE and POLYLINE: bit 1 closes it, the model keeps the other bits.
void PolylineFlags(Cursor& c, Polyline& p) {
    p.flags = c.Int();
    p.closed = (p.flags & 1) != 0;
    p.flags &= ~1;
}

// Application groups "{NAME … }" are skipped whole.
bool SkipAppGroup(Cursor& c) {
    if (c.Code() != 102) {
        return false;
    }
    while (!c.AtEnd()) {
        bool end = c.Code() == 102 && c.Current().text.starts_with("}");
        c.Advance();
        if (end) {
            break;
        }
    }
    return true;
}

// Hands each group to handler, and those it does not take to CommonGroup, up to the group
// that stop answers true for.
template <class Stop, class Handler>
bool ParseGroupsUntil(Cursor& c, Entity& e, bool& paper_space, Stop&& stop, Handler&& handler) {
    while (!c.AtEnd()) {
        if (stop(c.Code())) {
            break;
        }
        if (SkipAppGroup(c)) {
            continue;
        }
        if (!handler(c.Code())) {
            CommonGroup(c, e, paper_space);
        }
        c.Advance();
    }
    return !c.Ctx().in.Failed();
}

// Up to the extended data or an embedded object: nothing we draw.
template <class Handler>
bool ParseGroups(Cursor& c, Entity& e, bool& paper_space, Handler&& handler) {
    // Extended data uses codes from 1000 up, and 101 starts an embedded object whose groups reuse
    // ordinary codes. Reading on would overwrite values of the entity itself, for example its
    // insertion point.
    return ParseGroupsUntil(
        c, e, paper_space, [](int code) { return code >= 1000 || code == 101; }, handler);
}

// Knots and weights are appended in file order, so repeated 40 or 41 groups build up the lists.
// The caller passes on only the codes handled here.
void ParseSplineGroups(Cursor& c, Spline& s, int code) {
    switch (code) {
        case 70:
            s.flags = c.Int();
            break;
        case 71:
            s.degree = c.Int();
            break;
        case 40:
            s.knots.push_back(c.Real());
            break;
        case 41:
            s.weights.push_back(c.Real());
            break;
        case 10:
        case 20:
        case 30:
            TakeListAxis(c, s.control_points);
            break;
        case 11:
        case 21:
        case 31:
            TakeListAxis(c, s.fit_points);
            break;
        default:
            break;
    }
}

// Reads one edge and leaves the cursor on the group after it. The order of the Take calls is the
// order of the groups in the file: a group out of place is not found later. last_edge tells
// whether the path's own data follows, which matters for group 97 of a spline.
bool ParseHatchEdge(Cursor& c, HatchEdge& edge, bool last_edge) {
    int type = 0;
    if (!c.Take(72, type)) {
        c.Ctx().in.Fail(c.AtEnd() ? 0 : c.Current().line, u"a hatch edge has no edge type");
        return false;
    }
    // The range is checked before the cast, so the switch below sees only the four known types.
    if (type < 1 || type > 4) {
        c.Ctx().in.Fail(c.Current().line,
                        u"unknown hatch edge type " + base::Utf8ToUtf16(std::to_string(type)));
        return false;
    }
    edge.type = static_cast<HatchEdge::Type>(type);
    // Without a group 73 the edge counts as counter-clockwise.
    int ccw = 1;
    switch (edge.type) {
        case HatchEdge::Type::Line:
            edge.start = TakePoint(c, 0);
            edge.end = TakePoint(c, 1);
            break;
        case HatchEdge::Type::Arc:
        case HatchEdge::Type::Ellipse:
            edge.center = TakePoint(c, 0);
            if (edge.type == HatchEdge::Type::Ellipse) {
                edge.major_axis = TakePoint(c, 1);
            }
            // For an ellipse, radius holds group 40 as well, which is the ratio of the minor to
            // the major axis there.
            c.Take(40, edge.radius);
            c.Take(50, edge.start_angle);
            c.Take(51, edge.end_angle);
            c.Take(73, ccw);
            edge.counter_clockwise = ccw != 0;
            break;
        case HatchEdge::Type::Spline: {
            Spline& s = edge.spline;
            c.Take(94, s.degree);
            int rational = 0, periodic = 0, knots = 0, controls = 0;
            c.Take(73, rational);
            c.Take(74, periodic);
            // Builds the flags in the bit layout of a SPLINE entity: rational 1 and periodic 0
            // give 4, both set give 6.
            s.flags = (rational ? 4 : 0) | (periodic ? 2 : 0);
            if (!c.TakeCount(95, knots, u"knots") ||
                !c.TakeCount(96, controls, u"control points")) {
                return false;
            }
            // Runs by code, not by the counts read above, which serve only as a check for damage.
            // Points and weights may therefore be mixed: 10, 20, 42, 10, 20, 42 gives two points
            // and two weights.
            while (!c.AtEnd() &&
                   (c.Code() == 40 || c.Code() == 10 || c.Code() == 20 || c.Code() == 42)) {
                int code = c.Code();
                if (code == 40) {
                    s.knots.push_back(c.Real());
                } else if (code == 10 || code == 20) {
                    TakeListAxis(c, s.control_points);
                } else if (code == 42) {
                    s.weights.push_back(c.Real());
                }
                c.Advance();
            }
            // Group 97 is the fit point count here and the source object count after the
            // path: it belongs to the spline when fit points or another 97 follow it.
            if (c.Code() == 97 && c.Left() > 1) {
                int code_after = 0;
                {
                    // Looks at the next group through a copy, so the real cursor stays on 97 in
                    // case it belongs to the path.
                    Cursor peek = c;
                    peek.Advance();
                    code_after = peek.Code();
                }
                // Two 97 groups in a row mean no fit points, followed by the source count of the
                // path: in 97, 97, 330 the first is taken here and the second is left for
                // ParseHatchPath.
                if (code_after == 11 || code_after == 97 || (!last_edge && code_after == 12)) {
                    c.Advance();
                    while (!c.AtEnd() && (c.Code() == 11 || c.Code() == 21)) {
                        TakeListAxis(c, s.fit_points);
                        c.Advance();
                    }
                    // The start and end tangents are passed over and not kept. They have to be
                    // consumed, or the path would not find its next edge or its source count.
                    TakePoint(c, 2);
                    TakePoint(c, 3);
                }
            }
            break;
        }
    }
    return !c.Ctx().in.Failed();
}

// Reads one boundary path from its group 92 up to the next path or the pattern data. Bit 2 of the
// flags decides between a list of vertices and a list of edges.
bool ParseHatchPath(Cursor& c, HatchPath& path) {
    c.Take(92, path.flags);
    path.is_polyline = (path.flags & 2) != 0;
    if (path.is_polyline) {
        // has_bulge is read only to get past its group, since a bulge is recognised by its own
        // code 42. A path without group 73 counts as closed.
        int has_bulge = 0, closed = 1, count = 0;
        c.Take(72, has_bulge);
        c.Take(73, closed);
        path.closed = closed != 0;
        if (!c.TakeCount(93, count, u"hatch vertices")) {
            return false;
        }
        // Ends at the count or at the first group that is not an x, whichever comes first. Each
        // round consumes at least that x group, so the loop always moves on.
        for (int i = 0; i < count && !c.AtEnd() && c.Code() == 10; ++i) {
            Vertex v;
            v.point = TakePoint(c, 0);
            c.Take(42, v.bulge);
            path.vertices.push_back(v);
        }
    } else {
        int count = 0;
        if (!c.TakeCount(93, count, u"hatch edges")) {
            return false;
        }
        for (int i = 0; i < count && !c.AtEnd() && c.Code() == 72; ++i) {
            HatchEdge edge;
            if (!ParseHatchEdge(c, edge, i + 1 == count)) {
                return false;
            }
            path.edges.push_back(std::move(edge));
        }
    }
    // The source objects of an associative hatch.
    int sources = 0;
    // The references are passed over by code, not by the number given. This leaves the cursor on
    // the 92 of the next path, where the loop in ParseHatch expects it.
    if (c.Code() == 97) {
        if (!c.Count(sources, u"hatch source objects")) {
            return false;
        }
        c.Advance();
        while (!c.AtEnd() && c.Code() == 330) {
            c.Advance();
        }
    }
    return !c.Ctx().in.Failed();
}

// Works in three steps that must keep their order: the groups before 91, the boundary paths, and
// then the pattern. The same codes mean different things in each; 10, for instance, is the
// elevation point at first and a vertex or an edge point inside a path.
bool ParseHatch(Cursor& c, Entity& e, bool& paper_space) {
    Hatch h;
    // The result can be ignored: after a failure Code() is -1, so TakeCount and the loops do
    // nothing and the last line returns false.
    ParseGroupsUntil(
        c, e, paper_space, [](int code) { return code == 91; },
        [&](int code) {
            if (code == 2) {
                h.pattern_name = c.Text();
            } else if (code == 70) {
                h.solid = c.Int() != 0;
            } else {
                // Leaves the group to CommonGroup, so layer, colour and the rest are still read
                // before the paths.
                return false;
            }
            return true;
        });
    int paths = 0;
    if (!c.TakeCount(91, paths, u"boundary paths")) {
        return false;
    }
    for (int i = 0; i < paths && !c.AtEnd() && c.Code() == 92; ++i) {
        HatchPath path;
        if (!ParseHatchPath(c, path)) {
            return false;
        }
        h.paths.push_back(std::move(path));
    }
    // Extended data starts at 1000 and ends the hatch.
    while (!c.AtEnd() && c.Code() < 1000) {
        if (SkipAppGroup(c)) {
            continue;
        }
        switch (c.Code()) {
            case 76:
                h.pattern_type = c.Int();
                break;
            case 52:
                h.pattern_angle = c.Real();
                break;
            case 41:
                h.pattern_scale = c.Real();
                break;
            case 78: {
                int lines = 0;
                if (!c.TakeCount(78, lines, u"pattern lines")) {
                    return false;
                }
                // Each pattern line opens with its angle in 53, then come base point, offset and
                // dashes. For 78 = 1, 53 = 45, 79 = 2 and two 49 groups, one line at 45 degrees
                // with two dashes is stored.
                for (int i = 0; i < lines && c.Code() == 53; ++i) {
                    HatchPatternLine line;
                    c.Take(53, line.angle);
                    c.Take(43, line.base.x);
                    c.Take(44, line.base.y);
                    c.Take(45, line.offset.x);
                    c.Take(46, line.offset.y);
                    int dashes = 0;
                    if (!c.TakeCount(79, dashes, u"pattern dashes")) {
                        return false;
                    }
                    for (int k = 0; k < dashes && c.Code() == 49; ++k) {
                        line.dashes.push_back(c.Real());
                        c.Advance();
                    }
                    h.pattern.push_back(std::move(line));
                }
                // The cursor already stands on the first group after the pattern lines, so the
                // Advance below the switch must be skipped.
                continue;
            }
            default:
                CommonGroup(c, e, paper_space);
                break;
        }
        c.Advance();
    }
    e.data = std::move(h);
    return !c.Ctx().in.Failed();
}

// Pairs a group code with the member it fills. Codes listed here are taken before the switch in
// TextGroup, so a code must not appear in both.
constexpr GroupField<Text> kTextFields[] = {
    {1, &Text::text},      {7, &Text::style},    {40, &Text::height}, {41, &Text::width_factor},
    {50, &Text::rotation}, {51, &Text::oblique}, {72, &Text::halign},
};

// Stores a group of TEXT, ATTDEF or ATTRIB; false when the code is not one of theirs.
bool TextGroup(Cursor& c, Text& t, int code, bool attribute) {
    if (StoreField(kTextFields, code, t, c)) {
        return true;
    }
    switch (code) {
        case 10:
        case 20:
        case 30:
            SetAxis(t.insert, code, c.Real());
            return true;
        case 11:
            // Only the x group marks the second point as present, so a text without it can be told
            // from one aligned at the origin.
            t.has_align = true;
            [[fallthrough]];
        case 21:
        case 31:
            SetAxis(t.align, code, c.Real());
            return true;
        case 2:
            if (attribute) {
                t.tag = c.Text();
            }
            return attribute;
        case 70:
            if (attribute) {
                t.attribute_flags = c.Int();
            }
            return attribute;
        // With attribute false, code 73 gives false == false and is stored; with attribute true it
        // is 74 that matches. The other code of the pair is refused.
        case 73:
        case 74:
            // The vertical alignment is 73 in TEXT and 74 in attributes.
            if (attribute == (code == 74)) {
                t.valign = c.Int();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Shared by CIRCLE and ARC, which are both read into an Arc.
constexpr GroupField<Arc> kArcFields[] = {
    {40, &Arc::radius}, {50, &Arc::start_angle}, {51, &Arc::end_angle}};
constexpr GroupField<Ellipse> kEllipseFields[] = {
    {40, &Ellipse::ratio}, {41, &Ellipse::start_param}, {42, &Ellipse::end_param}};
constexpr GroupField<MText> kMTextFields[] = {{7, &MText::style},     {40, &MText::height},
                                              {41, &MText::width},    {44, &MText::line_spacing},
                                              {50, &MText::rotation}, {71, &MText::attachment}};
constexpr GroupField<Insert> kInsertFields[] = {
    {2, &Insert::block}, {50, &Insert::rotation},       {70, &Insert::columns},
    {71, &Insert::rows}, {44, &Insert::column_spacing}, {45, &Insert::row_spacing}};
constexpr GroupField<Dimension> kDimensionFields[] = {
    {1, &Dimension::text},  {2, &Dimension::block},        {3, &Dimension::style},
    {70, &Dimension::type}, {42, &Dimension::measurement}, {50, &Dimension::angle}};
constexpr GroupField<Vertex> kVertexFields[] = {
    {40, &Vertex::start_width}, {41, &Vertex::end_width}, {42, &Vertex::bulge}};

}  // namespace

// An empty result has two causes: an unknown type, for which nothing is recorded, and damage, for
// which ctx.in.Failed() is true. The caller can tell them apart by that.
std::optional<Entity> ParseEntity(std::string_view type, const std::vector<Group>& groups,
                                  ParseContext& ctx, bool* paper_space_out) {
    Cursor c(groups, ctx);
    Entity e;
    bool paper_space = false;
    bool ok = true;
    if (type == "LINE") {
        e.kind = EntityKind::Line;
        Line l;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            return PointGroup(c, code, 0, l.start) || PointGroup(c, code, 1, l.end);
        });
        e.data = l;
    } else if (type == "CIRCLE" || type == "ARC") {
        bool arc = type == "ARC";
        e.kind = arc ? EntityKind::Arc : EntityKind::Circle;
        Arc a;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            return PointGroup(c, code, 0, a.center) || StoreField(kArcFields, code, a, c);
        });
        if (arc) {
            e.data = a;
        } else {
            // A circle keeps centre and radius; angles that were read are dropped.
            e.data = Circle{a.center, a.radius};
        }
    } else if (type == "ELLIPSE") {
        e.kind = EntityKind::Ellipse;
        Ellipse el;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            return PointGroup(c, code, 0, el.center) || PointGroup(c, code, 1, el.major_axis) ||
                   StoreField(kEllipseFields, code, el, c);
        });
        e.data = el;
    } else if (type == "LWPOLYLINE") {
        e.kind = EntityKind::LwPolyline;
        Polyline p;
        int count = 0;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 90:
                    count = c.Int();
                    // Only checks for damage: the vertices are counted by their 10 groups. A bad
                    // count makes the cursor report its end, which stops ParseGroups.
                    c.CheckCount(count, u"vertices");
                    return true;
                case 70:
                    PolylineFlags(c, p);
                    return true;
                case 43:
                    p.constant_width = c.Real();
                    return true;
                case 38:
                    return true;
                case 10:
                    // Each x opens a vertex, and the y, widths and bulge after it go to that last
                    // vertex. Such groups before the first x have no vertex to go to and are
                    // passed over.
                    p.vertices.push_back(Vertex{{c.Real(), 0, 0}});
                    return true;
                case 20:
                    if (!p.vertices.empty()) {
                        p.vertices.back().point.y = c.Real();
                    }
                    return true;
                case 40:
                case 41:
                case 42:
                    if (!p.vertices.empty()) {
                        double v = c.Real();
                        Vertex& last = p.vertices.back();
                        (code == 40   ? last.start_width
                         : code == 41 ? last.end_width
                                      : last.bulge) = v;
                    }
                    return true;
                default:
                    return false;
            }
        });
        e.data = std::move(p);
    } else if (type == "POLYLINE") {
        e.kind = EntityKind::Polyline;
        Polyline p;
        // Reads the header only and leaves the vertices empty; ParseVertex reads each vertex from
        // a group list of its own. The point in 10, 20 and 30 is passed over.
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 70:
                    PolylineFlags(c, p);
                    return true;
                case 40:
                    p.constant_width = c.Real();
                    return true;
                case 10:
                case 20:
                case 30:
                case 41:
                case 66:
                case 71:
                case 72:
                case 73:
                case 74:
                case 75:
                    return true;
                default:
                    return false;
            }
        });
        e.data = std::move(p);
    } else if (type == "SPLINE") {
        e.kind = EntityKind::Spline;
        Spline s;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            if (code == 72 || code == 73 || code == 74) {
                // The counts are checked but not kept, since the lists grow with their own groups.
                c.CheckCount(c.Int(), code == 72   ? u"knots"
                                      : code == 73 ? u"control points"
                                                   : u"fit points");
                return true;
            }
            if (code == 70 || code == 71 || code == 40 || code == 41 || IsPointCode(code, 0) ||
                IsPointCode(code, 1)) {
                ParseSplineGroups(c, s, code);
                return true;
            }
            return code == 42 || code == 43 || code == 44 || IsPointCode(code, 2) ||
                   IsPointCode(code, 3);
        });
        // Weights are kept only when there is one per control point and at least one differs from
        // 1. Four points with 1, 1, 1, 1 end up without weights, as do four points with three
        // weights; 1, 0.5, 0.5, 1 is kept. An empty list therefore means that all points weigh the
        // same.
        if (s.weights.size() != s.control_points.size() ||
            std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w == 1.0; })) {
            s.weights.clear();
        }
        e.data = std::move(s);
    } else if (type == "POINT") {
        e.kind = EntityKind::Point;
        PointEntity p;
        ok = ParseGroups(c, e, paper_space,
                         [&](int code) { return PointGroup(c, code, 0, p.point); });
        e.data = p;
    } else if (type == "SOLID" || type == "TRACE" || type == "3DFACE") {
        e.kind = type == "SOLID"   ? EntityKind::Solid
                 : type == "TRACE" ? EntityKind::Trace
                                   : EntityKind::Face3D;
        std::array<Point3, 4> corners;
        bool fourth = false;
        int invisible = 0;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            // Accepts 10-13, 20-23 and 30-33: the last digit is the corner and the tens are the
            // axis, so 23 is the y of corner 3.
            if (code >= 10 && code <= 33 && code % 10 <= 3) {
                SetAxis(corners[code % 10], code, c.Real());
                fourth |= code % 10 == 3;
                return true;
            }
            if (code == 70 && e.kind == EntityKind::Face3D) {
                invisible = c.Int();
                return true;
            }
            return false;
        });
        // A shape with three corners repeats the third one, so the model always has four.
        if (!fourth) {
            corners[3] = corners[2];
        }
        if (e.kind == EntityKind::Face3D) {
            e.data = Face3D{corners, invisible};
        } else {
            e.data = Solid{corners};
        }
    } else if (type == "HATCH") {
        e.kind = EntityKind::Hatch;
        ok = ParseHatch(c, e, paper_space);
    } else if (type == "TEXT" || type == "ATTDEF") {
        bool attdef = type == "ATTDEF";
        e.kind = attdef ? EntityKind::AttributeDefinition : EntityKind::Text;
        Text t;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            // The codes named after TextGroup are consumed without being stored. TextGroup comes
            // first, so the 73 of a TEXT still sets its vertical alignment.
            return TextGroup(c, t, code, attdef) || code == 3 || code == 73 || code == 71 ||
                   code == 280;
        });
        e.data = std::move(t);
    } else if (type == "MTEXT") {
        e.kind = EntityKind::MText;
        MText m;
        std::u16string chunks;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 1:
                    // Long text is split: the leading pieces come in 3 and the last one in 1. With
                    // 3 "ab", 3 "cd" and 1 "e" the text becomes "abcde".
                    m.text = chunks + c.Text();
                    return true;
                case 3:
                    chunks += c.Text();
                    return true;
                default:
                    if (PointGroup(c, code, 1, m.direction)) {
                        // Any axis of point 1 sets this, so a direction from the file can be told
                        // from the default.
                        m.has_direction = true;
                        return true;
                    }
                    return StoreField(kMTextFields, code, m, c) || PointGroup(c, code, 0, m.insert);
            }
        });
        // Without a group 1, or with nothing in it, the pieces alone are the text.
        if (m.text.empty()) {
            m.text = chunks;
        }
        e.data = std::move(m);
    } else if (type == "INSERT") {
        e.kind = EntityKind::Insert;
        Insert ins;
        // Scale, block name, grid and position come from these groups. Attributes are separate
        // records, read by ParseAttribute; group 66, which announces them, is passed over.
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 41:
                    ins.scale.x = c.Real();
                    return true;
                case 42:
                    ins.scale.y = c.Real();
                    return true;
                case 43:
                    ins.scale.z = c.Real();
                    return true;
                case 66:
                    return true;
                default:
                    return StoreField(kInsertFields, code, ins, c) ||
                           PointGroup(c, code, 0, ins.insert);
            }
        });
        e.data = std::move(ins);
    } else if (type == "DIMENSION") {
        e.kind = EntityKind::Dimension;
        Dimension d;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            if (StoreField(kDimensionFields, code, d, c)) {
                return true;
            }
            // The position in the array is the last digit of the group code, so the order must not
            // change: 24 is the y of entry 4, second_point. The null entry stands for 12, 22 and
            // 32, which are consumed but not kept.
            Point3* points[] = {&d.definition,  &d.text_midpoint, nullptr,
                                &d.first_point, &d.second_point,  &d.arc_point};
            for (int i = 0; i < 6; ++i) {
                if (IsPointCode(code, i)) {
                    if (points[i]) {
                        SetAxis(*points[i], code, c.Real());
                    }
                    return true;
                }
            }
            return false;
        });
        e.data = std::move(d);
    } else {
        return std::nullopt;
    }
    // Drops the entity as a whole after damage, so no half-filled one reaches the caller.
    if (!ok || ctx.in.Failed()) {
        return std::nullopt;
    }
    // The pointer may be null, and it is written only on success.
    if (paper_space_out) {
        *paper_space_out = paper_space;
    }
    return e;
}

// Layer, colour and other shared properties go into an entity that is thrown away. flags is set
// only when there is a group 70, so the caller must give it a starting value. After a failure
// vertex may be partly filled.
bool ParseVertex(const std::vector<Group>& groups, ParseContext& ctx, Vertex& vertex, int& flags) {
    Cursor c(groups, ctx);
    Entity ignored;
    bool paper_space = false;
    return ParseGroups(c, ignored, paper_space, [&](int code) {
        if (code == 70) {
            flags = c.Int();
            return true;
        }
        return PointGroup(c, code, 0, vertex.point) || StoreField(kVertexFields, code, vertex, c) ||
               code == 71 || code == 72 || code == 73 || code == 74 || code == 50;
    });
}

// Passing true makes TextGroup store the tag and the attribute flags and read the vertical
// alignment from 74. As in ParseVertex, the shared properties are dropped and text may be partly
// filled when this returns false.
bool ParseAttribute(const std::vector<Group>& groups, ParseContext& ctx, Text& text) {
    Cursor c(groups, ctx);
    Entity ignored;
    bool paper_space = false;
    return ParseGroups(c, ignored, paper_space,
                       [&](int code) { return TextGroup(c, text, code, true); });
}

}  // namespace drawing::detail
