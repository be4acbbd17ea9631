// Item rectangles, hit testing, ensure-visible, scrolling and the scroll bars.

#include "controls/nonclient_scroll_bars.h"

#include "tree_test_support.h"

namespace controls::testing {
namespace {

// --- hit testing, item rectangles and ensure-visible

class GeometryTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
        HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
        ImageList_Add(m_images, strip, nullptr);
        DeleteObject(strip);
        SendMessageW(Tree(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images));
        parent = Insert(TVI_ROOT, u"parent");
        child = Insert(parent, u"child");
        TreeView_Expand(Tree(), parent, TVE_EXPAND);
    }
    void TearDown() override {
        TreeViewTest::TearDown();
        ImageList_Destroy(m_images);
    }
    UINT Hit(POINT pt, HTREEITEM* item = nullptr) {
        TVHITTESTINFO info;
        info.pt = pt;
        HTREEITEM hit = TreeView_HitTest(Tree(), &info);
        EXPECT_EQ(hit, info.hItem);
        if (item) {
            *item = hit;
        }
        return info.flags;
    }
    HTREEITEM parent, child;
    HIMAGELIST m_images = nullptr;
};

TEST_F(GeometryTest, ItemRectanglesFollowTheRows) {
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT row0 = ItemRect(parent, false);
    RECT row1 = ItemRect(child, false);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_EQ(row0, (RECT{0, 0, client.right, height}));
    EXPECT_EQ(row1, (RECT{0, height, client.right, 2 * height}));
    RECT label0 = ItemRect(parent, true);
    RECT label1 = ItemRect(child, true);
    EXPECT_EQ(label1.left - label0.left, indent);  // one level deeper
    EXPECT_GT(label0.right, label0.left);
    EXPECT_EQ(label0.top, 0);
    EXPECT_EQ(label0.bottom, height);
    // A hidden item has no rectangle.
    TreeView_Expand(Tree(), parent, TVE_COLLAPSE);
    RECT hidden{};
    EXPECT_FALSE(TreeView_GetItemRect(Tree(), child, &hidden, TRUE));
}

TEST_F(GeometryTest, HitTestNamesThePartUnderThePoint) {
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT label = ItemRect(child, true);
    RECT client{};
    GetClientRect(Tree(), &client);
    int mid = height + height / 2;  // the child's row
    struct Case {
        const char* part;
        POINT pt;
        UINT flags;
        HTREEITEM item;
    };
    const Case cases[] = {
        // The parent's button sits in its slot, the first indent with lines at the root.
        {"button", {indent / 2, height / 2}, TVHT_ONITEMBUTTON, parent},
        // The child's slot holds no button: the child has no children.
        {"own slot without button", {indent + indent / 2, mid}, TVHT_ONITEMINDENT, child},
        {"indent", {2, mid}, TVHT_ONITEMINDENT, child},
        {"icon", {label.left - 8, mid}, TVHT_ONITEMICON, child},
        {"label", {label.left + 2, mid}, TVHT_ONITEMLABEL, child},
        {"right of the label", {label.right + 5, mid}, TVHT_ONITEMRIGHT, child},
        {"below the last row", {10, 5 * height}, TVHT_NOWHERE, nullptr},
        {"above", {10, -1}, TVHT_ABOVE, nullptr},
        {"below", {10, client.bottom + 3}, TVHT_BELOW, nullptr},
        {"left", {-4, 4}, TVHT_TOLEFT, nullptr},
        {"right", {client.right, 4}, TVHT_TORIGHT, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.part);
        HTREEITEM item = nullptr;
        EXPECT_EQ(Hit(k.pt, &item), k.flags);
        EXPECT_EQ(item, k.item);
    }
}

TEST_F(GeometryTest, WithoutLinesAtTheRootTopLevelItemsHaveNoSlot) {
    SetWindowLongW(Tree(), GWL_STYLE, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES);
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT label = ItemRect(parent, true);
    EXPECT_EQ(label.left, 16 + 3);  // the image and its gap only
    EXPECT_EQ(Hit(POINT{2, height / 2}), TVHT_ONITEMICON);
    // The child's slot is the first indent, and it has no button.
    EXPECT_EQ(Hit(POINT{indent / 2, height + height / 2}), TVHT_ONITEMINDENT);
}

class ScrollingTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_NE(MakeTree(kClassicStyle, 200, 100), nullptr);
        for (int i = 0; i < 50; ++i) {
            std::u16string name = u"item " +
                                  std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                  static_cast<char16_t>(u'0' + i / 26);
            items.push_back(Insert(TVI_ROOT, name));
        }
        hidden_parent = items[45];
        hidden = Insert(hidden_parent, u"hidden");
    }
    HTREEITEM First() { return TreeView_GetNextItem(Tree(), nullptr, TVGN_FIRSTVISIBLE); }
    std::vector<HTREEITEM> items;
    HTREEITEM hidden_parent;
    HTREEITEM hidden;
};

TEST_F(ScrollingTest, EnsureVisibleAnswersWhetherItScrolledWithoutExpanding) {
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(visible, 2);
    ASSERT_LT(visible, 40);
    EXPECT_EQ(First(), items[0]);
    // Visible already: nothing scrolls, the answer is zero.
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), items[1]));
    EXPECT_EQ(First(), items[0]);
    // Below the last full row: it scrolls so that the item is the last full row.
    EXPECT_TRUE(TreeView_EnsureVisible(Tree(), items[30]));
    EXPECT_EQ(First(), items[30 - visible + 1]);
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), items[30]));
    // Above the first row: it scrolls up to it.
    EXPECT_TRUE(TreeView_EnsureVisible(Tree(), items[3]));
    EXPECT_EQ(First(), items[3]);
    // Inside a collapsed parent: the parent expands (with its notifications) and, although
    // the tree scrolled, the answer is zero.
    ClearLog();
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), hidden));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_TRUE(Expanded(hidden_parent));
    RECT row = ItemRect(hidden, false);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, client.bottom);
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), nullptr));
}

TEST_F(ScrollingTest, FirstVisibleCanBeSetAndTheRowsFillTheWindow) {
    ASSERT_TRUE(TreeView_Select(Tree(), items[10], TVGN_FIRSTVISIBLE));
    EXPECT_EQ(First(), items[10]);
    // The last rows cannot be pulled to the top: the window stays full.
    ASSERT_TRUE(TreeView_Select(Tree(), items[49], TVGN_FIRSTVISIBLE));
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(First(), items[50 - visible]);
    // Deleting rows above keeps the first visible item in place.
    ASSERT_TRUE(TreeView_Select(Tree(), items[20], TVGN_FIRSTVISIBLE));
    TreeView_DeleteItem(Tree(), items[0]);
    TreeView_DeleteItem(Tree(), items[1]);
    EXPECT_EQ(First(), items[20]);
}

TEST_F(ScrollingTest, AVerticalScrollBarComesAndGoesWithTheRows) {
    win::input::PumpUntilIdle();
    EXPECT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
    for (int i = 49; i >= 3; --i) {
        TreeView_DeleteItem(Tree(), items[i]);
    }
    win::input::PumpUntilIdle();
    EXPECT_FALSE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollingTest, TheWheelAndTheScrollBarScroll) {
    SetFocus(Tree());  // the wheel goes to the focus
    win::input::PumpUntilIdle();
    ASSERT_TRUE(win::input::Wheel(Tree(), POINT{20, 20}, -WHEEL_DELTA));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[3]);
    ASSERT_TRUE(win::input::Wheel(Tree(), POINT{20, 20}, WHEEL_DELTA));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[0]);

    // The scroll bar lies right of the client area; its lower arrow steps one line.
    RECT client{};
    GetClientRect(Tree(), &client);
    int bar_x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    ASSERT_TRUE(win::input::Click(Tree(), POINT{bar_x, client.bottom - 4}));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[1]);
    // Dragging the thumb to the bottom shows the last rows.
    win::AdvanceTimeForTesting(1000);
    int thumb_y = GetSystemMetrics(SM_CXVSCROLL) + 3;
    ASSERT_TRUE(
        win::input::Drag(Tree(), POINT{bar_x, thumb_y}, POINT{bar_x, client.bottom + 40}, 6));
    win::input::PumpUntilIdle();
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(First(), items[50 - visible]);
}

TEST_F(TreeViewTest, ALongLabelBringsAHorizontalScrollBar) {
    Insert(TVI_ROOT, u"short");
    HTREEITEM item = Insert(TVI_ROOT, std::u16string(120, u'W'));
    win::input::PumpUntilIdle();
    ASSERT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_HSCROLL);
    RECT before = ItemRect(item, true);
    SendMessageW(Tree(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    RECT after = ItemRect(item, true);
    EXPECT_EQ(before.left - after.left, SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    SendMessageW(Tree(), WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_EQ(ItemRect(item, true).right, client.right);  // the end of the widest label
    TreeView_DeleteItem(Tree(), item);
    win::input::PumpUntilIdle();
    EXPECT_FALSE(GetWindowLongW(Tree(), GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(ItemRect(TreeView_GetRoot(Tree()), true).left, before.left);
}

}  // namespace
}  // namespace controls::testing
