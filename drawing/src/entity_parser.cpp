#include "entity_parser.h"

#include <algorithm>
#include <string>

#include "base/text.h"

namespace drawing::detail {
namespace {

// Walks the groups of one entity. Every accessor checks the value and records damage.
class Cursor {
public:
    Cursor(const std::vector<Group>& groups, ParseContext& ctx) : m_groups(groups), m_ctx(ctx) {}

    bool AtEnd() const { return m_index >= m_groups.size() || m_ctx.in.Failed(); }
    const Group& Current() const { return m_groups[m_index]; }
    int Code() const { return AtEnd() ? -1 : m_groups[m_index].code; }
    void Advance() { ++m_index; }
    size_t Left() const { return m_groups.size() - m_index; }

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
    bool Count(int& out, std::u16string_view what) {
        out = Int();
        if (m_ctx.in.Failed()) {
            return false;
        }
        if (out < 0 || static_cast<size_t>(out) > Left()) {
            m_ctx.in.Fail(Current().line, u"the count of " + std::u16string(what) + u" is " +
                                              base::Utf8ToUtf16(std::to_string(out)) +
                                              u", more than the entity holds");
            return false;
        }
        return true;
    }

    // Takes the group when it has this code.
    bool TakeReal(int code, double& out) {
        if (Code() != code) {
            return false;
        }
        out = Real();
        Advance();
        return true;
    }
    bool TakeInt(int code, int& out) {
        if (Code() != code) {
            return false;
        }
        out = Int();
        Advance();
        return true;
    }

    ParseContext& Ctx() { return m_ctx; }

private:
    const std::vector<Group>& m_groups;
    ParseContext& m_ctx;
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

template <class Handler>
bool ParseGroups(Cursor& c, Entity& e, bool& paper_space, Handler&& handler) {
    while (!c.AtEnd()) {
        if (c.Code() >= 1000 || c.Code() == 101) {
            break;  // extended data or an embedded object: nothing we draw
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
            s.control_points.push_back({c.Real(), 0, 0});
            break;
        case 20:
            if (!s.control_points.empty()) {
                s.control_points.back().y = c.Real();
            }
            break;
        case 30:
            if (!s.control_points.empty()) {
                s.control_points.back().z = c.Real();
            }
            break;
        case 11:
            s.fit_points.push_back({c.Real(), 0, 0});
            break;
        case 21:
            if (!s.fit_points.empty()) {
                s.fit_points.back().y = c.Real();
            }
            break;
        case 31:
            if (!s.fit_points.empty()) {
                s.fit_points.back().z = c.Real();
            }
            break;
        default:
            break;
    }
}

bool ParseHatchEdge(Cursor& c, HatchEdge& edge, bool last_edge) {
    int type = 0;
    if (!c.TakeInt(72, type)) {
        c.Ctx().in.Fail(c.AtEnd() ? 0 : c.Current().line, u"a hatch edge has no edge type");
        return false;
    }
    if (type < 1 || type > 4) {
        c.Ctx().in.Fail(c.Current().line,
                        u"unknown hatch edge type " + base::Utf8ToUtf16(std::to_string(type)));
        return false;
    }
    edge.type = static_cast<HatchEdge::Type>(type);
    int ccw = 1;
    switch (edge.type) {
        case HatchEdge::Type::Line:
            edge.start = TakePoint(c, 0);
            edge.end = TakePoint(c, 1);
            break;
        case HatchEdge::Type::Arc:
            edge.center = TakePoint(c, 0);
            c.TakeReal(40, edge.radius);
            c.TakeReal(50, edge.start_angle);
            c.TakeReal(51, edge.end_angle);
            c.TakeInt(73, ccw);
            edge.counter_clockwise = ccw != 0;
            break;
        case HatchEdge::Type::Ellipse:
            edge.center = TakePoint(c, 0);
            edge.major_axis = TakePoint(c, 1);
            c.TakeReal(40, edge.radius);
            c.TakeReal(50, edge.start_angle);
            c.TakeReal(51, edge.end_angle);
            c.TakeInt(73, ccw);
            edge.counter_clockwise = ccw != 0;
            break;
        case HatchEdge::Type::Spline: {
            Spline& s = edge.spline;
            c.TakeInt(94, s.degree);
            int rational = 0, periodic = 0, knots = 0, controls = 0;
            c.TakeInt(73, rational);
            c.TakeInt(74, periodic);
            s.flags = (rational ? 4 : 0) | (periodic ? 2 : 0);
            if (c.Code() == 95 && !c.Count(knots, u"knots")) {
                return false;
            }
            if (c.Code() == 95) {
                c.Advance();
            }
            if (c.Code() == 96 && !c.Count(controls, u"control points")) {
                return false;
            }
            if (c.Code() == 96) {
                c.Advance();
            }
            while (!c.AtEnd() &&
                   (c.Code() == 40 || c.Code() == 10 || c.Code() == 20 || c.Code() == 42)) {
                int code = c.Code();
                if (code == 40) {
                    s.knots.push_back(c.Real());
                } else if (code == 10) {
                    s.control_points.push_back({c.Real(), 0, 0});
                } else if (code == 20 && !s.control_points.empty()) {
                    s.control_points.back().y = c.Real();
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
                    Cursor peek = c;
                    peek.Advance();
                    code_after = peek.Code();
                }
                if (code_after == 11 || code_after == 97 || (!last_edge && code_after == 12)) {
                    c.Advance();
                    while (!c.AtEnd() && (c.Code() == 11 || c.Code() == 21)) {
                        if (c.Code() == 11) {
                            s.fit_points.push_back({c.Real(), 0, 0});
                        } else if (!s.fit_points.empty()) {
                            s.fit_points.back().y = c.Real();
                        }
                        c.Advance();
                    }
                    TakePoint(c, 2);
                    TakePoint(c, 3);
                }
            }
            break;
        }
    }
    return !c.Ctx().in.Failed();
}

bool ParseHatchPath(Cursor& c, HatchPath& path) {
    c.TakeInt(92, path.flags);
    path.is_polyline = (path.flags & 2) != 0;
    if (path.is_polyline) {
        int has_bulge = 0, closed = 1, count = 0;
        c.TakeInt(72, has_bulge);
        c.TakeInt(73, closed);
        path.closed = closed != 0;
        if (c.Code() == 93) {
            if (!c.Count(count, u"hatch vertices")) {
                return false;
            }
            c.Advance();
        }
        for (int i = 0; i < count && !c.AtEnd() && c.Code() == 10; ++i) {
            Vertex v;
            v.point = TakePoint(c, 0);
            c.TakeReal(42, v.bulge);
            path.vertices.push_back(v);
        }
    } else {
        int count = 0;
        if (c.Code() == 93) {
            if (!c.Count(count, u"hatch edges")) {
                return false;
            }
            c.Advance();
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

bool ParseHatch(Cursor& c, Entity& e, bool& paper_space) {
    Hatch h;
    while (!c.AtEnd() && c.Code() != 91) {
        if (SkipAppGroup(c)) {
            continue;
        }
        switch (c.Code()) {
            case 2:
                h.pattern_name = c.Text();
                break;
            case 70:
                h.solid = c.Int() != 0;
                break;
            default:
                CommonGroup(c, e, paper_space);
                break;
        }
        c.Advance();
    }
    int paths = 0;
    if (c.Code() == 91) {
        if (!c.Count(paths, u"boundary paths")) {
            return false;
        }
        c.Advance();
    }
    for (int i = 0; i < paths && !c.AtEnd() && c.Code() == 92; ++i) {
        HatchPath path;
        if (!ParseHatchPath(c, path)) {
            return false;
        }
        h.paths.push_back(std::move(path));
    }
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
                if (!c.Count(lines, u"pattern lines")) {
                    return false;
                }
                c.Advance();
                for (int i = 0; i < lines && c.Code() == 53; ++i) {
                    HatchPatternLine line;
                    c.TakeReal(53, line.angle);
                    c.TakeReal(43, line.base.x);
                    c.TakeReal(44, line.base.y);
                    c.TakeReal(45, line.offset.x);
                    c.TakeReal(46, line.offset.y);
                    int dashes = 0;
                    if (c.Code() == 79) {
                        if (!c.Count(dashes, u"pattern dashes")) {
                            return false;
                        }
                        c.Advance();
                    }
                    for (int k = 0; k < dashes && c.Code() == 49; ++k) {
                        line.dashes.push_back(c.Real());
                        c.Advance();
                    }
                    h.pattern.push_back(std::move(line));
                }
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

bool CheckCount(Cursor& c, int count, std::u16string_view what) {
    if (count < 0 || static_cast<size_t>(count) > c.Left()) {
        c.Ctx().in.Fail(c.Current().line, u"the count of " + std::u16string(what) + u" is " +
                                              base::Utf8ToUtf16(std::to_string(count)) +
                                              u", more than the entity holds");
        return false;
    }
    return true;
}

void TextGroup(Cursor& c, Text& t, int code, bool attribute) {
    switch (code) {
        case 1:
            t.text = c.Text();
            break;
        case 2:
            if (attribute) {
                t.tag = c.Text();
            }
            break;
        case 7:
            t.style = c.Text();
            break;
        case 10:
            t.insert.x = c.Real();
            break;
        case 20:
            t.insert.y = c.Real();
            break;
        case 30:
            t.insert.z = c.Real();
            break;
        case 11:
            t.align.x = c.Real();
            t.has_align = true;
            break;
        case 21:
            t.align.y = c.Real();
            break;
        case 31:
            t.align.z = c.Real();
            break;
        case 40:
            t.height = c.Real();
            break;
        case 41:
            t.width_factor = c.Real();
            break;
        case 50:
            t.rotation = c.Real();
            break;
        case 51:
            t.oblique = c.Real();
            break;
        case 70:
            if (attribute) {
                t.attribute_flags = c.Int();
            }
            break;
        case 72:
            t.halign = c.Int();
            break;
        case 73:
            if (!attribute) {
                t.valign = c.Int();
            }
            break;
        case 74:
            if (attribute) {
                t.valign = c.Int();
            }
            break;
        default:
            break;
    }
}

bool IsTextCode(int code, bool attribute) {
    switch (code) {
        case 1:
        case 7:
        case 10:
        case 20:
        case 30:
        case 11:
        case 21:
        case 31:
        case 40:
        case 41:
        case 50:
        case 51:
        case 72:
            return true;
        case 2:
        case 70:
        case 74:
            return attribute;
        case 73:
            return !attribute;
        default:
            return false;
    }
}

}  // namespace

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
            if (IsPointCode(code, 0)) {
                SetAxis(l.start, code, c.Real());
            } else if (IsPointCode(code, 1)) {
                SetAxis(l.end, code, c.Real());
            } else {
                return false;
            }
            return true;
        });
        e.data = l;
    } else if (type == "CIRCLE" || type == "ARC") {
        bool arc = type == "ARC";
        e.kind = arc ? EntityKind::Arc : EntityKind::Circle;
        Arc a;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            if (IsPointCode(code, 0)) {
                SetAxis(a.center, code, c.Real());
            } else if (code == 40) {
                a.radius = c.Real();
            } else if (code == 50) {
                a.start_angle = c.Real();
            } else if (code == 51) {
                a.end_angle = c.Real();
            } else {
                return false;
            }
            return true;
        });
        if (arc) {
            e.data = a;
        } else {
            e.data = Circle{a.center, a.radius};
        }
    } else if (type == "ELLIPSE") {
        e.kind = EntityKind::Ellipse;
        Ellipse el;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            if (IsPointCode(code, 0)) {
                SetAxis(el.center, code, c.Real());
            } else if (IsPointCode(code, 1)) {
                SetAxis(el.major_axis, code, c.Real());
            } else if (code == 40) {
                el.ratio = c.Real();
            } else if (code == 41) {
                el.start_param = c.Real();
            } else if (code == 42) {
                el.end_param = c.Real();
            } else {
                return false;
            }
            return true;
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
                    CheckCount(c, count, u"vertices");
                    return true;
                case 70:
                    p.flags = c.Int();
                    p.closed = (p.flags & 1) != 0;
                    p.flags &= ~1;
                    return true;
                case 43:
                    p.constant_width = c.Real();
                    return true;
                case 38:
                    return true;
                case 10:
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
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 70:
                    p.flags = c.Int();
                    p.closed = (p.flags & 1) != 0;
                    p.flags &= ~1;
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
                CheckCount(c, c.Int(),
                           code == 72   ? u"knots"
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
        if (s.weights.size() != s.control_points.size() ||
            std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w == 1.0; })) {
            s.weights.clear();
        }
        e.data = std::move(s);
    } else if (type == "POINT") {
        e.kind = EntityKind::Point;
        PointEntity p;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            if (!IsPointCode(code, 0)) {
                return false;
            }
            SetAxis(p.point, code, c.Real());
            return true;
        });
        e.data = p;
    } else if (type == "SOLID" || type == "TRACE" || type == "3DFACE") {
        e.kind = type == "SOLID"   ? EntityKind::Solid
                 : type == "TRACE" ? EntityKind::Trace
                                   : EntityKind::Face3D;
        std::array<Point3, 4> corners;
        bool fourth = false;
        int invisible = 0;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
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
            if (!IsTextCode(code, attdef)) {
                return code == 3 || code == 73 || code == 71 || code == 280;
            }
            TextGroup(c, t, code, attdef);
            return true;
        });
        e.data = std::move(t);
    } else if (type == "MTEXT") {
        e.kind = EntityKind::MText;
        MText m;
        std::u16string chunks;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 1:
                    m.text = chunks + c.Text();
                    return true;
                case 3:
                    chunks += c.Text();
                    return true;
                case 7:
                    m.style = c.Text();
                    return true;
                case 40:
                    m.height = c.Real();
                    return true;
                case 41:
                    m.width = c.Real();
                    return true;
                case 44:
                    m.line_spacing = c.Real();
                    return true;
                case 50:
                    m.rotation = c.Real();
                    return true;
                case 71:
                    m.attachment = c.Int();
                    return true;
                default:
                    if (IsPointCode(code, 0)) {
                        SetAxis(m.insert, code, c.Real());
                        return true;
                    }
                    if (IsPointCode(code, 1)) {
                        SetAxis(m.direction, code, c.Real());
                        m.has_direction = true;
                        return true;
                    }
                    return false;
            }
        });
        if (m.text.empty()) {
            m.text = chunks;
        }
        e.data = std::move(m);
    } else if (type == "INSERT") {
        e.kind = EntityKind::Insert;
        Insert ins;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 2:
                    ins.block = c.Text();
                    return true;
                case 41:
                    ins.scale.x = c.Real();
                    return true;
                case 42:
                    ins.scale.y = c.Real();
                    return true;
                case 43:
                    ins.scale.z = c.Real();
                    return true;
                case 50:
                    ins.rotation = c.Real();
                    return true;
                case 70:
                    ins.columns = c.Int();
                    return true;
                case 71:
                    ins.rows = c.Int();
                    return true;
                case 44:
                    ins.column_spacing = c.Real();
                    return true;
                case 45:
                    ins.row_spacing = c.Real();
                    return true;
                case 66:
                    return true;
                default:
                    if (IsPointCode(code, 0)) {
                        SetAxis(ins.insert, code, c.Real());
                        return true;
                    }
                    return false;
            }
        });
        e.data = std::move(ins);
    } else if (type == "DIMENSION") {
        e.kind = EntityKind::Dimension;
        Dimension d;
        ok = ParseGroups(c, e, paper_space, [&](int code) {
            switch (code) {
                case 1:
                    d.text = c.Text();
                    return true;
                case 2:
                    d.block = c.Text();
                    return true;
                case 3:
                    d.style = c.Text();
                    return true;
                case 70:
                    d.type = c.Int();
                    return true;
                case 42:
                    d.measurement = c.Real();
                    return true;
                case 50:
                    d.angle = c.Real();
                    return true;
                default:
                    break;
            }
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
    if (!ok || ctx.in.Failed()) {
        return std::nullopt;
    }
    if (paper_space_out) {
        *paper_space_out = paper_space;
    }
    return e;
}

bool ParseVertex(const std::vector<Group>& groups, ParseContext& ctx, Vertex& vertex, int& flags) {
    Cursor c(groups, ctx);
    Entity ignored;
    bool paper_space = false;
    return ParseGroups(c, ignored, paper_space, [&](int code) {
        switch (code) {
            case 40:
                vertex.start_width = c.Real();
                return true;
            case 41:
                vertex.end_width = c.Real();
                return true;
            case 42:
                vertex.bulge = c.Real();
                return true;
            case 70:
                flags = c.Int();
                return true;
            default:
                if (IsPointCode(code, 0)) {
                    SetAxis(vertex.point, code, c.Real());
                    return true;
                }
                return code == 71 || code == 72 || code == 73 || code == 74 || code == 50;
        }
    });
}

bool ParseAttribute(const std::vector<Group>& groups, ParseContext& ctx, Text& text) {
    Cursor c(groups, ctx);
    Entity ignored;
    bool paper_space = false;
    return ParseGroups(c, ignored, paper_space, [&](int code) {
        if (!IsTextCode(code, true)) {
            return false;
        }
        TextGroup(c, text, code, true);
        return true;
    });
}

}  // namespace drawing::detail
