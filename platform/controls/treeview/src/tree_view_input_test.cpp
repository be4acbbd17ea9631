// The tree view driven by the mouse and the keyboard through the input API.

#include "tree_test_support.h"

namespace controls::testing {
namespace {

// A{A1, A2{A2a}}, B, C{C1}; nothing expanded.
class TreeInputTest : public TreeTest {
protected:
    // The log is cleared last, after pumping, so that Codes() in a test starts with what the test
    // itself caused and not with what building the tree sent.
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_NE(MakeTree(), nullptr);
        a = Insert(TVI_ROOT, u"A");
        a1 = Insert(a, u"A1");
        a2 = Insert(a, u"A2");
        a2a = Insert(a2, u"A2a");
        b = Insert(TVI_ROOT, u"B");
        c = Insert(TVI_ROOT, u"C");
        c1 = Insert(c, u"C1");
        win::input::PumpUntilIdle();
        ClearLog();
    }
    // Clicks far enough apart in time not to make a double click.
    void ClickAt(POINT pt, win::MouseButton button = win::MouseButton::kLeft) {
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(win::input::Click(Tree(), pt, button));
        win::input::PumpUntilIdle();
    }
    // The button sits in the indent just left of the label, so its centre is half an indent back
    // from the label's left edge. With label.left at 19 and an indent of 19, x is 19 - 9 = 10. The
    // height comes from the whole row.
    POINT ButtonOf(HTREEITEM item) {
        RECT row = ItemRect(item, false);
        RECT label = ItemRect(item, true);
        int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
        return POINT{label.left - indent / 2, (row.top + row.bottom) / 2};
    }
    // KeyPress names no window, so the tests set the focus to the tree before they call this.
    void Key(UINT vkey, unsigned modifiers = win::input::kNoModifier) {
        win::input::KeyPress(vkey, modifiers);
        win::input::PumpUntilIdle();
    }
    HTREEITEM a, a1, a2, a2a, b, c, c1;
};

// Pins the order as well as the set of notifications: the parent hears of the click before the
// selection starts to change, and the focus notification comes after the selection is done.
TEST_F(TreeInputTest, ClickingALabelSelectsItByMouseAndTakesTheFocus) {
    ClickAt(LabelCentre(b));
    EXPECT_EQ(Codes(),
              (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_SETFOCUS}));
    EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].action, TVC_BYMOUSE);
    EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].new_item, b);
    EXPECT_EQ(Caret(), b);
    EXPECT_EQ(GetFocus(), Tree());
}

// A nonzero answer to NM_CLICK tells the tree that the parent has dealt with the click, so the
// default selection is skipped. The tree starts without a caret, so it must still have none.
TEST_F(TreeInputTest, AParentThatAnswersTheClickKeepsTheSelection) {
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == NM_CLICK ? std::optional<LRESULT>(1) : std::nullopt;
    });
    ClickAt(LabelCentre(b));
    EXPECT_EQ(Caret(), nullptr);
}

// The first click runs before the refusing handler is set, so it makes A the caret and also takes
// the focus. That is why the second click's log holds no NM_SETFOCUS. Refusing TVN_SELCHANGINGW
// must also keep TVN_SELCHANGEDW from being sent.
TEST_F(TreeInputTest, ARefusedClickLeavesTheCaret) {
    ClickAt(LabelCentre(a));
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == TVN_SELCHANGINGW ? std::optional<LRESULT>(1) : std::nullopt;
    });
    ClearLog();
    ClickAt(LabelCentre(c));
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGW}));
    EXPECT_EQ(Caret(), a);
}

TEST_F(TreeInputTest, ClickingAButtonTogglesWithNotificationsEveryTime) {
    ClickAt(ButtonOf(a));
    // The codes passed to Codes are left out of the list it returns. This first click also moves
    // the focus, which is not what is checked here.
    EXPECT_EQ(Codes({NM_SETFOCUS}),
              (std::vector<UINT>{NM_CLICK, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_TRUE(Expanded(a));
    EXPECT_EQ(Caret(), nullptr);  // a button press does not select
    ClearLog();
    ClickAt(ButtonOf(a));
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(Of(TVN_ITEMEXPANDINGW)[0].action, TVE_COLLAPSE);
    EXPECT_FALSE(Expanded(a));
    // The user's expansions notify although the item was expanded once.
    ClearLog();
    ClickAt(ButtonOf(a));
    EXPECT_EQ(Of(TVN_ITEMEXPANDINGW).size(), 1u);
}

// The first click of the pair selects the item as a single click would; the second sends NM_DBLCLK
// and then toggles, which is why the selection codes stand before NM_DBLCLK.
TEST_F(TreeInputTest, DoubleClickingALabelToggles) {
    win::AdvanceTimeForTesting(1000);
    ASSERT_TRUE(win::input::DoubleClick(Tree(), LabelCentre(a)));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Codes({NM_SETFOCUS}),
              (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_DBLCLK,
                                 TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_TRUE(Expanded(a));
    // Answered by the parent: no toggle.
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == NM_DBLCLK ? std::optional<LRESULT>(1) : std::nullopt;
    });
    // Moves the clock on so that the next press is not counted together with the double click
    // before it.
    win::AdvanceTimeForTesting(1000);
    ASSERT_TRUE(win::input::DoubleClick(Tree(), LabelCentre(a)));
    win::input::PumpUntilIdle();
    // A was already expanded, so a toggle would have collapsed it. Still being expanded shows that
    // the nonzero answer stopped the default action.
    EXPECT_TRUE(Expanded(a));
}

// On a button each press of the pair toggles: the first expands A and the second collapses it, so
// two expanding notifications end in the state the test began with.
TEST_F(TreeInputTest, DoubleClickingAButtonTogglesTwice) {
    win::AdvanceTimeForTesting(1000);
    ASSERT_TRUE(win::input::DoubleClick(Tree(), ButtonOf(a)));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Of(TVN_ITEMEXPANDINGW).size(), 2u);
    EXPECT_FALSE(Expanded(a));
}

TEST_F(TreeInputTest, RightClickSendsRClickThenOneContextMenu) {
    POINT at = LabelCentre(b);
    win::AdvanceTimeForTesting(1000);
    ASSERT_TRUE(win::input::RightClick(Tree(), at));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Codes({NM_SETFOCUS}), (std::vector<UINT>{NM_RCLICK, kContextMenu}));
    auto menu = Of(kContextMenu);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].from, Tree());
    // The context menu reports its point in screen coordinates, while the click was given in
    // client coordinates, so the expected point is converted first.
    POINT screen = at;
    ClientToScreen(Tree(), &screen);
    EXPECT_EQ(menu[0].point, screen);
    EXPECT_EQ(Caret(), nullptr);  // a right click does not select

    // Outside any item the context menu still comes.
    ClearLog();
    // Three collapsed rows fill only the top of the 300 pixel high tree, so y = 250 lies below the
    // last of them.
    ClickAt(POINT{100, 250}, win::MouseButton::kRight);
    EXPECT_EQ(Codes({NM_SETFOCUS}), (std::vector<UINT>{NM_RCLICK, kContextMenu}));

    // A parent that answers NM_RCLICK keeps the menu from coming.
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == NM_RCLICK ? std::optional<LRESULT>(1) : std::nullopt;
    });
    ClearLog();
    ClickAt(at, win::MouseButton::kRight);
    EXPECT_EQ(Codes({NM_SETFOCUS}), (std::vector<UINT>{NM_RCLICK}));
}

TEST_F(TreeInputTest, DraggingPastTheThresholdBeginsADrag) {
    POINT from = LabelCentre(b);
    int threshold = GetSystemMetrics(SM_CXDRAG);
    // Within the threshold it is a click.
    win::AdvanceTimeForTesting(1000);
    // Moving by exactly SM_CXDRAG still counts as a click; a drag needs to go further. This also
    // makes B the caret, which the drags below must leave alone.
    ASSERT_TRUE(win::input::Drag(Tree(), from, POINT{from.x + threshold, from.y}, 2));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Caret(), b);
    EXPECT_EQ(Of(TVN_BEGINDRAGW).size(), 0u);
    ClearLog();
    // Beyond it, a drag of the pressed item starting where it was pressed, and no click.
    win::AdvanceTimeForTesting(1000);
    POINT c_label = LabelCentre(c);
    ASSERT_TRUE(win::input::Drag(Tree(), c_label, POINT{c_label.x + 30, c_label.y + 30}, 4));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_BEGINDRAGW}));
    auto drag = Of(TVN_BEGINDRAGW);
    EXPECT_EQ(drag[0].new_item, c);
    // The point reported is where the button went down, not where the pointer was when the move
    // passed the threshold.
    EXPECT_EQ(drag[0].point, c_label);
    EXPECT_EQ(Caret(), b);
    ClearLog();
    win::AdvanceTimeForTesting(1000);
    // The right button has its own notification. The exact list also shows that a right drag sends
    // neither NM_RCLICK nor a context menu.
    ASSERT_TRUE(win::input::Drag(Tree(), c_label, POINT{c_label.x, c_label.y + 30}, 4,
                                 win::MouseButton::kRight));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_BEGINRDRAGW}));
}

// Without the style, a press has to wait to see whether it turns into a drag. With
// TVS_DISABLEDRAGDROP there is nothing to wait for, so the same kind of long move that began a
// drag in the test above now gives a click and a selection, and no TVN_BEGINDRAGW.
TEST_F(TreeInputTest, WithDragAndDropDisabledAPressSelectsAtOnce) {
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) | TVS_DISABLEDRAGDROP);
    POINT from = LabelCentre(c);
    win::AdvanceTimeForTesting(1000);
    ASSERT_TRUE(win::input::Drag(Tree(), from, POINT{from.x + 40, from.y + 40}, 4));
    win::input::PumpUntilIdle();
    EXPECT_EQ(Codes({NM_SETFOCUS}),
              (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(Caret(), c);
}

TEST_F(TreeInputTest, ArrowKeysWalkExpandAndCollapse) {
    // Gives the tree the keys but no caret; the first step of the table depends on that.
    SetFocus(Tree());
    struct Step {
        UINT key;
        const char16_t* caret;
        bool a_expanded;
        bool a2_expanded;
    };
    // Each step starts from the state the one before it left, so rows can't be reordered or
    // dropped on their own. For example, VK_RIGHT first expands A, then moves to A1 since A is
    // already open. VK_END reaches C and not C1, because C is collapsed and C1 is not shown.
    const Step steps[] = {
        {VK_DOWN, u"A", false, false},   // no caret yet: the first row
        {VK_RIGHT, u"A", true, false},   // expands
        {VK_RIGHT, u"A1", true, false},  // goes to the first child
        {VK_DOWN, u"A2", true, false},
        {VK_RIGHT, u"A2", true, true},
        {VK_DOWN, u"A2a", true, true},
        {VK_LEFT, u"A2", true, true},   // a leaf goes to its parent
        {VK_LEFT, u"A2", true, false},  // an expanded item collapses
        {VK_UP, u"A1", true, false},
        {VK_END, u"C", true, false},
        {VK_UP, u"B", true, false},
        {VK_HOME, u"A", true, false},
        {VK_LEFT, u"A", false, false},
        {VK_LEFT, u"A", false, false},  // a collapsed top-level item stays
        {VK_SUBTRACT, u"A", false, false},
        {VK_ADD, u"A", true, false},
        {VK_BACK, u"A", true, false},
    };
    for (const Step& step : steps) {
        // The loop checks many keys with the same three lines, so the trace names the key of the
        // failing step in hex, as the VK_ codes are usually written.
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << step.key);
        Key(step.key);
        EXPECT_EQ(Text(Caret()), step.caret);
        EXPECT_EQ(Expanded(a), step.a_expanded);
        EXPECT_EQ(Expanded(a2), step.a2_expanded);
    }
    // Every key was announced first, and moves by key say so.
    EXPECT_EQ(Of(TVN_KEYDOWN).size(), std::size(steps));
    EXPECT_EQ(Of(TVN_KEYDOWN)[0].vkey, VK_DOWN);
    for (const auto& h : Of(TVN_SELCHANGEDW)) {
        EXPECT_EQ(h.action, TVC_BYKEYBOARD);
    }
}

// The expansion goes down through all levels below the caret, so A2 opens along with A, but it
// does not spread to the sibling C.
TEST_F(TreeInputTest, StarExpandsEverythingBelowTheCaret) {
    SetFocus(Tree());
    TreeView_SelectItem(Tree(), a);
    Key(VK_MULTIPLY);
    EXPECT_TRUE(Expanded(a));
    EXPECT_TRUE(Expanded(a2));
    EXPECT_FALSE(Expanded(c));
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"A", u"A1", u"A2", u"A2a", u"B", u"C"}));
    // The typed character does the same.
    TreeView_SelectItem(Tree(), c);
    win::input::TypeText(u"*");
    win::input::PumpUntilIdle();
    EXPECT_TRUE(Expanded(c));
    // The caret is still C, which the star has just opened, so the minus has something to
    // collapse.
    win::input::TypeText(u"-");
    win::input::PumpUntilIdle();
    EXPECT_FALSE(Expanded(c));
}

TEST_F(TreeInputTest, PageKeysMoveByAWindowful) {
    // Together with the three items of the fixture this makes 43 top-level rows, more than the
    // tree can show at once, so that paging has to scroll.
    for (int i = 0; i < 40; ++i) {
        Insert(TVI_ROOT, u"row");
    }
    SetFocus(Tree());
    TreeView_SelectItem(Tree(), a);
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    Key(VK_NEXT);
    RECT caret = ItemRect(Caret(), false);
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    // Dividing the row's top by the row height gives its index in the window. If rows were 18
    // high, a 300 high client would show 16 full rows, and the caret would be on index 15.
    EXPECT_EQ(caret.top / height, visible - 1);  // the last full row, nothing scrolled
    Key(VK_NEXT);
    // The caret already stood on the last full row, so this page has to scroll; the new caret
    // again ends up on the last full row.
    EXPECT_EQ(ItemRect(Caret(), false).top / height, visible - 1);  // scrolled to show it
    // Two pages up undo the two pages down and bring the caret back to the first item.
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    EXPECT_EQ(Caret(), a);
}

TEST_F(TreeInputTest, EnterSendsReturn) {
    SetFocus(Tree());
    // Drops the NM_SETFOCUS that SetFocus has just caused. TVN_KEYDOWN comes with each key and is
    // filtered out below.
    ClearLog();
    Key(VK_RETURN);
    EXPECT_EQ(Codes({TVN_KEYDOWN}), (std::vector<UINT>{NM_RETURN}));
}

TEST_F(TreeInputTest, TypingFindsTheNextLabelWithThePrefix) {
    // From here on the handles a to c1 of the fixture are dead; the test works with labels
    // instead.
    TreeView_DeleteAllItems(Tree());
    for (const char16_t* name : {u"apple", u"banana", u"Blueberry", u"cherry", u"bean"}) {
        // The insertion order matters, since the search runs in tree order: bean stands after
        // cherry, so that the steps below have to wrap round to reach banana.
        Insert(TVI_ROOT, name);
    }
    SetFocus(Tree());
    // There is no caret yet, so the search takes the first label from the top that starts with
    // "b".
    win::input::TypeText(u"b");
    win::input::PumpUntilIdle();
    EXPECT_EQ(Text(Caret()), u"banana");
    win::input::TypeText(u"l");  // "bl", ignoring case
    win::input::PumpUntilIdle();
    EXPECT_EQ(Text(Caret()), u"Blueberry");
    win::AdvanceTimeForTesting(2000);  // a pause starts a new search
    win::input::TypeText(u"c");
    win::input::PumpUntilIdle();
    EXPECT_EQ(Text(Caret()), u"cherry");
    win::AdvanceTimeForTesting(2000);
    // The same letter again steps through the labels that start with it, wrapping.
    const char16_t* expected[] = {u"bean", u"banana", u"Blueberry", u"bean"};
    for (const char16_t* name : expected) {
        // No time passes between these letters, yet they are not joined to "bb", which would match
        // nothing. From cherry the search finds bean, wraps past apple to banana, goes on to
        // Blueberry, and then returns to bean.
        win::input::TypeText(u"b");
        win::input::PumpUntilIdle();
        EXPECT_EQ(Text(Caret()), name);
    }
    win::AdvanceTimeForTesting(2000);
    win::input::TypeText(u"zz");
    win::input::PumpUntilIdle();
    EXPECT_EQ(Text(Caret()), u"bean");  // nothing matches: the caret stays
}

TEST_F(TreeInputTest, FocusChangesAreAnnounced) {
    SetFocus(Tree());
    // SetFocus sends its messages before it returns, so the log is complete without pumping.
    SetFocus(Parent());
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_SETFOCUS, NM_KILLFOCUS}));
}

TEST_F(TreeInputTest, SingleExpandOpensTheClickedItemAndClosesTheLastOne) {
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) | TVS_SINGLEEXPAND);
    ClickAt(LabelCentre(a));
    EXPECT_TRUE(Expanded(a));
    // Selecting C opens it and closes A, the item the previous click had opened.
    ClickAt(LabelCentre(c));
    EXPECT_TRUE(Expanded(c));
    EXPECT_FALSE(Expanded(a));
    // One notification for each of the two clicks; the collapse of A sends none of its own.
    EXPECT_EQ(Of(TVN_SINGLEEXPAND).size(), 2u);
}

}  // namespace
}  // namespace controls::testing
