/*
 * Drives list boxes through posted mouse and key input and through LB_* messages, then compares
 * the selection, the scroll position, painted pixels and the notifications recorded for the
 * parent. Tests build a list with the fixture's helper, pump so that input and painting are
 * handled, and only then ask the list for its state. Row positions come from the height the list
 * reports, so the tests don't depend on a font. Simulated time is shared by the clicks and the
 * typing, so tests move it on where two inputs must not be taken together.
 */
#include "controls/list_box.h"

#include "test_support.h"

namespace controls::testing {
namespace {

using win::input::Click;
using win::input::KeyPress;

// Row and ClickRow count from the top of the client area, so their index equals the list's own
// index only while the list is not scrolled.
class ListBoxTest : public ControlsTest {
protected:
    // Items go in by LB_ADDSTRING, so they keep the given order unless the style has LBS_SORT.
    // Every list starts at the same position; a test that needs two must move one of them.
    HWND List(DWORD style, std::initializer_list<LPCWSTR> items = {}, int id = 10, int cy = 100) {
        HWND list = Make(WC_LISTBOXW, u"", style | WS_TABSTOP, 10, 10, 150, cy, id);
        for (LPCWSTR item : items) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        return list;
    }
    int RowHeight(HWND list) {
        return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    }
    // Gives the middle of the row in client coordinates: with rows 16 high, index 2 gives y = 2 *
    // 16 + 8 = 40.
    POINT Row(HWND list, int index) {
        return POINT{20, index * RowHeight(list) + RowHeight(list) / 2};
    }
    void ClickRow(HWND list, int index, unsigned modifiers = win::input::kNoModifier) {
        Click(list, Row(list, index), win::MouseButton::kLeft, modifiers);
        Pump();
        // Without this step a second ClickRow on the same row would count as a double click, since
        // the simulated clock would still be within the double-click time.
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    }
    // Reads at most 64 indices. On a single-selection list LB_GETSELITEMS returns LB_ERR, which is
    // negative and so becomes an empty vector here.
    std::vector<int> Selected(HWND list) {
        int items[64];
        LRESULT n = SendMessageW(list, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(items));
        return std::vector<int>(items, items + (n > 0 ? n : 0));
    }
    // LB_GETTEXT takes no buffer size, so test rows must stay under 64 characters, counting the
    // terminator. The zeroed buffer gives an empty string if nothing is written.
    std::u16string TextOf(HWND list, int index) {
        WCHAR buffer[64] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
};

TEST_F(ListBoxTest, ClicksAndKeysSelectOneRowAndTellTheParent) {
    HWND list = List(LBS_NOTIFY, {u"Arch", u"Beam", u"Column", u"Door", u"Entry"});
    Settle();
    ClickRow(list, 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), list);
    ExpectNotifications({Command(LBN_SETFOCUS, 10), Command(LBN_SELCHANGE, 10)});
    Heard().clear();
    struct Case {
        UINT key;
        LRESULT selected;
    };
    // The steps build on each other, starting from the clicked row 2: Down gives 3, Home 0, End 4,
    // Up 3. Each one changes the selection, hence four notifications.
    for (const Case& c : {Case{VK_DOWN, 3}, Case{VK_HOME, 0}, Case{VK_END, 4}, Case{VK_UP, 3}}) {
        KeyPress(c.key);
        Pump();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), c.selected) << "key " << c.key;
    }
    ExpectNotifications({Command(LBN_SELCHANGE, 10), Command(LBN_SELCHANGE, 10),
                         Command(LBN_SELCHANGE, 10), Command(LBN_SELCHANGE, 10)});
    // End again changes nothing and says nothing; LB_SETCURSEL says nothing either.
    Heard().clear();
    // Row 3 is selected here, so the first End moves to 4 and gives the single LBN_SELCHANGE
    // expected below.
    KeyPress(VK_END);
    KeyPress(VK_END);
    Pump();
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    ExpectNotifications({Command(LBN_SELCHANGE, 10)});
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    // An index past the last row returns LB_ERR and also clears the selection that was on row 1.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, DoubleClicksAreReportedAndNoSelListsSelectNothing) {
    HWND list = List(LBS_NOTIFY, {u"a", u"b"});
    HWND nosel = List(LBS_NOSEL | LBS_NOTIFY, {u"x", u"y"}, 11);
    // Both lists are created in the same place; the second is moved aside so that it doesn't cover
    // the first.
    MoveWindow(nosel, 200, 10, 150, 100, TRUE);
    Settle();
    win::input::DoubleClick(list, Row(list, 1));
    Pump();
    // The second press reports the double click; each release the selection.
    ExpectNotifications({Command(LBN_SETFOCUS, 10), Command(LBN_SELCHANGE, 10),
                         Command(LBN_DBLCLK, 10), Command(LBN_SELCHANGE, 10)});
    // Keeps the coming click on the other list from being joined to the double click just made.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    ClickRow(nosel, 1);
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageW(nosel, LB_GETCURSEL, 0, 0), LB_ERR);
}

// Even LBN_SETFOCUS stays away without LBS_NOTIFY, though the click and the key still move the
// selection from 1 to 0.
TEST_F(ListBoxTest, WithoutLbsNotifyTheParentHearsNoSelectionChanges) {
    HWND list = List(0, {u"a", u"b"});
    Settle();
    ClickRow(list, 1);
    KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    ExpectNotifications({});
}

TEST_F(ListBoxTest, MultipleSelectionTogglesRows) {
    HWND list = List(LBS_MULTIPLESEL | LBS_NOTIFY, {u"a", u"b", u"c", u"d"});
    Settle();
    ClickRow(list, 1);
    ClickRow(list, 3);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    // Plain clicks toggle in this style, so the second click on row 1 takes it out and leaves the
    // caret there.
    ClickRow(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    // Arrows move the caret only; space toggles the caret's row.
    KeyPress(VK_DOWN);
    // The caret went from row 1 to 2 with the Down key, so space adds row 2 to the selected row 3.
    KeyPress(VK_SPACE);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    // LB_SETCURSEL is for single-selection lists and fails here; LB_SETSEL is the counterpart, and
    // its index -1 means every row.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), LB_ERR);
    SendMessageW(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 4);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesRangesAndControlToggles) {
    HWND list = List(LBS_EXTENDEDSEL | LBS_NOTIFY, {u"a", u"b", u"c", u"d", u"e", u"f"});
    Settle();
    ClickRow(list, 1);
    // The plain click on row 1 set the anchor, and the shift click selects from there to row 3.
    ClickRow(list, 3, win::input::kShift);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    ClickRow(list, 5, win::input::kControl);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 5}));
    ClickRow(list, 2, win::input::kControl);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 5}));
    // A click without a modifier drops the whole earlier selection and sets a new anchor, from
    // which the shifted arrows then extend to 0, 1, 2.
    ClickRow(list, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    KeyPress(VK_DOWN, win::input::kShift);
    KeyPress(VK_DOWN, win::input::kShift);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    // An arrow without shift collapses the range to the row after the caret: the caret was on 2,
    // so only 3 stays selected.
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    // A drag selects the rows it covers.
    win::input::Drag(list, Row(list, 1), Row(list, 4));
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ListBoxTest, SortedListsFindAndDeleteByIndex) {
    HWND list = List(LBS_SORT, {u"plan", u"Beam", u"arch", u"Door"});
    // The order ignores case. By character code the capitals would come first and "Beam" would be
    // row 0.
    EXPECT_EQ(TextOf(list, 0), u"arch");
    EXPECT_EQ(TextOf(list, 1), u"Beam");
    EXPECT_EQ(TextOf(list, 2), u"Door");
    EXPECT_EQ(TextOf(list, 3), u"plan");
    // A start of -1 searches from the first row. LB_FINDSTRING matches a prefix and ignores case,
    // so "do" finds "Door"; the exact search below needs the whole text but ignores case too.
    EXPECT_EQ(
        SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"do")),
        2);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"do")),
              LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"DOOR")),
              2);
    // The search starts after `start` and wraps.
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"a")), 0);
    EXPECT_EQ(SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"p")),
              3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
    SendMessageW(list, LB_SETITEMDATA, 3, 77);
    // Returns the number of rows left. Deleting row 1, above the selected row 3, shifts the
    // selection to 2, and the item data 77 moves along with its row.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 2, 0), 77);
    // Deleting the selected row itself leaves no selection; it doesn't pass to a neighbour.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 2, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
    // LB_INSERTSTRING puts the row at the given index even in a sorted list: "zz" lands before
    // "arch", and the text length of 2 at row 0 confirms it.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zz")), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 0, 0), 2);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
}

// The letters typed in quick succession form one prefix: "b" finds Bolt, "be" Beam, "ben" Bench.
// The rows are unsorted, so the first match in list order wins.
TEST_F(ListBoxTest, TypeAheadFindsByPrefixAndRepeatedLettersStep) {
    HWND list = List(LBS_NOTIFY, {u"Bolt", u"Beam", u"Bench", u"Column"});
    SetFocus(list);
    Settle();
    win::input::TypeText(u"b");
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    win::input::TypeText(u"e");
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    win::input::TypeText(u"n");
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // A long enough pause ends the prefix; without it the next letter would extend "ben" instead
    // of starting afresh.
    win::AdvanceTimeForTesting(1500);
    win::input::TypeText(u"bb");
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // from Bench: Bolt, then Beam
    win::AdvanceTimeForTesting(1500);
    win::input::TypeText(u"c");
    Pump();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(ListBoxTest, PagesScrollTheRowsAndGeometryFollows) {
    // LBS_NOINTEGRALHEIGHT keeps the height at 60 instead of trimming it to whole rows, so the
    // page size computed below holds.
    HWND list = List(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {}, 10, 60);
    for (int i = 0; i < 30; ++i) {
        std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    int h = RowHeight(list);
    int page = 60 / h;
    SetFocus(list);
    Settle();
    KeyPress(VK_END);
    Pump();
    // The last page is filled, not just the last row shown: with 3 rows to a page the top is 30 -
    // 3 = 27.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 30 - page);
    KeyPress(VK_PRIOR);
    Pump();
    // Page Up moves by one row less than a page, so one row stays in common: with a page of 3,
    // from 29 to 27.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 29 - (page - 1));
    SendMessageW(list, LB_SETTOPINDEX, 5, 0);
    RECT r;
    ASSERT_EQ(SendMessageW(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r)), 1);
    // Item rectangles are relative to the scrolled view: with row 5 on top, row 6 begins one row
    // height down.
    EXPECT_EQ(r.top, h);
    LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, h + 1));
    EXPECT_EQ(LOWORD(hit), 6);
    // The high word is 0 when the point lies inside the client area.
    EXPECT_EQ(HIWORD(hit), 0);
    win::input::Wheel(list, {10, 10}, -WHEEL_DELTA);
    Pump();
    // One wheel notch towards the user scrolls three rows, from 5 to 8.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 8);
}

// The vertical scroll bar of a list created with WS_VSCROLL, in client coordinates: where it
// lies and the middle of its thumb (found by its colour).
struct BarProbe {
    int x = 0;    // the bar's middle
    int top = 0;  // the bar's top and bottom
    int bottom = 0;
    int thumb = -1;  // the thumb's middle along the bar, -1 when none is painted
};

// Walks down the middle of the bar pixel by pixel and takes the first and last pixel in
// COLOR_SCROLLBAR as the thumb's ends; ends at 20 and 39 give the middle 29. It pumps first so
// that pending painting is done before pixels are read.
BarProbe ProbeBar(HWND hwnd) {
    win::input::PumpUntilIdle();
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    BarProbe probe;
    // The bar lies outside the client area, just right of it, so its x is beyond client.right.
    probe.x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    probe.top = 0;
    probe.bottom = client.bottom;
    HDC dc = GetWindowDC(hwnd);
    int first = -1;
    int last = -1;
    for (int y = 0; y < client.bottom; ++y) {
        // A window DC counts from the window's corner, not the client's, so the client point goes
        // to screen coordinates and then back by the window's position.
        COLORREF c = GetPixel(dc, probe.x + origin.x - window.left, y + origin.y - window.top);
        if (c == GetSysColor(COLOR_SCROLLBAR)) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    ReleaseDC(hwnd, dc);
    probe.thumb = first < 0 ? -1 : (first + last) / 2;
    return probe;
}

TEST_F(ListBoxTest, MoreRowsThanFitBringTheScrollBarAndItsThumbFollows) {
    // ProbeBar knows the thumb by its colour alone; if the button face had the same colour, parts
    // painted in it would be taken for the thumb.
    ASSERT_NE(GetSysColor(COLOR_SCROLLBAR), GetSysColor(COLOR_BTNFACE));
    HWND list = List(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, {u"Arch", u"Beam"});
    RECT client{};
    GetClientRect(list, &client);
    int full_width = client.right;
    // Two rows fit: no bar, the rows take the whole width.
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    // With the two rows from creation this makes 42, so 41 is the last index used below.
    for (int i = 0; i < 40; ++i) {
        std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ASSERT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(list, &client);
    // The bar takes its width from the client area, and the rows get narrower by that much.
    EXPECT_EQ(client.right, full_width - GetSystemMetrics(SM_CXVSCROLL));
    BarProbe at_top = ProbeBar(list);
    ASSERT_GE(at_top.thumb, 0);
    EXPECT_LT(at_top.thumb, at_top.bottom / 3);
    Snapshot(list, "listbox-scrollbar.png");
    // Scrolled to the end by a message, the thumb is at the bottom of the track.
    SendMessageW(list, LB_SETTOPINDEX, 41, 0);
    BarProbe at_end = ProbeBar(list);
    EXPECT_GT(at_end.thumb, at_end.bottom * 2 / 3);
    // Emptied, the bar goes and the rows take the width back.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, full_width);
}

TEST_F(ListBoxTest, TheScrollBarsArrowsTrackAndThumbScrollTheRows) {
    HWND list = List(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, {}, 10, 100);
    for (int i = 0; i < 40; ++i) {
        std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Settle();
    auto top = [&] { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); };
    RECT client{};
    GetClientRect(list, &client);
    // Counts whole rows only: 100 pixels with rows 16 high give 6.
    int page = client.bottom / RowHeight(list);
    // The arrow buttons are taken to be as high as the bar is wide.
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    BarProbe bar = ProbeBar(list);
    // Points are in client coordinates, though the bar lies to the right of the client area. The
    // time step keeps repeated presses single clicks.
    auto step = [&](POINT at) {
        Click(list, at);
        Pump();
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    };
    // The lower arrow steps one row, the upper one back.
    step({bar.x, bar.bottom - arrow / 2});
    EXPECT_EQ(top(), 1);
    step({bar.x, arrow / 2});
    EXPECT_EQ(top(), 0);
    // The track below the thumb moves a page; the rows were never pressed.
    step({bar.x, bar.bottom - arrow - 2});
    EXPECT_EQ(top(), page);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // No LBN_SETFOCUS was heard either: pressing the bar doesn't give the list the focus, so the
    // wheel part below sets it explicitly.
    EXPECT_TRUE(Heard().empty()) << Describe(Heard());
    // Dragging the thumb to the bottom shows the last page, and the thumb went along.
    bar = ProbeBar(list);
    ASSERT_GE(bar.thumb, 0);
    // The drag ends 30 pixels below the bar on purpose; the position must stop at the last full
    // page, 40 - page.
    win::input::Drag(list, {bar.x, bar.thumb}, {bar.x, bar.bottom + 30}, 6);
    Pump();
    EXPECT_EQ(top(), 40 - page);
    // Releasing the button has to give up the mouse capture, or later input would still go to the
    // list.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GT(ProbeBar(list).thumb, bar.bottom * 2 / 3);
    // Halfway back up.
    bar = ProbeBar(list);
    win::input::Drag(list, {bar.x, bar.thumb}, {bar.x, bar.bottom / 2}, 6);
    Pump();
    // The bounds are loose because the exact row depends on the thumb's size and on rounding.
    EXPECT_GT(top(), 5);
    EXPECT_LT(top(), 40 - page - 5);
    // The wheel (to the focused list) scrolls too, and the thumb follows it to the top.
    SetFocus(list);
    // Twenty notches at three rows each make 60, more than the 40 rows, so the list must stop at
    // 0.
    win::input::Wheel(list, {10, 10}, 20 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(top(), 0);
    EXPECT_LT(ProbeBar(list).thumb, bar.bottom / 3);
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreMeasuredOnceAndDrawnWithTheirState) {
    // The handler has to be in place before the list is created, because a fixed-height
    // owner-drawn list asks for its row height during creation.
    SetParentHandler([](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 21;
            return TRUE;
        }
        return std::nullopt;
    });
    HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {u"one", u"two"}, 20);
    ASSERT_FALSE(Heard().empty());
    EXPECT_EQ(Heard()[0].msg, static_cast<UINT>(WM_MEASUREITEM));
    EXPECT_EQ(Heard()[0].code, ODT_LISTBOX);
    EXPECT_EQ(Heard()[0].id, 20u);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 21);
    SendMessageW(list, LB_SETITEMDATA, 1, 555);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    // The focus is needed for ODS_FOCUS to appear in the selected row's state.
    SetFocus(list);
    Settle();
    InvalidateRect(list, nullptr, TRUE);
    Pump();
    // Keeps just the WM_DRAWITEM records, as others may stand between them. One draw for each row
    // is expected, in row order.
    std::vector<testing::Heard> draws;
    for (const auto& h : Heard()) {
        if (h.msg == WM_DRAWITEM)
            draws.push_back(h);
    }
    ASSERT_EQ(draws.size(), 2u) << Describe(Heard());
    EXPECT_EQ(draws[0].item_id, 0u);
    EXPECT_EQ(draws[0].item_state, 0u);
    EXPECT_EQ(draws[1].item_id, 1u);
    EXPECT_EQ(draws[1].item_state, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(draws[1].code, ODT_LISTBOX);
}

TEST_F(ListBoxTest, TheSelectionIsStrongWhenFocusedAndLighterWhenNot) {
    HWND list = List(0, {u"Arch", u"Beam"});
    HWND other = Make(WC_LISTBOXW, u"", 0, 200, 10, 100, 50, 11);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    // One pixel into the second row, the selected one; x = 140 lies near the right edge, clear of
    // the short text, so the background is read.
    int y = RowHeight(list) + 1;
    EXPECT_EQ(Pixel(list, 140, y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(list, 140, 2), GetSysColor(COLOR_WINDOW));
    SetFocus(other);
    COLORREF unfocused = Pixel(list, 140, y);
    // The unfocused selection must still stand out from unselected rows, so its colour is neither
    // the highlight nor the window colour.
    EXPECT_NE(unfocused, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(unfocused, GetSysColor(COLOR_WINDOW));
    Snapshot(Parent(), "list-box.png");
}

}  // namespace
}  // namespace controls::testing
