// The tree view driven through its messages: insertion, item data and the callback fields,
// sorting, the next-item relations, item height and the other settings.

#include "base/text.h"
#include "controls/basic_controls.h"

#include "tree_test_support.h"

namespace controls::testing {
namespace {

// Sends messages to a tree and checks it through what other messages give back, without looking
// inside the control. The tests build small trees with Insert, then sort, expand or change a
// setting, and compare labels, handles and returned values. Where the tree has to ask its parent
// for something, Answer supplies the reply. Tests on TreeViewTest start with a tree already made;
// the tooltip test uses TreeTest instead, because it must register the basic controls before any
// tree exists.
TEST_F(TreeViewTest, InsertsFirstLastSortedAndAfterAnItem) {
    HTREEITEM b = Insert(TVI_ROOT, u"bravo");
    Insert(TVI_ROOT, u"alpha", TVI_FIRST);
    HTREEITEM d = Insert(TVI_ROOT, u"delta");
    Insert(TVI_ROOT, u"Charlie", TVI_SORT);  // case is ignored: between bravo and delta
    // Sorts behind all the labels present, so this covers the case where no later sibling is found
    // and the item goes to the end.
    Insert(TVI_ROOT, u"zulu", TVI_SORT);
    // Takes the handle of bravo as its position, so it lands between bravo and Charlie whatever
    // the alphabet says.
    Insert(TVI_ROOT, u"after bravo", b);
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"alpha", u"bravo", u"after bravo",
                                                               u"Charlie", u"delta", u"zulu"}));
    // Children under a parent; a null parent is the top level too.
    Insert(d, u"d2");
    Insert(d, u"d1", TVI_SORT);
    Insert(nullptr, u"omega");
    EXPECT_EQ(Children(d), (std::vector<std::u16string>{u"d1", u"d2"}));
    EXPECT_EQ(Children(TVI_ROOT).back(), u"omega");
    // Six items at first, two under delta and omega make nine. The count takes in the children of
    // delta although it was never expanded.
    EXPECT_EQ(TreeView_GetCount(Tree()), 9u);
}

TEST_F(TreeViewTest, InsertRefusesBadParentsAndPositions) {
    HTREEITEM a = Insert(TVI_ROOT, u"a");
    HTREEITEM child = Insert(a, u"child");
    // A value that no insertion returned. The tree has to turn it down as a parent instead of
    // following it as a pointer.
    HTREEITEM made_up = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x12345678));
    EXPECT_EQ(Insert(made_up, u"x"), nullptr);
    // After an item that is not a sibling under this parent.
    EXPECT_EQ(Insert(TVI_ROOT, u"y", child), nullptr);
    // A null insert structure is refused with a null item.
    EXPECT_EQ(SendMessageW(Tree(), TVM_INSERTITEMW, 0, 0), 0);
    // Only a and child are left, so none of the three refused insertions left anything behind.
    EXPECT_EQ(TreeView_GetCount(Tree()), 2u);
}

TEST_F(TreeViewTest, ItemDataIsSixtyFourBitsAndComesBackUntouched) {
    // Both halves of the value are in use, so storing it in 32 bits would lose the upper half and
    // fail the comparison.
    constexpr LPARAM kData = static_cast<LPARAM>(0x123456789ABCDEF0LL);
    HTREEITEM item = Insert(TVI_ROOT, u"item", TVI_LAST, kData);
    TVITEMW tv;
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.lParam, kData);
    // The mask still names only TVIF_PARAM, so SetItem changes the data and leaves the label
    // alone.
    tv.lParam = 1;
    ASSERT_TRUE(TreeView_SetItem(Tree(), &tv));
    // Wipes the local copy, so the 1 read back must come from the tree and not from the line
    // above.
    tv.lParam = 0;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.lParam, 1);
}

TEST_F(TreeViewTest, GetItemReadsEachFieldAndTruncatesText) {
    TVINSERTSTRUCTW insert;
    insert.hParent = TVI_ROOT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(u"Drawings");
    insert.item.iImage = 5;
    insert.item.iSelectedImage = 6;
    insert.item.state = TVIS_BOLD;
    insert.item.stateMask = TVIS_BOLD;
    HTREEITEM item = TreeView_InsertItem(Tree(), &insert);
    // Filled with marks instead of zeros so that the terminator has to be written by the tree. The
    // size of 5 includes it, which leaves four characters of "Drawings": "Draw".
    WCHAR buffer[5] = {u'#', u'#', u'#', u'#', u'#'};
    TVITEMW tv;
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 5;
    // Asks for all the low state bits, not just bold, so the check below also shows that no other
    // bit is set on a new item.
    tv.stateMask = 0xFFFF;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(std::u16string(buffer), u"Draw");
    EXPECT_EQ(tv.iImage, 5);
    EXPECT_EQ(tv.iSelectedImage, 6);
    EXPECT_EQ(tv.state, TVIS_BOLD);
    EXPECT_EQ(tv.cChildren, 0);
    // The number of children was never set by the test. The tree works it out, so the same query
    // gives 0 before this insertion and 1 after it.
    Insert(item, u"child");
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.cChildren, 1);
}

TEST_F(TreeViewTest, CallbackFieldsAreAskedForAndKeptWithSetItem) {
    TVINSERTSTRUCTW insert;
    insert.hParent = TVI_ROOT;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    // Neither the label nor the child count is stored in the item; both markers make the tree ask
    // its parent with TVN_GETDISPINFOW when the value is needed.
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    HTREEITEM item = TreeView_InsertItem(Tree(), &insert);
    int asked = 0;
    bool keep = false;
    // Captures by reference, so setting keep further down changes the answers of the handler that
    // is already in place, and asked can be read between the steps.
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code != TVN_GETDISPINFOW) {
            return std::nullopt;
        }
        // The reply goes back inside the notification's own structure, so the handler has to write
        // through a pointer it receives as const.
        auto* di = const_cast<NMTVDISPINFOW*>(reinterpret_cast<const NMTVDISPINFOW*>(h));
        ++asked;
        // The mask says which fields are being asked for. The text is copied into the buffer that
        // the structure points to, with its terminator.
        if (di->item.mask & TVIF_TEXT) {
            std::u16string text = u"asked";
            std::copy(text.begin(), text.end(), di->item.pszText);
            di->item.pszText[text.size()] = 0;
        }
        if (di->item.mask & TVIF_CHILDREN) {
            di->item.cChildren = 1;
        }
        if (keep) {
            // Tells the tree to store the answer in the item, so that it need not ask for that
            // field again.
            di->item.mask |= TVIF_DI_SETITEM;
        }
        return 0;
    });
    EXPECT_EQ(Text(item), u"asked");
    TVITEMW tv;
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.cChildren, 1);
    // One question for the label and one for the child count. Without TVIF_DI_SETITEM the tree
    // keeps neither answer.
    EXPECT_EQ(asked, 2);
    keep = true;
    // This read asks a third time, and with keep set the answer is stored; the next read takes the
    // stored label, so asked stays at 3.
    EXPECT_EQ(Text(item), u"asked");
    EXPECT_EQ(Text(item), u"asked");
    EXPECT_EQ(asked, 3);  // kept after the third question
}

// --- sorting

TEST_F(TreeViewTest, SortsChildrenAlphabeticallyIgnoringCase) {
    HTREEITEM parent = Insert(TVI_ROOT, u"parent");
    for (const char16_t* name : {u"gamma", u"Alpha", u"delta", u"Beta"}) {
        HTREEITEM child = Insert(parent, name);
        // These go in out of order, so that it shows whether a sort reached this level: z, a means
        // untouched and a, z means sorted.
        Insert(child, u"z");
        Insert(child, u"a");
    }
    Insert(TVI_ROOT, u"Aardvark");
    ASSERT_TRUE(TreeView_SortChildren(Tree(), parent, FALSE));
    EXPECT_EQ(Children(parent),
              (std::vector<std::u16string>{u"Alpha", u"Beta", u"delta", u"gamma"}));
    // Alpha is the first child now that the sort is done. The handle stays good through the second
    // sort, which moves items but does not make new ones.
    HTREEITEM alpha = TreeView_GetChild(Tree(), parent);
    EXPECT_EQ(Children(alpha), (std::vector<std::u16string>{u"z", u"a"}));  // not recursed
    // The top level, and with the recurse flag every level below.
    ASSERT_TRUE(TreeView_SortChildren(Tree(), TVI_ROOT, TRUE));
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"Aardvark", u"parent"}));
    EXPECT_EQ(Children(alpha), (std::vector<std::u16string>{u"a", u"z"}));
    // A handle that the tree never gave out makes the sort fail.
    EXPECT_FALSE(TreeView_SortChildren(
        Tree(), reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x77)), FALSE));
}

// Receives the data values of two items, not their handles, and the lParam of the TVSORTCB as the
// last argument. For 42 and 31 the tens differ, 4 - 3 = 1, so 42 goes later; for 42 and 41 the
// tens are equal and the units decide, 2 - 1 = 1. A nonzero descending turns the sign round.
int CompareByKindThenName(LPARAM a, LPARAM b, LPARAM descending) {
    // Data holds the kind in its tens and an order in its units.
    int order = static_cast<int>(a / 10 - b / 10);
    if (order == 0) {
        order = static_cast<int>(a % 10 - b % 10);
    }
    return descending ? -order : order;
}

// The labels play no part in the order; the data does. The values 42, 31, 41, 32 come out as 31,
// 32, 41, 42, and with the parameter set to 1 as 42, 41, 32, 31.
TEST_F(TreeViewTest, SortsChildrenWithACallbackAndItsParameter) {
    HTREEITEM parent = Insert(TVI_ROOT, u"parent");
    Insert(parent, u"file b", TVI_LAST, 42);
    Insert(parent, u"folder a", TVI_LAST, 31);
    Insert(parent, u"file a", TVI_LAST, 41);
    Insert(parent, u"folder b", TVI_LAST, 32);
    TVSORTCB sort;
    sort.hParent = parent;
    sort.lpfnCompare = CompareByKindThenName;
    sort.lParam = 0;
    ASSERT_TRUE(SendMessageW(Tree(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(Children(parent),
              (std::vector<std::u16string>{u"folder a", u"folder b", u"file a", u"file b"}));
    sort.lParam = 1;
    ASSERT_TRUE(SendMessageW(Tree(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(Children(parent),
              (std::vector<std::u16string>{u"file b", u"file a", u"folder b", u"folder a"}));
}

// --- the next-item relations

TEST_F(TreeViewTest, NextItemRelations) {
    // A{A1, A2{A2a}}, B{B1} (collapsed), C; A and A2 expanded; caret A1; drop target C.
    HTREEITEM a = Insert(TVI_ROOT, u"A");
    HTREEITEM a1 = Insert(a, u"A1");
    HTREEITEM a2 = Insert(a, u"A2");
    HTREEITEM a2a = Insert(a2, u"A2a");
    HTREEITEM b = Insert(TVI_ROOT, u"B");
    HTREEITEM b1 = Insert(b, u"B1");
    HTREEITEM c = Insert(TVI_ROOT, u"C");
    TreeView_Expand(Tree(), a, TVE_EXPAND);
    TreeView_Expand(Tree(), a2, TVE_EXPAND);
    TreeView_SelectItem(Tree(), a1);
    // The drop target is kept apart from the caret: marking C leaves A1 selected, and the last two
    // cases check both.
    TreeView_Select(Tree(), c, TVGN_DROPHILITE);
    struct Case {
        UINT relation;
        HTREEITEM from;
        HTREEITEM expected;
    };
    // The rows shown are A, A1, A2, A2a, B, C. The visible relations follow that list across
    // levels, while next and previous stay among siblings: from B, the previous item is A but the
    // previous visible one is A2a. The relations that concern the whole tree are asked with a null
    // item.
    const Case cases[] = {
        {TVGN_ROOT, nullptr, a},
        {TVGN_CHILD, TVI_ROOT, a},
        {TVGN_CHILD, a, a1},
        {TVGN_CHILD, a1, nullptr},
        {TVGN_NEXT, a1, a2},
        {TVGN_NEXT, c, nullptr},
        {TVGN_PREVIOUS, b, a},
        {TVGN_PREVIOUS, a, nullptr},
        {TVGN_PARENT, a2a, a2},
        {TVGN_PARENT, a, nullptr},
        {TVGN_FIRSTVISIBLE, nullptr, a},
        {TVGN_NEXTVISIBLE, a1, a2},
        {TVGN_NEXTVISIBLE, a2a, b},
        {TVGN_NEXTVISIBLE, b, c},  // B1 is hidden by its collapsed parent
        {TVGN_NEXTVISIBLE, c, nullptr},
        {TVGN_NEXTVISIBLE, b1, nullptr},  // a hidden item has no next visible one
        {TVGN_PREVIOUSVISIBLE, b, a2a},
        {TVGN_PREVIOUSVISIBLE, a1, a},
        {TVGN_PREVIOUSVISIBLE, a, nullptr},
        {TVGN_LASTVISIBLE, nullptr, c},
        {TVGN_CARET, nullptr, a1},
        {TVGN_DROPHILITE, nullptr, c},
    };
    for (const Case& k : cases) {
        // Names the relation and the starting label, since all the cases share one check.
        SCOPED_TRACE(::testing::Message() << "relation " << k.relation << " from "
                                          << (k.from ? base::Utf16ToUtf8(Text(k.from)) : "null"));
        EXPECT_EQ(TreeView_GetNextItem(Tree(), k.from, k.relation), k.expected);
    }
}

// --- settings

TEST_F(TreeViewTest, ItemHeightIsEvenUnlessAskedAndCanBeReset) {
    int standard = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    EXPECT_GT(standard, 10);
    EXPECT_EQ(standard % 2, 0);
    // The message returns the height used until now, and 25 is rounded down to the even 24.
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETITEMHEIGHT, 25, 0), standard);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 24);
    HTREEITEM item = Insert(TVI_ROOT, u"x");
    RECT row = ItemRect(item, false);
    EXPECT_EQ(row.bottom - row.top, 24);
    RECT client{};
    GetClientRect(Tree(), &client);
    // Only full rows count. The tree is 300 high and has no border, so 300 / 24 gives 12 and the
    // half row at the bottom is left out.
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0), client.bottom / 24);
    // With the style set, an odd height is kept as given. It has to be set before the height is
    // sent again, because 25 was already stored as 24.
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) | TVS_NONEVENHEIGHT);
    SendMessageW(Tree(), TVM_SETITEMHEIGHT, 25, 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 25);
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) & ~TVS_NONEVENHEIGHT);
    // A height of -1 returns the tree to the height it works out for itself.
    SendMessageW(Tree(), TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), standard);
}

TEST_F(TreeViewTest, ALargerImageListMakesTallerRows) {
    int standard = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    HIMAGELIST big = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(big)),
              0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
              reinterpret_cast<LRESULT>(big));
    // The images are 32 high and the rows become 34, so the images now decide the height and not
    // the font.
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 34);
    // Setting a null list takes the images out and returns the old list. The rows shrink again,
    // and the test can destroy the list knowing that the tree no longer uses it.
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETIMAGELIST, TVSIL_NORMAL, 0),
              reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), standard);
    ImageList_Destroy(big);
}

TEST_F(TreeViewTest, SettingsAnswerTheirPreviousValues) {
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETINDENT, 0, 0), 19);
    SendMessageW(Tree(), TVM_SETINDENT, 24, 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETINDENT, 0, 0), 24);
    // Here -1 means that no colour of its own was set, so it is the previous value of a new tree.
    // Sending -1 as the colour goes back to that state, and returns the colour that was in use.
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETBKCOLOR, 0, RGB(1, 2, 3)), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETBKCOLOR, 0, -1), static_cast<LRESULT>(RGB(1, 2, 3)));
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETBKCOLOR, 0, 0), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETTEXTCOLOR, 0, RGB(9, 9, 9)), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(9, 9, 9)));
    // The tooltip class is not registered here: no tooltip window until one is given.
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTOOLTIPS, 0, 0), 0);
    // The test checks only that the handle is stored and given back, so any window will do.
    HWND tip = Parent();
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0), 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTOOLTIPS, 0, 0), reinterpret_cast<LRESULT>(tip));
    // A stock font belongs to the system, so the test has nothing to delete afterwards.
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageW(Tree(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(Tree(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

TEST_F(TreeTest, TheTreeMakesItsOwnTooltipWindowUnlessAskedNotTo) {
    // Has to come before MakeTree, because the tree needs the tooltip class to be registered when
    // it makes its tooltip.
    ASSERT_TRUE(controls::RegisterBasicControls());
    HWND tree = MakeTree();
    auto tooltip = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tooltip, nullptr);
    WCHAR name[32] = {};
    GetClassNameW(tooltip, name, 32);
    EXPECT_EQ(std::u16string(name), TOOLTIPS_CLASSW);
    EXPECT_FALSE(IsWindowVisible(tooltip));
    // The tooltip belongs to the tree and must go with it; the check after this would catch a
    // window left behind.
    DestroyWindow(tree);
    EXPECT_FALSE(IsWindow(tooltip));
    HWND quiet = MakeTree(kClassicStyle | TVS_NOTOOLTIPS);
    EXPECT_EQ(SendMessageW(quiet, TVM_GETTOOLTIPS, 0, 0), 0);
}

TEST_F(TreeViewTest, SetRedrawOffSuspendsPaintingUntilTurnedBackOn) {
    // Lets the first paint happen, so that no update area is left over from making the window to
    // spoil the check below.
    win::input::PumpUntilIdle();
    SendMessageW(Tree(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 500; ++i) {
        Insert(TVI_ROOT, u"item");
    }
    RECT update{};
    // GetUpdateRect returns FALSE when nothing is waiting to be painted, so 500 insertions have
    // not invalidated anything.
    EXPECT_FALSE(GetUpdateRect(Tree(), &update, FALSE));
    // Queries still see the new items while painting is off.
    EXPECT_EQ(TreeView_GetCount(Tree()), 500u);
    EXPECT_NE(TreeView_GetNextItem(Tree(), nullptr, TVGN_LASTVISIBLE), nullptr);
    SendMessageW(Tree(), WM_SETREDRAW, TRUE, 0);
    // Turning redraw on does not by itself show what changed meanwhile, so the whole tree is
    // invalidated. RDW_UPDATENOW paints it before the call returns, which leaves no update area
    // for the next check.
    RedrawWindow(Tree(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_FALSE(GetUpdateRect(Tree(), &update, FALSE));  // painted at once
    // 500 rows can't fit in 300 pixels, so the scroll bar must be there once redraw is back on,
    // although the items came in while it was off.
    EXPECT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
}

}  // namespace
}  // namespace controls::testing
