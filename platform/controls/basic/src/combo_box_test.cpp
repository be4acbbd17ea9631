/*
 * Drives real combo windows with simulated clicks, keys and wheel turns, then checks them through
 * window messages, the focus and capture, the notifications their parent heard and, in places, the
 * pixels drawn. The fixture creates the combo, finds its pop-up list and clicks rows in it. Input
 * is followed by Pump where the outcome depends on queued messages, and the tests clear the record
 * of notifications between steps, so each expected sequence covers only the actions since then.
 * Row numbers count from 0.
 */
#include "controls/combo_box.h"

#include "controls/dialog_codes.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "test_support.h"

namespace controls::testing {
namespace {

using win::input::Click;
using win::input::KeyPress;

class ComboBoxTest : public ControlsTest {
protected:
    // The height of 200 is the open height, so the window itself ends up lower. Rows are added in
    // the given order and keep it unless CBS_SORT is in the style, so by default Arch is row 0 and
    // Door is row 3.
    HWND Combo(DWORD style,
               std::initializer_list<LPCWSTR> items = {u"Arch", u"Beam", u"Column", u"Door"},
               int id = 10) {
        HWND combo = Make(WC_COMBOBOXW, u"", style | WS_TABSTOP | WS_VSCROLL, 10, 10, 160, 200, id);
        for (LPCWSTR item : items) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        return combo;
    }
    // The argument is not used: the search takes the first list pop-up of any combo, so a test
    // that calls this should have only one.
    HWND ListOf(HWND) { return FindWindowW(WC_COMBOLBOXW, nullptr); }
    bool Dropped(HWND combo) { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    std::u16string Text(HWND hwnd) {
        WCHAR buffer[128] = {};
        GetWindowTextW(hwnd, buffer, 128);
        return buffer;
    }
    // Clicks the middle of a row of the open list.
    void ClickListRow(HWND list, int row) {
        int h = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        Click(list, POINT{30, row * h + h / 2});
        Pump();
    }
};

TEST_F(ComboBoxTest, TheClosedComboKeepsTheFieldHeightAndRemembersTheListHeight) {
    HWND combo = Combo(CBS_DROPDOWNLIST);
    RECT window;
    GetWindowRect(combo, &window);
    // Index -1 asks for the height of the selection field, not of a row.
    LRESULT field = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    // The 6 is the combo's padding of 3 above and below the field.
    EXPECT_EQ(window.bottom - window.top, field + 6);
    RECT dropped;
    ASSERT_TRUE(
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
    EXPECT_EQ(dropped.top, window.top);
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // A new height changes only what is remembered for the open list; the closed window stays as
    // high as before.
    MoveWindow(combo, 10, 10, 160, 150, TRUE);
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, field + 6);
}

TEST_F(ComboBoxTest, AClickOpensTheListAndAClickOnARowChoosesIt) {
    HWND combo = Combo(CBS_DROPDOWNLIST);
    Settle();
    HWND active = GetActiveWindow();
    // This point is in the field, left of the button, which is enough to open a drop-down list.
    Click(combo, {20, 8});
    Pump();
    ASSERT_TRUE(Dropped(combo));
    HWND list = ListOf(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetActiveWindow(), active);  // the list never takes activation
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(GetCapture(), list);
    RECT combo_rect;
    RECT list_rect;
    GetWindowRect(combo, &combo_rect);
    GetWindowRect(list, &list_rect);
    EXPECT_EQ(list_rect.top, combo_rect.bottom);
    EXPECT_EQ(list_rect.left, combo_rect.left);
    // The click gives the combo the focus before it opens the list, hence this order.
    ExpectNotifications({Command(CBN_SETFOCUS, 10), Command(CBN_DROPDOWN, 10)});
    Heard().clear();
    ClickListRow(list, 2);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(combo), u"Column");
    ExpectNotifications(
        {Command(CBN_SELENDOK, 10), Command(CBN_CLOSEUP, 10), Command(CBN_SELCHANGE, 10)});
}

TEST_F(ComboBoxTest, KeysOpenWalkAndCloseTheList) {
    HWND combo = Combo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    Settle();
    KeyPress(VK_F4);
    Pump();
    ASSERT_TRUE(Dropped(combo));
    // Nothing is selected at first, so the first Down reaches row 0 and the second row 1, each
    // with its own CBN_SELCHANGE.
    KeyPress(VK_DOWN);
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    KeyPress(VK_RETURN);
    Pump();
    EXPECT_FALSE(Dropped(combo));
    ExpectNotifications({Command(CBN_DROPDOWN, 10), Command(CBN_SELCHANGE, 10),
                         Command(CBN_SELCHANGE, 10), Command(CBN_SELENDOK, 10),
                         Command(CBN_CLOSEUP, 10)});
    Heard().clear();
    KeyPress(VK_DOWN, win::input::kAlt);
    Pump();
    EXPECT_TRUE(Dropped(combo));
    KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(Dropped(combo));
    ExpectNotifications(
        {Command(CBN_DROPDOWN, 10), Command(CBN_SELENDCANCEL, 10), Command(CBN_CLOSEUP, 10)});
    // Closed, the arrows and type-ahead change the selection at once.
    Heard().clear();
    // Escape left row 1 selected, so Down goes on to row 2; typing "d" then finds Door in row 3.
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    win::input::TypeText(u"d");
    Pump();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
    ExpectNotifications({Command(CBN_SELCHANGE, 10), Command(CBN_SELCHANGE, 10)});
    // With the list closed the combo does not ask for Enter or Escape, so DLGC_WANTMESSAGE is
    // absent.
    EXPECT_EQ(SendMessageW(combo, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ComboBoxTest, APressOutsideTheOpenListCancels) {
    HWND combo = Combo(CBS_DROPDOWNLIST);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Settle();
    Click(combo, {20, 8});
    Pump();
    ASSERT_TRUE(Dropped(combo));
    Heard().clear();
    // The point lies on the parent, well outside the combo and its list; the press still closes
    // the list because the list has the capture.
    Click(Parent(), {350, 250});
    Pump();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    ExpectNotifications({Command(CBN_SELENDCANCEL, 10), Command(CBN_CLOSEUP, 10)});
    // A click on the combo itself closes the open list without opening it again.
    Click(combo, {20, 8});
    Pump();
    ASSERT_TRUE(Dropped(combo));
    // Moves the clock past the double-click time so that the next click counts as a new single
    // press.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    Click(combo, {20, 8});
    Pump();
    EXPECT_FALSE(Dropped(combo));
}

TEST_F(ComboBoxTest, TheEditableComboTypesIntoItsEditAndFollowsTheList) {
    HWND combo = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetDlgItem(combo, kComboEditId);
    ASSERT_NE(edit, nullptr);
    SendMessageW(combo, CB_LIMITTEXT, 256, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 256);
    // The combo passes the focus on to its edit child, as the next check shows.
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    Settle();
    // Two characters, so the pair of edit notifications is expected twice.
    win::input::TypeText(u"Be");
    Pump();
    EXPECT_EQ(Text(combo), u"Be");
    ExpectNotifications({Command(CBN_EDITUPDATE, 10), Command(CBN_EDITCHANGE, 10),
                         Command(CBN_EDITUPDATE, 10), Command(CBN_EDITCHANGE, 10)});
    // Typing in a closed combo clears the selection, although Beam starts with "Be".
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Opening selects the first row that starts with the text; Down moves and fills the edit.
    KeyPress(VK_F4);
    Pump();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // Opening selected Beam in row 1, so Down moves to Column in row 2 and the edit shows it with
    // all 6 characters selected.
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Text(combo), u"Column");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
    KeyPress(VK_RETURN);
    Pump();
    EXPECT_FALSE(Dropped(combo));
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
    // Without pointers, the selection comes back packed in the result: start in the low word, end
    // in the high word.
    EXPECT_EQ(SendMessageW(combo, CB_GETEDITSEL, 0, 0), MAKELONG(1, 3));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text(combo), u"Arch");
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Text(combo), u"");
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, TheEditableComboKeepsOnlyWhatItsLimitAllows) {
    HWND combo = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {});
    SendMessageW(combo, CB_LIMITTEXT, 3, 0);
    SetFocus(combo);
    Settle();
    win::input::TypeText(u"abcdef");
    Pump();
    EXPECT_EQ(Text(combo), u"abc");
    // A drop-down list has no edit child, so there is no text selection to set.
    EXPECT_EQ(SendMessageW(Combo(CBS_DROPDOWNLIST, {}, 11), CB_SETEDITSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, ItemQueriesFindAndData) {
    // Sorting ignores case and gives Arch 0, beam 1, plan 2; the indexes below refer to that
    // order.
    HWND combo = Combo(CBS_DROPDOWNLIST | CBS_SORT, {u"plan", u"Arch", u"beam"});
    WCHAR buffer[32] = {};
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"Arch");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 2, 0), 4);
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"BEAM")),
              1);
    // Stores -1 on purpose: as item data it is a valid value, though it equals CB_ERR when read
    // back.
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMDATA, 1, static_cast<LPARAM>(-1)), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), -1);
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"p")),
              2);
    EXPECT_EQ(Text(combo), u"plan");
    // CB_INSERTSTRING puts the row where it is told, even in a sorted list. The selected row,
    // plan, moves from 2 to 3 and stays selected.
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zero")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
    // The result is the number of rows left, 4 - 1 = 3.
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 0, 0), 3);
    // An index past the end fails and also clears the selection.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(SendMessageW(combo, CB_SETMINVISIBLE, 8, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 8);
}

TEST_F(ComboBoxTest, OwnerDrawnCombosMeasureTheFieldAndRowsAndDrawThroughTheParent) {
    // The parent answers the font height plus one, at least 17, as the look-in combo does.
    SetParentHandler([](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            // The height arrives filled with the font height, so this adds to the combo's own
            // proposal.
            mis->itemHeight = std::max<UINT>(mis->itemHeight + 1, 17);
            return TRUE;
        }
        return std::nullopt;
    });
    HWND combo =
        Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {u"C:\\", u"D:\\"}, 30);
    std::vector<testing::Heard> measures;
    for (const auto& h : Heard()) {
        if (h.msg == WM_MEASUREITEM)
            measures.push_back(h);
    }
    // One question for the field and one for all rows, however many rows are added later.
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0].item_id, static_cast<UINT>(-1));
    EXPECT_EQ(measures[1].item_id, 0u);
    EXPECT_EQ(measures[0].code, ODT_COMBOBOX);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 17);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 17);
    SendMessageW(combo, CB_SETITEMDATA, 1, 4);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    Settle();
    InvalidateRect(combo, nullptr, TRUE);
    Pump();
    std::vector<testing::Heard> draws;
    for (const auto& h : Heard()) {
        if (h.msg == WM_DRAWITEM)
            draws.push_back(h);
    }
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().item_id, 1u);
    // Focused and closed, the field is drawn as selected and with the focus.
    EXPECT_EQ(draws.back().item_state, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
    Heard().clear();
    KeyPress(VK_F4);
    Pump();
    draws.clear();
    for (const auto& h : Heard()) {
        // Leaves out the drawing of the field, so that only the two rows of the open list are
        // counted.
        if (h.msg == WM_DRAWITEM && !(h.item_state & ODS_COMBOBOXEDIT))
            draws.push_back(h);
    }
    ASSERT_EQ(draws.size(), 2u) << Describe(Heard());
    EXPECT_EQ(draws[0].id, 30u);
    EXPECT_EQ(draws[1].item_state & ODS_SELECTED, ODS_SELECTED);
}

TEST_F(ComboBoxTest, TheOpenListScrollsByItsBarAndStaysOpen) {
    HWND combo = Combo(CBS_DROPDOWNLIST, {});
    for (int i = 0; i < 40; ++i) {
        // The letters repeat after 26 rows, so the texts are not unique; the test goes by row
        // numbers.
        std::u16string text = u"Layer " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(combo, CB_SETMINVISIBLE, 8, 0);
    Settle();
    Click(combo, {20, 8});
    Pump();
    HWND list = ListOf(combo);
    ASSERT_TRUE(Dropped(combo));
    ASSERT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    auto top = [&] { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); };
    RECT client{};
    GetClientRect(list, &client);
    // The client area ends where the scroll bar begins, so the middle of the bar lies half a bar
    // width beyond its right edge.
    int bar_x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    Heard().clear();
    // The lower arrow steps a row; the list stays open and keeps the mouse.
    Click(list, {bar_x, client.bottom - arrow / 2});
    Pump();
    EXPECT_EQ(top(), 1);
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetCapture(), list);
    // The thumb dragged to the bottom shows the last rows, and the list still has the mouse.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // The drag ends 40 pixels below the list, beyond any thumb position, so the list scrolls to
    // its end: 40 rows less the 8 visible make row 32 the top.
    win::input::Drag(list, {bar_x, arrow + 4}, {bar_x, client.bottom + 40}, 6);
    Pump();
    EXPECT_EQ(top(), 40 - 8);
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetCapture(), list);
    // Scrolling by the bar changes neither the selection nor the open state, so the parent hears
    // nothing.
    EXPECT_TRUE(Heard().empty()) << Describe(Heard());
    // The wheel over the open combo scrolls its list back up.
    win::input::Wheel(combo, {20, 8}, 3 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(top(), 40 - 8 - 9);
    Snapshot(list, "combo-list-scrolled.png");
    // A row is still chosen by a click.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // The first visible row is row 23 after the scrolling, so that is the index expected below.
    ClickListRow(list, 0);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 40 - 8 - 9);
}

TEST_F(ComboBoxTest, TheOpenListLooksRight) {
    HWND combo = Combo(CBS_DROPDOWNLIST);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    KeyPress(VK_F4);
    KeyPress(VK_DOWN);
    Pump();
    HWND list = ListOf(combo);
    int h = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // Down moved the selection from row 0 to row 1, which begins at y = h. The x of 150 lies to
    // the right of the text, so the pixel shows the background colour.
    EXPECT_EQ(Pixel(list, 150, h + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(list, 150, 1), GetSysColor(COLOR_WINDOW));
    // While the list is open the field is not highlighted; closed and focused, it is.
    EXPECT_EQ(Pixel(combo, 60, 4), GetSysColor(COLOR_WINDOW));
    Snapshot(combo, "combo-closed.png");
    Snapshot(list, "combo-list.png");
    KeyPress(VK_RETURN);
    EXPECT_EQ(Pixel(combo, 60, 4), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
}  // namespace controls::testing
