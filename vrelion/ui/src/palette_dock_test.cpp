// Palette sets docked in the main frame: the side they take, the frame's remaining client
// area, the splitter edge, dragging the title bar to float and to dock, and placement by
// RestoreControlBar.

#include "palette_test_support.h"
#include "win/keys.h"

namespace vrelion::ui::testing {
namespace {

using PaletteDockTest = PaletteSetTest;

TEST_F(PaletteDockTest, DockedLeftThenRightTheFrameKeepsTheRestOnTheOtherSide) {
    TestPaletteSet& set = MakeSet();
    set.SetDockedWidth(260);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    Pump();
    CRect client = FrameClient();
    EXPECT_EQ(ChildRect(set.GetSafeHwnd()), CRect(0, 0, 260, client.bottom));
    EXPECT_EQ(PaneRect(), CRect(260, 0, client.right, client.bottom));
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_LEFT);
    EXPECT_EQ(set.GetParent(), m_frame);

    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_RIGHT));
    Pump();
    EXPECT_EQ(ChildRect(set.GetSafeHwnd()),
              CRect(client.right - 260, 0, client.right, client.bottom));
    EXPECT_EQ(PaneRect(), CRect(0, 0, client.right - 260, client.bottom));

    // The palette fills the palette area: splitter edge on the inner (left) side, border and
    // the title bar on the left of the rest.
    CRect area = set.PaletteAreaRect();
    CRect set_client;
    set.GetClientRect(&set_client);
    EXPECT_EQ(area, CRect(CNwUiDockControlBar::kSplitterWidth + 1 + CNwUiPaletteSet::kTitleBarWidth,
                          1, set_client.right - 1, set_client.bottom - 1));
    EXPECT_EQ(ChildRect(m_palette->GetSafeHwnd()), area);
    ASSERT_FALSE(set.m_areas.empty());
    EXPECT_EQ(set.m_areas.back(), area);
}

TEST_F(PaletteDockTest, OnlyTheSidesEnableDockingAllowsAreTaken) {
    TestPaletteSet& set = MakeSet();
    EXPECT_FALSE(set.DockControlBar(CBRS_ALIGN_TOP));
    set.EnableDocking(CBRS_ALIGN_RIGHT);
    EXPECT_FALSE(set.DockControlBar(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(set.DockControlBar(CBRS_ALIGN_RIGHT));
}

TEST_F(PaletteDockTest, TheSplitterEdgeResizesTheDockedWidthWithinTheMinimum) {
    TestPaletteSet& set = MakeSet();
    m_palette->m_min = CSize(150, 100);
    set.SetDockedWidth(300);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    Pump();
    CRect client = FrameClient();
    int edge = 300 - CNwUiDockControlBar::kSplitterWidth / 2;
    ASSERT_TRUE(win::input::Drag(set.GetSafeHwnd(), POINT{edge, 200}, POINT{edge + 90, 220}));
    Pump();
    EXPECT_EQ(set.GetDockedWidth(), 390);
    EXPECT_EQ(PaneRect(), CRect(390, 0, client.right, client.bottom));

    // The set never gets narrower than the palette's minimum with title bar, borders and edge.
    edge = 390 - CNwUiDockControlBar::kSplitterWidth / 2;
    ASSERT_TRUE(win::input::Drag(set.GetSafeHwnd(), POINT{edge, 200}, POINT{20, 200}));
    Pump();
    int narrowest = 150 + CNwUiPaletteSet::kTitleBarWidth + 2 + CNwUiDockControlBar::kSplitterWidth;
    EXPECT_EQ(set.GetDockedWidth(), narrowest);
    EXPECT_EQ(PaneRect().left, narrowest);
}

TEST_F(PaletteDockTest, DraggingTheTitleBarFloatsTheSetAndDocksItOnTheOtherSide) {
    TestPaletteSet& set = MakeSet();
    set.SetDockedWidth(250);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    Pump();
    CRect title = set.TitleBarRect();
    POINT grip{title.CenterPoint().x, 300};
    ASSERT_TRUE(win::input::Drag(set.GetSafeHwnd(), grip, POINT{grip.x + 300, grip.y + 20}));
    Pump();
    ASSERT_TRUE(set.IsFloating());
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(set.GetParent(), frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(::GetWindow(frame->GetSafeHwnd(), GW_OWNER), m_frame->GetSafeHwnd());
    EXPECT_EQ(frame->GetStyle() & (WS_POPUP | WS_THICKFRAME), WS_POPUP | WS_THICKFRAME);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOOLWINDOW);
    // The frame gets its whole client area back.
    EXPECT_EQ(PaneRect(), FrameClient());
    // It floats where it was dropped: moved by the drag from where it was docked.
    CRect docked_screen(0, 0, 250, FrameClient().bottom);
    m_frame->ClientToScreen(&docked_screen);
    EXPECT_EQ(set.GetFullRect().TopLeft(), docked_screen.TopLeft() + CSize(300, 20));

    // Dropped at the right edge of the main frame's client area, it docks there.
    CRect client_screen = FrameClient();
    m_frame->ClientToScreen(&client_screen);
    title = set.TitleBarRect();
    grip = POINT{title.CenterPoint().x, 100};
    POINT grip_screen = grip;
    set.ClientToScreen(&grip_screen);
    POINT to{client_screen.right - 5, client_screen.top + 200};
    set.ScreenToClient(&to);
    ASSERT_TRUE(win::input::Drag(set.GetSafeHwnd(), grip, to));
    Pump();
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_RIGHT);
    EXPECT_EQ(set.GetParent(), m_frame);
    EXPECT_EQ(set.GetFloatingFrame(), nullptr);
    EXPECT_EQ(PaneRect(), CRect(0, 0, FrameClient().right - 250, FrameClient().bottom));
}

TEST_F(PaletteDockTest, RestoreControlBarAppliesTheStoredPlacementOrFloatsAtTheRectangle) {
    // Nothing stored: floats at the rectangle.
    TestPaletteSet& set = MakeSet();
    CRect rect(240, 150, 560, 450);
    ASSERT_TRUE(set.RestoreControlBar(-1, rect));
    ASSERT_TRUE(set.IsFloating());
    EXPECT_EQ(set.GetFullRect(), rect);

    // Stored docked on the right with a width, auto roll-up and the title bar on the right.
    m_set.reset();
    TestPaletteSet& docked = MakeSet();
    docked.m_stored = std::make_unique<NwUiPaletteSetPlacement>();
    docked.m_stored->docked = TRUE;
    docked.m_stored->dock_side = CBRS_ALIGN_RIGHT;
    docked.m_stored->docked_width = 320;
    docked.m_stored->auto_rollup = TRUE;
    docked.m_stored->title_bar = kNwUiTitleBarRight;
    ASSERT_TRUE(docked.RestoreControlBar(-1, rect));
    m_frame->ShowControlBar(&docked, TRUE, FALSE);
    Pump();
    EXPECT_EQ(docked.GetDockedSide(), CBRS_ALIGN_RIGHT);
    EXPECT_EQ(docked.GetDockedWidth(), 320);
    EXPECT_TRUE(docked.GetAutoRollup());
    EXPECT_EQ(docked.TitleBarLocation(), kNwUiTitleBarRight);
    EXPECT_EQ(PaneRect(), CRect(0, 0, FrameClient().right - 320, FrameClient().bottom));

    // A stored side that docking does not allow falls back to the stored floating rectangle.
    m_set.reset();
    TestPaletteSet& floating = MakeSet();
    floating.EnableDocking(CBRS_ALIGN_LEFT);
    floating.m_stored = std::make_unique<NwUiPaletteSetPlacement>();
    floating.m_stored->docked = TRUE;
    floating.m_stored->dock_side = CBRS_ALIGN_RIGHT;
    floating.m_stored->floating_rect = CRect(300, 120, 600, 520);
    ASSERT_TRUE(floating.RestoreControlBar(-1, rect));
    EXPECT_TRUE(floating.IsFloating());
    EXPECT_EQ(floating.GetFullRect(), CRect(300, 120, 600, 520));

    // With nothing stored an empty rectangle places nothing.
    floating.m_stored.reset();
    EXPECT_FALSE(floating.RestoreControlBar(-1, CRect()));
    EXPECT_FALSE(floating.RestoreControlBar(12345, rect));
}

}  // namespace
}  // namespace vrelion::ui::testing

namespace vrelion::ui::testing {
namespace {

TEST_F(PaletteDockTest, ADockedSetComesOffWhenDraggedOutOfItsZoneAndEscapePutsItBack) {
    TestPaletteSet& set = MakeSet();
    set.SetDockedWidth(250);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    Pump();
    POINT grip{set.TitleBarRect().CenterPoint().x, 300};
    POINT screen = grip;
    set.ClientToScreen(&screen);
    win::QueueMouseMove(screen);
    win::QueueMouseButton(win::MouseButton::kLeft, true, screen);
    // Still inside the left docking zone: nothing moves yet.
    win::QueueMouseMove(POINT{screen.x + 10, screen.y + 10});
    Pump();
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_LEFT);
    // Out of it: floating, following the pointer, and the frame has its room back.
    win::QueueMouseMove(POINT{screen.x + 200, screen.y + 10});
    Pump();
    ASSERT_TRUE(set.IsFloating());
    EXPECT_EQ(PaneRect(), FrameClient());
    CRect torn = set.GetFullRect();
    win::QueueMouseMove(POINT{screen.x + 230, screen.y + 40});
    Pump();
    EXPECT_EQ(set.GetFullRect(),
              CRect(torn.left + 30, torn.top + 30, torn.right + 30, torn.bottom + 30));
    EXPECT_EQ(CWnd::GetCapture(), &set);

    win::input::KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_LEFT);
    EXPECT_EQ(set.GetDockedWidth(), 250);
    EXPECT_EQ(PaneRect(), CRect(250, 0, FrameClient().right, FrameClient().bottom));
    win::QueueMouseButton(win::MouseButton::kLeft, false, POINT{screen.x + 230, screen.y + 40});
    Pump();
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_LEFT);
}

}  // namespace
}  // namespace vrelion::ui::testing
