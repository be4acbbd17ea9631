/*
 * Turns model entities into DXF records, each a run of group code and value pairs sent to out.
 * Write branches on the entity's kind, opens the record through Common, then emits the subclass
 * markers and geometry. Common relies on Header, which takes the next handle and starts the
 * record. A group belongs to the record and subclass marker most recently written, so the order of
 * the calls is part of the format. Polylines and block references with attributes also emit child
 * records, which follow the parent's own groups, name its handle as their owner and end with
 * SEQEND.
 */
#include "entity_writer.h"

#include <algorithm>

namespace drawing::detail {
namespace {

// Compares exactly, with no tolerance: a normal of (0, 0, 0.999999) counts as non-default and is
// written out.
bool IsDefaultExtrusion(const Point3& p) {
    return p.x == 0 && p.y == 0 && p.z == 1;
}

// MTEXT carries long text in chunks of 250 characters ahead of the last one.
constexpr size_t kChunk = 250;

}  // namespace

// Starts a record carrying nothing but its type, handle, owner, space and layer. VERTEX, ATTRIB
// and SEQEND records use it directly, so they take the parent's layer but do not repeat its colour
// or linetype. The counter moves on by one per record: a POLYLINE with three vertices uses five
// handles, counting its SEQEND.
uint64_t EntityWriter::Header(const Entity& e, std::string_view type, uint64_t owner,
                              bool paper_space) {
    uint64_t handle = next_handle++;
    out.EntityStart(type, handle, owner, paper_space, e.layer);
    return handle;
}

// Opens a main entity record and adds the shared properties that differ from their defaults; a
// left-out group means the default to a DXF reader. These groups have to come before the first
// subclass marker of the entity's own type, so callers run this first. The returned handle matters
// to callers that write child records, which need it as their owner.
uint64_t EntityWriter::Common(const Entity& e, std::string_view type, uint64_t owner,
                              bool paper_space) {
    uint64_t handle = Header(e, type, owner, paper_space);
    if (!e.linetype.empty()) {
        out.Text(6, e.linetype);
    }
    if (e.color.index != kColorByLayer) {
        out.Int(62, e.color.index);
    }
    // Independent of the index above: a colour with both an index and an RGB value writes both
    // groups, and one that is by layer with an RGB value writes group 420 alone.
    if (e.color.rgb) {
        out.Int(420, static_cast<long long>(*e.color.rgb));
    }
    if (e.lineweight != kLineweightByLayer) {
        out.Int(370, e.lineweight);
    }
    if (e.linetype_scale != 1) {
        out.Real(48, e.linetype_scale);
    }
    if (e.invisible) {
        out.Int(60, 1);
    }
    return handle;
}

// Shared by TEXT, ATTDEF and ATTRIB, whose first part is the same AcDbText data. With attribute
// false the method returns before it looks at subclass, so that argument only matters for the two
// attribute forms.
void EntityWriter::WriteText(const Text& t, std::string_view subclass, bool attribute) {
    out.Raw(100, "AcDbText");
    out.Point(10, t.insert);
    out.Real(40, t.height);
    out.Text(1, t.text);
    if (t.rotation != 0) {
        out.Real(50, t.rotation);
    }
    if (t.width_factor != 1) {
        out.Real(41, t.width_factor);
    }
    if (t.oblique != 0) {
        out.Real(51, t.oblique);
    }
    out.Text(7, t.style);
    if (t.halign != 0) {
        out.Int(72, t.halign);
    }
    // Group 11 is the point that justified text is aligned to. It depends on has_align alone, not
    // on whether halign or valign is set.
    if (t.has_align) {
        out.Point(11, t.align);
    }
    // Plain TEXT repeats the AcDbText marker, and its vertical justification goes in group 73
    // after that second marker. Attributes use group 74 for the same value, as group 73 means
    // something else there.
    if (!attribute) {
        out.Raw(100, "AcDbText");
        if (t.valign != 0) {
            out.Int(73, t.valign);
        }
        return;
    }
    if (subclass == "AcDbAttributeDefinition") {
        out.Raw(100, "AcDbAttributeDefinition");
        out.Text(3, t.tag);
    } else {
        out.Raw(100, "AcDbAttribute");
    }
    out.Text(2, t.tag);
    out.Int(70, t.attribute_flags);
    if (t.valign != 0) {
        out.Int(74, t.valign);
    }
}

// Both widths are written as soon as one is non-zero, so a segment tapering from 0 to 5 gives 40 =
// 0 and 41 = 5. Call it right after the vertex's point, because the groups apply to the point
// before them.
void EntityWriter::WriteWidthsAndBulge(const Vertex& v) {
    if (v.start_width != 0 || v.end_width != 0) {
        out.Real(40, v.start_width);
        out.Real(41, v.end_width);
    }
    if (v.bulge != 0) {
        out.Real(42, v.bulge);
    }
}

// Corner i goes to group 10 + i, so the four corners land in groups 10 to 13 in stored order, with
// no reordering.
void EntityWriter::WriteCorners(const std::array<Point3, 4>& corners) {
    for (int i = 0; i < 4; ++i) {
        out.Point(10 + i, corners[static_cast<size_t>(i)]);
    }
}

// Writes a spline used as a hatch boundary edge, not a SPLINE entity: the group codes differ,
// points are 2D, and each weight follows its control point instead of forming a list of its own.
// The counts come first because the reader uses them to tell where each list ends.
void EntityWriter::WriteSplineData(const Spline& s) {
    out.Int(94, s.degree);
    out.Int(73, s.weights.empty() ? 0 : 1);
    out.Int(74, (s.flags & 2) ? 1 : 0);
    out.Int(95, static_cast<long long>(s.knots.size()));
    out.Int(96, static_cast<long long>(s.control_points.size()));
    for (double k : s.knots) {
        out.Real(40, k);
    }
    for (size_t i = 0; i < s.control_points.size(); ++i) {
        out.Point2(10, s.control_points[i]);
        if (!s.weights.empty()) {
            // Once the spline is marked rational, each control point needs a weight. A short list
            // is filled with the neutral weight 1.0: with four points and three weights, the
            // fourth point gets 1.0.
            out.Real(42, i < s.weights.size() ? s.weights[i] : 1.0);
        }
    }
    // The fit point count belongs to the edge data from R2010 on and is then written even when it
    // is zero. It is separate from the group 97 that WriteHatch puts at the end of each path.
    if (version >= DxfVersion::R2010) {
        out.Int(97, static_cast<long long>(s.fit_points.size()));
        for (const Point3& p : s.fit_points) {
            out.Point2(11, p);
        }
    }
}

// Nearly everything in a hatch is read by position: a count, then exactly that many items, with
// the same codes reused at different levels. Each count is therefore taken from the container that
// is looped over next, and groups must not be moved or dropped on their own.
void EntityWriter::WriteHatch(const Hatch& h) {
    out.Raw(100, "AcDbHatch");
    out.Point(10, Point3{});
    out.Point(210, Point3{0, 0, 1});
    out.Text(2, h.pattern_name);
    out.Int(70, h.solid ? 1 : 0);
    out.Int(71, 0);
    out.Int(91, static_cast<long long>(h.paths.size()));
    for (const HatchPath& path : h.paths) {
        int flags = path.flags;
        // Bit 2 tells the reader whether a vertex list or an edge list follows, so it is set from
        // is_polyline and not taken from the stored flags. Stored flags of 1 on a polyline path
        // become 3; stored flags of 3 on an edge path become 1.
        flags = path.is_polyline ? (flags | 2) : (flags & ~2);
        out.Int(92, flags);
        if (path.is_polyline) {
            // Group 72 announces bulges for the whole path. If one vertex has a bulge, all
            // vertices write group 42, zeros included, so that the list stays regular.
            bool bulges = std::any_of(path.vertices.begin(), path.vertices.end(),
                                      [](const Vertex& v) { return v.bulge != 0; });
            out.Int(72, bulges ? 1 : 0);
            out.Int(73, path.closed ? 1 : 0);
            out.Int(93, static_cast<long long>(path.vertices.size()));
            for (const Vertex& v : path.vertices) {
                out.Point2(10, v.point);
                if (bulges) {
                    out.Real(42, v.bulge);
                }
            }
        } else {
            out.Int(93, static_cast<long long>(path.edges.size()));
            for (const HatchEdge& edge : path.edges) {
                out.Int(72, static_cast<int>(edge.type));
                switch (edge.type) {
                    case HatchEdge::Type::Line:
                        out.Point2(10, edge.start);
                        out.Point2(11, edge.end);
                        break;
                    case HatchEdge::Type::Arc:
                    case HatchEdge::Type::Ellipse:
                        out.Point2(10, edge.center);
                        // An ellipse has the layout of an arc plus the major axis end point, given
                        // relative to the centre. Group 40 is then read as the ratio of minor to
                        // major axis instead of a radius.
                        if (edge.type == HatchEdge::Type::Ellipse) {
                            out.Point2(11, edge.major_axis);
                        }
                        out.Real(40, edge.radius);
                        out.Real(50, edge.start_angle);
                        out.Real(51, edge.end_angle);
                        out.Int(73, edge.counter_clockwise ? 1 : 0);
                        break;
                    case HatchEdge::Type::Spline:
                        WriteSplineData(edge.spline);
                        break;
                }
            }
        }
        // Ends each path with a count of zero source boundary objects, so no handles have to
        // follow.
        out.Int(97, 0);
    }
    out.Int(75, 0);
    out.Int(76, h.pattern_type);
    // A solid fill has no pattern groups at all. Otherwise the angle and scale come first, then
    // the line definitions, each with its own dash count; a continuous line has a count of 0 and
    // no group 49.
    if (!h.solid) {
        out.Real(52, h.pattern_angle);
        out.Real(41, h.pattern_scale);
        out.Int(77, 0);
        out.Int(78, static_cast<long long>(h.pattern.size()));
        for (const HatchPatternLine& line : h.pattern) {
            out.Real(53, line.angle);
            out.Real(43, line.base.x);
            out.Real(44, line.base.y);
            out.Real(45, line.offset.x);
            out.Real(46, line.offset.y);
            out.Int(79, static_cast<long long>(line.dashes.size()));
            for (double d : line.dashes) {
                out.Real(49, d);
            }
        }
    }
    // The seed point count closes the hatch data; zero means that no points follow.
    out.Int(98, 0);
}

// As<T>() has to match the kind in each branch. Some kinds share one struct: LwPolyline and
// Polyline, Solid and Trace, Text and AttributeDefinition.
void EntityWriter::Write(const Entity& e, uint64_t owner, bool paper_space) {
    // Called at a different place in each branch, because group 210 has to fall under the right
    // subclass marker and ahead of any child record.
    auto extrusion = [&]() {
        if (!IsDefaultExtrusion(e.extrusion)) {
            out.Point(210, e.extrusion);
        }
    };
    switch (e.kind) {
        case EntityKind::Line: {
            const Line& l = e.As<Line>();
            Common(e, "LINE", owner, paper_space);
            out.Raw(100, "AcDbLine");
            out.Point(10, l.start);
            out.Point(11, l.end);
            extrusion();
            break;
        }
        case EntityKind::Circle:
        case EntityKind::Arc: {
            // An arc is a circle with its angles in a subclass of its own.
            const Arc* arc = e.kind == EntityKind::Arc ? &e.As<Arc>() : nullptr;
            Circle c = arc ? Circle{arc->center, arc->radius} : e.As<Circle>();
            Common(e, arc ? "ARC" : "CIRCLE", owner, paper_space);
            out.Raw(100, "AcDbCircle");
            out.Point(10, c.center);
            out.Real(40, c.radius);
            // The extrusion belongs to the AcDbCircle part, so it goes out before the AcDbArc
            // marker opens the angles.
            extrusion();
            if (arc) {
                out.Raw(100, "AcDbArc");
                out.Real(50, arc->start_angle);
                out.Real(51, arc->end_angle);
            }
            break;
        }
        case EntityKind::Ellipse: {
            const Ellipse& el = e.As<Ellipse>();
            Common(e, "ELLIPSE", owner, paper_space);
            out.Raw(100, "AcDbEllipse");
            out.Point(10, el.center);
            out.Point(11, el.major_axis);
            out.Point(210, e.extrusion);
            out.Real(40, el.ratio);
            out.Real(41, el.start_param);
            out.Real(42, el.end_param);
            break;
        }
        case EntityKind::LwPolyline: {
            const Polyline& p = e.As<Polyline>();
            Common(e, "LWPOLYLINE", owner, paper_space);
            out.Raw(100, "AcDbPolyline");
            out.Int(90, static_cast<long long>(p.vertices.size()));
            // Bit 1 means closed and is rebuilt from p.closed, while the other flag bits pass
            // through. Stored flags of 129 on an open polyline are written as 128.
            out.Int(70, (p.flags & ~1) | (p.closed ? 1 : 0));
            if (p.constant_width != 0) {
                out.Real(43, p.constant_width);
            }
            for (const Vertex& v : p.vertices) {
                out.Point2(10, v.point);
                WriteWidthsAndBulge(v);
            }
            extrusion();
            break;
        }
        case EntityKind::Polyline: {
            const Polyline& p = e.As<Polyline>();
            // Meshes lose their face records on reading: they are written as 3D polylines.
            int flags = p.flags & ~(16 | 64);
            // A mesh with stored flags 64 and closed set loses the 64, gains the 8 of a 3D
            // polyline and the closed bit, and is written as 9. That result also selects the
            // subclass names and the vertex flags below, so both must be derived after this step.
            if (p.flags & (16 | 64)) {
                flags |= 8;
            }
            flags = (flags & ~1) | (p.closed ? 1 : 0);
            bool is3d = (flags & 8) != 0;
            uint64_t handle = Common(e, "POLYLINE", owner, paper_space);
            out.Raw(100, is3d ? "AcDb3dPolyline" : "AcDb2dPolyline");
            out.Int(66, 1);
            out.Point(10, Point3{});
            out.Int(70, flags);
            if (p.constant_width != 0) {
                out.Real(40, p.constant_width);
                out.Real(41, p.constant_width);
            }
            extrusion();
            // Vertices are records of their own, so the polyline's groups must all be out by now:
            // a group written after the first VERTEX would belong to that vertex.
            for (const Vertex& v : p.vertices) {
                Header(e, "VERTEX", handle, paper_space);
                out.Raw(100, "AcDbVertex");
                out.Raw(100, is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
                out.Point(10, v.point);
                WriteWidthsAndBulge(v);
                out.Int(70, is3d ? 32 : 0);
            }
            // Written even for a polyline without vertices, since group 66 has already announced a
            // sequence that needs an end.
            Header(e, "SEQEND", handle, paper_space);
            break;
        }
        case EntityKind::Spline: {
            const Spline& s = e.As<Spline>();
            Common(e, "SPLINE", owner, paper_space);
            out.Raw(100, "AcDbSpline");
            extrusion();
            // Bit 4 marks a rational spline and follows from whether weights exist. Flags of 12
            // without weights become 8, and flags of 8 with weights become 12.
            int flags = s.flags & ~4;
            if (!s.weights.empty()) {
                flags |= 4;
            }
            out.Int(70, flags);
            out.Int(71, s.degree);
            out.Int(72, static_cast<long long>(s.knots.size()));
            out.Int(73, static_cast<long long>(s.control_points.size()));
            out.Int(74, static_cast<long long>(s.fit_points.size()));
            out.Real(42, 1e-10);
            out.Real(43, 1e-10);
            // The fit tolerance only has meaning when there are fit points, so it is left out
            // otherwise.
            if (!s.fit_points.empty()) {
                out.Real(44, 1e-10);
            }
            for (double k : s.knots) {
                out.Real(40, k);
            }
            for (double w : s.weights) {
                out.Real(41, w);
            }
            for (const Point3& p : s.control_points) {
                out.Point(10, p);
            }
            for (const Point3& p : s.fit_points) {
                out.Point(11, p);
            }
            break;
        }
        case EntityKind::Point: {
            Common(e, "POINT", owner, paper_space);
            out.Raw(100, "AcDbPoint");
            out.Point(10, e.As<PointEntity>().point);
            extrusion();
            break;
        }
        case EntityKind::Solid:
        case EntityKind::Trace: {
            const Solid& s = e.As<Solid>();
            Common(e, e.kind == EntityKind::Solid ? "SOLID" : "TRACE", owner, paper_space);
            // Both SOLID and TRACE use the AcDbTrace marker; only the record type tells them
            // apart.
            out.Raw(100, "AcDbTrace");
            WriteCorners(s.corners);
            extrusion();
            break;
        }
        case EntityKind::Face3D: {
            const Face3D& f = e.As<Face3D>();
            Common(e, "3DFACE", owner, paper_space);
            out.Raw(100, "AcDbFace");
            WriteCorners(f.corners);
            // The corners of a 3DFACE are in world coordinates, so this branch writes no
            // extrusion.
            out.Int(70, f.invisible_edges);
            break;
        }
        case EntityKind::Hatch: {
            Common(e, "HATCH", owner, paper_space);
            WriteHatch(e.As<Hatch>());
            break;
        }
        case EntityKind::Text:
        case EntityKind::AttributeDefinition: {
            bool attdef = e.kind == EntityKind::AttributeDefinition;
            Common(e, attdef ? "ATTDEF" : "TEXT", owner, paper_space);
            WriteText(e.As<Text>(), attdef ? "AcDbAttributeDefinition" : "", attdef);
            extrusion();
            break;
        }
        case EntityKind::MText: {
            const MText& m = e.As<MText>();
            Common(e, "MTEXT", owner, paper_space);
            out.Raw(100, "AcDbMText");
            out.Point(10, m.insert);
            out.Real(40, m.height);
            out.Real(41, m.width);
            out.Int(71, m.attachment);
            out.Int(72, 1);
            std::u16string_view text = m.text;
            // Sizes count UTF-16 units. A text of 600 units gives two group 3 chunks of 250 and a
            // final group 1 with 100; one of exactly 250 skips the loop. The final group 1 is
            // written even for empty text.
            while (text.size() > kChunk) {
                size_t n = kChunk;
                // If unit 250 is the first half of a surrogate pair, the chunk stops at 249 and
                // the whole pair opens the next one. Cut in two, neither half could be encoded as
                // a character.
                if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) {
                    --n;  // keep surrogate pairs together
                }
                out.Text(3, text.substr(0, n));
                text.remove_prefix(n);
            }
            out.Text(1, text);
            out.Text(7, m.style);
            // Direction and rotation both describe the text's angle, so only one is written, and
            // the direction vector wins when both are present.
            if (m.has_direction) {
                out.Point(11, m.direction);
            } else if (m.rotation != 0) {
                out.Real(50, m.rotation);
            }
            out.Int(73, 1);
            out.Real(44, m.line_spacing);
            extrusion();
            break;
        }
        case EntityKind::Insert: {
            const Insert& ins = e.As<Insert>();
            uint64_t handle = Common(e, "INSERT", owner, paper_space);
            out.Raw(100, "AcDbBlockReference");
            // Group 66 promises ATTRIB records and a closing SEQEND. It must agree with the check
            // after the extrusion, which ends the branch early when there are no attributes.
            if (!ins.attributes.empty()) {
                out.Int(66, 1);
            }
            out.Text(2, ins.block);
            out.Point(10, ins.insert);
            out.Real(41, ins.scale.x);
            out.Real(42, ins.scale.y);
            out.Real(43, ins.scale.z);
            if (ins.rotation != 0) {
                out.Real(50, ins.rotation);
            }
            // The four array groups go out together or not at all. One column by three rows writes
            // 70 = 1 and 71 = 3 along with both spacings.
            if (ins.columns != 1 || ins.rows != 1) {
                out.Int(70, ins.columns);
                out.Int(71, ins.rows);
                out.Real(44, ins.column_spacing);
                out.Real(45, ins.row_spacing);
            }
            extrusion();
            if (ins.attributes.empty()) {
                break;
            }
            for (const Text& a : ins.attributes) {
                // The owner is the INSERT's handle, not the owner passed to Write, which ties each
                // attribute to its block reference.
                Header(e, "ATTRIB", handle, paper_space);
                WriteText(a, "AcDbAttribute", true);
            }
            Header(e, "SEQEND", handle, paper_space);
            break;
        }
        case EntityKind::Dimension: {
            const Dimension& d = e.As<Dimension>();
            Common(e, "DIMENSION", owner, paper_space);
            out.Raw(100, "AcDbDimension");
            out.Text(2, d.block);
            out.Point(10, d.definition);
            out.Point(11, d.text_midpoint);
            out.Int(70, d.type);
            out.Text(1, d.text);
            out.Text(3, d.style);
            out.Real(42, d.measurement);
            // The low four bits hold the dimension's kind and the higher bits are flags, which
            // group 70 keeps. A type of 33 is 32 + 1, so it is written as aligned; 160 is 128 + 32
            // + 0, so it is written as rotated.
            switch (d.type & 0x0F) {
                case 0:
                case 1:
                    out.Raw(100, "AcDbAlignedDimension");
                    out.Point(13, d.first_point);
                    out.Point(14, d.second_point);
                    // A rotated dimension is an aligned one with an angle and one more marker, so
                    // both share the two points above.
                    if ((d.type & 0x0F) == 0) {
                        out.Real(50, d.angle);
                        out.Raw(100, "AcDbRotatedDimension");
                    }
                    break;
                case 2:
                case 5:
                    out.Raw(100, (d.type & 0x0F) == 2 ? "AcDb2LineAngularDimension"
                                                      : "AcDb3PointAngularDimension");
                    out.Point(13, d.first_point);
                    out.Point(14, d.second_point);
                    out.Point(15, d.arc_point);
                    break;
                case 3:
                case 4:
                    out.Raw(100, (d.type & 0x0F) == 3 ? "AcDbDiametricDimension"
                                                      : "AcDbRadialDimension");
                    out.Point(15, d.arc_point);
                    out.Real(40, 0);
                    break;
                // Takes kind 6, the ordinate dimension, and also any other value not listed above,
                // so an unknown kind still gets a specific subclass.
                default:
                    out.Raw(100, "AcDbOrdinateDimension");
                    out.Point(13, d.first_point);
                    out.Point(14, d.second_point);
                    break;
            }
            break;
        }
    }
}

}  // namespace drawing::detail
