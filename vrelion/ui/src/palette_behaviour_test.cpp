// Palette set behaviour around the edges: renaming in place, the placement handed to Save,
// the focus on a press, reserved heights, dragging tabs, Escape during a drag, the font and
// the recorded transparency wish.

#include "controls/modal_answer.h"
#include "palette_test_support.h"
#include "vrelion/ed_functions.h"
#include "win/focus.h"
#include "win/keys.h"

namespace vrelion::ui::testing {
namespace {

class PaletteBehaviourTest : public PaletteSetTest {
protected:
    // Uses EXPECT because the fatal ASSERT macros need a function returning void.
    TestPaletteSet& ShownFloatingSet() {
        TestPaletteSet& set = MakeSet();
        EXPECT_TRUE(set.FloatControlBar(CRect(300, 100, 600, 500)));
        EXPECT_TRUE(vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE));
        Pump();
        return set;
    }
    // Opens the set's menu with a real click and picks `command`. The answerer has to be installed
    // before the click, since the menu is modal and asks for its choice while open; it is removed
    // afterwards so that it cannot answer a later one.
    void ChooseFromMenu(TestPaletteSet& set, UINT command) {
        controls::SetModalAnswerer([command](controls::ModalContext& context) {
            context.ChooseMenuItem(command);
            return true;
        });
        ASSERT_TRUE(win::input::Click(set.GetSafeHwnd(), set.MenuButtonRect().CenterPoint()));
        Pump();
        controls::SetModalAnswerer({});
    }
};

TEST_F(PaletteBehaviourTest, RenameInPlaceAppliesOnEnterRefusesBlanksAndCancelsOnEscape) {
    TestPaletteSet& set = ShownFloatingSet();
    ChooseFromMenu(set, ID_NWUI_PS_RENAME);
    CWnd* edit = set.GetRenameEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    // The whole name is selected, so typing replaces it.
    win::input::TypeText(u"Blocks");
    win::input::KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(set.GetName(), CString(u"Blocks"));
    EXPECT_EQ(set.GetRenameEdit(), nullptr);
    // Ending the edit hands the focus on to the palette.
    EXPECT_EQ(::GetFocus(), m_palette->GetSafeHwnd());

    // A blank name is refused: the edit stays with what was typed.
    ASSERT_TRUE(set.BeginRename());
    Pump();
    win::input::TypeText(u"   ");
    // Only the difference counts, so beeps from earlier steps do not matter.
    int beeps = win::BeepCountForTesting();
    win::input::KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(win::BeepCountForTesting(), beeps + 1);
    ASSERT_NE(set.GetRenameEdit(), nullptr);
    CString typed;
    set.GetRenameEdit()->GetWindowText(typed);
    EXPECT_EQ(typed, CString(u"   "));
    EXPECT_EQ(set.GetName(), CString(u"Blocks"));

    // Escape leaves the name as it was.
    win::input::KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(set.GetRenameEdit(), nullptr);
    EXPECT_EQ(set.GetName(), CString(u"Blocks"));
}

TEST_F(PaletteBehaviourTest, SaveHearsThePlacementWhenTheWindowIsDestroyed) {
    TestPaletteSet& set = MakeSet();
    set.SetTitleBarLocation(kNwUiTitleBarRight);
    set.SetDockedWidth(280);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_RIGHT));
    set.SetAutoRollup(TRUE);
    // Destroying the window is what triggers the save; the record must hold each setting made
    // above, and there must be exactly one.
    ASSERT_TRUE(set.DestroyWindow());
    ASSERT_EQ(set.m_saved.size(), 1u);
    const NwUiPaletteSetPlacement& saved = set.m_saved[0];
    EXPECT_TRUE(saved.docked);
    EXPECT_EQ(saved.dock_side, CBRS_ALIGN_RIGHT);
    EXPECT_EQ(saved.docked_width, 280);
    EXPECT_TRUE(saved.auto_rollup);
    EXPECT_EQ(saved.title_bar, kNwUiTitleBarRight);

    // Floating: the frame's rectangle, and the mini frame goes with the set.
    m_set.reset();
    TestPaletteSet& floating = ShownFloatingSet();
    // The raw handle is kept because the frame is gone after DestroyWindow, and IsWindow needs
    // only the handle.
    HWND frame = floating.GetFloatingFrame()->GetSafeHwnd();
    ASSERT_TRUE(floating.DestroyWindow());
    ASSERT_EQ(floating.m_saved.size(), 1u);
    EXPECT_FALSE(floating.m_saved[0].docked);
    EXPECT_EQ(floating.m_saved[0].floating_rect, CRect(300, 100, 600, 500));
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(PaletteBehaviourTest, APressInThePaletteGivesItTheFocusWhenItAllows) {
    TestPaletteSet& set = ShownFloatingSet();
    // Another window of the set has the focus (the set's frame is already active).
    CRect area = set.PaletteAreaRect();
    CWnd other;
    ASSERT_TRUE(other.Create(u"Edit", u"", WS_CHILD | WS_VISIBLE,
                             CRect(area.left, area.bottom - 20, area.left + 60, area.bottom), &set,
                             100));
    // The edit covers the lower left 60 by 20 pixels of the palette area, so it must be on top to
    // receive its click. The palette is clicked near its upper left corner, clear of the edit.
    other.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(win::input::Click(other.GetSafeHwnd(), POINT{5, 5}));
    Pump();
    m_palette->m_takesFocus = false;
    other.SetFocus();
    ASSERT_TRUE(win::input::Click(m_palette->GetSafeHwnd(), POINT{20, 20}));
    Pump();
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
    EXPECT_FALSE(set.CanFrameworkTakeFocus());

    m_palette->m_takesFocus = true;
    // The focus is still on `other`, as checked above, so this press alone has to move it.
    ASSERT_TRUE(win::input::Click(m_palette->GetSafeHwnd(), POINT{20, 20}));
    Pump();
    EXPECT_EQ(::GetFocus(), m_palette->GetSafeHwnd());
}

TEST_F(PaletteBehaviourTest, ReservedHeightsAreKeptFreeAboveAndBelowThePalette) {
    TestPaletteSet& set = MakeSet();
    // Set before the set is floated, so that the layout done there already takes the heights into
    // account.
    set.m_topReserved = 30;
    set.m_bottomReserved = 12;
    ASSERT_TRUE(set.FloatControlBar(CRect(300, 100, 600, 500)));
    CRect client;
    set.GetClientRect(&client);
    // Inside the one pixel border, the top is 1 + 30 = 31 and the bottom lies 1 + 12 = 13 above
    // the client's lower edge. The title bar takes its width on the left.
    CRect expected(1 + CNwUiPaletteSet::kTitleBarWidth, 1 + 30, client.right - 1,
                   client.bottom - 1 - 12);
    EXPECT_EQ(set.PaletteAreaRect(), expected);
    // The computed area, the last one reported to the derived class and the palette's real
    // position must agree.
    EXPECT_EQ(set.m_areas.back(), expected);
    EXPECT_EQ(ChildRect(m_palette->GetSafeHwnd()), expected);
}

TEST_F(PaletteBehaviourTest, DraggingATabOntoAnotherMovesIt) {
    TestPaletteSet& set = ShownFloatingSet();
    TestPalette second;
    TestPalette third;
    ASSERT_TRUE(second.Create(0, u"Second", &set));
    ASSERT_TRUE(third.Create(0, u"Third", &set));
    set.AddPalette(&second);
    set.AddPalette(&third);
    Pump();
    // Tab 0 is taken out and put in at 2, so the other two move down by one: Second, Third, first
    // palette. Swapping the two tabs would give Third, Second, first palette.
    ASSERT_TRUE(win::input::Drag(set.GetSafeHwnd(), set.TabRect(0).CenterPoint(),
                                 set.TabRect(2).CenterPoint()));
    Pump();
    EXPECT_EQ(set.GetPalette(0), &second);
    EXPECT_EQ(set.GetPalette(1), &third);
    EXPECT_EQ(set.GetPalette(2), m_palette.get());
    // The pressed tab became active and stays active where it went.
    EXPECT_EQ(set.GetActivePalette(), m_palette.get());
    EXPECT_TRUE(m_palette->IsWindowVisible());
}

TEST_F(PaletteBehaviourTest, EscapeDuringATitleDragPutsTheSetBack) {
    TestPaletteSet& set = ShownFloatingSet();
    CRect before = set.GetFullRect();
    CRect title = set.TitleBarRect();
    POINT grip{title.CenterPoint().x, 300};
    POINT screen = grip;
    // Queued mouse events take screen coordinates. The point is converted once, before the set
    // moves, so later positions are offsets from the original press.
    set.ClientToScreen(&screen);
    win::QueueMouseMove(screen);
    win::QueueMouseButton(win::MouseButton::kLeft, true, screen);
    win::QueueMouseMove(POINT{screen.x + 40, screen.y + 30});
    Pump();
    // The button is still down here, so this checks the set following the pointer in mid-drag.
    EXPECT_EQ(set.GetFullRect(),
              CRect(before.left + 40, before.top + 30, before.right + 40, before.bottom + 30));
    win::input::KeyPress(VK_ESCAPE);
    // The release comes after the cancel and at the dragged position; it must not move the set
    // again.
    win::QueueMouseButton(win::MouseButton::kLeft, false, POINT{screen.x + 40, screen.y + 30});
    Pump();
    EXPECT_EQ(set.GetFullRect(), before);
    EXPECT_TRUE(set.IsFloating());
}

TEST_F(PaletteBehaviourTest, FontToolIdentifierAndTransparencyWish) {
    TestPaletteSet& set = MakeSet();
    // Without a SetFont call the set answers the stock GUI font.
    EXPECT_EQ(set.GetWindowFont()->GetSafeHandle(), GetStockObject(DEFAULT_GUI_FONT));
    CFont* bold = CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    set.SetFont(bold);
    EXPECT_EQ(set.GetWindowFont()->GetSafeHandle(), bold->GetSafeHandle());
    EXPECT_EQ(set.GetToolID(), kToolId);

    EXPECT_FALSE(set.GetAllowTransparency(u"VrCtFrame.vrx"));
    set.SetAllowTransparency(u"VrCtFrame.vrx", TRUE);
    // Looked up in lower case on purpose: the name matches regardless of case.
    EXPECT_TRUE(set.GetAllowTransparency(u"vrctframe.vrx"));
    set.SetAllowTransparency(u"VrCtFrame.vrx", FALSE);
    EXPECT_FALSE(set.GetAllowTransparency(u"VrCtFrame.vrx"));
}

}  // namespace
}  // namespace vrelion::ui::testing

namespace vrelion::ui::testing {
namespace {

// A double click is two presses, and the second must count as a press of its own. On the roll-up
// button that makes two toggles, ending where it began; on the close button the first press
// already hides the set, so OnClosing is counted once.
TEST_F(PaletteBehaviourTest, AQuickSecondClickOnAButtonActsAgain) {
    TestPaletteSet& set = ShownFloatingSet();
    ASSERT_TRUE(win::input::DoubleClick(set.GetSafeHwnd(), set.RollupButtonRect().CenterPoint()));
    Pump();
    EXPECT_FALSE(set.GetAutoRollup()) << "toggled on and off again";
    ASSERT_TRUE(win::input::DoubleClick(set.GetSafeHwnd(), set.CloseButtonRect().CenterPoint()));
    Pump();
    EXPECT_EQ(set.m_closing, 1) << "the second press finds the set hidden";
    EXPECT_FALSE(set.IsWindowVisible());
}

}  // namespace
}  // namespace vrelion::ui::testing
