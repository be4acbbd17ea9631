/*
 * Drives a live edit control through window messages and simulated keyboard and mouse input, then
 * checks its text, selection, notifications and pixels. The fixture creates the control under a
 * test parent that records what it is told, and input takes effect once the message queue is
 * pumped, so checks follow the pump. Positions are offsets into the UTF-16 text, where a "\r\n"
 * break counts as two. The last part calls the line layout function directly with a fake measuring
 * function, so its expected line tables do not depend on a font.
 */
#include "controls/edit.h"

#include "controls/dialog_codes.h"
#include "edit_layout.h"
#include "test_support.h"

namespace controls::testing {
namespace {

using win::input::KeyPress;
using win::input::TypeText;

class EditTest : public ControlsTest {
protected:
    // The default id of 10 is the one the Command(..., 10) expectations name; tests that create
    // several controls pass their own ids. The client edge makes the client area smaller than cx
    // by cy.
    HWND Edit(DWORD style, LPCWSTR text = u"", int cx = 200, int cy = 24, int id = 10) {
        return Make(WC_EDITW, text, style | WS_TABSTOP, 10, 10, cx, cy, id, WS_EX_CLIENTEDGE);
    }
    std::u16string Text(HWND hwnd) {
        // Room for 511 characters and the terminator; a longer text would come back cut.
        WCHAR buffer[512] = {};
        GetWindowTextW(hwnd, buffer, 512);
        return buffer;
    }
    std::pair<DWORD, DWORD> Sel(HWND hwnd) {
        DWORD start = 0;
        DWORD end = 0;
        // The positions are read through the pointers because the message's return value packs
        // them into 16 bits each.
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    void Focus(HWND hwnd) {
        SetFocus(hwnd);
        Settle();
    }
};

TEST_F(EditTest, TypingInsertsAndTellsTheParentEachChange) {
    HWND edit = Edit(ES_AUTOHSCROLL);
    Settle();
    // Calls SetFocus itself, after settling, because EN_SETFOCUS has to head the list checked
    // below.
    SetFocus(edit);
    TypeText(u"ab");
    Pump();
    EXPECT_EQ(Text(edit), u"ab");
    // Each typed character gives its own EN_UPDATE and EN_CHANGE pair, in that order. Inserting
    // "ab" in one step would give a single pair and fail here.
    ExpectNotifications({Command(EN_SETFOCUS, 10), Command(EN_UPDATE, 10), Command(EN_CHANGE, 10),
                         Command(EN_UPDATE, 10), Command(EN_CHANGE, 10)});
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    Heard().clear();
    SetFocus(Parent());
    ExpectNotifications({Command(EN_KILLFOCUS, 10)});
}

TEST_F(EditTest, KeysMoveTheCaretAndShiftSelects) {
    HWND edit = Edit(ES_AUTOHSCROLL, u"hello world");
    Focus(edit);
    KeyPress(VK_END);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(11u, 11u));
    // From the end at 11, one word back is 6, the start of "world"; Shift leaves 11 as the other
    // end of the selection.
    KeyPress(VK_LEFT, win::input::kShift | win::input::kControl);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(6u, 11u));
    // The first character replaces the selected "world", and the rest are inserted after it.
    TypeText(u"there");
    Pump();
    EXPECT_EQ(Text(edit), u"hello there");
    // Home drops the selection and goes to 0, so two Shift+Right presses select "he", which Delete
    // then removes.
    KeyPress(VK_HOME);
    KeyPress(VK_RIGHT, win::input::kShift);
    KeyPress(VK_RIGHT, win::input::kShift);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(0u, 2u));
    KeyPress(VK_DELETE);
    Pump();
    EXPECT_EQ(Text(edit), u"llo there");
    // Back at the end, Backspace takes the final "e". That leaves 8 characters, the upper end
    // Ctrl+A must report.
    KeyPress(VK_END);
    KeyPress(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), u"llo ther");
    KeyPress('A', win::input::kControl);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(0u, 8u));
}

TEST_F(EditTest, TheLimitCutsTypingAndSaysSo) {
    HWND edit = Edit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    Focus(edit);
    TypeText(u"abcd");
    Pump();
    EXPECT_EQ(Text(edit), u"abc");
    auto heard = Notifications();
    ASSERT_FALSE(heard.empty());
    // The refused "d" is the last thing typed, so EN_MAXTEXT must be the last notification.
    EXPECT_EQ(heard.back(), Command(EN_MAXTEXT, 10)) << Describe(heard);
    // A replacement that frees room takes as much as fits, and still says it was cut.
    Heard().clear();
    // Selects the "b" of "abc". With a limit of 3 and two characters staying, one of "XYZ" fits,
    // which gives "aXc". EN_MAXTEXT is expected ahead of the update and change pair.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XYZ"));
    EXPECT_EQ(Text(edit), u"aXc");
    ExpectNotifications({Command(EN_MAXTEXT, 10), Command(EN_UPDATE, 10), Command(EN_CHANGE, 10)});
    // WM_SETTEXT is not limited.
    SetWindowTextW(edit, u"longer than three");
    EXPECT_EQ(Text(edit), u"longer than three");
    // A limit of 0 asks for the largest one, which a single-line edit reports as 0x7FFFFFFE.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, ANonScrollingLineTakesOnlyWhatItCanShow) {
    // Without ES_AUTOHSCROLL the 40 pixel width is what limits the text.
    HWND edit = Edit(0, u"", 40);
    Focus(edit);
    TypeText(u"wwwwwwwwwwwwwwww");
    Pump();
    std::u16string text = Text(edit);
    // How many letters fit depends on the font, so the test only asks for some, but fewer than the
    // 16 typed.
    EXPECT_LT(text.size(), 16u);
    EXPECT_GT(text.size(), 0u);
    EXPECT_EQ(Notifications().back(), Command(EN_MAXTEXT, 10));
}

TEST_F(EditTest, ReadOnlyEditsRefuseTypingButMoveAndUseStaticColours) {
    HWND edit = Edit(ES_READONLY, u"fixed");
    Focus(edit);
    TypeText(u"x");
    KeyPress(VK_BACK);
    KeyPress(VK_DELETE);
    Pump();
    EXPECT_EQ(Text(edit), u"fixed");
    // The caret is still at 0 after the refused keys, so Shift+End selects all five characters.
    KeyPress(VK_END, win::input::kShift);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(0u, 5u));
    // The point lies to the right of the short text and so shows the background: the button face
    // while read-only, the window colour once editable.
    EXPECT_EQ(Pixel(edit, 150, 3), GetSysColor(COLOR_BTNFACE));
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(Pixel(edit, 150, 3), GetSysColor(COLOR_WINDOW));
    // The selection from 0 to 5 is still in place, so this one character replaces "fixed".
    TypeText(u"x");
    Pump();
    EXPECT_EQ(Text(edit), u"x");
}

TEST_F(EditTest, NumberEditsTakeDigitsOnly) {
    HWND edit = Edit(ES_NUMBER | ES_AUTOHSCROLL);
    Focus(edit);
    // The beep counter runs on across tests, so only the difference counts. The "a" and the "-"
    // are refused, one beep each.
    int beeps = win::BeepCountForTesting();
    TypeText(u"1a2-3");
    Pump();
    EXPECT_EQ(Text(edit), u"123");
    EXPECT_EQ(win::BeepCountForTesting() - beeps, 2);
}

TEST_F(EditTest, MultiLineQueriesCountHardLines) {
    HWND edit =
        Edit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, u"one\r\ntwo\r\n\r\nfour", 200, 100);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        int line;
        LRESULT index;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{2, 10}, Case{3, 12}, Case{4, -1}}) {
        EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, c.line, 0), c.index) << "line " << c.line;
    }
    // EM_LINELENGTH takes a character position, not a line number: 6 lies in "two" and gives 3,
    // and 10 is the empty line.
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 6, 0), 3);
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 10, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, 13, 0), 3);
    WCHAR buffer[16] = {};
    // EM_GETLINE reads the buffer's size from its first character, so it has to be set before the
    // call. The copy need not be terminated, hence the explicit length of 4 below.
    buffer[0] = 15;
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer, 4), u"four");
    // Caret moves by lines; Enter makes a new one.
    Focus(edit);
    // The caret starts in column 1 of "one". Down keeps the column, giving 5 + 1 = 6; the next
    // line is empty, so the caret stops at its start, 10.
    SendMessageW(edit, EM_SETSEL, 1, 1);
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(6u, 6u));
    KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(10u, 10u));
    KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 5);
    EXPECT_EQ(Text(edit), u"one\r\ntwo\r\n\r\n\r\nfour");
    // Backspace takes a whole line break.
    KeyPress(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), u"one\r\ntwo\r\n\r\nfour");
}

TEST_F(EditTest, MultiLineWithoutHorizontalScrollingWrapsWords) {
    HWND edit = Edit(ES_MULTILINE, u"alpha beta gamma delta epsilon zeta eta theta", 80, 120);
    LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    // The exact number of lines depends on the font, so only a lower bound is checked.
    EXPECT_GT(lines, 2);
    // Each soft line starts after a space.
    for (LRESULT i = 1; i < lines; ++i) {
        LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        WCHAR buffer[64] = {};
        GetWindowTextW(edit, buffer, 64);
        EXPECT_EQ(buffer[start - 1], u' ') << "line " << i;
    }
}

TEST_F(EditTest, SetTextTellsOnlyASingleLineEditsParentAndClearsModify) {
    HWND single = Edit(ES_AUTOHSCROLL, u"", 200, 24, 1);
    HWND multi = Edit(ES_MULTILINE, u"", 200, 60, 2);
    // Sets the flag first, so that the check below can tell that setting the text cleared it.
    SendMessageW(single, EM_SETMODIFY, TRUE, 0);
    Heard().clear();
    SetWindowTextW(single, u"abc");
    SetWindowTextW(multi, u"abc");
    // The list must hold nothing from id 2: the multi-line edit changes its text without telling
    // the parent.
    ExpectNotifications({Command(EN_UPDATE, 1), Command(EN_CHANGE, 1)});
    EXPECT_FALSE(SendMessageW(single, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Sel(single), std::make_pair(0u, 0u));
    EXPECT_EQ(GetWindowTextLengthW(multi), 3);
}

TEST_F(EditTest, SetSelFollowsWindowsArguments) {
    HWND edit = Edit(ES_AUTOHSCROLL, u"abcdef");
    SendMessageW(edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    EXPECT_EQ(Sel(edit), std::make_pair(0u, 6u));
    SendMessageW(edit, EM_SETSEL, 4, 2);  // reversed: the caret is at 2
    EXPECT_EQ(Sel(edit), std::make_pair(2u, 4u));
    // Without pointers the positions come back packed in the result, start in the low word.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(2, 4));
    // A start of -1 drops the selection at the caret, which is at 2 after the reversed call, not
    // at 4.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Sel(edit), std::make_pair(2u, 2u));
    // An end beyond the text is cut to its length, 6.
    SendMessageW(edit, EM_SETSEL, 3, 100);
    EXPECT_EQ(Sel(edit), std::make_pair(3u, 6u));
}

TEST_F(EditTest, TheMouseSetsTheCaretAndDragsASelection) {
    HWND edit = Edit(ES_AUTOHSCROLL, u"drawing.dxf");
    Settle();
    LRESULT pos3 = SendMessageW(edit, EM_POSFROMCHAR, 3, 0);
    LRESULT pos7 = SendMessageW(edit, EM_POSFROMCHAR, 7, 0);
    // Three pixels down puts the point inside the line instead of on its top edge.
    POINT at3{GET_X_LPARAM(pos3), GET_Y_LPARAM(pos3) + 3};
    POINT at7{GET_X_LPARAM(pos7), GET_Y_LPARAM(pos7) + 3};
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, PointToLParam(at7))), 7);
    win::input::Click(edit, at3);
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Sel(edit), std::make_pair(3u, 3u));
    // Lets the double-click time pass, so the drag's press is not taken as the second half of a
    // double click.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    win::input::Drag(edit, at3, at7);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(3u, 7u));
    EXPECT_EQ(GetCapture(), nullptr);
    // The selection is painted in the highlight colour, the caret in the text colour.
    // (The top row of the line is above the glyphs.)
    EXPECT_EQ(Pixel(edit, (at3.x + at7.x) / 2, GET_Y_LPARAM(pos3)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(edit, at3.x - 6, GET_Y_LPARAM(pos3)), GetSysColor(COLOR_WINDOW));
    Snapshot(Parent(), "edit-selection.png");
}

TEST_F(EditTest, PasswordEditsShowCirclesAndKeepTheText) {
    HWND edit = Edit(ES_PASSWORD | ES_AUTOHSCROLL);
    Focus(edit);
    TypeText(u"secret");
    Pump();
    EXPECT_EQ(Text(edit), u"secret");
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    // A mask character of 0 turns masking off, and the ES_PASSWORD style must go with it.
    SendMessageW(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditTest, DialogCodesLeaveTabEscapeAndEnterToTheDialog) {
    HWND single = Edit(ES_AUTOHSCROLL, u"", 200, 24, 1);
    HWND multi = Edit(ES_MULTILINE, u"", 200, 60, 2);
    HWND wants_return = Edit(ES_MULTILINE | ES_WANTRETURN, u"", 200, 60, 3);
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessageW(single, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
    // The dialog passes the key message it is asking about in lParam. For Enter, an edit without
    // ES_WANTRETURN gives up DLGC_WANTALLKEYS, which leaves the key to the dialog's default
    // button.
    MSG enter{multi, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
              base);
    enter.hwnd = wants_return;
    EXPECT_EQ(
        SendMessageW(wants_return, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
        base | DLGC_WANTALLKEYS);
    MSG tab{multi, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), base);
}

TEST_F(EditTest, CentredAndRightAlignedTextStartsFurtherIn) {
    HWND left = Edit(ES_LEFT, u"abc", 200, 24, 1);
    HWND centre = Edit(ES_CENTER, u"abc", 200, 24, 2);
    HWND right = Edit(ES_RIGHT, u"abc", 200, 24, 3);
    int l = GET_X_LPARAM(SendMessageW(left, EM_POSFROMCHAR, 0, 0));
    int c = GET_X_LPARAM(SendMessageW(centre, EM_POSFROMCHAR, 0, 0));
    // Position 3 is the end of "abc", where right-aligned text meets the right margin. It is still
    // a valid position; 4 is not and gives -1.
    int r = GET_X_LPARAM(SendMessageW(right, EM_POSFROMCHAR, 3, 0));
    EXPECT_LT(l, 5);
    EXPECT_GT(c, 60);
    EXPECT_LT(c, 100);
    EXPECT_GT(r, 190);
    EXPECT_EQ(SendMessageW(right, EM_POSFROMCHAR, 4, 0), -1);
}

TEST_F(EditTest, MarginsMoveTheText) {
    HWND edit = Edit(ES_AUTOHSCROLL, u"x");
    LRESULT before = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(10, 0));
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0)), 10);
    LRESULT after = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    // The new margin is 10 and the text moves by 9, so the margin was 1 before.
    EXPECT_EQ(GET_X_LPARAM(after) - GET_X_LPARAM(before), 9);
}

TEST_F(EditTest, AVisibleEditGetsItsFramePaintedAtOnce) {
    // The edit adjusts its style while it is created; the window manager must still see it
    // become visible, or its client edge is never painted.
    HWND edit = Edit(ES_MULTILINE, u"x", 100, 40);
    EXPECT_NE(GetWindowLongPtrW(edit, GWL_STYLE) & WS_VISIBLE, 0);
    Pump();
    // The client edge lies outside the client area, so the pixel is read through a window DC,
    // where x = 0 is the left border.
    HDC dc = GetWindowDC(edit);
    COLORREF edge = GetPixel(dc, 0, 5);
    ReleaseDC(edit, dc);
    EXPECT_NE(edge, GetSysColor(COLOR_BTNFACE));
}

TEST(EditLayoutTest, LinesBreakAtHardBreaksAndWrapAtSpaces) {
    using detail::EditLine;
    // Every character is 10 pixels wide, so a wrap width of 75 holds 7 characters.
    auto fixed = [](std::size_t, std::size_t length) { return static_cast<int>(length) * 10; };
    struct Case {
        std::u16string text;
        int wrap;
        std::vector<EditLine> lines;
    };
    // Each line is start, length and break length. The space at a wrap counts towards the width:
    // at 75, "aaa bbb " would need 80, so the first line is only "aaa ", and "bbb ccc" fits in 70.
    // A word without spaces is cut where the width ends: at 35, after three characters.
    const Case cases[] = {
        {u"", 0, {{0, 0, 0}}},
        {u"ab\r\ncd", 0, {{0, 2, 2}, {4, 2, 0}}},
        {u"ab\n", 0, {{0, 2, 1}, {3, 0, 0}}},
        {u"aaa bbb ccc", 75, {{0, 4, 0}, {4, 7, 0}}},
        {u"aaa bbb ccc", 65, {{0, 4, 0}, {4, 4, 0}, {8, 3, 0}}},
        {u"abcdefghij", 35, {{0, 3, 0}, {3, 3, 0}, {6, 3, 0}, {9, 1, 0}}},
        {u"ab cd\r\nef", 30, {{0, 3, 0}, {3, 2, 2}, {7, 2, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::LayoutEditLines(c.text, true, c.wrap, fixed), c.lines)
            << std::string(c.text.begin(), c.text.end());
    }
    auto soft = detail::LayoutEditLines(u"aaa bbb", true, 45, fixed);
    EXPECT_EQ(detail::LineOfIndex(soft, 4), 1u);  // the soft break belongs to the next line
    EXPECT_EQ(detail::LineOfIndex(soft, 7), 1u);
}

TEST_F(EditTest, AMultiLineEditsScrollBarsComeWithTheTextAndScrollIt) {
    HWND edit = Edit(ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, u"short", 200, 100);
    Pump();
    // The text fits: no bar is shown.
    DWORD style = static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE));
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL));
    std::u16string text;
    // Thirty short lines and a last one of 80 letters without a break make 31 lines: too many for
    // the height, and one too wide.
    for (int i = 0; i < 30; ++i) {
        text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    }
    text += std::u16string(80, u'W');
    SetWindowTextW(edit, text.c_str());
    Pump();
    style = static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE));
    ASSERT_TRUE(style & WS_VSCROLL);
    ASSERT_TRUE(style & WS_HSCROLL);
    auto first = [&] { return SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0); };
    RECT client{};
    GetClientRect(edit, &client);
    // The bars lie outside the client area, so in client coordinates their points are beyond
    // client.right and client.bottom.
    int bar_x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    // The lower arrow steps a line.
    win::input::Click(edit, {bar_x, client.bottom - arrow / 2});
    Pump();
    EXPECT_EQ(first(), 1);
    // The thumb dragged to the bottom shows the last lines.
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    // The press lands just below the upper arrow, where the thumb still is after one line of
    // scrolling. Ending 40 pixels below the client area makes sure the thumb reaches its end.
    win::input::Drag(edit, {bar_x, arrow + 4}, {bar_x, client.bottom + 40}, 6);
    Pump();
    LRESULT last_line = SendMessageW(edit, EM_GETLINECOUNT, 0, 0) - 1;
    // Finds the character near the bottom left corner, then the line that character is on.
    LRESULT visible_last = SendMessageW(
        edit, EM_LINEFROMCHAR,
        static_cast<WPARAM>(
            LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(2, client.bottom - 4)))),
        0);
    EXPECT_GT(first(), 20);
    EXPECT_EQ(visible_last, last_line);
    // The horizontal bar's right arrow moves the text left.
    LRESULT before = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    int bar_y = client.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2;
    win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
    win::input::Click(edit, {client.right - arrow / 2, bar_y});
    Pump();
    LRESULT after = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    // Once scrolled, x can be negative, so the words are compared as signed values.
    EXPECT_LT(static_cast<short>(LOWORD(after)), static_cast<short>(LOWORD(before)));
    // The square where the bars meet has the bars' face colour.
    RECT window{};
    GetWindowRect(edit, &window);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    HDC dc = GetWindowDC(edit);
    // The window DC counts from the window's corner, so the client origin's offset is added; two
    // pixels past the client's corner is inside the square.
    COLORREF corner = GetPixel(dc, origin.x - window.left + client.right + 2,
                               origin.y - window.top + client.bottom + 2);
    ReleaseDC(edit, dc);
    EXPECT_EQ(corner, GetSysColor(COLOR_BTNFACE));
    Snapshot(edit, "edit-scrollbars.png");
    // Nothing reached the text: the caret is still at the start.
    EXPECT_EQ(Sel(edit), (std::pair<DWORD, DWORD>{0, 0}));
}

}  // namespace
}  // namespace controls::testing
