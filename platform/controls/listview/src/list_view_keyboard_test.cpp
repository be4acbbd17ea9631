// The keyboard: the arrows in each view's layout, Home, End and the page keys, Shift and Ctrl
// with them, Space, Enter, and type-ahead by the items' text.
#include "test_support.h"
#include "win/clock.h"

namespace controls::testing {
namespace {

namespace input = win::input;

class ListViewKeyboardTest : public ListViewTest {
protected:
    void Make(DWORD style, int count, int width = 300, int height = 200) {
        if (m_list) {
            DestroyWindow(m_list);
        }
        ASSERT_TRUE(MakeList(style, width, height));
        InsertColumn(0, u"Name", 120);
        InsertNumbered(count);
        SetFocus(m_list);
        ClearNotes();
    }
    void Press(UINT vkey, unsigned modifiers = input::kNoModifier) {
        input::KeyPress(vkey, modifiers);
        input::PumpUntilIdle();
    }
    void Type(std::u16string_view text) {
        input::TypeText(text);
        input::PumpUntilIdle();
    }
    // Items per row (icon views) or per column (list), from the layout.
    int PerLine(bool rows) {
        RECT first = ItemRect(0);
        for (int i = 1; i < static_cast<int>(Send(LVM_GETITEMCOUNT)); ++i) {
            RECT r = ItemRect(i);
            if (rows ? r.top != first.top : r.left != first.left) {
                return i;
            }
        }
        return static_cast<int>(Send(LVM_GETITEMCOUNT));
    }
};

TEST_F(ListViewKeyboardTest, ArrowsInReportViewMoveTheSelectionUpAndDown) {
    Make(LVS_REPORT, 10);
    Press(VK_DOWN);  // from no focus to the first item
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_EQ(Focused(), 0);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    Press(VK_UP);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    Press(VK_END);
    EXPECT_EQ(Selected(), std::vector<int>{9});
    Press(VK_DOWN);  // nothing below the last
    EXPECT_EQ(Focused(), 9);
    Press(VK_HOME);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    ExpectNotes(NotesOf({LVN_KEYDOWN}), {{LVN_KEYDOWN},
                                         {LVN_KEYDOWN},
                                         {LVN_KEYDOWN},
                                         {LVN_KEYDOWN},
                                         {LVN_KEYDOWN},
                                         {LVN_KEYDOWN},
                                         {LVN_KEYDOWN}});
    EXPECT_EQ(NotesOf({LVN_KEYDOWN}).back().vkey, VK_HOME);
}

TEST_F(ListViewKeyboardTest, ShiftExtendsControlMovesOnlyTheFocusAndSpaceSelects) {
    Make(LVS_REPORT, 10);
    Press(VK_DOWN);
    Press(VK_DOWN);  // item 1, the selection mark
    Press(VK_DOWN, input::kShift);
    Press(VK_DOWN, input::kShift);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Focused(), 3);
    Press(VK_UP, input::kShift);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    Press(VK_DOWN, input::kControl);
    Press(VK_DOWN, input::kControl);
    Press(VK_DOWN, input::kControl);
    EXPECT_EQ(Focused(), 5);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    Press(VK_SPACE, input::kControl);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 5}));
    Press(VK_SPACE, input::kControl);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    Press(VK_SPACE);
    EXPECT_EQ(Selected(), std::vector<int>{5});
}

TEST_F(ListViewKeyboardTest, PageKeysGoToThePageEdgeThenTurnThePage) {
    Make(LVS_REPORT, 100);
    int page = static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
    ASSERT_GT(page, 2);
    Press(VK_HOME);
    Press(VK_NEXT);
    EXPECT_EQ(Focused(), page - 1);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
    Press(VK_NEXT);
    EXPECT_EQ(Focused(), 2 * page - 2);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), page - 1);  // scrolled to show it at the bottom
    Press(VK_PRIOR);
    EXPECT_EQ(Focused(), page - 1);
    Press(VK_PRIOR);
    EXPECT_EQ(Focused(), 0);
    Press(VK_END);
    EXPECT_EQ(Send(LVM_GETTOPINDEX), 100 - page);
    EXPECT_EQ(Selected(), std::vector<int>{99});
}

TEST_F(ListViewKeyboardTest, ArrowsFollowTheRowsOfTheIconViews) {
    for (DWORD view : {LVS_ICON, LVS_SMALLICON}) {
        Make(view, 11);
        int per_row = PerLine(true);
        ASSERT_GE(per_row, 2) << view;
        ASSERT_LT(per_row, 11) << view;
        Press(VK_HOME);
        Press(VK_RIGHT);
        EXPECT_EQ(Focused(), 1) << view;
        Press(VK_DOWN);
        EXPECT_EQ(Focused(), 1 + per_row) << view;
        Press(VK_LEFT);
        EXPECT_EQ(Focused(), per_row) << view;
        Press(VK_LEFT);  // the start of a row: nothing to the left
        EXPECT_EQ(Focused(), per_row) << view;
        Press(VK_UP);
        EXPECT_EQ(Focused(), 0) << view;
        // Down from a column that the last row does not reach goes to the last item.
        int last_row_start = (10 / per_row) * per_row;
        if (10 - last_row_start < per_row - 1) {
            SetState(last_row_start - 1, LVIS_SELECTED | LVIS_FOCUSED,
                     LVIS_SELECTED | LVIS_FOCUSED);
            Press(VK_DOWN);
            EXPECT_EQ(Focused(), 10) << view;
        }
        EXPECT_EQ(Selected(), std::vector<int>{Focused()}) << view;
    }
}

TEST_F(ListViewKeyboardTest, ArrowsFollowTheColumnsOfTheListView) {
    Make(LVS_LIST, 30, 300, 120);
    int per_column = PerLine(false);
    ASSERT_GE(per_column, 2);
    ASSERT_LT(per_column, 30);
    Press(VK_HOME);
    Press(VK_DOWN);
    EXPECT_EQ(Focused(), 1);
    Press(VK_RIGHT);
    EXPECT_EQ(Focused(), 1 + per_column);
    Press(VK_LEFT);
    EXPECT_EQ(Focused(), 1);
    Press(VK_UP);
    Press(VK_UP);  // the top of a column: nothing above
    EXPECT_EQ(Focused(), 0);
    Press(VK_END);
    EXPECT_EQ(Focused(), 29);
    // The last column is in view.
    RECT client;
    GetClientRect(m_list, &client);
    RECT last = ItemRect(29);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
}

TEST_F(ListViewKeyboardTest, EnterReportsReturnAndActivatesTheFocusedItem) {
    Make(LVS_REPORT, 5);
    Press(VK_RETURN);  // no focused item: nothing but the key
    ExpectNotes(NotesOf({LVN_KEYDOWN, NM_RETURN, LVN_ITEMACTIVATE}), {{LVN_KEYDOWN}});
    SetState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ClearNotes();
    Press(VK_RETURN);
    ExpectNotes(NotesOf({LVN_KEYDOWN, NM_RETURN, LVN_ITEMACTIVATE}),
                {{LVN_KEYDOWN}, {NM_RETURN}, {LVN_ITEMACTIVATE, 3}});
    EXPECT_EQ(Send(WM_GETDLGCODE) & 0x0081, 0x0081);  // wants arrows and characters
}

TEST_F(ListViewKeyboardTest, TypingSelectsTheNextItemStartingWithWhatWasTyped) {
    Make(LVS_REPORT, 0);
    for (const char16_t* text : {u"apple", u"Banana", u"beta", u"blue", u"cherry", u"Bern"}) {
        Insert(text, 1 << 20);
    }
    Type(u"b");
    EXPECT_EQ(Selected(), std::vector<int>{1});
    Type(u"e");  // "be": the first from the focused item on
    EXPECT_EQ(Selected(), std::vector<int>{2});
    Type(u"r");
    EXPECT_EQ(Selected(), std::vector<int>{5});

    // After a pause the prefix starts again; the same letter again steps through its items.
    win::AdvanceTimeForTesting(1500);
    Type(u"B");
    EXPECT_EQ(Selected(), std::vector<int>{1});  // the next "b" item after "Bern", wrapping
    Type(u"b");
    EXPECT_EQ(Selected(), std::vector<int>{2});
    Type(u"b");
    EXPECT_EQ(Selected(), std::vector<int>{3});
    win::AdvanceTimeForTesting(1500);
    Type(u"x");  // nothing starts with it: nothing changes
    EXPECT_EQ(Selected(), std::vector<int>{3});
    win::AdvanceTimeForTesting(1500);
    Type(u"CH");
    EXPECT_EQ(Selected(), std::vector<int>{4});
}

}  // namespace
}  // namespace controls::testing
