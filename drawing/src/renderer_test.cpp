// The renderer, checked by the pixels of small images in a few telling places.
#include "drawing/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "test_drawing.h"
#include "test_support.h"

namespace drawing {
namespace {

using testing::MakeEntity;

// Owns a cairo surface and the context that draws on it, and reads its pixels back. cairo starts a
// new image surface at zero, which is black here, so the white the tests expect has to be painted
// by the renderer.
class Image {
public:
    Image(int w, int h)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)),
          m_cr(cairo_create(m_surface)) {}
    ~Image() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    cairo_t* Context() { return m_cr; }
    // Flushing comes first because cairo may still have drawing pending when the memory is read
    // directly. Rows lie a stride apart, which may be more than 4 bytes times the width. The mask
    // drops the top byte, unused in RGB24, and leaves 0xRRGGBB. x and y must lie inside the image.
    uint32_t At(int x, int y) {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        int stride = cairo_image_surface_get_stride(m_surface);
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    // How many pixels of the rectangle are not the colour.
    int CountOther(int x0, int y0, int x1, int y1, uint32_t rgb) {
        // x1 and y1 are excluded, and a rectangle whose y1 is not greater than y0 counts 0. As
        // Py() flips y, callers give the higher drawing y first: Py(2.5) = 74 is the top row,
        // Py(1) = 89 the bottom.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += At(x, y) != rgb;
            }
        }
        return n;
    }
    void Save(const std::string& path) { cairo_surface_write_to_png(m_surface, path.c_str()); }

private:
    // Declared before m_cr because members are initialised in this order and the context is
    // created from the surface.
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

RenderOptions Options(int size, double margin = 0, Background bg = Background::Light) {
    RenderOptions o;
    o.width = o.height = size;
    o.margin = margin;
    o.background = bg;
    return o;
}

// A block "Test" drawn into 100 by 100 pixels: a square frame from (0,0) to (10,10) sets the
// scale to 10 pixels a unit, with y up.
Drawing Framed(std::vector<Entity> more, std::vector<Layer> layers = {}) {
    Drawing d;
    // Layer 0 has colour 7, so an entity left BYLAYER on it draws in the foreground colour.
    d.layers = {{u"0", {7, {}}}};
    d.layers.insert(d.layers.end(), layers.begin(), layers.end());
    Block b;
    b.name = u"Test";
    Polyline frame;
    frame.closed = true;
    frame.vertices = {{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}};
    Entity f = MakeEntity(EntityKind::LwPolyline, frame);
    f.color = {8, {}};
    b.entities.push_back(f);
    // Visible entities should stay within the frame: one that reaches outside would enlarge the
    // extents, and Px() and Py() would no longer point at the right pixels.
    b.entities.insert(b.entities.end(), more.begin(), more.end());
    d.blocks.push_back(std::move(b));
    return d;
}

// The pixel of a drawing point in a 100 by 100 image of Framed(): the frame runs from the
// centre of the first pixel to the centre of the last, 9.9 pixels a unit.
int Px(double x) {
    // Px(0) = 0 and Px(10) = floor(99.5) = 99. This needs a margin of 0, the default of Options().
    return static_cast<int>(std::floor(0.5 + 9.9 * x));
}
int Py(double y) {
    // Image rows count downwards, so y is measured from the top: Py(10) = 0, Py(3) = floor(69.8) =
    // 69, Py(0) = 99.
    return static_cast<int>(std::floor(0.5 + 9.9 * (10 - y)));
}

TEST(Renderer, FitsTheBlockAndDrawsColoursByIndexLayerAndBlock) {
    Entity red = MakeEntity(EntityKind::Line, Line{{1, 5}, {9, 5}});
    red.color = {1, {}};
    Entity by_layer = MakeEntity(EntityKind::Line, Line{{1, 7}, {9, 7}}, u"Blue");
    Entity rgb = MakeEntity(EntityKind::Line, Line{{1, 3}, {9, 3}});
    // With both an index and an RGB value set, the RGB value must win; otherwise the pixel would
    // be the blue of index 5.
    rgb.color = {5, 0x123456};
    Drawing d = Framed({red, by_layer, rgb}, {{u"Blue", {5, {}}}});
    Image img(100, 100);
    // The block is named Test, so asking for "test" also checks that the lookup ignores case.
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"test", Options(100)));
    EXPECT_EQ(img.At(50, Py(5)), 0xFF0000u);
    EXPECT_EQ(img.At(50, Py(7)), 0x0000FFu);
    EXPECT_EQ(img.At(50, Py(3)), 0x123456u);
    EXPECT_EQ(img.At(50, Py(6)), 0xFFFFFFu);
    EXPECT_EQ(img.At(50, 0), 0x808080u) << "the frame touches the top edge";
}

TEST(Renderer, InsertsPassTheirColourLayerAndTransformToTheBlock) {
    Drawing d = Framed({}, {{u"Green", {3, {}}}});
    Block sym;
    sym.name = u"Sym";
    // A solid's corners run in a zigzag, (0,1) before (1,1), rather than round the outline; in
    // this order they fill the unit square.
    Entity by_block = MakeEntity(EntityKind::Solid, Solid{{Point3{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
    by_block.color = {kColorByBlock, {}};
    Entity on_zero = MakeEntity(EntityKind::Line, Line{{0, 2}, {1, 2}});  // layer 0, BYLAYER
    sym.entities = {by_block, on_zero};
    d.blocks.push_back(sym);
    Insert ins;
    ins.block = u"Sym";
    ins.insert = {2, 2};
    ins.scale = {2, 2, 1};
    ins.columns = 3;
    ins.column_spacing = 2.5;  // in the insert's units, before its scale
    Entity e = MakeEntity(EntityKind::Insert, ins, u"Green");
    // The insert's own colour differs from its layer's, which tells the two rules apart: the
    // BYBLOCK solid must take index 6 and the BYLAYER line on layer 0 must take Green's index 3.
    e.color = {6, {}};
    d.blocks[0].entities.push_back(e);
    Image img(100, 100);
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100)));
    // Squares of 2 by 2 units at x = 2, 4.5 and 7: magenta by block.
    for (double x : {3.0, 5.5, 8.0}) {
        EXPECT_EQ(img.At(Px(x), Py(3)), 0xFF00FFu) << x;
    }
    // The column spacing is not multiplied by the scale of 2: the first square ends at x = 4 and
    // the second starts at 2 + 2.5 = 4.5. Px(4.25) = 42 falls between them.
    EXPECT_EQ(img.At(Px(4.25), Py(3)), 0xFFFFFFu) << "gap between columns";
    // The line on layer 0 takes the insert's layer Green: at y = 2 + 2·2 = 6.
    EXPECT_EQ(img.At(Px(3), Py(6)), 0x00FF00u);
}

TEST(Renderer, FrozenAndOffLayersAreNotDrawnNorMeasured) {
    Layer frozen{u"Frozen", {1, {}}};
    frozen.frozen = true;
    Layer off{u"Off", {1, {}}};
    off.on = false;
    Entity a = MakeEntity(EntityKind::Circle, Circle{{5, 5}, 2}, u"Frozen");
    Entity b = MakeEntity(EntityKind::Circle, Circle{{5, 5}, 3}, u"Off");
    // If the layer Off were measured, this line would push max.x from 10 to 60 and shrink the
    // picture.
    Entity far = MakeEntity(EntityKind::Line, Line{{50, 50}, {60, 60}}, u"Off");
    Drawing d = Framed({a, b, far}, {frozen, off});
    std::optional<Extents> ext = BlockExtents(d, u"Test");
    ASSERT_TRUE(ext);
    EXPECT_DOUBLE_EQ(ext->max.x, 10);
    Image img(100, 100);
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100)));
    // The rectangle leaves out 5 pixels on each side, so the frame itself is not counted.
    EXPECT_EQ(img.CountOther(5, 5, 95, 95, 0xFFFFFF), 0);
}

TEST(Renderer, ColourSevenFollowsTheBackground) {
    Entity white = MakeEntity(EntityKind::Line, Line{{1, 5}, {9, 5}});
    white.color = {7, {}};
    Drawing d = Framed({white});
    for (Background bg : {Background::Light, Background::Dark}) {
        // A new image for each background, so no pixel of the light pass can satisfy the dark one.
        Image img(100, 100);
        ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100, 0, bg)));
        EXPECT_EQ(img.At(50, Py(5)), ForegroundColor(bg));
        EXPECT_EQ(img.At(50, Py(6)), BackgroundColor(bg));
    }
}

TEST(Renderer, HatchesFillAndPatternLinesStayInside) {
    Hatch solid;
    HatchPath path;
    path.is_polyline = true;
    path.vertices = {{{1, 1}}, {{4, 1}}, {{4, 4}}, {{1, 4}}};
    solid.paths = {path};
    Entity s = MakeEntity(EntityKind::Hatch, solid);
    s.color = {1, {}};
    Hatch lines;
    lines.solid = false;
    lines.pattern_name = u"LINES";
    HatchPath right = path;
    for (Vertex& v : right.vertices) {
        v.point.x += 5;
    }
    lines.paths = {right};
    // The lines pass through y = 0, 1, 2 and so on, and the empty dash list makes them continuous.
    lines.pattern = {{0, {0, 0}, {0, 1}, {}}};  // horizontal lines one unit apart
    Entity p = MakeEntity(EntityKind::Hatch, lines);
    p.color = {5, {}};
    Drawing d = Framed({s, p});
    Image img(100, 100);
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100)));
    EXPECT_EQ(img.At(Px(2.5), Py(2.5)), 0xFF0000u);
    EXPECT_EQ(img.At(Px(7.5), Py(2)), 0x0000FFu) << "a pattern line at y = 2";
    EXPECT_EQ(img.At(Px(7.5), Py(2.5)), 0xFFFFFFu) << "between pattern lines";
    // y = 6 is a whole number, so a pattern line would show here if it were not clipped to the
    // boundary, which ends at y = 4.
    EXPECT_EQ(img.At(Px(7.5), Py(6)), 0xFFFFFFu) << "above the boundary";
}

TEST(Renderer, LineweightsAndWidePolylines) {
    Entity thick = MakeEntity(EntityKind::Line, Line{{1, 8}, {9, 8}});
    thick.lineweight = 211;  // 2.11 mm: 8 pixels
    Polyline wide;
    wide.vertices = {{{1, 3}, 1, 1, 0}, {{9, 3}}};
    Entity w = MakeEntity(EntityKind::LwPolyline, wide);
    Drawing d = Framed({thick, w});
    Image img(100, 100);
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100)));
    // The lineweight gives 4 pixels on either side of row Py(8) = 20, so row 23 is ink and row 26
    // is background. It is a paper size, while the polyline's width below is in drawing units and
    // grows with the scale.
    EXPECT_EQ(img.At(50, Py(8) + 3), 0x000000u);
    EXPECT_EQ(img.At(50, Py(8) + 6), 0xFFFFFFu);
    EXPECT_EQ(img.At(50, Py(3) + 4), 0x000000u) << "one unit wide: ±5 pixels";
    EXPECT_EQ(img.At(50, Py(3) + 7), 0xFFFFFFu);
}

TEST(Renderer, TextIsDrawnWhereItsAlignmentPutsIt) {
    Text t;
    t.text = u"M";
    t.height = 1.5;  // small enough that the frame sets the scale
    t.insert = {1, 1};
    Entity left = MakeEntity(EntityKind::Text, t);
    // The copy keeps insert (1, 1), so the renderer has to prefer the align point for this text.
    Text r = t;
    r.text = u"MMM";
    r.halign = 2;
    r.align = {9, 6};
    r.has_align = true;
    Entity right = MakeEntity(EntityKind::Text, r);
    Drawing d = Framed({left, right});
    Image img(100, 100);
    ASSERT_TRUE(RenderBlock(img.Context(), d, u"Test", Options(100)));
    // Ink right above the left baseline, and left of the right-aligned text's end.
    EXPECT_GT(img.CountOther(Px(1), Py(2.5), Px(3), Py(1), 0xFFFFFF), 30);
    // The area is 35 by 15 pixels and 30 of them are enough, which leaves room for differences
    // between fonts.
    EXPECT_GT(img.CountOther(Px(5.5), Py(7.5), Px(9), Py(6), 0xFFFFFF), 30);
    // Nothing may appear to the right of the stale insert point, well below the align point at y =
    // 6.
    EXPECT_EQ(img.CountOther(Px(5.5), Py(3), Px(9), Py(1.2), 0xFFFFFF), 0);
}

TEST(Renderer, MissingBlocksAndEndlessNestingAreHarmless) {
    Drawing d = Framed({});
    Image img(50, 50);
    RenderOptions o = Options(50, 0, Background::Dark);
    EXPECT_FALSE(RenderBlock(img.Context(), d, u"Nothing", o));
    // The background is painted even though the block is not found and the call returns false.
    EXPECT_EQ(img.At(25, 25), BackgroundColor(Background::Dark));
    // A block that inserts itself, in a huge array.
    Insert self;
    self.block = u"Test";
    // One level alone has 100000 · 100000 = 10^10 copies, each holding the insert again, so the
    // call returns in reasonable time only if both the depth and the number of copies are bounded.
    self.columns = self.rows = 100000;
    self.column_spacing = self.row_spacing = 20;
    d.blocks[0].entities.push_back(MakeEntity(EntityKind::Insert, self));
    EXPECT_TRUE(RenderBlock(img.Context(), d, u"Test", o));
}

TEST(Renderer, TheFullDrawingRenders) {
    Drawing d = testing::FullDrawing();
    Image img(256, 256);
    EXPECT_TRUE(RenderModelSpace(img.Context(), d, Options(256, 8)));
    EXPECT_GT(img.CountOther(0, 0, 256, 256, 0xFFFFFF), 500);
    // These two calls draw over the same image and check only that the names are found; the pixel
    // count above covers the model space alone.
    EXPECT_TRUE(RenderLayout(img.Context(), d, u"Sheet 2", Options(256, 8)));
    EXPECT_TRUE(RenderBlock(img.Context(), d, u"Chair", Options(256, 8, Background::Dark)));
    // Setting this variable to a file path saves a larger picture as PNG to look at; without it
    // nothing is written.
    if (const char* out = std::getenv("DRAWING_RENDER_OUT")) {
        Image model(512, 512);
        RenderModelSpace(model.Context(), d, Options(512, 8));
        model.Save(out);
    }
}

}  // namespace
}  // namespace drawing
