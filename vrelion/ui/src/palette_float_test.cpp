// Floating palette sets: the mini frame and its sizing bounds, roll-up driven by the pointer
// and the window clock, the title bar's buttons and context menu, and showing through the
// host's vredShowControlBar.

#include "controls/modal_answer.h"
#include "palette_test_support.h"
#include "vrelion/ed_functions.h"
#include "win/cursor_pos.h"
#include "win/window_pos.h"

namespace vrelion::ui::testing {
namespace {

class PaletteFloatTest : public PaletteSetTest {
protected:
    // The set floating and shown at `rect`.
    TestPaletteSet& FloatingSet(const CRect& rect) {
        TestPaletteSet& set = MakeSet();
        EXPECT_TRUE(set.FloatControlBar(rect));
        EXPECT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE));
        Pump();
        return set;
    }
    // The mini frame's window size around a client area.
    static CSize FrameSizeFor(CSize client) {
        CRect rect(0, 0, client.cx, client.cy);
        AdjustWindowRectEx(&rect, WS_POPUP | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
        return rect.Size();
    }
    static void Click(CWnd& wnd, const CRect& rect) {
        ASSERT_FALSE(rect.IsRectEmpty());
        ASSERT_TRUE(win::input::Click(wnd.GetSafeHwnd(), rect.CenterPoint()));
        Pump();
    }
    void TearDown() override {
        controls::SetModalAnswerer({});
        PaletteSetTest::TearDown();
    }
};

TEST_F(PaletteFloatTest, AFloatingSetIsNoSmallerThanItsMinimumFloatingSize) {
    TestPaletteSet& set = FloatingSet(CRect(300, 200, 340, 240));
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(100, 250));
    // The set fills the frame's client area.
    EXPECT_EQ(ChildRect(set.GetSafeHwnd()), client);

    // A palette with a larger minimum raises it: palette + title bar + borders.
    m_palette->m_min = CSize(180, 300);
    ASSERT_TRUE(set.FloatControlBar(CRect(300, 200, 340, 240)));
    frame->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(180 + CNwUiPaletteSet::kTitleBarWidth + 2, 302));
}

TEST_F(PaletteFloatTest, DraggingTheFramesEdgeResizesItWithinTheBounds) {
    TestPaletteSet& set = FloatingSet(CRect(300, 100, 600, 500));
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    CRect before = ScreenRect(frame->GetSafeHwnd());
    // Grab the right edge (one pixel inside the window, outside the client area).
    CRect client;
    frame->GetClientRect(&client);
    POINT edge{client.right + (before.Width() - client.Width()) / 2 - 1, 150};
    ASSERT_TRUE(win::input::Drag(frame->GetSafeHwnd(), edge, POINT{edge.x + 60, edge.y}));
    Pump();
    CRect wider = ScreenRect(frame->GetSafeHwnd());
    EXPECT_EQ(wider, CRect(before.left, before.top, before.right + 60, before.bottom));
    EXPECT_EQ(set.GetFullRect(), wider);

    // Dragged far inwards the edge stops at the minimum width; the left edge stays.
    edge.x += 60;
    ASSERT_TRUE(win::input::Drag(frame->GetSafeHwnd(), edge, POINT{edge.x - 500, edge.y}));
    Pump();
    CRect narrow = ScreenRect(frame->GetSafeHwnd());
    EXPECT_EQ(narrow.left, before.left);
    EXPECT_EQ(narrow.Width(), FrameSizeFor(CSize(100, 250)).cx);

    // Outwards it stops at the palette's maximum with the title bar and borders.
    m_palette->m_max = CSize(300, 32767);
    frame->GetClientRect(&client);
    edge.x = client.right + (narrow.Width() - client.Width()) / 2 - 1;
    ASSERT_TRUE(win::input::Drag(frame->GetSafeHwnd(), edge, POINT{edge.x + 600, edge.y}));
    Pump();
    EXPECT_EQ(ScreenRect(frame->GetSafeHwnd()).Width(),
              FrameSizeFor(CSize(300 + CNwUiPaletteSet::kTitleBarWidth + 2, 0)).cx);
}

TEST_F(PaletteFloatTest, AutoRollupCollapsesWhenThePointerLeavesAndExpandsWhenItComesBack) {
    CRect rect(300, 100, 600, 500);
    TestPaletteSet& set = FloatingSet(rect);
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    set.SetAutoRollup(TRUE);
    win::QueueMouseMove(POINT{450, 300});  // over the set
    Pump();
    AdvanceAndPump(2000);
    EXPECT_FALSE(set.IsRolledUp());

    const std::size_t areas_before_rollup = set.m_areas.size();
    const CRect area = set.PaletteAreaRect();
    win::QueueMouseMove(POINT{50, 300});  // away from it
    Pump();
    AdvanceAndPump(CNwUiPaletteSet::kRollupDelayMs - CNwUiPaletteSet::kRollupPollMs);
    EXPECT_FALSE(set.IsRolledUp()) << "not before the delay";
    AdvanceAndPump(2 * CNwUiPaletteSet::kRollupPollMs);
    ASSERT_TRUE(set.IsRolledUp());
    // Only the title bar is left, on the left edge where it was.
    CRect rolled = ScreenRect(frame->GetSafeHwnd());
    CSize strip = FrameSizeFor(CSize(CNwUiPaletteSet::kTitleBarWidth + 2, 0));
    EXPECT_EQ(rolled, CRect(rect.left, rect.top, rect.left + strip.cx, rect.bottom));
    // GetFullRect answers the rectangle it has when not rolled up.
    EXPECT_EQ(set.GetFullRect(), rect);
    // The palette is hidden under the title bar and the derived class hears of no new area.
    EXPECT_FALSE(m_palette->IsWindowVisible());
    EXPECT_EQ(set.m_areas.size(), areas_before_rollup);

    // The pointer comes back over the title bar: it expands to where it was.
    CRect title = set.TitleBarRect();
    ASSERT_TRUE(win::input::MoveMouse(set.GetSafeHwnd(), title.CenterPoint()));
    Pump();
    EXPECT_FALSE(set.IsRolledUp());
    EXPECT_EQ(ScreenRect(frame->GetSafeHwnd()), rect);
    EXPECT_EQ(set.GetFullRect(), rect);
    EXPECT_TRUE(m_palette->IsWindowVisible());
    EXPECT_EQ(set.m_areas.back(), area);
    EXPECT_EQ(ChildRect(m_palette->GetSafeHwnd()), area);
}

TEST_F(PaletteFloatTest, RollupKeepsTheTitleBarSideInPlaceAndTheButtonTogglesIt) {
    CRect rect(300, 100, 600, 500);
    TestPaletteSet& set = FloatingSet(rect);
    set.SetTitleBarLocation(kNwUiTitleBarRight);
    CNwUiMiniDockFrame* frame = set.GetFloatingFrame();
    EXPECT_FALSE(set.GetAutoRollup());
    Click(set, set.RollupButtonRect());
    EXPECT_TRUE(set.GetAutoRollup());

    win::QueueMouseMove(POINT{50, 300});
    Pump();
    AdvanceAndPump(CNwUiPaletteSet::kRollupDelayMs + 2 * CNwUiPaletteSet::kRollupPollMs);
    ASSERT_TRUE(set.IsRolledUp());
    CRect rolled = ScreenRect(frame->GetSafeHwnd());
    EXPECT_EQ(rolled.right, rect.right);
    EXPECT_EQ(rolled.Width(), FrameSizeFor(CSize(CNwUiPaletteSet::kTitleBarWidth + 2, 0)).cx);

    // The button turns auto roll-up off, which expands the set and keeps it expanded.
    Click(set, set.RollupButtonRect());
    EXPECT_FALSE(set.GetAutoRollup());
    EXPECT_FALSE(set.IsRolledUp());
    EXPECT_EQ(ScreenRect(frame->GetSafeHwnd()), rect);
    win::QueueMouseMove(POINT{50, 300});
    Pump();
    AdvanceAndPump(3000);
    EXPECT_FALSE(set.IsRolledUp());
}

TEST_F(PaletteFloatTest, ARolledUpSetExpandsWhenItIsPlacedAnew) {
    TestPaletteSet& set = FloatingSet(CRect(300, 100, 600, 500));
    set.Rollup(TRUE);
    ASSERT_TRUE(set.IsRolledUp());
    CRect target(320, 140, 560, 520);
    ASSERT_TRUE(set.FloatControlBar(target));
    EXPECT_FALSE(set.IsRolledUp());
    EXPECT_EQ(set.GetFullRect(), target);
    EXPECT_EQ(ScreenRect(set.GetFloatingFrame()->GetSafeHwnd()), target);
    EXPECT_TRUE(m_palette->IsWindowVisible());

    set.Rollup(TRUE);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    Pump();
    EXPECT_FALSE(set.IsRolledUp());
    EXPECT_TRUE(m_palette->IsWindowVisible());
    EXPECT_EQ(ChildRect(m_palette->GetSafeHwnd()), set.PaletteAreaRect());
    EXPECT_EQ(set.GetFloatingRect(), target);
}

TEST_F(PaletteFloatTest, ADockedSetDoesNotRollUp) {
    TestPaletteSet& set = MakeSet();
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&set, TRUE, FALSE);
    set.SetAutoRollup(TRUE);
    win::QueueMouseMove(POINT{600, 300});
    Pump();
    AdvanceAndPump(3000);
    EXPECT_FALSE(set.IsRolledUp());
    EXPECT_EQ(PaneRect().left, set.GetDockedWidth());
}

TEST_F(PaletteFloatTest, TheCloseButtonCallsOnClosingAndHidesTheSet) {
    // Docked: hidden through the main frame, which takes the room back.
    TestPaletteSet& docked = MakeSet();
    ASSERT_TRUE(docked.DockControlBar(CBRS_ALIGN_LEFT));
    m_frame->ShowControlBar(&docked, TRUE, FALSE);
    Pump();
    ASSERT_NE(PaneRect(), FrameClient());
    docked.m_showLog.clear();
    Click(docked, docked.CloseButtonRect());
    EXPECT_EQ(docked.m_closing, 1);
    EXPECT_FALSE(docked.IsWindowVisible());
    EXPECT_EQ(PaneRect(), FrameClient());
    EXPECT_EQ(docked.m_showLog, (std::vector<std::string>{"hide", "pos hidden"}));

    // Floating: the mini frame hides with it.
    m_set.reset();
    TestPaletteSet& floating = FloatingSet(CRect(300, 100, 600, 500));
    CNwUiMiniDockFrame* frame = floating.GetFloatingFrame();
    ASSERT_TRUE(frame->IsWindowVisible());
    Click(floating, floating.CloseButtonRect());
    EXPECT_EQ(floating.m_closing, 1);
    EXPECT_FALSE(floating.IsWindowVisible());
    EXPECT_FALSE(frame->IsWindowVisible());

    // A close request does the same and keeps the window.
    ASSERT_TRUE(vredShowControlBar(floating.GetSafeHwnd(), TRUE, FALSE));
    floating.SendMessage(WM_CLOSE);
    EXPECT_EQ(floating.m_closing, 2);
    EXPECT_TRUE(IsWindow(floating.GetSafeHwnd()));
    EXPECT_FALSE(frame->IsWindowVisible());

    // A press that leaves the button before the release does nothing.
    ASSERT_TRUE(vredShowControlBar(floating.GetSafeHwnd(), TRUE, FALSE));
    Pump();
    CRect close = floating.CloseButtonRect();
    ASSERT_TRUE(win::input::Drag(floating.GetSafeHwnd(), close.CenterPoint(),
                                 POINT{close.left + 3, close.bottom + 40}));
    Pump();
    EXPECT_EQ(floating.m_closing, 2);
    EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(PaletteFloatTest, VredShowControlBarShowsAndHidesNowOrAtTheNextLayout) {
    TestPaletteSet& set = MakeSet();
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_RIGHT));
    ASSERT_FALSE(set.IsWindowVisible());
    set.m_showLog.clear();
    ASSERT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE));
    EXPECT_TRUE(set.IsWindowVisible());
    EXPECT_EQ(set.m_showLog, (std::vector<std::string>{"show", "pos shown"}));
    EXPECT_EQ(PaneRect(),
              CRect(0, 0, FrameClient().right - set.GetDockedWidth(), FrameClient().bottom));

    // Delayed: the bar answers hidden at once, the window follows at the next layout.
    ASSERT_TRUE(vredShowControlBar(set.GetSafeHwnd(), FALSE, TRUE));
    EXPECT_FALSE(set.IsVisible());
    EXPECT_TRUE(set.IsWindowVisible());
    Pump();
    EXPECT_FALSE(set.IsWindowVisible());
    EXPECT_EQ(PaneRect(), FrameClient());

    // Floating, the mini frame follows.
    ASSERT_TRUE(set.FloatControlBar(CRect(200, 100, 500, 500)));
    ASSERT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, TRUE));
    Pump();
    EXPECT_TRUE(set.IsWindowVisible());
    EXPECT_TRUE(set.GetFloatingFrame()->IsWindowVisible());
}

TEST_F(PaletteFloatTest, TheMenuButtonShowsTheSetsItemsThenTheDerivedClassesAndRunsTheChoice) {
    TestPaletteSet& set = FloatingSet(CRect(300, 100, 600, 500));
    std::vector<std::u16string> texts;
    std::vector<std::u16string> grayed;
    controls::SetModalAnswerer([&](controls::ModalContext& context) {
        for (const auto& item : context.menu_items()) {
            texts.push_back(item.IsSeparator() ? u"-" : item.text);
            if (!item.IsSeparator() && !item.IsEnabled()) {
                grayed.push_back(item.text);
            }
        }
        context.ChooseMenuItem(TestPaletteSet::kExtraCommand);
        return true;
    });
    Click(set, set.MenuButtonRect());
    EXPECT_EQ(texts,
              (std::vector<std::u16string>{u"Auto-hide", u"Dock left", u"Dock right", u"Float",
                                           u"Rename", u"-", u"Close", u"-", u"Extra item"}));
    EXPECT_EQ(set.m_extraCommands, 1);
    EXPECT_EQ(grayed, std::vector<std::u16string>{u"Float"}) << "floating already";

    // The set's own items act on the set.
    controls::SetModalAnswerer([](controls::ModalContext& context) {
        context.ChooseMenuItem(ID_NWUI_PS_DOCK_RIGHT);
        return true;
    });
    Click(set, set.MenuButtonRect());
    EXPECT_EQ(set.GetDockedSide(), CBRS_ALIGN_RIGHT);

    // Docked on the right: that side is grayed, floating is offered.
    grayed.clear();
    controls::SetModalAnswerer([&](controls::ModalContext& context) {
        for (const auto& item : context.menu_items()) {
            if (!item.IsSeparator() && !item.IsEnabled()) {
                grayed.push_back(item.text);
            }
        }
        context.ChooseMenuItem(ID_NWUI_PS_FLOAT);
        return true;
    });
    Click(set, set.MenuButtonRect());
    EXPECT_EQ(grayed, std::vector<std::u16string>{u"Dock right"});
    EXPECT_TRUE(set.IsFloating());
}

}  // namespace
}  // namespace vrelion::ui::testing

namespace vrelion::ui::testing {
namespace {

TEST_F(PaletteFloatTest, AFloatingSetGoesWithItsMainFrame) {
    TestPaletteSet& set = FloatingSet(CRect(300, 100, 600, 500));
    HWND frame = set.GetFloatingFrame()->GetSafeHwnd();
    m_pane.reset();
    m_frame->DestroyWindow();  // owned windows first; the frame deletes itself
    m_frame = nullptr;
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(set.GetSafeHwnd(), nullptr);
    EXPECT_EQ(set.GetFloatingFrame(), nullptr);
    EXPECT_EQ(set.GetMainFrame(), nullptr);
    ASSERT_EQ(set.m_saved.size(), 1u);
    EXPECT_EQ(set.m_saved[0].floating_rect, CRect(300, 100, 600, 500));
    EXPECT_FALSE(set.DockControlBar(CBRS_ALIGN_LEFT));
    EXPECT_FALSE(set.FloatControlBar(CRect(300, 100, 600, 500)));
    Pump();
}

}  // namespace
}  // namespace vrelion::ui::testing
