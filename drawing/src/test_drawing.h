// A drawing that holds every kind of table entry, block and entity the model knows, for the
// writer's round trips and the renderer's tests.
#pragma once

#include "drawing/model.h"

namespace drawing::testing {

// Nothing here ties the kind to the data, so the caller must pass a pair that belongs together; a
// Trace, for one, carries Solid data. Colour, lineweight and the rest keep their defaults until
// the caller sets them on the returned entity.
inline Entity MakeEntity(EntityKind kind, EntityData data, std::u16string layer = u"0") {
    Entity e;
    e.kind = kind;
    e.layer = std::move(layer);
    e.data = std::move(data);
    return e;
}

// Builds the blocks as locals, copies them into the drawing at the end and returns it by value, so
// each test may change its own. Other tests rely on details: the copy tests on DASHED, Arch and
// Schedule, the renderer's on Chair and Sheet 2.
inline Drawing FullDrawing() {
    Drawing d;
    // This code page can hold the umlauts and the euro sign in the layer names, but not the
    // Japanese name or the ≠ in the comments, so both cases come up in writing.
    d.header.codepage = u"ANSI_1252";
    d.header.insunits = 4;
    d.header.extmin = Point3{-10, -10, 0};
    d.header.extmax = Point3{100, 80, 0};
    d.header.insbase = Point3{1.5, 2.25, 0};
    d.layers = {
        {u"0", {7, {}}, u"Continuous", kLineweightDefault, true, false, false, true},
        {u"Walls", {1, {}}, u"DASHED", 50, true, false, false, true},
        {u"Hidden", {3, {}}, u"Continuous", 25, false, false, false, true},
        {u"Frozen", {4, {}}, u"Continuous", kLineweightDefault, true, true, false, false},
        {u"Locked", {5, 0x336699}, u"Continuous", kLineweightDefault, true, false, true, true},
        {u"Möbel ünd Tür €", {6, {}}, u"Continuous", 35, true, false, false, true},
        {u"日本語", {2, {}}, u"Continuous", kLineweightDefault, true, false, false, true},
    };
    // The length is the sum of the elements without their signs: 0.5 + 0.25 = 0.75 for DASHED and
    // 0 + 0.25 + 0.75 + 0.25 = 1.25 for DOTDASH. A negative element is a gap and 0 a dot.
    d.linetypes = {{u"ByBlock", u"", 0, {}},
                   {u"ByLayer", u"", 0, {}},
                   {u"Continuous", u"Solid line", 0, {}},
                   {u"DASHED", u"Dashed __ __", 0.75, {0.5, -0.25}},
                   {u"DOTDASH", u"Dot dash . __", 1.25, {0.0, -0.25, 0.75, -0.25}}};
    d.text_styles = {{u"Standard", u"txt", u"", 0, 1, 0, 0},
                     {u"Notes", u"romans.shx", u"", 0, 0.8, 15, 0},
                     {u"Titles", u"arial.ttf", u"", 2.5, 1, 0, 0}};
    // The second value names a text style; Arch refers to Notes, which the copy tests expect to
    // follow it.
    d.dim_styles = {{u"Standard", u"Standard", 1, 0.18, 0.18, 0.18, 0.0625, 0.09, 4},
                    {u"Arch", u"Notes", 2, 0.25, 0.3, 0.2, 0.1, 0.05, 2}};
    d.table_styles = {{u"Standard", u""}, {u"Schedule", u"Door schedule"}};
    d.properties.title = u"Round trip";
    d.properties.subject = u"Everything the model holds";
    d.properties.author = u"Contora tests";
    d.properties.keywords = u"dxf; test";
    d.properties.comments = u"Größe ≠ size";
    d.properties.revision = u"3";
    d.properties.custom = {{u"Project", u"Contora"}, {u"Checked", u"yes"}};
    d.thumbnail = {0x28, 0, 0, 0, 1, 2, 3, 250, 251, 252};

    Block seat;
    seat.name = u"Seat";
    Polyline square;
    square.closed = true;
    // The bulge belongs to the segment that starts at its vertex, so the side from (1,1) to (0,1)
    // is the curved one.
    square.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}, 0, 0, 0.5}, {{0, 1}}};
    seat.entities.push_back(MakeEntity(EntityKind::LwPolyline, square));

    Block chair;
    chair.name = u"Chair";
    chair.description = u"A chair with its seat";
    // A base point away from the origin, so code that ignores it puts the inserted chair in the
    // wrong place.
    chair.base = {0.5, 0.5, 0};
    Insert nested;
    nested.block = u"Seat";
    chair.entities.push_back(MakeEntity(EntityKind::Insert, nested));
    chair.entities.push_back(MakeEntity(EntityKind::Line, Line{{0, 1.2}, {1, 1.2}}, u"Walls"));

    Block xref;
    xref.name = u"Site";
    // Two flags combined on a block that has a path and no entities of its own.
    xref.flags = kBlockXref | kBlockExternallyDependent;
    xref.xref_path = u"..\\Sites\\site plan.dxf";

    Block tag;
    tag.name = u"Tag";
    tag.flags = kBlockHasAttributes;
    Text attdef;
    // The same tag as the attribute on the insert of this block further down, which gives it the
    // value 42.
    attdef.tag = u"NUMBER";
    attdef.text = u"1";
    attdef.height = 0.25;
    attdef.attribute_flags = 0;
    tag.entities.push_back(MakeEntity(EntityKind::AttributeDefinition, attdef));
    tag.entities.push_back(MakeEntity(EntityKind::Circle, Circle{{0, 0}, 0.4}));

    Block dim;
    // The dimension in the model space refers to this block by name, so the two must change
    // together.
    dim.name = u"*D1";
    dim.flags = kBlockAnonymous;
    dim.entities.push_back(MakeEntity(EntityKind::Line, Line{{0, 5}, {10, 5}}));
    Solid arrow;
    // The last two corners are equal, which reduces the solid to a triangle with its tip at (0,
    // 5).
    arrow.corners = {Point3{0, 5}, Point3{0.5, 5.1}, Point3{0.5, 4.9}, Point3{0.5, 4.9}};
    dim.entities.push_back(MakeEntity(EntityKind::Solid, arrow));

    Block model;
    model.name = std::u16string(kModelSpace);
    // A reference into `model`, so it must not be used after the block is copied into the drawing
    // to make further changes there.
    auto& m = model.entities;
    Entity line = MakeEntity(EntityKind::Line, Line{{0, 0, 0}, {10, 0, 0}}, u"Walls");
    line.color = {kColorByBlock, {}};
    line.lineweight = 70;
    line.linetype = u"DOTDASH";
    line.linetype_scale = 0.5;
    m.push_back(line);
    Entity circle = MakeEntity(EntityKind::Circle, Circle{{5, 5}, 2.5});
    // Holds an index and an RGB value at once, so that both have to survive a round trip.
    circle.color = {3, 0xFF8000};
    m.push_back(circle);
    Entity arc = MakeEntity(EntityKind::Arc, Arc{{5, 5}, 3, 30, 150});
    // In DXF this normal mirrors the x axis: the centre (5, 5) lies at (-5, 5) in the world.
    arc.extrusion = {0, 0, -1};
    m.push_back(arc);
    // The last two values are in radians, as DXF has them for ellipses, while the arc above uses
    // degrees.
    m.push_back(MakeEntity(EntityKind::Ellipse, Ellipse{{0, 10}, {3, 0}, 0.5, 0, 3.0}));
    Polyline lw;
    lw.constant_width = 0.1;
    lw.vertices = {{{0, 0}, 0, 0, 0.5}, {{5, 0}, 0.1, 0.3, 0}, {{5, 5}}};
    lw.closed = true;
    m.push_back(MakeEntity(EntityKind::LwPolyline, lw));
    Polyline old;
    // Each vertex has its own z, which the LwPolyline above does not show.
    old.vertices = {{{0, 0, 1}}, {{4, 0, 2}}, {{4, 4, 3}}};
    old.flags = 8;
    m.push_back(MakeEntity(EntityKind::Polyline, old));
    Spline spline;
    spline.degree = 3;
    spline.flags = 8 | 4;
    // 4 control points + degree 3 + 1 = 8 knots, the count SplinePoints requires before it uses
    // them. One weight per point makes the curve rational.
    spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline.control_points = {{0, 0}, {2, 3}, {4, 1}, {6, 4}};
    spline.weights = {1, 0.5, 0.5, 1};
    m.push_back(MakeEntity(EntityKind::Spline, spline));
    m.push_back(MakeEntity(EntityKind::Point, PointEntity{{1, 1}}));
    m.push_back(MakeEntity(EntityKind::Solid, Solid{{Point3{0, 0}, {1, 0}, {0, 1}, {1, 1}}}));
    m.push_back(MakeEntity(EntityKind::Trace, Solid{{Point3{2, 0}, {3, 0}, {2, 1}, {3, 1}}}));
    m.push_back(MakeEntity(EntityKind::Face3D,
                           Face3D{{Point3{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}, 2}));
    Hatch solid;
    HatchPath poly;
    poly.is_polyline = true;
    poly.flags = 2 | 1;
    poly.vertices = {{{0, 0}}, {{10, 0}, 0, 0, 0.5}, {{10, 10}}};
    solid.paths.push_back(poly);
    HatchPath hole;  // no bulges: its vertices follow each other without group 42
    hole.is_polyline = true;
    hole.flags = 2;
    hole.vertices = {{{2, 2}}, {{4, 2}}, {{4, 4}}};
    solid.paths.push_back(hole);
    m.push_back(MakeEntity(EntityKind::Hatch, solid));
    Hatch pattern;
    pattern.pattern_name = u"ANSI31";
    pattern.solid = false;
    pattern.pattern_scale = 0.5;
    pattern.pattern_angle = 15;
    // The first offset is at right angles to the 45 degree line and √2 · 0.0883883 ≈ 0.125 long;
    // its empty dash list means a continuous line. The second line has a dash, a gap and a dot.
    pattern.pattern = {{45, {0, 0}, {-0.0883883, 0.0883883}, {}},
                       {135, {0.1, 0}, {0.1, 0.1}, {0.25, -0.125, 0}}};
    HatchPath edges;
    edges.flags = 1;
    HatchEdge l;
    l.type = HatchEdge::Type::Line;
    l.start = {0, 0};
    l.end = {10, 0};
    HatchEdge a;
    a.type = HatchEdge::Type::Arc;
    a.center = {10, 5};
    a.radius = 5;
    a.start_angle = -90;
    a.end_angle = 90;
    HatchEdge el;
    el.type = HatchEdge::Type::Ellipse;
    el.center = {5, 10};
    el.major_axis = {5, 0};
    el.radius = 0.2;
    el.start_angle = 0;
    el.end_angle = 180;
    HatchEdge sp;
    sp.type = HatchEdge::Type::Spline;
    sp.spline.degree = 2;
    sp.spline.knots = {0, 0, 0, 1, 1, 1};
    sp.spline.control_points = {{0, 10}, {-2, 5}, {0, 0}};
    // One edge of each type, in an order that closes the loop: the line ends at (10,0), the arc
    // goes on to (10,10), the half ellipse to (0,10) and the spline back to (0,0). Moving one edge
    // means moving its neighbours.
    edges.edges = {l, a, el, sp};
    pattern.paths.push_back(edges);
    m.push_back(MakeEntity(EntityKind::Hatch, pattern));
    Text text;
    text.text = u"Plain text °±";
    text.height = 0.5;
    text.style = u"Notes";
    text.halign = 1;
    text.valign = 2;
    text.align = {0, -2};
    // Marks the align point as present; with halign and valign set, that point places the text
    // rather than the insert point, left at its default here.
    text.has_align = true;
    text.rotation = 10;
    m.push_back(MakeEntity(EntityKind::Text, text));
    MText mtext;
    mtext.text = u"First line\\PSecond {\\fArial|b1;bold} line ";
    // Adds 30 · 28 = 840 characters, more than the 250 that one DXF string group of an MTEXT
    // holds, so the text has to be split and joined again.
    for (int i = 0; i < 30; ++i) {
        mtext.text += u"long text that needs chunks ";
    }
    mtext.height = 0.4;
    mtext.width = 8;
    mtext.attachment = 5;
    mtext.style = u"Titles";
    m.push_back(MakeEntity(EntityKind::MText, mtext));
    Insert tagged;
    tagged.block = u"Tag";
    tagged.insert = {20, 0};
    Text attrib;
    attrib.tag = u"NUMBER";
    attrib.text = u"42";
    attrib.insert = {20, 0};
    attrib.height = 0.25;
    tagged.attributes.push_back(attrib);
    m.push_back(MakeEntity(EntityKind::Insert, tagged));
    // Combines an array of 3 · 2 = 6 copies with a scale, a rotation and the nested insert inside
    // Chair.
    Insert array;
    array.block = u"Chair";
    array.insert = {30, 0};
    array.scale = {2, 2, 1};
    array.rotation = 30;
    array.columns = 3;
    array.rows = 2;
    array.column_spacing = 2;
    array.row_spacing = 2.5;
    m.push_back(MakeEntity(EntityKind::Insert, array));
    Dimension dimension;
    dimension.block = u"*D1";
    dimension.style = u"Arch";
    dimension.definition = {0, 5};
    dimension.text_midpoint = {5, 5.5};
    dimension.first_point = {0, 0};
    dimension.second_point = {10, 0};
    // Agrees with the distance between the first and second points, (0,0) and (10,0).
    dimension.measurement = 10;
    dimension.type = 32;
    m.push_back(MakeEntity(EntityKind::Dimension, dimension));

    Block paper;
    paper.name = std::u16string(kPaperSpace);
    paper.entities.push_back(MakeEntity(EntityKind::Line, Line{{0, 0}, {420, 297}}));
    Block paper2;
    // The second paper space; the layout Sheet 2 finds it by exactly this name.
    paper2.name = u"*Paper_Space0";
    paper2.entities.push_back(MakeEntity(EntityKind::Circle, Circle{{210, 148}, 50}));

    // The blocks are copied here, so a change made to one of the locals after this line would not
    // reach the drawing.
    d.blocks = {model, paper, paper2, seat, chair, xref, tag, dim};
    d.layouts = {{u"Model", std::u16string(kModelSpace), 0},
                 {u"Sheet 1", std::u16string(kPaperSpace), 1},
                 {u"Sheet 2", u"*Paper_Space0", 2}};
    return d;
}

}  // namespace drawing::testing
