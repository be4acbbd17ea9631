// The item palette: the list's events reaching the owning view, selection against
// deselection, Enter, the context menu and the list's keys.
#include "palette/view_frame_test_support.h"
#include "win/focus.h"
#include "win/keys.h"

namespace contora::testing {
namespace {

class PaletteViewTest : public PaneGroupTest {
protected:
    CVrCtPaletteView& Palette() { return *Frame().PalettePane(); }
    CVrCtListCtrl& List() { return Palette().GetListCtrl(); }
    CVrCtTreeCtrl& Tree() { return Frame().NavigatorPane()->GetTreeCtrl(); }
    // Three items in the report view with the base's columns.
    void Fill() {
        m_view.SetPaletteViewMode(VrCtContentView::kDetails);
        for (int i = 0; i < 3; ++i) {
            const int at = m_view.AddPaletteItem(u"item", i);
            // Items 0, 1 and 2 get 30, 20 and 10. As they all have the same text, these values are
            // what tells them apart after a sort.
            List().SetItemData(at, static_cast<DWORD_PTR>(10 * (3 - i)));
        }
        // The report view needs columns to show the items, and the sorting test needs a header to
        // click.
        ASSERT_TRUE(m_view.InsertColumns());
        Pump();
    }
    // LVIR_LABEL limits the rectangle to the item's text, so a click at its centre selects the
    // item.
    POINT ItemPoint(int item) {
        CRect rect;
        List().GetItemRect(item, &rect, LVIR_LABEL);
        return rect.CenterPoint();
    }
};

// Selects once with the mouse and once by code, then checks that losing the selection and moving
// the focus stay silent.
TEST_F(PaletteViewTest, SelectingReachesTheViewAndRedrawsThePreviewDeselectingDoesNot) {
    ASSERT_NE(MakeGroup(), nullptr);
    Fill();
    CVrCtPreview& preview = *Frame().PreviewPane();
    ASSERT_TRUE(win::input::Click(List().GetSafeHwnd(), ItemPoint(1)));
    Pump();
    EXPECT_EQ(m_view.changed_items, (std::vector<int>{1}));
    // Selecting another item: the old one's deselection is not reported, the new one is.
    ASSERT_TRUE(preview.GetSafeHwnd());
    // SetItemState notifies the pane before it returns, so the result can be checked without a
    // Pump.
    List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_view.changed_items, (std::vector<int>{1, 2}));
    EXPECT_TRUE(preview.NeedsCapture());
    m_view.changed_items.clear();
    // Index -1 applies the change to all items, which clears the selection of item 2.
    List().SetItemState(-1, 0, LVIS_SELECTED);
    // Only the focus changes here; item 0 is not selected, so its new state lacks LVIS_SELECTED.
    List().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_TRUE(m_view.changed_items.empty());
}

// Follows a click, a double click and two column clicks from the list window to the view.
TEST_F(PaletteViewTest, ListEventsReachTheView) {
    ASSERT_NE(MakeGroup(), nullptr);
    Fill();
    ASSERT_TRUE(win::input::Click(List().GetSafeHwnd(), ItemPoint(0)));
    Pump();
    EXPECT_NE(std::find(m_view.calls.begin(), m_view.calls.end(), "palette click"),
              m_view.calls.end());
    // Moves the clock past the double-click time, so that the next press is not joined to the
    // click before it.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ASSERT_TRUE(win::input::DoubleClick(List().GetSafeHwnd(), ItemPoint(2)));
    Pump();
    EXPECT_NE(std::find(m_view.calls.begin(), m_view.calls.end(), "palette dblclk"),
              m_view.calls.end());
    // A column click sorts by the item data; the second click on it reverses.
    CHeaderCtrl* header = List().GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect column;
    header->GetItemRect(0, &column);
    // The same pause is needed before both header clicks, or two of them could merge into a double
    // click.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ASSERT_TRUE(win::input::Click(header->GetSafeHwnd(), column.CenterPoint()));
    Pump();
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < 3; ++i)
        order.push_back(List().GetItemData(i));
    // The first click on the column leaves the data in descending order, the next one in ascending
    // order.
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{30, 20, 10}));
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ASSERT_TRUE(win::input::Click(header->GetSafeHwnd(), column.CenterPoint()));
    Pump();
    order.clear();
    for (int i = 0; i < 3; ++i)
        order.push_back(List().GetItemData(i));
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{10, 20, 30}));
}

TEST_F(PaletteViewTest, EnterActivatesTheFirstSelectedItemOnly) {
    ASSERT_NE(MakeGroup(), nullptr);
    Fill();
    List().SetFocus();
    Pump();
    // Nothing is selected yet, so the search in PreTranslateMessage gives -1 and no item is
    // activated, although the list has the focus.
    win::input::KeyPress(VK_RETURN);
    Pump();
    EXPECT_TRUE(m_view.activated.empty());
    List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    win::input::KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(m_view.activated, (std::vector<int>{1}));
}

// Opens the menu once on an item with the status refresh on, and once beside the items with it
// off.
TEST_F(PaletteViewTest, ContextMenuGivesTheHitItem) {
    ASSERT_NE(MakeGroup(), nullptr);
    Fill();
    ASSERT_TRUE(win::input::RightClick(List().GetSafeHwnd(), ItemPoint(2)));
    Pump();
    EXPECT_EQ(m_view.menu_item, 2);
    // The preview is asked for a new picture and the frame for the status text.
    EXPECT_TRUE(Frame().PreviewPane()->NeedsCapture());
    EXPECT_EQ(m_host->status_requests, 1);
    Palette().m_statusRefresh = 0;
    // The three items sit at the top of the list, so a point 250 down misses them and the view
    // gets -1.
    ASSERT_TRUE(win::input::RightClick(List().GetSafeHwnd(), POINT{200, 250}));
    Pump();
    EXPECT_EQ(m_view.menu_item, -1);
    // Still 1: the second menu reached the view but posted no request, as m_statusRefresh is 0.
    EXPECT_EQ(m_host->status_requests, 1);
}

TEST_F(PaletteViewTest, MouseMovesOnThePaneReachTheView) {
    ASSERT_NE(MakeGroup(), nullptr);
    // Sent to the pane, not to the list, because OnMouseMove handles the pane's own messages. The
    // x goes in the low word and the y in the high word.
    Palette().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(12, 34));
    EXPECT_EQ(m_view.mouse_moves, (std::vector<CPoint>{CPoint(12, 34)}));
}

TEST_F(PaletteViewTest, TabAndShiftTabFromTheList) {
    // Shift+Tab goes to the tree when it is shown and otherwise to the tab strip, where plain Tab
    // leads as well. When the host reports that the online tab takes the focus, it stays in the
    // list.
    struct Case {
        bool tree_shown;
        bool shift;
        bool online_takes;
        const char* to;  // "tree", "strip" or "list" (the focus stays)
    } cases[] = {{true, true, false, "tree"},
                 {true, false, false, "strip"},
                 {false, true, false, "strip"},
                 {true, true, true, "list"}};
    for (const Case& c : cases) {
        ASSERT_NE(MakeGroup(), nullptr);
        // These settings live in the frame and the host, so they can only be made after MakeGroup
        // and before the key press.
        Frame().m_treeShown = c.tree_shown;
        m_host->online_takes_focus = c.online_takes;
        List().SetFocus();
        Pump();
        win::input::KeyPress(VK_TAB, c.shift ? win::input::kShift : win::input::kNoModifier);
        Pump();
        const std::string to = c.to;
        // Any target other than "tree" and "strip" means the list.
        const HWND expected = to == "tree"    ? Tree().GetSafeHwnd()
                              : to == "strip" ? m_host->TabStrip().GetSafeHwnd()
                                              : List().GetSafeHwnd();
        EXPECT_EQ(::GetFocus(), expected) << c.tree_shown << c.shift << c.online_takes;
        // Each round builds a new group, so the old host and its focus go first.
        m_host->DestroyWindow();
    }
}

}  // namespace
}  // namespace contora::testing
