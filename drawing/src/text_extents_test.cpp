// The extents of texts: measured with the same layout the renderer draws, so a fitted text
// fills the fitted area and stays inside its margin, wide capitals and obliqued text included.
#include <gtest/gtest.h>

#include "drawing/renderer.h"
#include "test_drawing.h"
#include "test_support.h"

namespace drawing {
namespace {

using testing::MakeEntity;

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Renders the text alone as a block into width x height pixels with a margin of 10.
Ink RenderText(Text text, int width, int height) {
    Drawing d;
    d.layers.push_back({u"0"});
    d.text_styles.push_back({u"Standard", u"arial.ttf", u"", 0, 1, 0, 0});
    Block b;
    b.name = u"T";
    b.entities.push_back(MakeEntity(EntityKind::Text, std::move(text)));
    d.blocks.push_back(b);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    RenderOptions o;
    o.width = width;
    o.height = height;
    o.margin = 10;
    EXPECT_TRUE(RenderBlock(cr, d, u"T", o));
    cairo_destroy(cr);
    cairo_surface_flush(s);
    Ink ink;
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
            if (p != 0xFFFFFF) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    cairo_surface_destroy(s);
    return ink;
}

TEST(TextExtents, AFittedTextFillsTheAreaInsideTheMargin) {
    struct Case {
        const char16_t* text;
        double oblique;
        double width_factor;
    } cases[] = {{u"NUMBER", 0, 1},   {u"WWWMMM", 0, 1},     {u"iiiiii", 0, 1},
                 {u"Leaning", 30, 1}, {u"Backward", -20, 1}, {u"Wide", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(contora::testing::U8(c.text));
        Text t;
        t.text = c.text;
        t.height = 1;
        t.oblique = c.oblique;
        t.width_factor = c.width_factor;
        const Ink ink = RenderText(t, 300, 300);
        ASSERT_GE(ink.right, 0);
        // Inside the margin on every side...
        EXPECT_GE(ink.left, 9);
        EXPECT_LE(ink.right, 290);
        EXPECT_GE(ink.top, 9);
        EXPECT_LE(ink.bottom, 290);
        // ...and filling its width: the text's box is its advance, a little wider than its ink.
        EXPECT_LE(ink.left, 30);
        EXPECT_GE(ink.right, 270);
    }
}

}  // namespace
}  // namespace drawing
