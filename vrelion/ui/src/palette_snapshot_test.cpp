// What palette sets look like: snapshots of a set docked, floating, rolled up and with two
// palettes, written to out/ui of the repository, with the pixels that must be there.

#include "palette_test_support.h"
#include "vrelion/ed_functions.h"
#include "win/dc.h"
#include "win/draw.h"

namespace vrelion::ui::testing {
namespace {

// Shows palette sets in a real window, saves pictures of them and checks chosen pixels against the
// colours of the theme in use. Each test makes a set, gives it a theme, docks or floats it and
// pumps messages before looking. The two helpers read the live window rather than the saved
// pictures, in client coordinates, so the rectangles returned by the set's layout methods can be
// used directly. Those rectangles change with the state of the set and are fetched again after a
// change.
class PaletteSnapshotTest : public PaletteSetTest {
protected:
    static COLORREF Pixel(HWND hwnd, POINT client) {
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        HDC hdc = GetDC(hwnd);
        COLORREF colour = GetPixel(hdc, client.x, client.y);
        ReleaseDC(hwnd, hdc);
        return colour;
    }
    // How many pixels of the rectangle have the colour.
    static int CountColour(HWND hwnd, const CRect& rect, COLORREF colour) {
        // Pending messages and painting are dealt with first, as in Pixel. Only exact matches
        // count, so blended pixels at the edges of letters are left out; the callers therefore ask
        // for a minimum and not an exact number.
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        HDC hdc = GetDC(hwnd);
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += GetPixel(hdc, x, y) == colour ? 1 : 0;
            }
        }
        ReleaseDC(hwnd, hdc);
        return count;
    }
};

TEST_F(PaletteSnapshotTest, DockedFloatingAndRolledUp) {
    TestPaletteSet& set = MakeSet();
    ASSERT_TRUE(set.SetTheme(u"Contora"));
    const CNwUiTheme& theme = *set.GetTheme();
    set.SetDockedWidth(240);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    Pump();
    Snapshot(m_frame->GetSafeHwnd(), "palette_set_docked.png");

    HWND hwnd = set.GetSafeHwnd();
    CRect title = set.TitleBarRect();
    // The title bar's colour below the name, the glyphs on the buttons, the name written in
    // the title text colour, the border and the splitter edge in the background colour.
    EXPECT_EQ(Pixel(hwnd, POINT{title.left + 1, title.bottom - 2}), theme.TitleBarColor());
    EXPECT_GT(CountColour(hwnd, set.CloseButtonRect(), theme.ButtonGlyphColor()), 10);
    EXPECT_GT(CountColour(hwnd, set.MenuButtonRect(), theme.ButtonGlyphColor()), 5);
    // Starts 8 pixels below the last button, the same gap OnPaint leaves before the name, and
    // looks at the 52 rows from there.
    CRect name(title.left, set.MenuButtonRect().bottom + 8, title.right,
               set.MenuButtonRect().bottom + 60);
    EXPECT_GT(CountColour(hwnd, name, theme.TitleTextColor()), 10);
    // Docked on the left, the set has its splitter on the right, so column 0 still belongs to the
    // border.
    EXPECT_EQ(Pixel(hwnd, POINT{0, 200}), theme.BorderColor());
    CRect client;
    set.GetClientRect(&client);
    // The last column lies in the splitter, outside the border. The splitter's line runs down the
    // middle and starts 8 pixels from the top, so the background shows here.
    EXPECT_EQ(Pixel(hwnd, POINT{client.right - 1, 3}), theme.BackgroundColor());

    ASSERT_TRUE(set.FloatControlBar(CRect(260, 80, 520, 480)));
    Pump();
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    Snapshot(frame->GetSafeHwnd(), "palette_set_floating.png");
    title = set.TitleBarRect();
    EXPECT_EQ(Pixel(hwnd, POINT{title.left + 1, title.bottom - 2}), theme.TitleBarColor());

    set.Rollup(TRUE);
    Pump();
    ASSERT_TRUE(set.IsRolledUp());
    Snapshot(frame->GetSafeHwnd(), "palette_set_rolled_up.png");
    set.GetClientRect(&client);
    // The extra 2 are the one-pixel border on either side of the title strip.
    EXPECT_EQ(client.Width(), CNwUiPaletteSet::kTitleBarWidth + 2);
    EXPECT_GT(CountColour(hwnd, set.CloseButtonRect(), theme.ButtonGlyphColor()), 10);
}

TEST_F(PaletteSnapshotTest, TwoPalettesGetTabsThatSwitchThem) {
    TestPaletteSet& set = MakeSet();
    ASSERT_TRUE(set.SetTheme(u"Contora"));
    TestPalette second;
    ASSERT_TRUE(second.Create(WS_VISIBLE, u"Second", &set));
    EXPECT_EQ(set.AddPalette(&second), 1);
    // A palette already in the set is refused with -1 and not added twice.
    EXPECT_EQ(set.AddPalette(&second), -1);
    ASSERT_TRUE(set.FloatControlBar(CRect(260, 80, 560, 480)));
    ASSERT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE));
    Pump();
    // Adding a palette does not activate it: the first one stays active and visible, the new one
    // hidden.
    EXPECT_EQ(set.GetActivePalette(), m_palette.get());
    EXPECT_TRUE(m_palette->IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    CRect area = set.PaletteAreaRect();
    EXPECT_EQ(set.TabRect(0).left, area.right);
    Snapshot(set.GetFloatingFrame()->GetSafeHwnd(), "palette_set_two_palettes.png");

    ASSERT_TRUE(win::input::Click(set.GetSafeHwnd(), set.TabRect(1).CenterPoint()));
    Pump();
    EXPECT_EQ(set.GetActivePalette(), &second);
    EXPECT_FALSE(m_palette->IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    // The area was measured before the click, so this also shows that switching tabs leaves the
    // place of the palette unchanged.
    EXPECT_EQ(ChildRect(second.GetSafeHwnd()), area);

    // Removing the active palette activates its neighbour; with one left the tabs go.
    EXPECT_TRUE(set.RemovePalette(&second));
    EXPECT_EQ(set.GetPaletteCount(), 1);
    EXPECT_EQ(set.GetActivePalette(), m_palette.get());
    EXPECT_TRUE(m_palette->IsWindowVisible());
    EXPECT_TRUE(set.TabRect(0).IsRectEmpty());
    // Without tabs the palette area takes over their strip, so its right edge moves out by exactly
    // one tab width.
    EXPECT_EQ(set.PaletteAreaRect().right, area.right + CNwUiPaletteSet::kTabWidth);
    // The palette is no longer a member, so removing it a second time fails.
    EXPECT_FALSE(set.RemovePalette(&second));
}

}  // namespace
}  // namespace vrelion::ui::testing

namespace vrelion::ui::testing {
namespace {

TEST_F(PaletteSnapshotTest, AButtonLightsUpUnderThePointerUntilItLeaves) {
    TestPaletteSet& set = MakeSet();
    ASSERT_TRUE(set.SetTheme(u"Contora"));
    const CNwUiTheme& theme = *set.GetTheme();
    ASSERT_TRUE(set.FloatControlBar(CRect(260, 80, 520, 480)));
    ASSERT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE));
    Pump();
    HWND hwnd = set.GetSafeHwnd();
    CRect close = set.CloseButtonRect();
    // One pixel inside the corner the button's fill shows but its glyph does not: the cross stays
    // within about 5 pixels of the centre, and the roll-up glyph starts 3 pixels in.
    POINT corner{close.left + 1, close.top + 1};
    EXPECT_EQ(Pixel(hwnd, corner), theme.TitleBarColor());
    ASSERT_TRUE(win::input::MoveMouse(hwnd, close.CenterPoint()));
    Pump();
    EXPECT_EQ(Pixel(hwnd, corner), theme.ButtonHotColor());
    Snapshot(set.GetFloatingFrame()->GetSafeHwnd(), "palette_set_hot_button.png");
    // Onto the next button: the highlight moves.
    CRect rollup = set.RollupButtonRect();
    ASSERT_TRUE(win::input::MoveMouse(hwnd, rollup.CenterPoint()));
    Pump();
    // The first button must have been repainted too, not just the one the pointer has reached.
    EXPECT_EQ(Pixel(hwnd, corner), theme.TitleBarColor());
    EXPECT_EQ(Pixel(hwnd, POINT{rollup.left + 1, rollup.top + 1}), theme.ButtonHotColor());
    // Away from the set: the next tick of the timer clears it.
    win::QueueMouseMove(POINT{50, 300});
    Pump();
    // Handling the mouse move is not enough, as the highlight goes with the timer; the clock is
    // moved on by one interval to let it tick.
    AdvanceAndPump(CNwUiPaletteSet::kRollupPollMs);
    EXPECT_EQ(Pixel(hwnd, POINT{rollup.left + 1, rollup.top + 1}), theme.TitleBarColor());
}

}  // namespace
}  // namespace vrelion::ui::testing
