// Visual styles: the toolbar button's states drawn into a real bitmap (pixels checked against
// the colours the theme answers), edges with BF_ADJUST, text, and clean failure when styles are
// switched off or a handle is not open.
#include "vrelion/ui/visual_styles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "win/bitmap.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/gdi_objects.h"
#include "win/paint.h"
#include "win/sys_color.h"

namespace {

constexpr COLORREF kBackground = 0x00FF00FF;  // magenta: never one of the theme's colours

// A 40 by 30 bitmap selected into a memory DC, filled with the background.
class VisualStylesTest : public ::testing::Test {
protected:
    // A variable inherited from the shell could switch styles off for the whole run, so it is
    // removed before anything else. A failed ASSERT here skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        unsetenv("VRELION_VISUAL_STYLES");
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(m_dc, nullptr);
        // Compatible with the screen: a bitmap compatible with a fresh memory DC is monochrome.
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, 40, 30);
        // The screen DC only supplies the colour format. The bitmap does not depend on it
        // afterwards, so it can be released at once.
        ReleaseDC(nullptr, screen);
        ASSERT_NE(m_bitmap, nullptr);
        // The object that was selected before is kept for TearDown. Clear paints through m_dc, so
        // the bitmap has to be selected first.
        m_old = SelectObject(m_dc, m_bitmap);
        Clear();
    }
    // The order matters: a bitmap still selected into a DC cannot be deleted, so the old object
    // goes back first, then the bitmap and the DC are deleted.
    void TearDown() override {
        unsetenv("VRELION_VISUAL_STYLES");
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Clear() {
        // FillRect leaves out the right and bottom edges, so this covers x 0 to 39 and y 0 to 29,
        // the whole bitmap.
        const RECT all{0, 0, 40, 30};
        HBRUSH brush = CreateSolidBrush(kBackground);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // The mask keeps the three colour bytes, so the result compares directly with a COLORREF.
    // Coordinates must stay inside the 40 by 30 bitmap: GetPixel's CLR_INVALID would come out of
    // the mask as white.
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y) & 0x00FFFFFF; }
    // Expected colours come from the theme itself, so no test hard-codes them. ASSERT cannot be
    // used in a function that returns a value; after a failed call the test goes on with colour 0.
    COLORREF Color(HTHEME theme, int state, int property) const {
        COLORREF color = 0;
        EXPECT_EQ(CNwUiVisualStyles::GetThemeColor(theme, TP_BUTTON, state, property, &color),
                  S_OK);
        return color;
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(VisualStylesTest, ToolbarButtonStatesDrawTheirOwnFillAndFrame) {
    ASSERT_TRUE(CNwUiVisualStyles::IsAppThemed());
    ASSERT_TRUE(CNwUiVisualStyles::IsThemed());
    // The match comes from the second entry of the list, in lower case and after a space, so this
    // also covers the splitting and the case-insensitive comparison.
    HTHEME theme = CNwUiVisualStyles::OpenThemeData(nullptr, u"Button; toolbar");
    ASSERT_NE(theme, nullptr);
    // Right and bottom are exclusive: the button covers x 5 to 27 and y 4 to 25. So (5, 15) is on
    // its left column, while (4, 15) and (28, 26) lie just outside.
    const RECT button{5, 4, 28, 26};
    struct Case {
        int state;
        bool framed;
    };
    for (const Case& c : {Case{TS_NORMAL, false}, Case{TS_HOT, true}, Case{TS_PRESSED, true},
                          Case{TS_DISABLED, false}, Case{TS_CHECKED, true}}) {
        // Each state starts from the background, so pixels left by the previous state cannot
        // satisfy or spoil the checks.
        Clear();
        ASSERT_EQ(CNwUiVisualStyles::DrawThemeBackground(theme, m_dc, TP_BUTTON, c.state, &button,
                                                         nullptr),
                  S_OK);
        const COLORREF fill = Color(theme, c.state, TMT_FILLCOLOR);
        EXPECT_EQ(Pixel(15, 15), fill) << "state " << c.state;
        // Without a frame the fill reaches the outermost column.
        EXPECT_EQ(Pixel(5, 15), c.framed ? Color(theme, c.state, TMT_BORDERCOLOR) : fill)
            << "state " << c.state;
        EXPECT_EQ(Pixel(4, 15), kBackground);  // nothing outside the rectangle
        EXPECT_EQ(Pixel(28, 26), kBackground);
    }
    // The states look different from each other, and the normal face is the button face.
    EXPECT_EQ(Color(theme, TS_NORMAL, TMT_FILLCOLOR), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(Color(theme, TS_HOT, TMT_FILLCOLOR), Color(theme, TS_NORMAL, TMT_FILLCOLOR));
    EXPECT_NE(Color(theme, TS_PRESSED, TMT_FILLCOLOR), Color(theme, TS_HOT, TMT_FILLCOLOR));
    EXPECT_EQ(Color(theme, TS_DISABLED, TMT_TEXTCOLOR), GetSysColor(COLOR_GRAYTEXT));

    // A clip limits the drawing.
    Clear();
    // The clip keeps x 5 to 11 of the button, so (8, 15) is painted and (20, 15), though inside
    // the button, is not.
    const RECT clip{5, 4, 12, 26};
    ASSERT_EQ(
        CNwUiVisualStyles::DrawThemeBackground(theme, m_dc, TP_BUTTON, TS_HOT, &button, &clip),
        S_OK);
    EXPECT_EQ(Pixel(8, 15), Color(theme, TS_HOT, TMT_FILLCOLOR));
    EXPECT_EQ(Pixel(20, 15), kBackground);
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(theme), S_OK);
}

TEST_F(VisualStylesTest, EdgesUseTheStatesEdgeColoursAndAdjustTheRectangle) {
    HTHEME theme = CNwUiVisualStyles::OpenThemeData(nullptr, u"TOOLBAR");
    ASSERT_NE(theme, nullptr);
    const RECT button{2, 2, 25, 24};
    RECT content{};
    // The pressed state's sunken edge: shadow at the top left, light at the bottom right.
    ASSERT_EQ(CNwUiVisualStyles::DrawThemeEdge(theme, m_dc, TP_BUTTON, TS_PRESSED, &button,
                                               EDGE_SUNKEN, BF_RECT | BF_ADJUST, &content),
              S_OK);
    // The sunken edge is two pixels wide on each side: 2 + 2 = 4 at the left and top, 25 - 2 = 23
    // at the right, 24 - 2 = 22 at the bottom.
    EXPECT_EQ(content, (RECT{4, 4, 23, 22}));
    EXPECT_EQ(Pixel(2, 10), Color(theme, TS_PRESSED, TMT_EDGESHADOWCOLOR));
    // The right edge, 25, is exclusive, so x = 24 is the last column drawn.
    EXPECT_EQ(Pixel(24, 10), Color(theme, TS_PRESSED, TMT_EDGELIGHTCOLOR));
    EXPECT_EQ(Pixel(10, 10), kBackground);  // no BF_MIDDLE: the inside is left alone
    // The hot state's raised edge the other way round, only the flags' sides.
    Clear();
    ASSERT_EQ(CNwUiVisualStyles::DrawThemeEdge(theme, m_dc, TP_BUTTON, TS_HOT, &button,
                                               BDR_RAISEDOUTER, BF_TOP | BF_MIDDLE, &content),
              S_OK);
    // Without BF_ADJUST the content is the full button, replacing the smaller rectangle left by
    // the call before.
    EXPECT_EQ(content, button);
    EXPECT_EQ(Pixel(10, 2), Color(theme, TS_HOT, TMT_EDGELIGHTCOLOR));
    // The left and bottom sides were not asked for, so BF_MIDDLE's fill runs right up to them.
    EXPECT_EQ(Pixel(2, 10), Color(theme, TS_HOT, TMT_FILLCOLOR));
    EXPECT_EQ(Pixel(10, 23), Color(theme, TS_HOT, TMT_FILLCOLOR));

    Clear();
    const RECT text_area{0, 0, 40, 30};
    ASSERT_EQ(
        CNwUiVisualStyles::DrawThemeText(theme, m_dc, TP_BUTTON, TS_NORMAL, u"WWW", -1,
                                         DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &text_area),
        S_OK);
    // Where the glyphs land depends on the font, so the whole bitmap is searched until one pixel
    // differs from the background.
    bool text_drawn = false;
    for (int x = 0; x < 40 && !text_drawn; ++x) {
        for (int y = 0; y < 30 && !text_drawn; ++y) {
            text_drawn = Pixel(x, y) != kBackground;
        }
    }
    EXPECT_TRUE(text_drawn);
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(theme), S_OK);
}

TEST_F(VisualStylesTest, SwitchedOffEveryCallFailsAndNothingIsDrawn) {
    // Opened while styles are on, so the E_FAIL results below come from the switch and not from a
    // bad handle, which gives E_HANDLE.
    HTHEME opened_before = CNwUiVisualStyles::OpenThemeData(nullptr, u"TOOLBAR");
    ASSERT_NE(opened_before, nullptr);
    for (const char* off : {"0", "off", "No", "FALSE"}) {
        // The last argument, 1, overwrites the value from the previous round. The switch must take
        // effect on the very next call.
        setenv("VRELION_VISUAL_STYLES", off, 1);
        EXPECT_FALSE(CNwUiVisualStyles::IsAppThemed()) << off;
        EXPECT_FALSE(CNwUiVisualStyles::IsThemed()) << off;
        EXPECT_EQ(CNwUiVisualStyles::OpenThemeData(nullptr, u"TOOLBAR"), nullptr) << off;
        const RECT button{5, 4, 28, 26};
        RECT content{};
        COLORREF color = 0;
        EXPECT_EQ(CNwUiVisualStyles::DrawThemeBackground(opened_before, m_dc, TP_BUTTON, TS_HOT,
                                                         &button, nullptr),
                  E_FAIL);
        EXPECT_EQ(CNwUiVisualStyles::DrawThemeEdge(opened_before, m_dc, TP_BUTTON, TS_HOT, &button,
                                                   EDGE_RAISED, BF_RECT, &content),
                  E_FAIL);
        EXPECT_EQ(CNwUiVisualStyles::DrawThemeText(opened_before, m_dc, TP_BUTTON, TS_HOT, u"A", -1,
                                                   0, 0, &button),
                  E_FAIL);
        EXPECT_EQ(CNwUiVisualStyles::GetThemeColor(opened_before, TP_BUTTON, TS_HOT, TMT_FILLCOLOR,
                                                   &color),
                  E_FAIL);
        // SetUp's background is still there, as none of the failed calls may touch the bitmap.
        EXPECT_EQ(Pixel(15, 15), kBackground);
    }
    setenv("VRELION_VISUAL_STYLES", "1", 1);
    EXPECT_TRUE(CNwUiVisualStyles::IsAppThemed());
    // A handle opened before the switch-off stays open through it and can still be closed.
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(opened_before), S_OK);
}

TEST_F(VisualStylesTest, UnknownClassesPartsAndClosedHandlesFailCleanly) {
    // Reset first, so that ERROR_NOT_FOUND can only come from the call below.
    SetLastError(0);
    EXPECT_EQ(CNwUiVisualStyles::OpenThemeData(nullptr, u"BUTTON;REBAR"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
    EXPECT_EQ(CNwUiVisualStyles::OpenThemeData(nullptr, u""), nullptr);

    HTHEME theme = CNwUiVisualStyles::OpenThemeData(nullptr, u"TOOLBAR");
    ASSERT_NE(theme, nullptr);
    const RECT button{5, 4, 28, 26};
    COLORREF color = 0;
    // An unknown part or state is an invalid argument, whereas a property the theme does not have
    // is reported as not found.
    EXPECT_EQ(CNwUiVisualStyles::DrawThemeBackground(theme, m_dc, 2, TS_HOT, &button, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(CNwUiVisualStyles::DrawThemeBackground(theme, m_dc, TP_BUTTON, 9, &button, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(CNwUiVisualStyles::GetThemeColor(theme, TP_BUTTON, TS_HOT, 3822, &color),
              HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(CNwUiVisualStyles::GetThemeColor(theme, TP_BUTTON, TS_HOT, TMT_FILLCOLOR, nullptr),
              E_POINTER);
    EXPECT_EQ(Pixel(15, 15), kBackground);

    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(theme), S_OK);
    // A theme opened afterwards gets a handle of its own: the closed one stays closed.
    HTHEME again = CNwUiVisualStyles::OpenThemeData(nullptr, u"TOOLBAR");
    // The second theme stays open during the checks below, so a closed handle is refused even
    // while another theme of the same class is live.
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, theme);
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(theme), E_HANDLE);
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(nullptr), E_HANDLE);
    // These arguments are valid with an open handle, which leaves the closed handle as the only
    // reason to fail.
    EXPECT_EQ(
        CNwUiVisualStyles::DrawThemeBackground(theme, m_dc, TP_BUTTON, TS_HOT, &button, nullptr),
        E_HANDLE);
    EXPECT_EQ(CNwUiVisualStyles::GetThemeColor(theme, TP_BUTTON, TS_HOT, TMT_FILLCOLOR, &color),
              E_HANDLE);
    // The failed calls on the old handle must not have closed this one.
    EXPECT_EQ(CNwUiVisualStyles::CloseThemeData(again), S_OK);
}

}  // namespace
