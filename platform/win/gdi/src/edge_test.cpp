// DrawEdge colours at known pixels, and the frame-control glyphs.
#include <gtest/gtest.h>

#include "test_support.h"

namespace gdi {
namespace {

// Draws edges and frame controls into a fresh 160 by 60 surface and checks single pixels or counts
// of differing pixels against system colours. The fixture sets the surface up before each test, so
// shapes within one test are placed side by side and must not overlap. Rectangles are half-open:
// one ending at 40, 30 has its last pixel at 39, 29, and the probes rely on this.
class EdgeTest : public testing::SurfaceFixture {
protected:
    void SetUp() override { MakeSurface(160, 60); }
};

TEST_F(EdgeTest, RaisedAndSunkenEdgesUseTheTwoToneColours) {
    struct Case {
        UINT edge;
        int outer_top_left, inner_top_left, inner_bottom_right, outer_bottom_right;
    } cases[] = {
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW},
        {EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT},
        {EDGE_ETCHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
    };
    for (const Case& c : cases) {
        RECT r{10, 10, 40, 30};
        ASSERT_TRUE(DrawEdge(m_dc, &r, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
        EXPECT_EQ(r, (RECT{12, 12, 38, 28}));  // shrunk by both rings
        // The edge value is streamed into each failure message because all three cases share these
        // lines.
        EXPECT_EQ(GetPixel(m_dc, 10, 10), GetSysColor(c.outer_top_left)) << c.edge;
        EXPECT_EQ(GetPixel(m_dc, 20, 10), GetSysColor(c.outer_top_left)) << c.edge;
        EXPECT_EQ(GetPixel(m_dc, 11, 11), GetSysColor(c.inner_top_left)) << c.edge;
        EXPECT_EQ(GetPixel(m_dc, 38, 28), GetSysColor(c.inner_bottom_right)) << c.edge;
        EXPECT_EQ(GetPixel(m_dc, 39, 29), GetSysColor(c.outer_bottom_right)) << c.edge;
        // The top right corner takes the bottom-right colour, so the right side wins where it
        // meets the top.
        EXPECT_EQ(GetPixel(m_dc, 39, 10), GetSysColor(c.outer_bottom_right)) << c.edge;  // corner
        EXPECT_EQ(GetPixel(m_dc, 25, 20), GetSysColor(COLOR_BTNFACE)) << c.edge;
        // Right and bottom are exclusive, so this pixel just outside the rectangle must still be
        // white.
        EXPECT_EQ(GetPixel(m_dc, 40, 30), RGB(255, 255, 255)) << c.edge;
    }
}

TEST_F(EdgeTest, ToolbarEdgeStylesDrawOnlyTheSidesAsked) {
    RECT hot{0, 0, 23, 22};
    DrawEdge(m_dc, &hot, BDR_RAISEDINNER, BF_RECT);  // style 5 is BDR_RAISED = 1 | 4
    EXPECT_EQ(GetPixel(m_dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(m_dc, 22, 21), GetSysColor(COLOR_BTNSHADOW));
    RECT top_only{30, 0, 53, 22};
    DrawEdge(m_dc, &top_only, EDGE_SUNKEN, BF_TOP);
    EXPECT_EQ(GetPixel(m_dc, 40, 0), GetSysColor(COLOR_BTNSHADOW));
    // Column 30 would be the left side and row 21 the bottom; neither was asked for.
    EXPECT_EQ(GetPixel(m_dc, 30, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m_dc, 40, 21), RGB(255, 255, 255));
    RECT flat{60, 0, 80, 20};
    // With BF_FLAT both opposite corners share one colour, where a plain sunken edge has a
    // highlight at the bottom right.
    DrawEdge(m_dc, &flat, EDGE_SUNKEN, BF_RECT | BF_FLAT);
    EXPECT_EQ(GetPixel(m_dc, 60, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(m_dc, 79, 19), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(EdgeTest, FrameControlsDrawGlyphsInsideTheirRectangle) {
    RECT close{10, 10, 27, 26};
    ASSERT_TRUE(DrawFrameControl(m_dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    int glyph = 0;
    // The scan starts two pixels in, leaving out the button's own edge rings.
    for (int y = 12; y < 24; ++y) {
        for (int x = 12; x < 25; ++x) {
            glyph += GetPixel(m_dc, x, y) == GetSysColor(COLOR_BTNTEXT);
        }
    }
    EXPECT_GT(glyph, 10);
    // An X: ink in each quarter around the centre.
    int cx = (close.left + close.right) / 2, cy = (close.top + close.bottom) / 2;
    for (RECT quarter :
         {RECT{12, 12, cx, cy}, RECT{cx, 12, 25, cy}, RECT{12, cy, cx, 24}, RECT{cx, cy, 25, 24}}) {
        EXPECT_GT(CountNot(GetSysColor(COLOR_BTNFACE), quarter), 2);
    }
    EXPECT_EQ(GetPixel(m_dc, 10, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    // This must run before the next controls are drawn, since they land at x 40 and beyond.
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{27, 0, 160, 60}), 0);

    RECT check{40, 10, 53, 23};
    DrawFrameControl(m_dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT unchecked{60, 10, 73, 23};
    DrawFrameControl(m_dc, &unchecked, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_GT(CountNot(GetSysColor(COLOR_WINDOW), RECT{42, 12, 51, 21}), 5);
    EXPECT_EQ(CountNot(GetSysColor(COLOR_WINDOW), RECT{62, 12, 71, 21}), 0);
    RECT radio{80, 10, 93, 23};
    DrawFrameControl(m_dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    // The box is 13 pixels wide, so its centre is 80 + 6, 10 + 6.
    EXPECT_EQ(GetPixel(m_dc, 86, 16), GetSysColor(COLOR_WINDOWTEXT));
    RECT arrow{100, 10, 117, 27};
    DrawFrameControl(m_dc, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
    RECT pushed{120, 10, 137, 27};
    DrawFrameControl(m_dc, &pushed, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    // Pushing swaps the top-left colour from highlight to shadow.
    EXPECT_EQ(GetPixel(m_dc, 120, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_GT(CountNot(GetSysColor(COLOR_BTNFACE), RECT{104, 14, 113, 23}), 3);
    SavePng("frame_controls.png");
}

}  // namespace
}  // namespace gdi
