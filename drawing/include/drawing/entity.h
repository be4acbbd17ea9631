// The graphical entities of a drawing: what the reader keeps of each kind, what the writer
// writes and what the renderer draws. Kinds the library does not know are skipped on read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "drawing/color.h"
#include "drawing/geometry.h"

namespace drawing {

// Lineweights in hundredths of a millimetre, or one of these.
inline constexpr int kLineweightByLayer = -1;
inline constexpr int kLineweightByBlock = -2;
inline constexpr int kLineweightDefault = -3;

struct Line {
    Point3 start, end;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Circle {
    Point3 center;
    double radius = 0;
    friend bool operator==(const Circle&, const Circle&) = default;
};

// Angles in degrees, counter-clockwise from start to end.
struct Arc {
    Point3 center;
    double radius = 0;
    double start_angle = 0;
    double end_angle = 360;
    friend bool operator==(const Arc&, const Arc&) = default;
};

// major_axis is relative to the centre; parameters in radians.
struct Ellipse {
    Point3 center;
    Point3 major_axis{1, 0, 0};
    double ratio = 1;
    double start_param = 0;
    double end_param = 2 * kPi;
    friend bool operator==(const Ellipse&, const Ellipse&) = default;
};

// The bulge is tan(θ/4) of the arc to the next vertex, positive counter-clockwise.
struct Vertex {
    Point3 point;
    double start_width = 0;
    double end_width = 0;
    double bulge = 0;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// LWPOLYLINE and the older POLYLINE/VERTEX/SEQEND both read into this.
struct Polyline {
    std::vector<Vertex> vertices;
    bool closed = false;
    double constant_width = 0;
    int flags = 0;  // POLYLINE's group 70 (8 3D polyline, 16 polygon mesh, 64 polyface mesh)
    friend bool operator==(const Polyline&, const Polyline&) = default;
};

struct Spline {
    int degree = 3;
    int flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar
    std::vector<double> knots;
    std::vector<Point3> control_points;
    std::vector<double> weights;  // empty when every weight is 1
    std::vector<Point3> fit_points;
    friend bool operator==(const Spline&, const Spline&) = default;
};

struct PointEntity {
    Point3 point;
    friend bool operator==(const PointEntity&, const PointEntity&) = default;
};

// SOLID and TRACE: corners in file order (the outline runs 0, 1, 3, 2).
struct Solid {
    std::array<Point3, 4> corners;
    friend bool operator==(const Solid&, const Solid&) = default;
};

struct HatchEdge {
    enum class Type { Line = 1, Arc = 2, Ellipse = 3, Spline = 4 };
    Type type = Type::Line;
    Point3 start, end;                        // line
    Point3 center;                            // arc, ellipse
    Point3 major_axis;                        // ellipse, relative to the centre
    double radius = 0;                        // arc; ellipse: the minor/major ratio
    double start_angle = 0, end_angle = 360;  // degrees
    bool counter_clockwise = true;
    Spline spline;
    friend bool operator==(const HatchEdge&, const HatchEdge&) = default;
};

struct HatchPath {
    int flags = 0;  // 1 external, 2 polyline, 16 outermost
    bool is_polyline = false;
    bool closed = true;
    std::vector<Vertex> vertices;  // polyline paths (bulges, no widths)
    std::vector<HatchEdge> edges;  // edge paths
    friend bool operator==(const HatchPath&, const HatchPath&) = default;
};

struct HatchPatternLine {
    double angle = 0;  // degrees
    Point3 base, offset;
    std::vector<double> dashes;  // positive dash, negative gap, zero dot
    friend bool operator==(const HatchPatternLine&, const HatchPatternLine&) = default;
};

struct Hatch {
    std::u16string pattern_name = u"SOLID";
    bool solid = true;
    int pattern_type = 1;  // 0 user-defined, 1 predefined, 2 custom
    double pattern_angle = 0;
    double pattern_scale = 1;
    std::vector<HatchPath> paths;
    std::vector<HatchPatternLine> pattern;
    friend bool operator==(const Hatch&, const Hatch&) = default;
};

// TEXT, ATTDEF and ATTRIB. Alignment: horizontal 0 left, 1 centre, 2 right, 3 aligned, 4 middle,
// 5 fit; vertical 0 baseline, 1 bottom, 2 middle, 3 top. Other than left/baseline the
// alignment point is the one that counts.
struct Text {
    Point3 insert;
    Point3 align;
    bool has_align = false;
    double height = 1;
    double rotation = 0;  // degrees
    double width_factor = 1;
    double oblique = 0;
    int halign = 0;
    int valign = 0;
    std::u16string text;
    std::u16string style = u"Standard";
    std::u16string tag;       // ATTDEF and ATTRIB
    int attribute_flags = 0;  // ATTDEF and ATTRIB: 1 invisible, 2 constant, 4 verify, 8 preset
    friend bool operator==(const Text&, const Text&) = default;
};

// The text keeps its formatting codes (\P, {\f...;}, \S...): the renderer reads them.
// Attachment: 1 top left … 9 bottom right.
struct MText {
    Point3 insert;
    double height = 1;
    double width = 0;
    double rotation = 0;  // degrees, used when there is no direction
    Point3 direction{1, 0, 0};
    bool has_direction = false;
    int attachment = 1;
    double line_spacing = 1;
    std::u16string text;
    std::u16string style = u"Standard";
    friend bool operator==(const MText&, const MText&) = default;
};

struct Insert {
    std::u16string block;
    Point3 insert;
    Point3 scale{1, 1, 1};
    double rotation = 0;  // degrees
    int columns = 1, rows = 1;
    double column_spacing = 0, row_spacing = 0;
    std::vector<Text> attributes;
    friend bool operator==(const Insert&, const Insert&) = default;
};

// Drawn through its block; the points are kept so that a file round-trips.
struct Dimension {
    std::u16string block;
    std::u16string style = u"Standard";
    int type = 0;
    Point3 definition;     // 10
    Point3 text_midpoint;  // 11
    Point3 first_point;    // 13
    Point3 second_point;   // 14
    Point3 arc_point;      // 15
    double angle = 0;      // 50, rotated dimensions
    double measurement = 0;
    std::u16string text;
    friend bool operator==(const Dimension&, const Dimension&) = default;
};

struct Face3D {
    std::array<Point3, 4> corners;
    int invisible_edges = 0;
    friend bool operator==(const Face3D&, const Face3D&) = default;
};

enum class EntityKind {
    Line,
    Circle,
    Arc,
    Ellipse,
    LwPolyline,
    Polyline,
    Spline,
    Point,
    Solid,
    Trace,
    Hatch,
    Text,
    AttributeDefinition,
    MText,
    Insert,
    Dimension,
    Face3D
};

// The DXF type name of a kind: "LINE", "LWPOLYLINE", "ATTDEF", "3DFACE"…
std::string_view DxfTypeName(EntityKind kind);

using EntityData = std::variant<Line, Circle, Arc, Ellipse, Polyline, Spline, PointEntity, Solid,
                                Hatch, Text, MText, Insert, Dimension, Face3D>;

struct Entity {
    EntityKind kind = EntityKind::Line;
    std::u16string layer = u"0";
    std::u16string linetype;  // empty: BYLAYER
    Color color;
    int lineweight = kLineweightByLayer;
    double linetype_scale = 1;
    bool invisible = false;
    // The normal of the entity's plane: planar entities (circles, arcs, lightweight polylines,
    // text, inserts, hatches, solids) have their points in the plane's coordinate system.
    Point3 extrusion{0, 0, 1};
    EntityData data;

    template <class T>
    const T& As() const {
        return std::get<T>(data);
    }
    template <class T>
    T& As() {
        return std::get<T>(data);
    }
    friend bool operator==(const Entity&, const Entity&) = default;
};

}  // namespace drawing
