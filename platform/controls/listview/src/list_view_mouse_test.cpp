// The list view driven with the mouse through the input API: selection by click, Ctrl-click
// and Shift-click, dragging, double and right clicks, the header's click and divider, and the
// scroll bar and wheel.
#include "test_support.h"
#include "win/clock.h"

namespace controls::testing {
namespace {

using win::MouseButton;
namespace input = win::input;

class ListViewMouseTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        ASSERT_TRUE(MakeList(LVS_REPORT));
        InsertColumn(0, u"Name", 120);
        InsertColumn(1, u"Size", 80);
        InsertNumbered(6);
        ClearNotes();
    }
    // The middle of an item's label.
    POINT At(int item) { return Center(ItemRect(item, LVIR_LABEL)); }
    void Click(int item, unsigned modifiers = input::kNoModifier) {
        input::Click(m_list, At(item), MouseButton::kLeft, modifiers);
        input::PumpUntilIdle();
        // Keeps the next click from making a double click with this one.
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    }
    std::vector<Note> SelectionNotes() {
        return NotesOf({LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK, NM_SETFOCUS});
    }
};

constexpr UINT kSF = LVIS_SELECTED | LVIS_FOCUSED;
constexpr UINT kS = LVIS_SELECTED;
constexpr UINT kF = LVIS_FOCUSED;

TEST_F(ListViewMouseTest, AClickFocusesTheListSelectsTheItemAndReportsTheClick) {
    Click(2);
    EXPECT_EQ(GetFocus(), m_list);
    ExpectNotes(SelectionNotes(), {{NM_SETFOCUS},
                                   {LVN_ITEMCHANGING, 2, kSF, 0u},
                                   {LVN_ITEMCHANGED, 2, kSF, 0u},
                                   {NM_CLICK, 2}});
    Note click = NotesOf({NM_CLICK}).front();
    EXPECT_EQ(click.action.x, At(2).x);
    EXPECT_EQ(click.action.y, At(2).y);
    EXPECT_EQ(click.sub_item, 0);

    // Another item: the first loses its selection, then the new one is announced, and the
    // focus leaving the first is reported inside that change, as Windows does.
    ClearNotes();
    Click(4);
    ExpectNotes(SelectionNotes(), {{LVN_ITEMCHANGING, 2, kF, kSF},
                                   {LVN_ITEMCHANGED, 2, kF, kSF},
                                   {LVN_ITEMCHANGING, 4, kSF, 0u},
                                   {LVN_ITEMCHANGING, 2, 0u, kF},
                                   {LVN_ITEMCHANGED, 2, 0u, kF},
                                   {LVN_ITEMCHANGED, 4, kSF, 0u},
                                   {NM_CLICK, 4}});
    EXPECT_EQ(Selected(), std::vector<int>{4});
    EXPECT_EQ(Focused(), 4);
}

TEST_F(ListViewMouseTest, ControlClickTogglesAndShiftClickSelectsTheRange) {
    Click(1);
    Click(3, input::kControl);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Focused(), 3);
    Click(1, input::kControl);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(Focused(), 1);
    // The range runs from the last Ctrl-clicked item (the selection mark).
    Click(4, input::kShift);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
    Click(2, input::kShift);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Send(LVM_GETSELECTIONMARK), 1);
    // Ctrl+Shift adds the range to what is selected.
    Click(5, input::kControl);
    Click(0, input::kControl | input::kShift);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ListViewMouseTest, SingleSelectionIgnoresTheModifiers) {
    DestroyWindow(m_list);
    ASSERT_TRUE(MakeList(LVS_REPORT | LVS_SINGLESEL));
    InsertColumn(0, u"Name", 120);
    InsertNumbered(4);
    Click(0);
    Click(2, input::kControl);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    Click(3, input::kShift);
    EXPECT_EQ(Selected(), std::vector<int>{3});
}

TEST_F(ListViewMouseTest, AClickOnOneOfSeveralSelectedItemsKeepsThemUntilTheRelease) {
    Click(1);
    Click(3, input::kShift);
    ASSERT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    // Pressing keeps all three (a drag would take them all); releasing over it selects it alone.
    input::MoveMouse(m_list, At(2));
    win::QueueMouseButton(MouseButton::kLeft, true, [&] {
        POINT p = At(2);
        ClientToScreen(m_list, &p);
        return p;
    }());
    input::PumpUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Focused(), 2);
    win::QueueMouseButton(MouseButton::kLeft, false, [&] {
        POINT p = At(2);
        ClientToScreen(m_list, &p);
        return p;
    }());
    input::PumpUntilIdle();
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(ListViewMouseTest, AClickOnEmptySpaceDeselectsAndReportsNoItem) {
    Click(1);
    Click(3, input::kControl);
    ClearNotes();
    RECT last = ItemRect(5);
    input::Click(m_list, POINT{40, last.bottom + 20});
    input::PumpUntilIdle();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Focused(), 3);  // the focus stays where it was
    ASSERT_EQ(NotesOf({NM_CLICK}).size(), 1u);
    EXPECT_EQ(NotesOf({NM_CLICK}).front().item, -1);
}

TEST_F(ListViewMouseTest, WithoutFullRowSelectionOnlyTheFirstColumnSelects) {
    POINT sub_item{160, At(2).y};
    input::Click(m_list, sub_item);
    input::PumpUntilIdle();
    EXPECT_TRUE(Selected().empty());
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    ClearNotes();
    input::Click(m_list, sub_item);
    input::PumpUntilIdle();
    EXPECT_EQ(Selected(), std::vector<int>{2});
    ASSERT_EQ(NotesOf({NM_CLICK}).size(), 1u);
    EXPECT_EQ(NotesOf({NM_CLICK}).front().sub_item, 1);
}

TEST_F(ListViewMouseTest, DraggingPastTheThresholdBeginsADragInsteadOfAClick) {
    int threshold = GetSystemMetrics(SM_CXDRAG);
    POINT start = At(1);
    // Within the threshold it is still a click.
    input::Drag(m_list, start, POINT{start.x + threshold, start.y}, 2);
    input::PumpUntilIdle();
    EXPECT_TRUE(NotesOf({LVN_BEGINDRAG}).empty());
    EXPECT_EQ(NotesOf({NM_CLICK}).size(), 1u);
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);

    ClearNotes();
    input::Drag(m_list, At(3), POINT{At(3).x + 40, At(3).y + 30}, 4);
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({LVN_BEGINDRAG, NM_CLICK}), {{LVN_BEGINDRAG, 3}});
    Note drag = NotesOf({LVN_BEGINDRAG}).front();
    EXPECT_EQ(drag.action.x, At(3).x);  // where the button went down
    EXPECT_EQ(drag.action.y, At(3).y);
    EXPECT_EQ(drag.param, 3);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(GetCapture(), nullptr);  // the list let the mouse go to the drag's handler

    ClearNotes();
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::Drag(m_list, At(0), POINT{At(0).x, At(0).y + 25}, 3, MouseButton::kRight);
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({LVN_BEGINRDRAG, NM_RCLICK, kContextMenu}), {{LVN_BEGINRDRAG, 0}});
}

TEST_F(ListViewMouseTest, ADoubleClickReportsTheClickThenTheDoubleClickAndActivation) {
    input::DoubleClick(m_list, At(2));
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE}),
                {{NM_CLICK, 2}, {NM_DBLCLK, 2}, {LVN_ITEMACTIVATE, 2}});
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ClearNotes();
    input::DoubleClick(m_list, POINT{40, ItemRect(5).bottom + 30});
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE}),
                {{NM_CLICK, -1}, {NM_DBLCLK, -1}});
}

TEST_F(ListViewMouseTest, ARightClickSelectsReportsItThenAsksForTheContextMenu) {
    Click(1);
    Click(2, input::kControl);
    ClearNotes();
    // On a selected item the selection stays; the focus moves to it.
    input::RightClick(m_list, At(1));
    input::PumpUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Focused(), 1);
    ExpectNotes(NotesOf({NM_RCLICK, kContextMenu}), {{NM_RCLICK, 1}, {kContextMenu}});
    Note menu = NotesOf({kContextMenu}).front();
    POINT screen = At(1);
    ClientToScreen(m_list, &screen);
    EXPECT_EQ(menu.from, m_list);
    EXPECT_EQ(menu.action.x, screen.x);
    EXPECT_EQ(menu.action.y, screen.y);

    // On another item it selects that one alone.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::RightClick(m_list, At(4));
    input::PumpUntilIdle();
    EXPECT_EQ(Selected(), std::vector<int>{4});

    // A parent that handles NM_RCLICK gets no WM_CONTEXTMENU.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ClearNotes();
    Parent::Get().answer = [](NMHDR* h) -> std::optional<LRESULT> {
        return h->code == NM_RCLICK ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    input::RightClick(m_list, At(4));
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({NM_RCLICK, kContextMenu}), {{NM_RCLICK, 4}});

    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ClearNotes();
    input::DoubleClick(m_list, At(4), MouseButton::kRight);
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({NM_RCLICK, NM_RDBLCLK}), {{NM_RCLICK, 4}, {NM_RDBLCLK, 4}});
}

TEST_F(ListViewMouseTest, AHeaderClickBecomesAColumnClick) {
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    input::Click(header, POINT{150, 8});
    input::PumpUntilIdle();
    ExpectNotes(NotesOf({HDN_ITEMCLICKW, LVN_COLUMNCLICK}),
                {{HDN_ITEMCLICKW, 1}, {LVN_COLUMNCLICK, -1, std::nullopt, std::nullopt, 1}});
    EXPECT_EQ(NotesOf({LVN_COLUMNCLICK}).front().from, m_list);

    // LVS_NOSORTHEADER: the headings are not buttons.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ClearNotes();
    LONG_PTR style = GetWindowLongPtrW(m_list, GWL_STYLE);
    SetWindowLongPtrW(m_list, GWL_STYLE, style | LVS_NOSORTHEADER);
    input::Click(header, POINT{150, 8});
    input::PumpUntilIdle();
    EXPECT_TRUE(NotesOf({HDN_ITEMCLICKW, LVN_COLUMNCLICK}).empty());
}

TEST_F(ListViewMouseTest, DraggingADividerResizesTheColumnAndTheRowsFollow) {
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    input::Drag(header, POINT{120, 8}, POINT{150, 8}, 3);
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 150);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 80);
    EXPECT_EQ(ItemRect(0, LVIR_LABEL).right, 150);
    EXPECT_EQ(ItemRect(0).right, 230);
    std::vector<Note> track = NotesOf({HDN_BEGINTRACKW, HDN_ENDTRACKW});
    ExpectNotes(track, {{HDN_BEGINTRACKW, 0}, {HDN_ENDTRACKW, 0}});
    EXPECT_EQ(track.back().width, 150);
    std::vector<Note> changed = NotesOf({HDN_ITEMCHANGEDW});
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back().width, 150);
    EXPECT_TRUE(NotesOf({LVN_COLUMNCLICK}).empty());
    // A width the user set stays when the list changes size or gets more items.
    MoveWindow(m_list, 10, 10, 420, 260, TRUE);
    InsertNumbered(3);
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 150);

    // A parent that refuses the track keeps the width.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    Parent::Get().answer = [](NMHDR* h) -> std::optional<LRESULT> {
        return h->code == HDN_BEGINTRACKW ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    input::Drag(header, POINT{150, 8}, POINT{100, 8}, 3);
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 150);
}

TEST_F(ListViewMouseTest, DoubleClickingADividerFitsTheColumnToItsTexts) {
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    input::DoubleClick(header, POINT{120, 8});
    input::PumpUntilIdle();
    int width = static_cast<int>(Send(LVM_GETCOLUMNWIDTH, 0));
    EXPECT_LT(width, 120);
    EXPECT_GT(width, Send(LVM_GETSTRINGWIDTHW, 0, u"item 5"));
}

TEST_F(ListViewMouseTest, LosingTheFocusIsReported) {
    Click(1);
    ClearNotes();
    SetFocus(m_parent);
    ExpectNotes(NotesOf({NM_SETFOCUS, NM_KILLFOCUS}), {{NM_KILLFOCUS}});
    EXPECT_EQ(Notes().front().from, m_list);
}

TEST_F(ListViewMouseTest, TheWheelTurnsTheColumnsOfTheListView) {
    DestroyWindow(m_list);
    ASSERT_TRUE(MakeList(LVS_LIST, 300, 100));
    InsertNumbered(60);
    int per_column = 0;
    while (ItemRect(per_column).left == ItemRect(0).left) {
        ++per_column;
    }
    SetFocus(m_list);  // the wheel goes to the focus
    input::Wheel(m_list, POINT{50, 40}, -WHEEL_DELTA);
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), per_column);
    // Dragging the horizontal bar's thumb (at the track's start again, after the left arrow)
    // to the far end shows the last column. The bar lies below the client area.
    Send(WM_HSCROLL, 6 /* SB_LEFT */);
    RECT client;
    GetClientRect(m_list, &client);
    int arrow = GetSystemMetrics(SM_CXHSCROLL);
    int y = client.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2;
    input::Drag(m_list, POINT{arrow + 4, y}, POINT{client.right + 200, y}, 4);
    input::PumpUntilIdle();
    RECT last = ItemRect(59);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
}

TEST_F(ListViewMouseTest, TheScrollBarThumbAndTheWheelScrollTheRows) {
    DestroyWindow(m_list);
    ASSERT_TRUE(MakeList(LVS_REPORT, 300, 200));
    InsertColumn(0, u"Name", 120);
    InsertNumbered(100);
    RECT client;
    GetClientRect(m_list, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The bar lies right of the client area, its arrows at its ends.
    int x = client.right + bar / 2;
    // The thumb starts at the top of the track; dragging it half the track scrolls about half.
    input::Drag(m_list, POINT{x, bar + 4}, POINT{x, bar + 4 + (client.bottom - 2 * bar) / 2}, 5);
    input::PumpUntilIdle();
    int top = static_cast<int>(Send(LVM_GETTOPINDEX));
    EXPECT_GT(top, 30);
    EXPECT_LT(top, 60);
    EXPECT_TRUE(Selected().empty());  // a press on the bar is not a press on the items

    // Three rows a notch, both ways.
    input::Wheel(m_list, POINT{50, 100}, -WHEEL_DELTA);
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), top + 3);
    input::Wheel(m_list, POINT{50, 100}, 2 * WHEEL_DELTA);
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), top - 3);

    // A press on the track below the thumb turns a page.
    int page = static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
    int before = static_cast<int>(Send(LVM_GETTOPINDEX));
    input::Click(m_list, POINT{x, client.bottom - bar - 3});
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), before + page);
    // The arrows step a row each way.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::Click(m_list, POINT{x, client.bottom - bar / 2});
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), before + page + 1);
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    input::Click(m_list, POINT{x, bar / 2});
    input::PumpUntilIdle();
    EXPECT_EQ(Send(LVM_GETTOPINDEX), before + page);
    EXPECT_TRUE(Selected().empty());
    // WM_VSCROLL works as on Windows.
    Send(WM_VSCROLL, 7 /* SB_BOTTOM */);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 100 - page);
}

}  // namespace
}  // namespace controls::testing
