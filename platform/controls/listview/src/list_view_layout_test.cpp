// Where items go in each view, hit testing at known points, making items visible, scrolling,
// and switching views through the window style.
#include "test_support.h"

namespace controls::testing {
namespace {

// An image list of `count` images of one colour each.
HIMAGELIST SolidImages(int size, std::initializer_list<COLORREF> colors) {
    // The list starts empty and grows by one image at a time, so image indexes follow the order of
    // the colours. The handle goes to the caller, and nothing here destroys it.
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, 0, 1);
    for (COLORREF color : colors) {
        // A COLORREF keeps red in its low byte, but a 32-bit pixel keeps it in bits 16 to 23, so
        // the channels are put together again under an opaque alpha: RGB(255, 0, 0) becomes
        // 0xFFFF0000.
        std::vector<std::uint32_t> bits(
            static_cast<std::size_t>(size * size),
            0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
        HBITMAP bitmap = CreateBitmap(size, size, 1, 32, bits.data());
        // The image list copies the pixels, which is why the bitmap can be deleted right after.
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    return list;
}

// Helpers for asking the list about its layout. The rectangles and points are in the list's client
// coordinates, so they can be compared with one another directly.
class ListViewLayoutTest : public ListViewTest {
protected:
    RECT HeaderRect() {
        HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
        RECT r;
        GetWindowRect(header, &r);
        // GetWindowRect answers in screen coordinates. Mapping the RECT as two points from the
        // screen (null) to the list makes header.bottom comparable with an item's top.
        MapWindowPoints(nullptr, m_list, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Only the point goes in; the other fields are read as the message's answer. Pass
    // LVM_SUBITEMHITTEST when the column matters.
    LVHITTESTINFO Hit(POINT pt, UINT msg = LVM_HITTEST) {
        LVHITTESTINFO info;
        info.pt = pt;
        Send(msg, 0, &info);
        return info;
    }
    int TopIndex() { return static_cast<int>(Send(LVM_GETTOPINDEX)); }
    int PerPage() { return static_cast<int>(Send(LVM_GETCOUNTPERPAGE)); }
    // Shared edges count as inside.
    bool Inside(const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
};

TEST_F(ListViewLayoutTest, ReportRowsStackUnderTheHeaderAcrossTheColumns) {
    ASSERT_TRUE(MakeList(LVS_REPORT));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, SolidImages(16, {RGB(255, 0, 0)}));
    InsertColumn(0, u"Name", 100);
    InsertColumn(1, u"Size", 60, LVCFMT_RIGHT);
    InsertNumbered(3);
    RECT header = HeaderRect();
    EXPECT_EQ(header.top, 0);
    EXPECT_GT(header.bottom, 10);
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(Send(LVM_GETHEADER))));

    RECT row0 = ItemRect(0);
    RECT row1 = ItemRect(1);
    EXPECT_EQ(row0.top, header.bottom);
    EXPECT_EQ(row0.left, 0);
    EXPECT_EQ(row0.right, 160);  // both columns
    EXPECT_EQ(row1.top, row0.bottom);
    // Rows have one height, which the scrolling tests rely on when they divide by it.
    EXPECT_EQ(row1.bottom - row1.top, row0.bottom - row0.top);

    RECT icon = ItemRect(0, LVIR_ICON);
    RECT label = ItemRect(0, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_GE(icon.left, 0);
    EXPECT_EQ(label.left, icon.right);
    EXPECT_EQ(label.right, 100);  // the rest of column 0

    RECT cell;
    // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: top holds the column index
    // and left the part wanted. Both must be set before the call and are overwritten by it.
    cell.top = 1;
    cell.left = LVIR_BOUNDS;
    ASSERT_TRUE(Send(LVM_GETSUBITEMRECT, 1, &cell));
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.right, 160);
    EXPECT_EQ(cell.top, row1.top);
}

TEST_F(ListViewLayoutTest, ReportHitTestingFindsTheRowItsPartAndItsColumn) {
    ASSERT_TRUE(MakeList(LVS_REPORT));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, SolidImages(16, {RGB(255, 0, 0)}));
    InsertColumn(0, u"Name", 100);
    InsertColumn(1, u"Size", 60);
    InsertNumbered(3);
    RECT icon = ItemRect(1, LVIR_ICON);
    RECT label = ItemRect(1, LVIR_LABEL);
    RECT row = ItemRect(1);
    struct Case {
        POINT pt;
        int item;
        UINT flags;
        int sub_item;
    };
    // The columns cover x 0 to 100 and 100 to 160, so x 130 falls in column 1 and x 200 is past
    // both but still within the list. A miss expects item -1 and sub-item 0.
    const Case cases[] = {
        {Center(icon), 1, LVHT_ONITEMICON, 0},
        {Center(label), 1, LVHT_ONITEMLABEL, 0},
        {POINT{130, Center(row).y}, 1, LVHT_ONITEMLABEL, 1},  // a sub-item
        {POINT{200, Center(row).y}, -1, LVHT_NOWHERE, 0},     // right of the columns
        {POINT{50, ItemRect(2).bottom + 5}, -1, LVHT_NOWHERE, 0},
        {POINT{50, -5}, -1, LVHT_ABOVE, 0},
        {POINT{400, 50}, -1, LVHT_TORIGHT, 0},
    };
    for (const Case& c : cases) {
        LVHITTESTINFO info = Hit(c.pt, LVM_SUBITEMHITTEST);
        EXPECT_EQ(info.iItem, c.item) << c.pt.x << "," << c.pt.y;
        // The flags are compared whole, so an extra bit set beside the expected one fails the
        // case.
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.iSubItem, c.sub_item) << c.pt.x << "," << c.pt.y;
    }
    // The header is not an item.
    EXPECT_EQ(Hit(POINT{50, HeaderRect().bottom / 2}).iItem, -1);
}

TEST_F(ListViewLayoutTest, LargeIconsGoInRowsWithTheImageAboveTheLabel) {
    ASSERT_TRUE(MakeList(LVS_ICON, 300, 200));
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, SolidImages(32, {RGB(0, 128, 0)}));
    InsertNumbered(6);
    RECT box0 = ItemRect(0);
    int spacing = box0.right - box0.left;
    // FALSE asks for the large icon spacing; the low word is the horizontal distance, which equals
    // the cell width because cells touch.
    EXPECT_EQ(LOWORD(Send(LVM_GETITEMSPACING, FALSE)), spacing);
    // Only whole cells count: a spacing of 75 would give 4 in a row, making item 4 the first of
    // the second row.
    int per_row = 300 / spacing;
    ASSERT_GE(per_row, 2);
    EXPECT_EQ(box0.left, 0);
    EXPECT_EQ(box0.top, 0);
    RECT box1 = ItemRect(1);
    EXPECT_EQ(box1.left, box0.right);
    EXPECT_EQ(box1.top, box0.top);
    RECT below = ItemRect(per_row);
    EXPECT_EQ(below.left, box0.left);
    EXPECT_EQ(below.top, box0.bottom);

    RECT icon = ItemRect(0, LVIR_ICON);
    RECT label = ItemRect(0, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_EQ(icon.bottom - icon.top, 32);
    // The tolerance of 1 allows for the rounding when an odd width is halved or centred.
    EXPECT_NEAR((icon.left + icon.right) / 2, (box0.left + box0.right) / 2, 1);
    // The label may start exactly at the icon's bottom edge, but not above it.
    EXPECT_GT(label.top, icon.bottom - 1);
    EXPECT_NEAR((label.left + label.right) / 2, (box0.left + box0.right) / 2, 1);
    EXPECT_TRUE(Inside(label, box0));

    EXPECT_EQ(Hit(Center(icon)).flags, LVHT_ONITEMICON);
    EXPECT_EQ(Hit(Center(label)).flags, LVHT_ONITEMLABEL);
    // The empty corner of an item's cell is nowhere.
    EXPECT_EQ(Hit(POINT{box1.left + 1, box1.bottom - 2}).iItem, -1);
    // In this view the message gives the number of items, not how many fit.
    EXPECT_EQ(Send(LVM_GETCOUNTPERPAGE), 6);
}

TEST_F(ListViewLayoutTest, LongLargeIconLabelsWrapOnTwoLinesUnlessFocused) {
    ASSERT_TRUE(MakeList(LVS_ICON, 300, 300));
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, SolidImages(32, {RGB(0, 128, 0)}));
    Insert(u"short");
    Insert(u"a label of many words that cannot fit on two lines of one cell");
    RECT one_line = ItemRect(0, LVIR_LABEL);
    RECT two_lines = ItemRect(1, LVIR_LABEL);
    int line = one_line.bottom - one_line.top;
    EXPECT_GT(two_lines.bottom - two_lines.top, line);
    // A label's height is not purely its lines. With, say, 13 a line and a margin of 4, one line
    // takes 17 and two take 30, under the bound of 34, while three would take 43.
    EXPECT_LT(two_lines.bottom - two_lines.top, 2 * line);  // cut with an ellipsis
    SetFocus(m_list);
    // The item is focused while the list has the keyboard focus; the label must then be measured
    // again, as it grows to show its whole text.
    SetState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    RECT whole = ItemRect(1, LVIR_LABEL);
    EXPECT_GT(whole.bottom - whole.top, two_lines.bottom - two_lines.top);
    RECT box = ItemRect(1, LVIR_BOUNDS);
    // The item's bounds grow with the label instead of staying at the cell's height.
    EXPECT_EQ(box.bottom, whole.bottom);
}

TEST_F(ListViewLayoutTest, SmallIconsGoInRowsWithTheImageLeftOfTheLabel) {
    ASSERT_TRUE(MakeList(LVS_SMALLICON, 300, 200));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, SolidImages(16, {RGB(0, 0, 255)}));
    InsertNumbered(10);
    RECT box0 = ItemRect(0);
    RECT box1 = ItemRect(1);
    EXPECT_EQ(box1.left, box0.right);
    EXPECT_EQ(box1.top, box0.top);
    RECT icon = ItemRect(0, LVIR_ICON);
    RECT label = ItemRect(0, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_GT(label.left, icon.right - 1);
    EXPECT_EQ(label.top, box0.top);
    int per_row = 300 / (box0.right - box0.left);
    EXPECT_EQ(ItemRect(per_row).top, box0.bottom);
    EXPECT_EQ(ItemRect(per_row).left, 0);
}

TEST_F(ListViewLayoutTest, ListViewFillsColumnsTopToBottom) {
    ASSERT_TRUE(MakeList(LVS_LIST, 300, 100));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, SolidImages(16, {RGB(0, 0, 255)}));
    InsertNumbered(30);
    RECT box0 = ItemRect(0);
    RECT box1 = ItemRect(1);
    EXPECT_EQ(box1.left, box0.left);
    EXPECT_EQ(box1.top, box0.bottom);
    int row = box0.bottom - box0.top;
    // Columns scroll sideways, so a bar takes room at the bottom.
    int per_column = (100 - GetSystemMetrics(SM_CYHSCROLL)) / row;
    // With a bar of 17 and rows of 17, (100 - 17) / 17 gives 4: items 0 to 3 fill the first column
    // and item 4 starts the next.
    RECT next_column = ItemRect(per_column);
    EXPECT_EQ(next_column.top, 0);
    EXPECT_EQ(next_column.left, box0.right);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), box0.right - box0.left);
    // A column cut off at the right edge is not counted in the page.
    int columns_shown = 300 / (box0.right - box0.left);
    EXPECT_EQ(PerPage(), per_column * columns_shown);
    // One column of scrolling moves the next column to the left edge.
    ASSERT_TRUE(Send(LVM_SCROLL, 1, 0));
    EXPECT_EQ(TopIndex(), per_column);
    EXPECT_EQ(ItemRect(per_column).left, 0);
    // This view has no vertical scrolling, so a purely vertical request is refused.
    EXPECT_FALSE(Send(LVM_SCROLL, 0, 10));
}

TEST_F(ListViewLayoutTest, ChangingTheStyleChangesTheView) {
    ASSERT_TRUE(MakeList(LVS_ICON, 300, 200));
    InsertColumn(0, u"Name", 120);
    InsertNumbered(4);
    // The header window exists in the icon view too, only hidden, so this one handle serves for
    // the whole test.
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    EXPECT_FALSE(IsWindowVisible(header));
    EXPECT_EQ(ItemRect(1).top, ItemRect(0).top);  // side by side

    SetView(LVS_REPORT);
    EXPECT_TRUE(IsWindowVisible(header));
    EXPECT_EQ(ItemRect(1).top, ItemRect(0).bottom);  // one under the other
    EXPECT_EQ(ItemRect(0).top, HeaderRect().bottom);

    LONG_PTR style = GetWindowLongPtrW(m_list, GWL_STYLE);
    // The call replaces the whole style, so the new bit is added to the current value to keep the
    // view and the other bits.
    SetWindowLongPtrW(m_list, GWL_STYLE, style | LVS_NOCOLUMNHEADER);
    EXPECT_FALSE(IsWindowVisible(header));
    EXPECT_EQ(ItemRect(0).top, 0);

    SetView(LVS_LIST);
    EXPECT_EQ(ItemRect(1).left, ItemRect(0).left);
    EXPECT_EQ(ItemRect(1).top, ItemRect(0).bottom);
}

TEST_F(ListViewLayoutTest, EnsureVisibleScrollsTheRowsJustEnough) {
    ASSERT_TRUE(MakeList(LVS_REPORT, 300, 200));
    InsertColumn(0, u"Name", 120);
    InsertNumbered(100);
    int page = PerPage();
    ASSERT_GT(page, 3);
    int row = ItemRect(0).bottom - ItemRect(0).top;
    int view = 200 - HeaderRect().bottom;
    // The division drops a partly shown last row. The 120 wide column fits, so no horizontal bar
    // takes height from the view.
    EXPECT_EQ(page, view / row);

    ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, 50, FALSE));
    // With a page of 10 the top becomes 41, showing rows 41 to 50.
    EXPECT_EQ(TopIndex(), 50 - page + 1);  // the item lands on the last whole row
    RECT client;
    GetClientRect(m_list, &client);
    EXPECT_LE(ItemRect(50).bottom, client.bottom);
    ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, 30, FALSE));
    EXPECT_EQ(TopIndex(), 30);  // moving up puts it at the top
    ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, 31, FALSE));
    EXPECT_EQ(TopIndex(), 30);  // already shown: nothing moves
    // The indexes end at 99, so 100 is refused.
    EXPECT_FALSE(Send(LVM_ENSUREVISIBLE, 100, FALSE));

    // The partly shown row below the page counts as shown only when partial_ok.
    int partial = 30 + page;
    // When the rows fill the view exactly there is no partly shown row to test. A view of 180 with
    // rows of 17 holds 10 and leaves 10 pixels, so from top 30 the partly shown row is 40.
    if (view % row != 0) {
        ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, partial, TRUE));
        EXPECT_EQ(TopIndex(), 30);
    }
    ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, partial, FALSE));
    EXPECT_EQ(TopIndex(), 31);

    // LVM_SCROLL takes pixels and scrolls whole rows.
    ASSERT_TRUE(Send(LVM_SCROLL, 0, 3 * row + row / 2));
    // Three and a half rows are cut to three: with rows of 17, 59 pixels give 3, and 31 + 3 is 34.
    EXPECT_EQ(TopIndex(), 34);
    ASSERT_TRUE(Send(LVM_SCROLL, 0, -1000 * row));
    // Scrolling far past the start stops at the first row and still succeeds.
    EXPECT_EQ(TopIndex(), 0);
}

TEST_F(ListViewLayoutTest, EnsureVisibleInTheIconViewsScrollsByPixels) {
    for (DWORD view : {LVS_ICON, LVS_SMALLICON}) {
        // On the second pass the list of the first is still there and must go before another is
        // made.
        if (m_list) {
            DestroyWindow(m_list);
        }
        ASSERT_TRUE(MakeList(view, 200, 150));
        InsertNumbered(60);
        RECT client;
        GetClientRect(m_list, &client);
        RECT last = ItemRect(59);
        // The view is printed to tell which pass failed: 0 is LVS_ICON and 2 is LVS_SMALLICON.
        EXPECT_GT(last.bottom, client.bottom) << view;
        ASSERT_TRUE(Send(LVM_ENSUREVISIBLE, 59, FALSE));
        // Item rectangles move with the scrolling, so the one read before is out of date.
        last = ItemRect(59);
        EXPECT_GE(last.top, 0) << view;
        EXPECT_LE(last.bottom, client.bottom) << view;
        POINT origin;
        EXPECT_TRUE(Send(LVM_GETORIGIN, 0, &origin));
        EXPECT_GT(origin.y, 0);
        RECT all;
        ASSERT_TRUE(Send(LVM_GETVIEWRECT, 0, &all));
        // The origin is how far the view has scrolled, while the view rectangle is in client
        // coordinates: scrolled down by 300, its top is at -300.
        EXPECT_EQ(all.top, -origin.y);
        EXPECT_EQ(all.bottom, ItemRect(59).bottom);
        // Unlike in the report and list views, these two answers do not follow the scrolling: the
        // top index stays 0 and the page is the full item count.
        EXPECT_EQ(TopIndex(), 0);
        EXPECT_EQ(PerPage(), 60);
    }
}

TEST_F(ListViewLayoutTest, TheHeaderScrollsSidewaysWithTheColumns) {
    ASSERT_TRUE(MakeList(LVS_REPORT, 200, 150));
    InsertColumn(0, u"Name", 150);
    InsertColumn(1, u"Size", 150);
    InsertNumbered(3);
    // The columns take 300 in a list 200 wide, which leaves 100 pixels to scroll, so 40 is applied
    // in full.
    ASSERT_TRUE(Send(LVM_SCROLL, 40, 0));
    EXPECT_EQ(HeaderRect().left, -40);
    EXPECT_EQ(ItemRect(0).left, -40);
    LVHITTESTINFO info = Hit(POINT{120, Center(ItemRect(0)).y}, LVM_SUBITEMHITTEST);
    EXPECT_EQ(info.iSubItem, 1);  // x 120 is 160 into the columns
    // The columns do not fit, so the width shown ends before the vertical bar's place: no
    // vertical bar is needed for three rows.
    EXPECT_EQ(HeaderRect().right, 200);
}

}  // namespace
}  // namespace controls::testing
