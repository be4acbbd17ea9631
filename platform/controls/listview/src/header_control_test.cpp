// The header control on its own: its items, its layout, a click, and a divider dragged with
// and without HDS_FULLDRAG.
#include "test_support.h"
#include "win/clock.h"

namespace controls::testing {
namespace {

namespace input = win::input;

// These tests drive a header control with window messages and simulated mouse input, then check
// values read back from it, the notifications its parent recorded, or the colors of single pixels.
// Each test first calls MakeHeader, which leaves three items of width 100, so the dividers start
// at x = 100, 200 and 300 and the mouse positions follow from that. Input is pumped until idle
// before its effects are checked. A test that needs another style destroys the first header and
// makes a new one.
class HeaderTest : public ListViewTest {
protected:
    // The items fill 0 to 300 of a control 400 wide, which leaves a strip at the right without an
    // item for hit testing.
    HWND MakeHeader(DWORD style) {
        m_header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 400,
                                   24, m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)),
                                   nullptr, nullptr);
        for (int i = 0; i < 3; ++i) {
            // The string is a named local because pszText needs a writable pointer that stays
            // valid until the insert message returns.
            std::u16string text = u"Column " + base::Utf8ToUtf16(std::to_string(i));
            HDITEMW item;
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
            item.pszText = text.data();
            item.cxy = 100;
            // The values 10, 11 and 12 differ from the indexes, so a test can tell an item's
            // lParam from its position.
            item.lParam = 10 + i;
            EXPECT_EQ(SendMessageW(m_header, HDM_INSERTITEMW, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(&item)),
                      i);
        }
        // Notifications from the setup are dropped, so the exact lists compared later start empty.
        ClearNotes();
        return m_header;
    }
    int Width(int index) {
        HDITEMW item;
        item.mask = HDI_WIDTH;
        SendMessageW(m_header, HDM_GETITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }
    HWND m_header = nullptr;
};

TEST_F(HeaderTest, ItemsAreInsertedReadChangedAndDeleted) {
    MakeHeader(HDS_BUTTONS);
    EXPECT_EQ(SendMessageW(m_header, HDM_GETITEMCOUNT, 0, 0), 3);
    WCHAR text[32] = {};
    HDITEMW item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT;
    // HDI_TEXT copies into the caller's buffer, so pointer and capacity must be set before the
    // message is sent.
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(m_header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), u"Column 1");
    EXPECT_EQ(item.cxy, 100);
    EXPECT_EQ(item.lParam, 11);
    RECT r;
    ASSERT_TRUE(SendMessageW(m_header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
    // Two items of width 100 come before item 2, so it spans 200 to 300.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right, 300);

    // Changing an item is announced (refusable) and reported.
    HDITEMW change;
    change.mask = HDI_WIDTH;
    change.cxy = 60;
    ASSERT_TRUE(SendMessageW(m_header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
    ExpectNotes(Notes(), {{HDN_ITEMCHANGINGW, 0}, {HDN_ITEMCHANGEDW, 0}});
    EXPECT_EQ(Notes()[1].width, 60);
    EXPECT_EQ(Notes()[1].from, m_header);
    // From here the parent answers TRUE to HDN_ITEMCHANGINGW, which refuses the change; for other
    // codes it gives no answer of its own.
    Parent::Get().answer = [](NMHDR* h) -> std::optional<LRESULT> {
        return h->code == HDN_ITEMCHANGINGW ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    change.cxy = 10;
    EXPECT_FALSE(SendMessageW(m_header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
    // The refused width of 10 must leave the 60 set before it.
    EXPECT_EQ(Width(0), 60);

    ASSERT_TRUE(SendMessageW(m_header, HDM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessageW(m_header, HDM_GETITEMCOUNT, 0, 0), 2);
    // Two items remain, so index 5 is out of range and the delete fails.
    EXPECT_FALSE(SendMessageW(m_header, HDM_DELETEITEM, 5, 0));
}

TEST_F(HeaderTest, LayoutPutsItAtTheTopAndTakesItsHeight) {
    MakeHeader(0);
    RECT area{5, 10, 305, 200};
    WINDOWPOS place;
    // HDLAYOUT holds pointers, so the header writes straight into area and place, and the same
    // struct serves again once area is reset below.
    HDLAYOUT layout{&area, &place};
    ASSERT_TRUE(SendMessageW(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(place.x, 5);
    EXPECT_EQ(place.y, 10);
    EXPECT_EQ(place.cx, 300);
    // The exact height is left open: only a lower bound is checked, and the area's top must move
    // down by whatever height was reported.
    EXPECT_GT(place.cy, 12);
    EXPECT_EQ(area.top, 10 + place.cy);

    // A hidden header takes no height, so the area keeps its top at 0.
    SetWindowLongPtrW(m_header, GWL_STYLE, GetWindowLongPtrW(m_header, GWL_STYLE) | HDS_HIDDEN);
    area = RECT{0, 0, 100, 100};
    ASSERT_TRUE(SendMessageW(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(place.cy, 0);
    EXPECT_EQ(area.top, 0);
}

TEST_F(HeaderTest, HitTestingTellsItemsFromDividers) {
    MakeHeader(0);
    struct Case {
        POINT pt;
        int item;
        UINT flags;
    };
    // A divider belongs to the item on its left and can be hit from both sides: x = 98 is 2 before
    // the edge at 100 and gives item 0, x = 203 is 3 past the edge at 200 and gives item 1. x =
    // 350 is past the last item, and y = 40 is below the 24 high control.
    for (const Case& c : {Case{{50, 10}, 0, HHT_ONHEADER}, Case{{98, 10}, 0, HHT_ONDIVIDER},
                          Case{{203, 10}, 1, HHT_ONDIVIDER}, Case{{250, 10}, 2, HHT_ONHEADER},
                          Case{{350, 10}, -1, HHT_NOWHERE}, Case{{50, 40}, -1, HHT_BELOW}}) {
        HDHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(SendMessageW(m_header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item)
            << c.pt.x;
        EXPECT_EQ(info.flags, c.flags) << c.pt.x;
    }
}

TEST_F(HeaderTest, AClickCountsOnlyWhenReleasedOverThePressedItem) {
    MakeHeader(HDS_BUTTONS);
    input::Click(m_header, POINT{150, 10});
    input::PumpUntilIdle();
    ExpectNotes(Notes(), {{HDN_ITEMCLICKW, 1}});
    EXPECT_EQ(Notes()[0].from, m_header);
    ClearNotes();
    // Moving the clock past the double-click time keeps the next press from pairing with the
    // previous click.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // Pressed on item 1, released over item 2: no click.
    input::Drag(m_header, POINT{150, 10}, POINT{250, 10}, 2);
    input::PumpUntilIdle();
    EXPECT_TRUE(Notes().empty());

    // Without HDS_BUTTONS the items are not buttons.
    DestroyWindow(m_header);
    MakeHeader(0);
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::Click(m_header, POINT{150, 10});
    input::PumpUntilIdle();
    EXPECT_TRUE(Notes().empty());
}

TEST_F(HeaderTest, APressedItemLooksPressed) {
    MakeHeader(HDS_BUTTONS);
    input::PumpUntilIdle();
    // x = 190 lies in item 1, which spans 100 to 200, so this pixel follows that item's state
    // through the test.
    EXPECT_EQ(Pixel(m_header, POINT{190, 4}), GetSysColor(COLOR_BTNFACE));
    POINT screen{150, 10};
    // The queue functions take screen coordinates. Press and release are queued separately so that
    // the pixel can be read while the button is still down.
    ClientToScreen(m_header, &screen);
    win::QueueMouseMove(screen);
    win::QueueMouseButton(win::MouseButton::kLeft, true, screen);
    input::PumpUntilIdle();
    EXPECT_EQ(Pixel(m_header, POINT{190, 4}), GetSysColor(COLOR_3DLIGHT));
    win::QueueMouseButton(win::MouseButton::kLeft, false, screen);
    input::PumpUntilIdle();
    // Released, it is hot again: the pointer is still over it.
    EXPECT_EQ(Pixel(m_header, POINT{190, 4}), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(HeaderTest, TheHeadingUnderThePointerIsHotUntilThePointerLeaves) {
    MakeHeader(HDS_BUTTONS);
    input::MoveMouse(m_header, POINT{150, 10});
    input::PumpUntilIdle();
    EXPECT_EQ(Pixel(m_header, POINT{190, 4}), GetSysColor(COLOR_BTNHIGHLIGHT));
    // x = 290 lies in item 2; sampling both items shows that the hot look moves from one to the
    // other.
    EXPECT_EQ(Pixel(m_header, POINT{290, 4}), GetSysColor(COLOR_BTNFACE));
    input::MoveMouse(m_header, POINT{250, 10});
    input::PumpUntilIdle();
    EXPECT_EQ(Pixel(m_header, POINT{190, 4}), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(m_header, POINT{290, 4}), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Out of the header: the next look at the cursor ends the hot look.
    input::MoveMouse(m_parent, POINT{200, 200});
    input::PumpUntilIdle();
    // Time has to pass and the queue be pumped again before the header notices that the pointer
    // has gone.
    win::AdvanceTimeForTesting(200);
    input::PumpUntilIdle();
    EXPECT_EQ(Pixel(m_header, POINT{290, 4}), GetSysColor(COLOR_BTNFACE));
}

TEST_F(HeaderTest, DraggingADividerTracksThenChangesTheWidth) {
    // Full drag: the width changes with every move.
    MakeHeader(HDS_FULLDRAG);
    // Two steps put the pointer at 120 and then 140, so there are two pairs of change
    // notifications, with widths 120 and 140.
    input::Drag(m_header, POINT{100, 10}, POINT{140, 10}, 2);
    input::PumpUntilIdle();
    ExpectNotes(Notes(), {{HDN_BEGINTRACKW, 0},
                          {HDN_ITEMCHANGINGW, 0},
                          {HDN_ITEMCHANGEDW, 0},
                          {HDN_ITEMCHANGINGW, 0},
                          {HDN_ITEMCHANGEDW, 0},
                          {HDN_ENDTRACKW, 0}});
    EXPECT_EQ(Notes()[2].width, 120);
    EXPECT_EQ(Width(0), 140);

    // Without it: tracking is reported, and the width changes once, at the end.
    DestroyWindow(m_header);
    MakeHeader(0);
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // The divider at 200 moves to 175 and then 150. Item 1 starts at 100, so the tracked widths
    // are 75 and 50.
    input::Drag(m_header, POINT{200, 10}, POINT{150, 10}, 2);
    input::PumpUntilIdle();
    ExpectNotes(Notes(), {{HDN_BEGINTRACKW, 1},
                          {HDN_TRACKW, 1},
                          {HDN_TRACKW, 1},
                          {HDN_ENDTRACKW, 1},
                          {HDN_ITEMCHANGINGW, 1},
                          {HDN_ITEMCHANGEDW, 1}});
    EXPECT_EQ(Notes()[1].width, 75);
    EXPECT_EQ(Width(1), 50);
    EXPECT_EQ(Width(0), 100);

    // A width never goes below nothing.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // Item 1 now spans 100 to 150. Dragging its right edge to 20 would give 20 - 100 = -80, which
    // is held at 0.
    input::Drag(m_header, POINT{150, 10}, POINT{20, 10}, 2);
    input::PumpUntilIdle();
    EXPECT_EQ(Width(1), 0);
}

TEST_F(HeaderTest, DoubleClickingADividerIsReported) {
    MakeHeader(HDS_BUTTONS);
    input::DoubleClick(m_header, POINT{200, 10});
    input::PumpUntilIdle();
    // Filtering to these two codes ignores any tracking notifications from the presses, yet still
    // proves that no item click was sent, although HDS_BUTTONS is set.
    ExpectNotes(NotesOf({HDN_DIVIDERDBLCLICKW, HDN_ITEMCLICKW}), {{HDN_DIVIDERDBLCLICKW, 1}});
}

}  // namespace
}  // namespace controls::testing
