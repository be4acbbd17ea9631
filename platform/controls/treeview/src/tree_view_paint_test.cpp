// What the tree view paints, read back as pixels in a few telling places, and snapshots.

#include "tree_test_support.h"

namespace controls::testing {
namespace {

class TreePaintTest : public TreeTest {
protected:
    void Build(DWORD style) {
        ASSERT_NE(MakeTree(style), nullptr);
        parent = Insert(TVI_ROOT, u"i");
        child = Insert(parent, u"child");
        second = Insert(TVI_ROOT, u"i");
        win::input::PumpUntilIdle();
    }
    int Indent() { return static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0)); }
    int Height() { return static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0)); }
    // Pixels of the line colour along a stretch of a row's middle.
    int LinePixels(int row, int from_x, int to_x) {
        int y = row * Height() + Height() / 2;
        int count = 0;
        for (int x = from_x; x < to_x; ++x) {
            count += Pixel(Tree(), x, y) == GetSysColor(COLOR_BTNSHADOW);
        }
        return count;
    }
    HTREEITEM parent, child, second;
};

TEST_F(TreePaintTest, TheCaretIsHighlightedWhileFocusedAndQuietOtherwise) {
    Build(kClassicStyle | TVS_SHOWSELALWAYS);
    TreeView_SelectItem(Tree(), second);
    RECT label = ItemRect(second, true);
    int x = label.left + 1;
    int y = (label.top + label.bottom) / 2;
    SetFocus(Tree());
    EXPECT_EQ(Pixel(Tree(), x, y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(Tree(), label.right + 3, y), GetSysColor(COLOR_WINDOW));
    SetFocus(Parent());
    EXPECT_EQ(Pixel(Tree(), x, y), GetSysColor(COLOR_BTNFACE));
    SetWindowLongW(Tree(), GWL_STYLE, kClassicStyle);
    InvalidateRect(Tree(), nullptr, TRUE);
    EXPECT_EQ(Pixel(Tree(), x, y), GetSysColor(COLOR_WINDOW));
    // A drop target is highlighted whatever has the focus.
    TreeView_Select(Tree(), second, TVGN_DROPHILITE);
    EXPECT_EQ(Pixel(Tree(), x, y), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(TreePaintTest, FullRowSelectFillsTheRow) {
    Build(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_FULLROWSELECT);
    TreeView_SelectItem(Tree(), second);
    SetFocus(Tree());
    RECT row = ItemRect(second, false);
    int y = (row.top + row.bottom) / 2;
    EXPECT_EQ(Pixel(Tree(), row.right - 2, y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(Tree(), 1, y), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(TreePaintTest, LinesAtTheRootJoinTheTopLevelItems) {
    Build(kClassicStyle);
    int indent = Indent();
    // The horizontal stub from the slot's centre to the item: every other pixel.
    EXPECT_GE(LinePixels(1, indent / 2 + 1, indent), (indent / 2 - 1) / 2);
    // The vertical line from the first top-level item comes down into the second's row and
    // ends at its centre.
    int x = indent / 2;
    int top_of_second = Height();
    int dots = 0;
    for (int y = top_of_second; y < top_of_second + Height() / 2; ++y) {
        dots += Pixel(Tree(), x, y) == GetSysColor(COLOR_BTNSHADOW);
    }
    EXPECT_GE(dots, Height() / 4 - 1);
}

TEST_F(TreePaintTest, WithoutLinesAtTheRootTopLevelItemsHaveNoLines) {
    Build(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES);
    // The labels "i" start at the left edge and are narrow: right of them, nothing is drawn.
    EXPECT_EQ(LinePixels(1, 10, Indent()), 0);
    // The children still have lines: their slot is the first indent.
    TreeView_Expand(Tree(), parent, TVE_EXPAND);
    EXPECT_GE(LinePixels(1, Indent() / 2 + 1, Indent()), 3);
}

TEST_F(TreePaintTest, ButtonsShowPlusWhenCollapsedAndMinusWhenExpanded) {
    Build(kClassicStyle);
    int cx = Indent() / 2;
    int cy = Height() / 2;
    EXPECT_EQ(Pixel(Tree(), cx - 4, cy), GetSysColor(COLOR_BTNSHADOW));   // the box
    EXPECT_EQ(Pixel(Tree(), cx + 1, cy), GetSysColor(COLOR_WINDOWTEXT));  // the bar
    EXPECT_EQ(Pixel(Tree(), cx, cy - 2), GetSysColor(COLOR_WINDOWTEXT));  // the plus
    TreeView_Expand(Tree(), parent, TVE_EXPAND);
    EXPECT_EQ(Pixel(Tree(), cx, cy - 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(Tree(), cx + 1, cy), GetSysColor(COLOR_WINDOWTEXT));
    // An item without children has no button.
    int second_cy = 2 * Height() + Height() / 2;
    EXPECT_NE(Pixel(Tree(), cx - 4, second_cy), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(TreePaintTest, AColourSchemeChangeRepaintsInTheNewColours) {
    Build(kClassicStyle);
    const std::pair<int, COLORREF> scheme[] = {{COLOR_WINDOW, RGB(250, 240, 200)}};
    gdi::SetSysColorsForTesting(scheme);
    SendMessageW(Tree(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(Pixel(Tree(), 150, 250), RGB(250, 240, 200));
    gdi::SetSysColorsForTesting({});
}

}  // namespace
}  // namespace controls::testing
