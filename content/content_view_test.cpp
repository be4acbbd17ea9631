// VrCtContentView's base behaviours on real tree and list controls in a headless window.
#include "content/content_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/text.h"
#include "controls/common_controls.h"
#include "framework/frame_wnd.h"
#include "framework/temp_maps.h"
#include "palette/list_ctrl.h"
#include "palette/tree_ctrl.h"
#include "win/testing.h"

namespace {

// A tab that lets the test hand it controls and records the calls it gets.
class RecordingView : public VrCtContentView {
public:
    // The view only borrows the controls. ContentViewTest owns them as members and passes their
    // addresses, so they must outlive the view's use of them.
    void Bind(CVrCtTreeCtrl* tree, CVrCtListCtrl* list) {
        m_tree = tree;
        m_list = list;
    }
    // FALSE makes the switch to details ask FillItemColumns for each item's columns in turn; TRUE
    // suppresses those calls.
    void SetDetailColumnsFilled(bool filled) { m_detailColumnsFilled = filled; }
    // The item is recorded before the answer is chosen, so a refused item still appears in filled:
    // with refuse_item 1 the record ends 0, 1.
    BOOL FillItemColumns(int item) override {
        filled.push_back(item);
        return item != refuse_item;
    }
    // Stands in for the base method, so a mode change leaves one recorded rebuild flag and builds
    // no thumbnails.
    BOOL ShowThumbnails(BOOL rebuild) override {
        thumbnails.push_back(rebuild);
        return TRUE;
    }

    std::vector<int> filled;
    std::vector<BOOL> thumbnails;
    // Item indexes start at 0, so -1 matches none and the view refuses nothing unless a test sets
    // this.
    int refuse_item = -1;
};

// GoogleTest builds a new fixture for each test, so sort direction, remembered item and records
// start fresh every time.
class ContentViewTest : public ::testing::Test {
protected:
    // The order matters: the window system is reset first, the frame must exist before the tree
    // and list that are its children, and Bind comes last, when both controls have windows.
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, u"view", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 400, 300)));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 150, 200),
                                  m_frame, 1009));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(150, 0, 400, 200),
                                  m_frame, 1008));
        m_view.Bind(&m_tree, &m_list);
    }
    // The tree and list are members, so their destructors run only after this, when the window
    // system has already been reset.
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
    }

    // Reads the data in display order, so a test sees the result of a sort. The cast back to
    // LPARAM restores negative values stored as DWORD_PTR.
    std::vector<LPARAM> ListData() const {
        std::vector<LPARAM> data;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            data.push_back(static_cast<LPARAM>(m_list.GetItemData(i)));
        return data;
    }

    CFrameWnd* m_frame = nullptr;
    // Both controls are declared before m_view. Members are destroyed in reverse order, so the
    // view goes before the controls it points to.
    CVrCtTreeCtrl m_tree;
    CVrCtListCtrl m_list;
    RecordingView m_view;
};

TEST_F(ContentViewTest, AddPaletteItemIntoAnEmptyPaletteLandsFirstAndFocused) {
    // Image 5 asks for position 5, but the list is empty, so the item lands at 0 and the image
    // index itself is still kept as 5.
    EXPECT_EQ(m_view.AddPaletteItem(u"block", 5), 0);
    ASSERT_EQ(m_list.GetItemCount(), 1);
    EXPECT_EQ(m_list.GetItemImage(0), 5);
    EXPECT_EQ(m_list.GetItemState(0, LVIS_FOCUSED), LVIS_FOCUSED);
    // The position is the image index, clipped to the end; only position 0 gets the focus.
    EXPECT_EQ(m_view.AddPaletteItem(u"layer", 0), 0);
    // The list holds layer and block, so 9 is clipped to the count, 2, and the item is appended.
    EXPECT_EQ(m_view.AddPaletteItem(u"style", 9), 2);
    EXPECT_EQ(m_list.GetItemText(0, 0), CString(u"layer"));
    EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED), 0u);
}

TEST_F(ContentViewTest, AddPaletteItemWithANegativeImageAddsNothing) {
    // 0 is also the answer for an item placed first, so the return value alone proves nothing; the
    // item count shows that none was added.
    EXPECT_EQ(m_view.AddPaletteItem(u"none", -1), 0);
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(ContentViewTest, ClickingTheSameColumnTwiceSortsTheOtherWay) {
    // The values are out of order and include a negative one, so a sort that compared the stored
    // data as unsigned would put -7 in the wrong place.
    for (LPARAM data : {3, -7, 12, 0}) {
        const int at = m_list.InsertItem(m_list.GetItemCount(), u"x");
        m_list.SetItemData(at, static_cast<DWORD_PTR>(data));
    }
    NMLISTVIEW click{};
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    LRESULT result = 0;
    // The handler is called directly with a hand-filled notification. The first click on column 0
    // already reverses the order, because the view starts out sorted ascending by that column.
    m_view.OnPaletteColumnClick(&click.hdr, &result);
    EXPECT_TRUE(m_view.IsSortDescending());
    EXPECT_EQ(ListData(), (std::vector<LPARAM>{12, 3, 0, -7}));
    m_view.OnPaletteColumnClick(&click.hdr, &result);
    EXPECT_FALSE(m_view.IsSortDescending());
    EXPECT_EQ(ListData(), (std::vector<LPARAM>{-7, 0, 3, 12}));
    // Another column keeps the direction.
    click.iSubItem = 2;
    m_view.OnPaletteColumnClick(&click.hdr, &result);
    EXPECT_EQ(m_view.GetSortColumn(), 2);
    EXPECT_FALSE(m_view.IsSortDescending());
}

TEST_F(ContentViewTest, SwitchingToDetailsFillsColumnsUntilTheViewRefuses) {
    for (int i = 0; i < 4; ++i)
        m_list.InsertItem(i, u"item");
    m_view.SetDetailColumnsFilled(false);
    m_view.refuse_item = 1;
    m_view.SetPaletteViewMode(VrCtContentView::kDetails);
    // Item 1 refuses, so the loop stops there and items 2 and 3 are never asked.
    EXPECT_EQ(m_view.filled, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_view.thumbnails, (std::vector<BOOL>{FALSE}));
    EXPECT_EQ(m_view.GetPaletteViewMode(), VrCtContentView::kDetails);
    // The mode the view has already does nothing.
    m_view.SetPaletteViewMode(VrCtContentView::kDetails);
    EXPECT_EQ(m_view.thumbnails.size(), 1u);
    // With the flag set (the default) no columns are asked for.
    m_view.SetDetailColumnsFilled(true);
    // Leaving details first makes the next call a real change of mode; otherwise it would return
    // early and the unchanged count of 2 would prove nothing.
    m_view.SetPaletteViewMode(VrCtContentView::kListMode);
    m_view.SetPaletteViewMode(VrCtContentView::kDetails);
    EXPECT_EQ(m_view.filled.size(), 2u);
}

TEST_F(ContentViewTest, LocationAndGoUpFollowTheTree) {
    CString location;
    EXPECT_FALSE(m_view.GetLocation(location));
    HTREEITEM root = m_tree.InsertItem(u"C:\\");
    HTREEITEM child = m_tree.InsertItem(u"C:\\Data", root);
    m_tree.SelectItem(child);
    LRESULT result = 0;
    // Selecting in the tree does not by itself update the view here, so the test runs the
    // selection handler, which records the current node and its location.
    m_view.OnNavigatorSelChanged(nullptr, &result);
    EXPECT_EQ(m_view.GetCurrentNode(), child);
    EXPECT_EQ(m_view.GetLocationText(), CString(u"C:\\Data"));
    CString status;
    m_view.GetStatusText(status);
    EXPECT_EQ(status, CString(u"C:\\Data"));
    EXPECT_TRUE(m_view.GoUp());
    EXPECT_EQ(m_tree.GetSelectedItem(), root);
    // The selection is now the root, which has no parent, so there is nowhere to go and the
    // selection stays.
    EXPECT_FALSE(m_view.GoUp());
}

TEST_F(ContentViewTest, ItemTextRefusesNegativeItemsAndColumns) {
    m_list.InsertColumn(0, u"Name");
    m_list.InsertColumn(1, u"Size");
    m_list.InsertItem(0, u"a");
    EXPECT_TRUE(m_view.SetPaletteItemText(0, 1, u"12 KB"));
    EXPECT_EQ(m_list.GetItemText(0, 1), CString(u"12 KB"));
    EXPECT_FALSE(m_view.SetPaletteItemText(-1, 1, u"x"));
    EXPECT_FALSE(m_view.SetPaletteItemText(0, -1, u"x"));
}

TEST_F(ContentViewTest, SelectRememberedItemFindsTheLastComponentIgnoringCase) {
    for (const char16_t* name : {u"Roof.dxf", u"site.dxf", u"stairs.dxf"})
        m_list.InsertItem(m_list.GetItemCount(), name);
    struct Case {
        const char16_t* remembered;
        // Only the text after the last backslash is compared: SITE.DXF finds site.dxf at index 1,
        // while a path ending in a backslash leaves an empty name that matches nothing.
        int selected;  // -1: none
    } cases[] = {{u"C:\\Data\\SITE.DXF", 1},
                 {u"roof.dxf", 0},
                 {u"C:\\Data\\", -1},
                 {u"C:\\Data\\tower.dxf", -1},
                 {u"", -1}};
    for (const Case& c : cases) {
        // Item -1 applies the change to every item, so a selection left by the previous case
        // cannot pass for this one's result.
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_view.SetRememberedItem(c.remembered);
        EXPECT_EQ(m_view.SelectRememberedItem(), c.selected >= 0)
            << base::Utf16ToUtf8(c.remembered);
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), c.selected)
            << base::Utf16ToUtf8(c.remembered);
    }
}

TEST_F(ContentViewTest, SelectedItemPathsJoinTheNodePathAndTheItems) {
    HTREEITEM root = m_tree.InsertItem(u"C:\\");
    HTREEITEM data = m_tree.InsertItem(u"C:\\Data", root);
    m_list.InsertItem(0, u"a.dxf");
    m_list.InsertItem(1, u"b.dxf");
    m_list.InsertItem(2, u"c.dxf");
    CString path;
    m_tree.SelectItem(data);
    EXPECT_FALSE(m_view.GetSelectedItemPath(path));
    EXPECT_TRUE(path.IsEmpty());
    m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Item 0 is selected after item 2, yet the results follow list order: a.dxf is the single path
    // and comes first among the paths.
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(m_view.GetSelectedItemPath(path));
    EXPECT_EQ(path, CString(u"C:\\Data\\a.dxf"));
    CStringArray paths;
    EXPECT_TRUE(m_view.GetSelectedItemPaths(paths));
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(paths[0], CString(u"C:\\Data\\a.dxf"));
    EXPECT_EQ(paths[1], CString(u"C:\\Data\\c.dxf"));
    // A node path that ends with a backslash gets no second one.
    m_tree.SelectItem(root);
    // The selection handler was not run, so the palette still holds its items and only the node
    // part of the path changes.
    EXPECT_TRUE(m_view.GetSelectedItemPath(path));
    EXPECT_EQ(path, CString(u"C:\\a.dxf"));
}

TEST_F(ContentViewTest, ChangingTheNodeClearsThePaletteAndSelectNodeAtPoint) {
    HTREEITEM root = m_tree.InsertItem(u"C:\\");
    HTREEITEM data = m_tree.InsertItem(u"C:\\Data", root);
    // The child needs a visible row, or there would be no rectangle to aim the later point at.
    m_tree.Expand(root, TVE_EXPAND);
    m_tree.SelectItem(root);
    LRESULT result = 0;
    m_view.OnNavigatorSelChanged(nullptr, &result);
    m_list.InsertItem(0, u"a.dxf");
    m_view.SetRememberedItem(u"C:\\a.dxf");
    // The same node again: the palette stays, the remembered item goes.
    m_view.OnNavigatorSelChanged(nullptr, &result);
    EXPECT_EQ(m_list.GetItemCount(), 1);
    EXPECT_TRUE(m_view.GetRememberedItem().IsEmpty());
    CRect rect;
    m_tree.GetItemRect(data, &rect, TRUE);
    EXPECT_TRUE(m_view.SelectNodeAtPoint(rect.CenterPoint()));
    EXPECT_EQ(m_tree.GetSelectedItem(), data);
    m_view.OnNavigatorSelChanged(nullptr, &result);
    // Moving the tree's selection did not empty the palette; the handler did, on finding a node
    // different from the current one.
    EXPECT_EQ(m_list.GetItemCount(), 0);
    // The tree is 200 high and its two rows are at the top, so y 190 falls on empty space and hits
    // no node.
    EXPECT_FALSE(m_view.SelectNodeAtPoint(CPoint(5, 190)));
}

TEST_F(ContentViewTest, FillPaletteFromTheCurrentNodesChildren) {
    HTREEITEM root = m_tree.InsertItem(u"Blocks");
    for (int i = 0; i < 3; ++i) {
        // The children get images 4, 5, 6 and data 1, 2, 3. Sorting by text would put door first;
        // sorting by data keeps it second.
        HTREEITEM child = m_tree.InsertItem(i == 1 ? u"door" : u"window", i + 4, i + 4, root);
        m_tree.SetItemData(child, static_cast<DWORD_PTR>(i + 1));
    }
    m_tree.SelectItem(root);
    LRESULT result = 0;
    m_view.OnNavigatorSelChanged(nullptr, &result);
    ASSERT_TRUE(m_view.FillPaletteFromNode(root));
    // Sorted by the item data in the view's direction (ascending at first).
    ASSERT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(ListData(), (std::vector<LPARAM>{1, 2, 3}));
    EXPECT_EQ(m_list.GetItemImage(0), 4);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString(u"door"));
    EXPECT_EQ(m_view.filled, (std::vector<int>{0, 1, 2}));
}

TEST(ContentViewPaths, ExtensionOfPath) {
    struct Case {
        // The extension runs from the last dot to the end of the whole string, and a backslash
        // does not stop the search; without a dot it is empty.
        const char16_t* path;
        const char16_t* extension;
    } cases[] = {{u"C:\\a\\plan.dxf", u".dxf"},
                 {u"C:\\a.b\\plan", u".b\\plan"},
                 {u"plan", u""},
                 {u"archive.tar.gz", u".gz"},
                 {u".dwg", u".dwg"}};
    for (const Case& c : cases)
        EXPECT_EQ(VrCtContentView::ExtensionOfPath(c.path), CString(c.extension))
            << base::Utf16ToUtf8(c.path);
}

TEST(ContentViewPaths, OperationsWithoutPanesFailWithoutEffect) {
    // Bind is not called, so the view has neither tree nor list, and each operation must report
    // failure instead of using them.
    RecordingView view;
    CString text;
    EXPECT_EQ(view.AddPaletteItem(u"x", 1), 0);
    EXPECT_FALSE(view.ClearPalette());
    EXPECT_FALSE(view.GetNodePath(nullptr, text));
    EXPECT_FALSE(view.GoUp());
    EXPECT_FALSE(view.InsertColumns());
    EXPECT_FALSE(view.SelectRememberedItem());
    EXPECT_FALSE(view.SetPaletteImageList(nullptr, TRUE));
}

}  // namespace
