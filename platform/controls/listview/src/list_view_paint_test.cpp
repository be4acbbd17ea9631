// Pixels in a few telling places: a selected item's highlight with and without the focus, the
// report header, an image at its item's place, a right-aligned column; and snapshots of the
// four views for looking at.
#include "test_support.h"

namespace controls::testing {
namespace {

// Makes one opaque square for each colour, with image indexes in the order of the colours. A
// COLORREF keeps red in its lowest byte, while the 32-bit pixels have it above green and blue, so
// the channels are put together anew: kRed becomes 0xFFDC1E1E. ImageList_Add copies the pixels, so
// each bitmap can be deleted at once.
HIMAGELIST SolidImages(int size, std::initializer_list<COLORREF> colors) {
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, 0, 1);
    for (COLORREF color : colors) {
        std::vector<std::uint32_t> bits(
            static_cast<std::size_t>(size * size),
            0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
        HBITMAP bitmap = CreateBitmap(size, size, 1, 32, bits.data());
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    return list;
}

constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(30, 60, 220);

class ListViewPaintTest : public ListViewTest {
protected:
    // A list of a few named items with images, in the given view.
    void Fill(DWORD view, int width = 320, int height = 220) {
        ASSERT_TRUE(MakeList(view | LVS_SHOWSELALWAYS, width, height));
        Send(LVM_SETIMAGELIST, LVSIL_NORMAL, SolidImages(32, {kRed, kBlue}));
        Send(LVM_SETIMAGELIST, LVSIL_SMALL, SolidImages(16, {kRed, kBlue}));
        // The columns end at 130, 200 and 290. The tests below compute their sample points from
        // these edges, so a change of width here means changing those points too.
        InsertColumn(0, u"Name", 130);
        InsertColumn(1, u"Size", 70, LVCFMT_RIGHT);
        InsertColumn(2, u"Type", 90);
        const char16_t* names[] = {u"Plan.dxf",     u"Elevation north.dxf",           u"Details",
                                   u"Blocks",       u"Site survey 2021.dwg",          u"Notes.txt",
                                   u"Sections.dxf", u"A rather long drawing name.dxf"};
        for (int i = 0; i < 8; ++i) {
            // The images alternate, so even items are red and odd ones blue, which the image test
            // relies on. The sizes run from "37 KB" for item 0 to "296 KB" for item 7.
            Insert(names[i], i, i, i % 2);
            SetSubItem(i, 1, base::Utf8ToUtf16(std::to_string((i + 1) * 37)) + u" KB");
            SetSubItem(i, 2, i % 2 ? u"Folder" : u"Drawing");
        }
    }
    RECT Inset(RECT r, int d) {
        InflateRect(&r, -d, -d);
        return r;
    }
    // Selects items 1 and 4 and focuses item 1. The list takes the keyboard focus first, so that
    // the selection has the highlight colour, not the unfocused one.
    void SelectSome() {
        SetFocus(m_list);
        SetState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetState(4, LVIS_SELECTED, LVIS_SELECTED);
    }
};

TEST_F(ListViewPaintTest, ASelectedItemShowsTheHighlightOnlyWhileFocusedOrShowSelAlways) {
    Fill(LVS_REPORT);
    SetFocus(m_list);
    SetState(2, LVIS_SELECTED, LVIS_SELECTED);
    Paint();
    RECT label = ItemRect(2, LVIR_LABEL);
    // Sampled near the label's right end, because a pixel within the text could have the text's
    // colour and not the fill's.
    POINT inside{label.right - 4, label.top + 2};  // past the text
    // The three states are checked at the same point, so only the focus and the style can account
    // for the change. The pixel in item 3 shows that the highlight stays within its own row.
    EXPECT_EQ(Pixel(m_list, inside), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(m_list, POINT{label.right - 4, ItemRect(3).top + 2}),
              GetSysColor(COLOR_WINDOW));

    // Unfocused with LVS_SHOWSELALWAYS: the lighter face colour.
    SetFocus(m_parent);
    Paint();
    EXPECT_EQ(Pixel(m_list, inside), GetSysColor(COLOR_BTNFACE));

    // Without it the selection does not show.
    LONG_PTR style = GetWindowLongPtrW(m_list, GWL_STYLE);
    SetWindowLongPtrW(m_list, GWL_STYLE, style & ~LVS_SHOWSELALWAYS);
    Paint();
    EXPECT_EQ(Pixel(m_list, inside), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListViewPaintTest, FullRowSelectionHighlightsEveryColumn) {
    Fill(LVS_REPORT);
    SetFocus(m_list);
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    Paint();
    RECT row = ItemRect(0);
    // 285 pixels into the row, 5 short of the last column's edge at 290 and past the short word
    // there. The same point is checked without and with full-row selection.
    POINT in_type_column{row.left + 130 + 70 + 85, row.top + 2};
    EXPECT_EQ(Pixel(m_list, in_type_column), GetSysColor(COLOR_WINDOW));
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    Paint();
    EXPECT_EQ(Pixel(m_list, in_type_column), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ListViewPaintTest, TheReportHeaderShowsItsHeadingsAndTheColumnsTheirAlignment) {
    Fill(LVS_REPORT);
    Paint();
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    RECT rect;
    GetClientRect(header, &rect);
    // The name heading ends at 130, so this point lies inside it but clear of the word at its
    // left, and shows the plain face.
    EXPECT_EQ(Pixel(header, POINT{125, 3}), GetSysColor(COLOR_BTNFACE));
    RECT heading{0, 0, 60, rect.bottom - 1};
    EXPECT_GT(CountDark(header, heading), 5);
    RECT divider = ItemRect(0);  // under the header, the rows begin
    // The first row must begin exactly where the header window ends, with neither a gap nor an
    // overlap.
    EXPECT_EQ(divider.top, rect.bottom);

    // The size column (130 to 200) is right-aligned: "37 KB" sits at the cell's right end.
    RECT row = ItemRect(0);
    RECT left_part{row.left + 131, row.top, row.left + 150, row.bottom};
    RECT right_part{row.left + 175, row.top, row.left + 200, row.bottom};
    // Both halves are needed: dark pixels at the right alone would also be found if the text
    // filled the cell, and the empty left part rules that out.
    EXPECT_EQ(CountDark(m_list, left_part), 0);
    EXPECT_GT(CountDark(m_list, right_part), 5);
}

TEST_F(ListViewPaintTest, ImagesAreDrawnWhereTheirItemsAre) {
    Fill(LVS_ICON);
    Paint();
    RECT red = ItemRect(0, LVIR_ICON);
    RECT blue = ItemRect(1, LVIR_ICON);
    EXPECT_EQ(Pixel(m_list, Center(red)), kRed);
    // All 1024 pixels must have the exact colour, so an image that is shifted, scaled or blended
    // fails. Fill selects nothing, so no highlight is mixed in.
    EXPECT_EQ(CountColor(m_list, red, kRed), 32 * 32);
    EXPECT_EQ(CountColor(m_list, blue, kBlue), 32 * 32);
    // Two pixels left of the image the background must show, which catches an image drawn too far
    // to the left.
    EXPECT_EQ(Pixel(m_list, POINT{red.left - 2, red.top + 5}), GetSysColor(COLOR_WINDOW));

    SetView(LVS_SMALLICON);
    Paint();
    RECT small = ItemRect(1, LVIR_ICON);
    EXPECT_EQ(small.right - small.left, 16);
    EXPECT_EQ(CountColor(m_list, small, kBlue), 16 * 16);
}

TEST_F(ListViewPaintTest, ScrollBarsAppearWhenTheItemsDoNotFit) {
    // With a height of 120, the header and eight rows do not fit, which brings up the vertical
    // bar.
    Fill(LVS_REPORT, 320, 120);
    Paint();
    ASSERT_TRUE(GetWindowLongW(m_list, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(m_list, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The bar lies right of the client area, in the frame: its face and its thumb.
    RECT track{client.right, 30, client.right + bar, client.bottom};
    int face = CountColor(m_list, track, GetSysColor(COLOR_BTNFACE));
    int thumb = CountColor(m_list, track, GetSysColor(COLOR_SCROLLBAR));
    EXPECT_GT(face, 0);
    EXPECT_GT(thumb, 0);
    // The rows end where the bar begins: the client area is the window less its frame and
    // the bar.
    RECT window;
    GetWindowRect(m_list, &window);
    POINT origin{0, 0};
    ClientToScreen(m_list, &origin);
    int frame = origin.x - window.left;
    // The distance from the window's left edge to the client origin is one frame width. Taken for
    // both sides, frame, client area, bar and frame must add up to the whole window.
    EXPECT_EQ(frame + client.right + bar + frame, window.right - window.left);
}

TEST_F(ListViewPaintTest, NothingIsPaintedWhileRedrawIsOffAndAllOnceItIsBackOn) {
    ASSERT_TRUE(MakeList(LVS_REPORT));
    InsertColumn(0, u"Name", 130);
    Paint();
    RECT first_row{0, 20, 130, 40};  // under the header, where the first row goes
    Send(WM_SETREDRAW, FALSE);
    for (int i = 0; i < 50; ++i) {
        Insert(u"hidden while inserted");
    }
    // Painting is asked for while redraw is off, so the empty first row shows that the list itself
    // holds back and not merely that nobody asked.
    Paint();
    EXPECT_EQ(CountDark(m_list, first_row), 0);
    Send(WM_SETREDRAW, TRUE);
    Paint();
    EXPECT_GT(CountDark(m_list, first_row), 10);
}

TEST_F(ListViewPaintTest, ANewColourSchemeRepaintsWithItsColours) {
    Fill(LVS_REPORT);
    SetFocus(m_list);
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    Paint();
    RECT label = ItemRect(0, LVIR_LABEL);
    POINT inside{label.right - 4, label.top + 2};
    ASSERT_EQ(Pixel(m_list, inside), GetSysColor(COLOR_HIGHLIGHT));
    const std::pair<int, COLORREF> green[] = {{COLOR_HIGHLIGHT, RGB(0, 160, 60)}};
    // Only the highlight colour is replaced. The message after it tells the list, and the same
    // pixel must then change without the selection being touched.
    gdi::SetSysColorsForTesting(green);
    Send(WM_SYSCOLORCHANGE);
    Paint();
    // An EXPECT does not leave the test when it fails, so the line after it still runs and ends
    // the colour override.
    EXPECT_EQ(Pixel(m_list, inside), RGB(0, 160, 60));
    gdi::SetSysColorsForTesting({});
}

TEST_F(ListViewPaintTest, ADisabledListIsGreyed) {
    Fill(LVS_REPORT);
    EnableWindow(m_list, FALSE);
    Paint();
    RECT row = ItemRect(7);
    // Ten pixels under the last row no item is drawn, so this shows the list's own background,
    // grey while disabled and the window colour once enabled.
    POINT empty{row.left + 5, row.bottom + 10};  // below the last item
    EXPECT_EQ(Pixel(m_list, empty), GetSysColor(COLOR_BTNFACE));
    RECT label = ItemRect(0, LVIR_LABEL);
    EXPECT_EQ(CountDark(m_list, label), 0);  // grey text only
    EnableWindow(m_list, TRUE);
    Paint();
    EXPECT_EQ(Pixel(m_list, empty), GetSysColor(COLOR_WINDOW));
    EXPECT_GT(CountDark(m_list, label), 5);
}

TEST_F(ListViewPaintTest, SnapshotsOfTheFourViews) {
    struct View {
        DWORD style;
        const char* name;
    };
    for (const View& v : {View{LVS_ICON, "icons"}, View{LVS_SMALLICON, "small_icons"},
                          View{LVS_LIST, "list"}, View{LVS_REPORT, "report"}}) {
        // Each view gets a new list, so the one from the round before is destroyed first.
        if (m_list) {
            DestroyWindow(m_list);
        }
        Fill(v.style);
        // Set for all four views, though only the report view draws grid lines.
        Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
        SelectSome();
        std::string path = SnapshotPath(std::string("listview_") + v.name + ".png");
        ASSERT_TRUE(win::SnapshotWindow(m_list, path)) << path;
        // A size limit only catches a picture that is practically empty; the highlight count below
        // looks at the content.
        EXPECT_GT(std::filesystem::file_size(path), 500u);
        // The focused item's highlight is in the snapshot's source, the window's surface.
        RECT label = ItemRect(1, LVIR_LABEL);
        EXPECT_GT(CountColor(m_list, label, GetSysColor(COLOR_HIGHLIGHT)), 10) << v.name;
    }
}

}  // namespace
}  // namespace controls::testing
