// What a view of the model space fits, and the fit itself: an empty drawing still has a window
// to map a view's pointer into, and the fit puts the extents' corners on the first and last
// pixel centres inside the margin.
#include <gtest/gtest.h>

#include "drawing/renderer.h"

namespace drawing {
namespace {

TEST(ModelSpaceViewExtents, AnEmptyDrawingShowsTheCustomarySheetInItsUnits) {
    struct Case {
        int insunits;
        double width, height;
    };
    const Case cases[] = {
        {0, 12, 9},        // unitless
        {1, 12, 9},        // inches
        {2, 1, 0.75},      // feet
        {4, 420, 297},     // millimetres
        {5, 42, 29.7},     // centimetres
        {6, 0.42, 0.297},  // metres
        {99, 12, 9},       // unknown: as unitless
    };
    for (const Case& c : cases) {
        Drawing d;
        d.EnsureModelSpace();
        d.header.insunits = c.insunits;
        const Extents e = ModelSpaceViewExtents(d);
        EXPECT_EQ(e.min, (Point3{0, 0, 0})) << c.insunits;
        EXPECT_NEAR(e.max.x, c.width, 1e-9) << c.insunits;
        EXPECT_NEAR(e.max.y, c.height, 1e-9) << c.insunits;
    }
}

TEST(ModelSpaceViewExtents, StoredExtentsServeOnlyWhenTheyAreABox) {
    Drawing d;
    d.EnsureModelSpace();
    d.header.extmin = Point3{100, 200, 0};
    d.header.extmax = Point3{300, 250, 0};
    EXPECT_EQ(ModelSpaceViewExtents(d).max, (Point3{300, 250, 0}));
    // What a program writes for an empty drawing (min above max), and a flat box.
    d.header.extmin = Point3{1e20, 1e20, 1e20};
    d.header.extmax = Point3{-1e20, -1e20, -1e20};
    EXPECT_EQ(ModelSpaceViewExtents(d).max, (Point3{12, 9, 0}));
    d.header.extmin = Point3{0, 5, 0};
    d.header.extmax = Point3{10, 5, 0};
    EXPECT_EQ(ModelSpaceViewExtents(d).max, (Point3{12, 9, 0}));

    // Drawn entities win over the stored extents.
    Entity line;
    line.kind = EntityKind::Line;
    line.data = Line{{-5, -5, 0}, {5, 5, 0}};
    d.EnsureModelSpace().entities.push_back(line);
    const Extents drawn = ModelSpaceViewExtents(d);
    EXPECT_NEAR(drawn.min.x, -5, 1e-6);
    EXPECT_NEAR(drawn.max.y, 5, 1e-6);
}

TEST(FitTransform, TheExtentsRunFromTheFirstPixelCentreToTheLastInsideTheMargin) {
    RenderOptions o;
    o.x = 10;
    o.y = 20;
    o.width = 233;  // 200 pixels inside a margin of 16, and one more
    o.height = 133;
    o.margin = 16;
    const std::optional<Transform> fit = FitTransform(Extents{{0, 0, 0}, {100, 10, 0}}, o);
    ASSERT_TRUE(fit);
    // Width-limited: 100 units over 200 pixel centres, y up, centred.
    const Point3 low = fit->Apply({0, 0, 0}), high = fit->Apply({100, 10, 0});
    EXPECT_DOUBLE_EQ(high.x - low.x, 200);
    EXPECT_DOUBLE_EQ(low.x, 10 + 16.5);
    EXPECT_DOUBLE_EQ(low.y - high.y, 20);
    EXPECT_DOUBLE_EQ((low.y + high.y) / 2, 20 + 133 / 2.0);

    // A point fits at the rectangle's centre; no finite fit for infinite extents.
    const std::optional<Transform> point = FitTransform(Extents{{3, 4, 0}, {3, 4, 0}}, o);
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->Apply({3, 4, 0}).x, 10 + 233 / 2.0);
    EXPECT_FALSE(FitTransform(Extents{{0, 0, 0}, {INFINITY, 1, 0}}, o));
}

}  // namespace
}  // namespace drawing
