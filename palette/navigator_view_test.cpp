// The navigator pane: the tree's events reaching the owning view, item records freed with
// their items, the context menu, the header bar and the tree's keys.
#include "palette/view_frame_test_support.h"
#include "win/focus.h"
#include "win/keys.h"

namespace contora::testing {
namespace {

class NavigatorViewTest : public PaneGroupTest {
protected:
    // Dereferences the pane without a check, so a test must have called MakeGroup with success
    // first.
    CVrCtNavigatorView& Navigator() { return *Frame().NavigatorPane(); }
    CVrCtTreeCtrl& Tree() { return Navigator().GetTreeCtrl(); }
    CVrCtListCtrl& List() { return Frame().PalettePane()->GetListCtrl(); }
    // TRUE limits the rectangle to the item's text, so a click at its centre hits the label and
    // not the expand button or the indent. The item must be showing, which for a child means an
    // expanded parent.
    POINT ItemPoint(HTREEITEM item) {
        CRect rect;
        Tree().GetItemRect(item, &rect, TRUE);
        return rect.CenterPoint();
    }
};

// Goes through selecting, double-clicking and a refused selection with real input, then sends one
// notification directly to read the pane's answer.
TEST_F(NavigatorViewTest, TreeEventsReachTheViewWithTheResultSetToZero) {
    ASSERT_NE(MakeGroup(), nullptr);
    HTREEITEM root = Tree().InsertItem(u"C:\\");
    HTREEITEM data = Tree().InsertItem(u"C:\\Data", root);
    // Gives the middle item a child, so that double-clicking it has something to expand.
    Tree().InsertItem(u"C:\\Data\\Plans", data);
    // The middle item has to be visible before it can be clicked.
    Tree().Expand(root, TVE_EXPAND);
    Pump();
    // Drops whatever the setup recorded, so that the exact comparison below sees only the click.
    m_view.calls.clear();
    ASSERT_TRUE(win::input::Click(Tree().GetSafeHwnd(), ItemPoint(data)));
    Pump();
    // The whole list is compared, which also fixes the order: the question comes before the report
    // of the change.
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"selchanging", "selchanged"}));
    EXPECT_EQ(m_view.GetCurrentNode(), data);
    EXPECT_EQ(m_view.GetLocationText(), CString(u"C:\\Data"));
    m_view.calls.clear();
    ASSERT_TRUE(win::input::DoubleClick(Tree().GetSafeHwnd(), ItemPoint(data)));
    Pump();
    // A double click records several calls, so each expected one is searched for instead of
    // comparing the list.
    EXPECT_NE(std::find(m_view.calls.begin(), m_view.calls.end(), "navigator dblclk"),
              m_view.calls.end());
    EXPECT_NE(std::find(m_view.calls.begin(), m_view.calls.end(), "expanding"), m_view.calls.end());
    // A view that refuses a selection change keeps the selection where it is.
    m_view.selchanging_answer = TRUE;
    m_view.calls.clear();
    ASSERT_TRUE(win::input::Click(Tree().GetSafeHwnd(), ItemPoint(root)));
    Pump();
    // The view was asked, but no "selchanged" followed, so the tree honoured the non-zero answer
    // that OnSelChanging let through.
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"selchanging"});
    EXPECT_EQ(Tree().GetSelectedItem(), data);
    m_view.selchanging_answer = 0;
    // Other events: the pane answers 0 whatever the view put into the result.
    NMHDR header{Tree().GetSafeHwnd(), CVrCtNavigatorView::kTreeId, TVN_ITEMEXPANDINGW};
    NMTREEVIEWW expanding{};
    expanding.hdr = header;
    expanding.itemNew.hItem = data;
    // Sent straight to the pane, because the return value of WM_NOTIFY is the handler's result and
    // input events would not show it.
    EXPECT_EQ(::SendMessageW(Navigator().GetSafeHwnd(), WM_NOTIFY, CVrCtNavigatorView::kTreeId,
                             reinterpret_cast<LPARAM>(&expanding)),
              0);
}

TEST_F(NavigatorViewTest, ARightClickOutsideAnyItemStillReachesTheView) {
    ASSERT_NE(MakeGroup(), nullptr);
    HTREEITEM root = Tree().InsertItem(u"C:\\");
    Pump();
    // The tree holds a single item at its top, so a point 300 down lies below it.
    ASSERT_TRUE(win::input::RightClick(Tree().GetSafeHwnd(), POINT{100, 300}));
    Pump();
    // Checked before the node: a null node alone would not prove that the view was called.
    ASSERT_EQ(m_view.calls, (std::vector<std::string>{"navigator menu"}));
    EXPECT_EQ(m_view.menu_node, nullptr);
    ASSERT_TRUE(win::input::RightClick(Tree().GetSafeHwnd(), ItemPoint(root)));
    Pump();
    EXPECT_EQ(m_view.menu_node, root);
}

// Covers the three kinds of item data: the marker 1, a record set by the test and a record made by
// the view.
TEST_F(NavigatorViewTest, DeletingItemsFreesTheirRecordsButNotTheMarker) {
    ASSERT_NE(MakeGroup(), nullptr);
    HTREEITEM marked = Tree().InsertItem(u"marked");
    Tree().SetItemData(marked, 1);
    HTREEITEM owned = Tree().InsertItem(u"owned");
    auto* record = new _ItemInfo;
    record->name = u"owned";
    // From here the tree item owns the record; the test must not delete it itself.
    Tree().SetItemData(owned, reinterpret_cast<DWORD_PTR>(record));
    HTREEITEM node = nullptr;
    // kInsertFirst places the node ahead of the two items already there, which is why it is
    // expected as the root item.
    ASSERT_TRUE(m_view.AddNavigatorNode(nullptr, VrCtContentView::kInsertFirst, u"extension", 2, 3,
                                        FALSE, &node));
    EXPECT_EQ(Tree().GetRootItem(), node);
    const auto* info = reinterpret_cast<const _ItemInfo*>(Tree().GetItemData(node));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, _ItemInfo::kExtensionItem);
    EXPECT_EQ(info->image, -1);
    // The marker owns nothing (deleting it as a record would crash); the records are freed
    // (the sanitizer build reports a leak otherwise).
    EXPECT_TRUE(Tree().DeleteItem(marked));
    // Two items are left, each with a record, and OnDeleteItem runs for both.
    EXPECT_TRUE(Tree().DeleteAllItems());
    EXPECT_EQ(Tree().GetCount(), 0u);
}

TEST_F(NavigatorViewTest, HeaderBarAboveTheTreeUnlessHidden) {
    ASSERT_NE(MakeGroup(), nullptr);
    // Read from the pane instead of assumed to be 19, since a large GUI font raises it.
    const int header = Navigator().GetHeaderHeight();
    EXPECT_GE(header, CVrCtNavigatorView::kDefaultHeaderHeight);
    CRect client;
    Navigator().GetClientRect(&client);
    EXPECT_EQ(ChildRect(Tree().GetSafeHwnd()), CRect(0, header, client.right, client.bottom));
    EXPECT_EQ(ChildRect(Navigator().GetHeaderBar()->GetSafeHwnd()),
              CRect(0, 0, client.right, header));
    Navigator().SetTitleForTab(VrCtContentView::kOpenDrawingsTab);
    CString title;
    Navigator().GetHeaderBar()->GetWindowText(title);
    EXPECT_EQ(title, CString(u"Open Drawings"));
    // The history tab matches neither title in SetTitleForTab, so the call returns without
    // touching the text.
    Navigator().SetTitleForTab(VrCtContentView::kHistoryTab);  // keeps the last title
    Navigator().GetHeaderBar()->GetWindowText(title);
    EXPECT_EQ(title, CString(u"Open Drawings"));
    // The header's close button, at its right end, is the tree toggle.
    CVrCtPaneCloseButton& close = Navigator().GetCloseButton();
    const CSize size = CVrCtPaneCloseButton::ButtonSize();
    EXPECT_EQ(ChildRect(close.GetSafeHwnd()),
              CRect(client.right - size.cx, 0, client.right, size.cy));
    // The point is relative to the button itself, just inside its top left corner.
    ASSERT_TRUE(win::input::Click(close.GetSafeHwnd(), POINT{2, 2}));
    Pump();
    EXPECT_EQ(m_host->toggles, (std::vector<UINT>{IVrCtPaneHost::kTreeToggle}));
    Navigator().ShowHeader(FALSE);
    // With the header hidden the tree starts at 0 and takes the full client area, including the
    // strip the header had.
    EXPECT_EQ(ChildRect(Tree().GetSafeHwnd()), client);
    EXPECT_FALSE(::IsWindowVisible(Navigator().GetHeaderBar()->GetSafeHwnd()));
    // The button is never hidden itself; a child window counts as invisible as soon as its parent
    // is hidden.
    EXPECT_FALSE(::IsWindowVisible(close.GetSafeHwnd()));
}

TEST(NavigatorFontRule, HeaderHeight) {
    // 18 is the last height that keeps 19, and 19 the first that raises it. The results are cut,
    // not rounded: 1.4 x 19 = 26.6 gives 26 and 1.4 x 24 = 33.6 gives 33.
    struct Case {
        int font, header;
    } cases[] = {{11, 19}, {18, 19}, {19, 26}, {24, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(CVrCtNavigatorView::HeaderHeightFor(19, c.font), c.header) << c.font;
}

TEST_F(NavigatorViewTest, TabAndShiftTabMoveBetweenTreeListAndTabStrip) {
    // In the folders tab Tab goes to the list and Shift+Tab to the tab strip. In the history tab
    // both keys lead to the strip.
    struct Case {
        int tab;
        bool shift;
        bool to_list;  // else the tab strip
    } cases[] = {{VrCtContentView::kFoldersTab, false, true},
                 {VrCtContentView::kFoldersTab, true, false},
                 {VrCtContentView::kHistoryTab, false, false},
                 {VrCtContentView::kHistoryTab, true, false}};
    for (const Case& c : cases) {
        // The tab is chosen before the group is made, so each group is built with it already set.
        m_view.SetTab(c.tab);
        ASSERT_NE(MakeGroup(), nullptr);
        Tree().SetFocus();
        Pump();
        win::input::KeyPress(VK_TAB, c.shift ? win::input::kShift : win::input::kNoModifier);
        Pump();
        const HWND expected = c.to_list ? List().GetSafeHwnd() : m_host->TabStrip().GetSafeHwnd();
        EXPECT_EQ(::GetFocus(), expected) << c.tab << c.shift;
        // Each round builds its own group, so the old host window goes first and can't keep the
        // focus.
        m_host->DestroyWindow();
    }
}

TEST_F(NavigatorViewTest, FocusIsReportedAndF5Refreshes) {
    ASSERT_NE(MakeGroup(), nullptr);
    Tree().SetFocus();
    Pump();
    // Calling back() on an empty vector is undefined, so the test stops here if no focus was
    // reported.
    ASSERT_FALSE(m_host->focused.empty());
    EXPECT_EQ(m_host->focused.back(), Tree().GetSafeHwnd());
    win::input::KeyPress(VK_F5);
    Pump();
    EXPECT_EQ(m_host->refreshes, 1);
    List().SetFocus();
    Pump();
    // Only the last entry is compared, so other focus reports in between do not matter.
    EXPECT_EQ(m_host->focused.back(), List().GetSafeHwnd());
}

}  // namespace
}  // namespace contora::testing
