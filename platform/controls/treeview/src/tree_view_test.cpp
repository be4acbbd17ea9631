// The tree view driven through its messages: insertion, item data, deletion and its
// notifications, expansion, selection, sorting, the next-item relations, hit testing,
// ensure-visible, item height and the other settings.

#include <map>

#include "base/text.h"
#include "controls/nonclient_scroll_bars.h"

#include "tree_test_support.h"

namespace controls::testing {
namespace {

using namespace controls::notify;

class TreeViewTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_NE(MakeTree(), nullptr);
    }
};

TEST_F(TreeViewTest, InsertsFirstLastSortedAndAfterAnItem) {
    HTREEITEM b = Insert(TVI_ROOT, u"bravo");
    Insert(TVI_ROOT, u"alpha", TVI_FIRST);
    HTREEITEM d = Insert(TVI_ROOT, u"delta");
    Insert(TVI_ROOT, u"Charlie", TVI_SORT);  // case is ignored: between bravo and delta
    Insert(TVI_ROOT, u"zulu", TVI_SORT);
    Insert(TVI_ROOT, u"after bravo", b);
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"alpha", u"bravo", u"after bravo",
                                                               u"Charlie", u"delta", u"zulu"}));
    // Children under a parent; a null parent is the top level too.
    Insert(d, u"d2");
    Insert(d, u"d1", TVI_SORT);
    Insert(nullptr, u"omega");
    EXPECT_EQ(Children(d), (std::vector<std::u16string>{u"d1", u"d2"}));
    EXPECT_EQ(Children(TVI_ROOT).back(), u"omega");
    EXPECT_EQ(TreeView_GetCount(Tree()), 9u);
}

TEST_F(TreeViewTest, InsertRefusesBadParentsAndPositions) {
    HTREEITEM a = Insert(TVI_ROOT, u"a");
    HTREEITEM child = Insert(a, u"child");
    HTREEITEM made_up = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x12345678));
    EXPECT_EQ(Insert(made_up, u"x"), nullptr);
    // After an item that is not a sibling under this parent.
    EXPECT_EQ(Insert(TVI_ROOT, u"y", child), nullptr);
    EXPECT_EQ(SendMessageW(Tree(), TVM_INSERTITEMW, 0, 0), 0);
    EXPECT_EQ(TreeView_GetCount(Tree()), 2u);
}

TEST_F(TreeViewTest, ItemDataIsSixtyFourBitsAndComesBackUntouched) {
    constexpr LPARAM kData = static_cast<LPARAM>(0x123456789ABCDEF0LL);
    HTREEITEM item = Insert(TVI_ROOT, u"item", TVI_LAST, kData);
    TVITEMW tv;
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.lParam, kData);
    tv.lParam = 1;
    ASSERT_TRUE(TreeView_SetItem(Tree(), &tv));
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
    WCHAR buffer[5] = {u'#', u'#', u'#', u'#', u'#'};
    TVITEMW tv;
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 5;
    tv.stateMask = 0xFFFF;
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(std::u16string(buffer), u"Draw");
    EXPECT_EQ(tv.iImage, 5);
    EXPECT_EQ(tv.iSelectedImage, 6);
    EXPECT_EQ(tv.state, TVIS_BOLD);
    EXPECT_EQ(tv.cChildren, 0);
    Insert(item, u"child");
    ASSERT_TRUE(TreeView_GetItem(Tree(), &tv));
    EXPECT_EQ(tv.cChildren, 1);
}

TEST_F(TreeViewTest, CallbackFieldsAreAskedForAndKeptWithSetItem) {
    TVINSERTSTRUCTW insert;
    insert.hParent = TVI_ROOT;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    HTREEITEM item = TreeView_InsertItem(Tree(), &insert);
    int asked = 0;
    bool keep = false;
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code != TVN_GETDISPINFOW) {
            return std::nullopt;
        }
        auto* di = const_cast<NMTVDISPINFOW*>(reinterpret_cast<const NMTVDISPINFOW*>(h));
        ++asked;
        if (di->item.mask & TVIF_TEXT) {
            std::u16string text = u"asked";
            std::copy(text.begin(), text.end(), di->item.pszText);
            di->item.pszText[text.size()] = 0;
        }
        if (di->item.mask & TVIF_CHILDREN) {
            di->item.cChildren = 1;
        }
        if (keep) {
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
    EXPECT_EQ(asked, 2);
    keep = true;
    EXPECT_EQ(Text(item), u"asked");
    EXPECT_EQ(Text(item), u"asked");
    EXPECT_EQ(asked, 3);  // kept after the third question
}

// A(1){A1(11){A1a(111)}, A2(12)}, B(2)
class DeletionTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        a = Insert(TVI_ROOT, u"A", TVI_LAST, 1);
        a1 = Insert(a, u"A1", TVI_LAST, 11);
        a1a = Insert(a1, u"A1a", TVI_LAST, 111);
        a2 = Insert(a, u"A2", TVI_LAST, 12);
        b = Insert(TVI_ROOT, u"B", TVI_LAST, 2);
        ClearLog();
    }
    std::vector<LPARAM> DeletedParams() {
        std::vector<LPARAM> out;
        for (const auto& h : Of(TVN_DELETEITEMW)) {
            out.push_back(h.old_param);
        }
        return out;
    }
    HTREEITEM a, a1, a1a, a2, b;
};

TEST_F(DeletionTest, DeletingAnItemNotifiesItsChildrenFirst) {
    ASSERT_TRUE(TreeView_DeleteItem(Tree(), a));
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11, 12, 1}));
    for (const auto& h : Of(TVN_DELETEITEMW)) {
        EXPECT_NE(h.old_item, nullptr);
        EXPECT_EQ(h.new_item, nullptr);
    }
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"B"}));
    EXPECT_EQ(TreeView_GetCount(Tree()), 1u);
    // The handles are dead, and stay dead when their slots are used again.
    EXPECT_FALSE(TreeView_DeleteItem(Tree(), a));
    HTREEITEM again = Insert(TVI_ROOT, u"again");
    EXPECT_EQ(Text(a1), u"<none>");
    EXPECT_EQ(Text(again), u"again");
}

TEST_F(DeletionTest, DeletingTheRootDeletesEverythingInOrder) {
    ASSERT_TRUE(TreeView_DeleteAllItems(Tree()));
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11, 12, 1, 2}));
    EXPECT_EQ(TreeView_GetCount(Tree()), 0u);
    EXPECT_EQ(TreeView_GetRoot(Tree()), nullptr);
}

TEST_F(DeletionTest, DestroyingTheControlDeletesEveryItem) {
    DestroyWindow(Tree());
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11, 12, 1, 2}));
}

TEST_F(DeletionTest, TheParentMayFreeItemDataWhileAnItemIsDeleted) {
    // What the navigator does: set the data of the item being deleted to 0.
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_DELETEITEMW) {
            TVITEMW tv;
            tv.mask = TVIF_PARAM;
            tv.hItem = reinterpret_cast<const NMTREEVIEWW*>(h)->itemOld.hItem;
            tv.lParam = 0;
            EXPECT_TRUE(TreeView_SetItem(Tree(), &tv));
        }
        return std::nullopt;
    });
    ASSERT_TRUE(TreeView_DeleteItem(Tree(), a1));
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11}));
}

TEST_F(DeletionTest, TheCaretMovesAsWindowsMovesIt) {
    struct Case {
        const char16_t* selected;
        const char16_t* deleted;
        const char16_t* caret_after;  // null: none
    };
    const Case cases[] = {
        {u"A2", u"A2", u"A3"},    // the next sibling
        {u"A3", u"A3", u"A2"},    // the previous one when there is no next
        {u"A1a", u"A1a", u"A1"},  // the parent of an only child
        {u"A1a", u"A1", u"A2"},   // the next sibling of the deleted ancestor
        {u"B", u"B", u"A"},       // a top-level item: its previous sibling
        {u"B", u"A2", u"B"},      // an unrelated deletion leaves the caret alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(c.selected) + " deleting " + base::Utf16ToUtf8(c.deleted));
        TreeView_DeleteAllItems(Tree());
        std::map<std::u16string, HTREEITEM> item;
        item[u"A"] = Insert(TVI_ROOT, u"A");
        item[u"A1"] = Insert(item[u"A"], u"A1");
        item[u"A1a"] = Insert(item[u"A1"], u"A1a");
        item[u"A2"] = Insert(item[u"A"], u"A2");
        item[u"A3"] = Insert(item[u"A"], u"A3");
        item[u"B"] = Insert(TVI_ROOT, u"B");
        ASSERT_TRUE(TreeView_SelectItem(Tree(), item[c.selected]));
        ClearLog();
        ASSERT_TRUE(TreeView_DeleteItem(Tree(), item[c.deleted]));
        EXPECT_EQ(Text(Caret()), c.caret_after);
        if (std::u16string(c.selected) != c.caret_after) {
            // The old caret is gone by then, so the notifications carry no old item.
            EXPECT_EQ(Codes({TVN_DELETEITEMW}),
                      (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
            auto changed = Of(TVN_SELCHANGEDW);
            ASSERT_EQ(changed.size(), 1u);
            EXPECT_EQ(changed[0].action, TVC_UNKNOWN);
            EXPECT_EQ(changed[0].old_item, nullptr);
            EXPECT_EQ(changed[0].new_item, Caret());
        } else {
            EXPECT_EQ(Codes({TVN_DELETEITEMW}), std::vector<UINT>{});
        }
    }
}

TEST_F(DeletionTest, DeletingTheOnlyTopLevelCaretLeavesNoCaret) {
    TreeView_DeleteItem(Tree(), b);
    ASSERT_TRUE(TreeView_SelectItem(Tree(), a2));
    ClearLog();
    ASSERT_TRUE(TreeView_DeleteItem(Tree(), a));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_EQ(Codes({TVN_DELETEITEMW}), std::vector<UINT>{});
}

// --- expanding and collapsing

class ExpansionTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        folder = Insert(TVI_ROOT, u"folder", TVI_LAST, 7);
        Insert(folder, u"one");
        Insert(folder, u"two");
        leaf = Insert(TVI_ROOT, u"leaf");
        ClearLog();
    }
    HTREEITEM folder, leaf;
};

TEST_F(ExpansionTest, TheFirstExpansionByMessageNotifiesAndLaterOnesDoNot) {
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    auto expanding = Of(TVN_ITEMEXPANDINGW);
    ASSERT_EQ(expanding.size(), 1u);
    EXPECT_EQ(expanding[0].action, TVE_EXPAND);
    EXPECT_EQ(expanding[0].new_item, folder);
    EXPECT_EQ(expanding[0].new_param, 7);
    EXPECT_EQ(State(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE),
              TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"folder", u"one", u"two", u"leaf"}));

    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_COLLAPSE));
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_TOGGLE));
    EXPECT_EQ(Codes(), std::vector<UINT>{});
    EXPECT_FALSE(Expanded(folder));
}

TEST_F(ExpansionTest, AnItemWithoutChildrenDoesNotExpand) {
    EXPECT_FALSE(TreeView_Expand(Tree(), leaf, TVE_EXPAND));
    EXPECT_FALSE(TreeView_Expand(Tree(), leaf, TVE_COLLAPSE));
    EXPECT_EQ(Codes(), std::vector<UINT>{});
    EXPECT_FALSE(TreeView_Expand(Tree(), nullptr, TVE_EXPAND));
}

TEST_F(ExpansionTest, ChildrenAddedWhileExpandingAreShown) {
    // The folders tab's way: a placeholder child gives the button; while the item expands,
    // the placeholder goes and the real children come.
    HTREEITEM drive = Insert(TVI_ROOT, u"C:");
    Insert(drive, u"");
    ClearLog();
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_ITEMEXPANDINGW) {
            auto* tv = reinterpret_cast<const NMTREEVIEWW*>(h);
            while (HTREEITEM c = TreeView_GetChild(Tree(), tv->itemNew.hItem)) {
                TreeView_DeleteItem(Tree(), c);
            }
            Insert(tv->itemNew.hItem, u"Data");
            Insert(tv->itemNew.hItem, u"Work");
        }
        return std::nullopt;
    });
    ASSERT_TRUE(TreeView_Expand(Tree(), drive, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_DELETEITEMW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(Children(drive), (std::vector<std::u16string>{u"Data", u"Work"}));
    EXPECT_TRUE(Expanded(drive));
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"folder", u"leaf", u"C:", u"Data", u"Work"}));
}

TEST_F(ExpansionTest, AnItemThatOnlySaysItHasChildrenIsFilledWhileExpanding) {
    TVINSERTSTRUCTW insert;
    insert.hParent = TVI_ROOT;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPWSTR>(u"lazy");
    insert.item.cChildren = 1;
    HTREEITEM lazy = TreeView_InsertItem(Tree(), &insert);
    bool fill = false;
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_ITEMEXPANDINGW && fill) {
            Insert(reinterpret_cast<const NMTREEVIEWW*>(h)->itemNew.hItem, u"filled");
        }
        return std::nullopt;
    });
    // Nothing is added: it cannot expand, but the question was asked.
    EXPECT_FALSE(TreeView_Expand(Tree(), lazy, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
    EXPECT_FALSE(Expanded(lazy));
    // A collapse-reset lets the next expansion ask again.
    TreeView_Expand(Tree(), lazy, TVE_COLLAPSE | TVE_COLLAPSERESET);
    ClearLog();
    fill = true;
    EXPECT_TRUE(TreeView_Expand(Tree(), lazy, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(Children(lazy), (std::vector<std::u16string>{u"filled"}));
}

TEST_F(ExpansionTest, ARefusedExpansionLeavesTheItemAsItWas) {
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == TVN_ITEMEXPANDINGW ? std::optional<LRESULT>(TRUE) : std::nullopt;
    });
    EXPECT_FALSE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
    EXPECT_EQ(State(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
    // Not expanded once, so the next try asks again.
    ClearLog();
    EXPECT_FALSE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
}

TEST_F(ExpansionTest, CollapseResetDeletesTheChildrenAndTheNextExpansionAsksAgain) {
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_DELETEITEMW, TVN_DELETEITEMW}));
    EXPECT_EQ(Children(folder), std::vector<std::u16string>{});
    EXPECT_EQ(State(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);

    // The item has no children left; one that says it has gets asked again.
    TVITEMW tv;
    tv.mask = TVIF_CHILDREN;
    tv.hItem = folder;
    tv.cChildren = 1;
    TreeView_SetItem(Tree(), &tv);
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_ITEMEXPANDINGW) {
            Insert(folder, u"again");
        }
        return std::nullopt;
    });
    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(Children(folder), (std::vector<std::u16string>{u"again"}));
}

TEST_F(ExpansionTest, CollapsingMovesAHiddenCaretToTheCollapsedItem) {
    HTREEITEM one = TreeView_GetChild(Tree(), folder);
    ASSERT_TRUE(TreeView_SelectItem(Tree(), one));
    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_COLLAPSE));
    EXPECT_EQ(Caret(), folder);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].old_item, one);
}

// --- selection

TEST_F(ExpansionTest, SelectingNotifiesChangingThenChanged) {
    ASSERT_TRUE(TreeView_SelectItem(Tree(), leaf));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    for (const auto& h : All()) {
        EXPECT_EQ(h.action, TVC_UNKNOWN);
        EXPECT_EQ(h.old_item, nullptr);
        EXPECT_EQ(h.new_item, leaf);
    }
    EXPECT_EQ(Caret(), leaf);
    EXPECT_TRUE(State(leaf) & TVIS_SELECTED);
    ClearLog();
    ASSERT_TRUE(TreeView_SelectItem(Tree(), folder));
    auto changed = Of(TVN_SELCHANGEDW);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].old_item, leaf);
    EXPECT_EQ(changed[0].new_item, folder);
    EXPECT_FALSE(State(leaf) & TVIS_SELECTED);
    // Selecting the caret again changes nothing.
    ClearLog();
    EXPECT_TRUE(TreeView_SelectItem(Tree(), folder));
    EXPECT_EQ(Codes(), std::vector<UINT>{});
}

TEST_F(ExpansionTest, ARefusedSelectionChangeFailsAndKeepsTheCaret) {
    ASSERT_TRUE(TreeView_SelectItem(Tree(), leaf));
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == TVN_SELCHANGINGW ? std::optional<LRESULT>(TRUE) : std::nullopt;
    });
    ClearLog();
    EXPECT_FALSE(TreeView_SelectItem(Tree(), folder));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW}));
    EXPECT_EQ(Caret(), leaf);
    EXPECT_TRUE(State(leaf) & TVIS_SELECTED);
    EXPECT_FALSE(State(folder) & TVIS_SELECTED);
    // The control itself does not beep; the palette does when it refuses.
    EXPECT_EQ(win::BeepCountForTesting(), 0);
}

TEST_F(ExpansionTest, SelectingAHiddenItemExpandsItsAncestors) {
    HTREEITEM one = TreeView_GetChild(Tree(), folder);
    HTREEITEM deep = Insert(one, u"deep");
    ClearLog();
    ASSERT_TRUE(TreeView_SelectItem(Tree(), deep));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW,
                                          TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW}));
    EXPECT_TRUE(Expanded(folder));
    EXPECT_TRUE(Expanded(one));
}

TEST_F(ExpansionTest, DropHighlightIsItsOwnMark) {
    ASSERT_TRUE(TreeView_Select(Tree(), leaf, TVGN_DROPHILITE));
    EXPECT_EQ(TreeView_GetNextItem(Tree(), nullptr, TVGN_DROPHILITE), leaf);
    EXPECT_TRUE(State(leaf) & TVIS_DROPHILITED);
    EXPECT_EQ(Caret(), nullptr);
    ASSERT_TRUE(TreeView_Select(Tree(), nullptr, TVGN_DROPHILITE));
    EXPECT_FALSE(State(leaf) & TVIS_DROPHILITED);
    EXPECT_EQ(Codes(), std::vector<UINT>{});
}

// --- sorting

TEST_F(TreeViewTest, SortsChildrenAlphabeticallyIgnoringCase) {
    HTREEITEM parent = Insert(TVI_ROOT, u"parent");
    for (const char16_t* name : {u"gamma", u"Alpha", u"delta", u"Beta"}) {
        HTREEITEM child = Insert(parent, name);
        Insert(child, u"z");
        Insert(child, u"a");
    }
    Insert(TVI_ROOT, u"Aardvark");
    ASSERT_TRUE(TreeView_SortChildren(Tree(), parent, FALSE));
    EXPECT_EQ(Children(parent),
              (std::vector<std::u16string>{u"Alpha", u"Beta", u"delta", u"gamma"}));
    HTREEITEM alpha = TreeView_GetChild(Tree(), parent);
    EXPECT_EQ(Children(alpha), (std::vector<std::u16string>{u"z", u"a"}));  // not recursed
    // The top level, and with the recurse flag every level below.
    ASSERT_TRUE(TreeView_SortChildren(Tree(), TVI_ROOT, TRUE));
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"Aardvark", u"parent"}));
    EXPECT_EQ(Children(alpha), (std::vector<std::u16string>{u"a", u"z"}));
    EXPECT_FALSE(TreeView_SortChildren(
        Tree(), reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x77)), FALSE));
}

int CompareByKindThenName(LPARAM a, LPARAM b, LPARAM descending) {
    // Data holds the kind in its tens and an order in its units.
    int order = static_cast<int>(a / 10 - b / 10);
    if (order == 0) {
        order = static_cast<int>(a % 10 - b % 10);
    }
    return descending ? -order : order;
}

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
    TreeView_Select(Tree(), c, TVGN_DROPHILITE);
    struct Case {
        UINT relation;
        HTREEITEM from;
        HTREEITEM expected;
    };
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
        SCOPED_TRACE(::testing::Message() << "relation " << k.relation << " from "
                                          << (k.from ? base::Utf16ToUtf8(Text(k.from)) : "null"));
        EXPECT_EQ(TreeView_GetNextItem(Tree(), k.from, k.relation), k.expected);
    }
}

// --- hit testing, item rectangles and ensure-visible

class GeometryTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
        HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
        ImageList_Add(m_images, strip, nullptr);
        DeleteObject(strip);
        SendMessageW(Tree(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images));
        parent = Insert(TVI_ROOT, u"parent");
        child = Insert(parent, u"child");
        TreeView_Expand(Tree(), parent, TVE_EXPAND);
    }
    void TearDown() override {
        TreeViewTest::TearDown();
        ImageList_Destroy(m_images);
    }
    UINT Hit(POINT pt, HTREEITEM* item = nullptr) {
        TVHITTESTINFO info;
        info.pt = pt;
        HTREEITEM hit = TreeView_HitTest(Tree(), &info);
        EXPECT_EQ(hit, info.hItem);
        if (item) {
            *item = hit;
        }
        return info.flags;
    }
    HTREEITEM parent, child;
    HIMAGELIST m_images = nullptr;
};

TEST_F(GeometryTest, ItemRectanglesFollowTheRows) {
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT row0 = ItemRect(parent, false);
    RECT row1 = ItemRect(child, false);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_EQ(row0, (RECT{0, 0, client.right, height}));
    EXPECT_EQ(row1, (RECT{0, height, client.right, 2 * height}));
    RECT label0 = ItemRect(parent, true);
    RECT label1 = ItemRect(child, true);
    EXPECT_EQ(label1.left - label0.left, indent);  // one level deeper
    EXPECT_GT(label0.right, label0.left);
    EXPECT_EQ(label0.top, 0);
    EXPECT_EQ(label0.bottom, height);
    // A hidden item has no rectangle.
    TreeView_Expand(Tree(), parent, TVE_COLLAPSE);
    RECT hidden{};
    EXPECT_FALSE(TreeView_GetItemRect(Tree(), child, &hidden, TRUE));
}

TEST_F(GeometryTest, HitTestNamesThePartUnderThePoint) {
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT label = ItemRect(child, true);
    RECT client{};
    GetClientRect(Tree(), &client);
    int mid = height + height / 2;  // the child's row
    struct Case {
        const char* part;
        POINT pt;
        UINT flags;
        HTREEITEM item;
    };
    const Case cases[] = {
        // The parent's button sits in its slot, the first indent with lines at the root.
        {"button", {indent / 2, height / 2}, TVHT_ONITEMBUTTON, parent},
        // The child's slot holds no button: the child has no children.
        {"own slot without button", {indent + indent / 2, mid}, TVHT_ONITEMINDENT, child},
        {"indent", {2, mid}, TVHT_ONITEMINDENT, child},
        {"icon", {label.left - 8, mid}, TVHT_ONITEMICON, child},
        {"label", {label.left + 2, mid}, TVHT_ONITEMLABEL, child},
        {"right of the label", {label.right + 5, mid}, TVHT_ONITEMRIGHT, child},
        {"below the last row", {10, 5 * height}, TVHT_NOWHERE, nullptr},
        {"above", {10, -1}, TVHT_ABOVE, nullptr},
        {"below", {10, client.bottom + 3}, TVHT_BELOW, nullptr},
        {"left", {-4, 4}, TVHT_TOLEFT, nullptr},
        {"right", {client.right, 4}, TVHT_TORIGHT, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.part);
        HTREEITEM item = nullptr;
        EXPECT_EQ(Hit(k.pt, &item), k.flags);
        EXPECT_EQ(item, k.item);
    }
}

TEST_F(GeometryTest, WithoutLinesAtTheRootTopLevelItemsHaveNoSlot) {
    SetWindowLongW(Tree(), GWL_STYLE, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES);
    int height = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    RECT label = ItemRect(parent, true);
    EXPECT_EQ(label.left, 16 + 3);  // the image and its gap only
    EXPECT_EQ(Hit(POINT{2, height / 2}), TVHT_ONITEMICON);
    // The child's slot is the first indent, and it has no button.
    EXPECT_EQ(Hit(POINT{indent / 2, height + height / 2}), TVHT_ONITEMINDENT);
}

class ScrollingTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_NE(MakeTree(kClassicStyle, 200, 100), nullptr);
        for (int i = 0; i < 50; ++i) {
            std::u16string name = u"item " +
                                  std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                  static_cast<char16_t>(u'0' + i / 26);
            items.push_back(Insert(TVI_ROOT, name));
        }
        hidden_parent = items[45];
        hidden = Insert(hidden_parent, u"hidden");
    }
    HTREEITEM First() { return TreeView_GetNextItem(Tree(), nullptr, TVGN_FIRSTVISIBLE); }
    std::vector<HTREEITEM> items;
    HTREEITEM hidden_parent;
    HTREEITEM hidden;
};

TEST_F(ScrollingTest, EnsureVisibleAnswersWhetherItScrolledWithoutExpanding) {
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(visible, 2);
    ASSERT_LT(visible, 40);
    EXPECT_EQ(First(), items[0]);
    // Visible already: nothing scrolls, the answer is zero.
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), items[1]));
    EXPECT_EQ(First(), items[0]);
    // Below the last full row: it scrolls so that the item is the last full row.
    EXPECT_TRUE(TreeView_EnsureVisible(Tree(), items[30]));
    EXPECT_EQ(First(), items[30 - visible + 1]);
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), items[30]));
    // Above the first row: it scrolls up to it.
    EXPECT_TRUE(TreeView_EnsureVisible(Tree(), items[3]));
    EXPECT_EQ(First(), items[3]);
    // Inside a collapsed parent: the parent expands (with its notifications) and, although
    // the tree scrolled, the answer is zero.
    ClearLog();
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), hidden));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_TRUE(Expanded(hidden_parent));
    RECT row = ItemRect(hidden, false);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, client.bottom);
    EXPECT_FALSE(TreeView_EnsureVisible(Tree(), nullptr));
}

TEST_F(ScrollingTest, FirstVisibleCanBeSetAndTheRowsFillTheWindow) {
    ASSERT_TRUE(TreeView_Select(Tree(), items[10], TVGN_FIRSTVISIBLE));
    EXPECT_EQ(First(), items[10]);
    // The last rows cannot be pulled to the top: the window stays full.
    ASSERT_TRUE(TreeView_Select(Tree(), items[49], TVGN_FIRSTVISIBLE));
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(First(), items[50 - visible]);
    // Deleting rows above keeps the first visible item in place.
    ASSERT_TRUE(TreeView_Select(Tree(), items[20], TVGN_FIRSTVISIBLE));
    TreeView_DeleteItem(Tree(), items[0]);
    TreeView_DeleteItem(Tree(), items[1]);
    EXPECT_EQ(First(), items[20]);
}

TEST_F(ScrollingTest, AVerticalScrollBarComesAndGoesWithTheRows) {
    win::input::PumpUntilIdle();
    EXPECT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
    for (int i = 49; i >= 3; --i) {
        TreeView_DeleteItem(Tree(), items[i]);
    }
    win::input::PumpUntilIdle();
    EXPECT_FALSE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollingTest, TheWheelAndTheScrollBarScroll) {
    SetFocus(Tree());  // the wheel goes to the focus
    win::input::PumpUntilIdle();
    ASSERT_TRUE(win::input::Wheel(Tree(), POINT{20, 20}, -WHEEL_DELTA));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[3]);
    ASSERT_TRUE(win::input::Wheel(Tree(), POINT{20, 20}, WHEEL_DELTA));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[0]);

    // The scroll bar lies right of the client area; its lower arrow steps one line.
    RECT client{};
    GetClientRect(Tree(), &client);
    int bar_x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    ASSERT_TRUE(win::input::Click(Tree(), POINT{bar_x, client.bottom - 4}));
    win::input::PumpUntilIdle();
    EXPECT_EQ(First(), items[1]);
    // Dragging the thumb to the bottom shows the last rows.
    win::AdvanceTimeForTesting(1000);
    int thumb_y = GetSystemMetrics(SM_CXVSCROLL) + 3;
    ASSERT_TRUE(
        win::input::Drag(Tree(), POINT{bar_x, thumb_y}, POINT{bar_x, client.bottom + 40}, 6));
    win::input::PumpUntilIdle();
    int visible = static_cast<int>(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(First(), items[50 - visible]);
}

TEST_F(TreeViewTest, ALongLabelBringsAHorizontalScrollBar) {
    Insert(TVI_ROOT, u"short");
    HTREEITEM item = Insert(TVI_ROOT, std::u16string(120, u'W'));
    win::input::PumpUntilIdle();
    ASSERT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_HSCROLL);
    RECT before = ItemRect(item, true);
    SendMessageW(Tree(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    RECT after = ItemRect(item, true);
    EXPECT_EQ(before.left - after.left, SendMessageW(Tree(), TVM_GETINDENT, 0, 0));
    SendMessageW(Tree(), WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_EQ(ItemRect(item, true).right, client.right);  // the end of the widest label
    TreeView_DeleteItem(Tree(), item);
    win::input::PumpUntilIdle();
    EXPECT_FALSE(GetWindowLongW(Tree(), GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(ItemRect(TreeView_GetRoot(Tree()), true).left, before.left);
}

// --- settings

TEST_F(TreeViewTest, ItemHeightIsEvenUnlessAskedAndCanBeReset) {
    int standard = static_cast<int>(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0));
    EXPECT_GT(standard, 10);
    EXPECT_EQ(standard % 2, 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETITEMHEIGHT, 25, 0), standard);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 24);
    HTREEITEM item = Insert(TVI_ROOT, u"x");
    RECT row = ItemRect(item, false);
    EXPECT_EQ(row.bottom - row.top, 24);
    RECT client{};
    GetClientRect(Tree(), &client);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETVISIBLECOUNT, 0, 0), client.bottom / 24);
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) | TVS_NONEVENHEIGHT);
    SendMessageW(Tree(), TVM_SETITEMHEIGHT, 25, 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 25);
    SetWindowLongW(Tree(), GWL_STYLE, GetWindowLongW(Tree(), GWL_STYLE) & ~TVS_NONEVENHEIGHT);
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
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), 34);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETIMAGELIST, TVSIL_NORMAL, 0),
              reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETITEMHEIGHT, 0, 0), standard);
    ImageList_Destroy(big);
}

TEST_F(TreeViewTest, SettingsAnswerTheirPreviousValues) {
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETINDENT, 0, 0), 19);
    SendMessageW(Tree(), TVM_SETINDENT, 24, 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETINDENT, 0, 0), 24);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETBKCOLOR, 0, RGB(1, 2, 3)), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETBKCOLOR, 0, -1), static_cast<LRESULT>(RGB(1, 2, 3)));
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETBKCOLOR, 0, 0), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETTEXTCOLOR, 0, RGB(9, 9, 9)), -1);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(9, 9, 9)));
    // No tooltip window until one is given.
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTOOLTIPS, 0, 0), 0);
    HWND tip = Parent();
    EXPECT_EQ(SendMessageW(Tree(), TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0), 0);
    EXPECT_EQ(SendMessageW(Tree(), TVM_GETTOOLTIPS, 0, 0), reinterpret_cast<LRESULT>(tip));
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageW(Tree(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(Tree(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

TEST_F(TreeViewTest, SetRedrawOffSuspendsPaintingUntilTurnedBackOn) {
    win::input::PumpUntilIdle();
    SendMessageW(Tree(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 500; ++i) {
        Insert(TVI_ROOT, u"item");
    }
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(Tree(), &update, FALSE));
    // Queries still see the new items while painting is off.
    EXPECT_EQ(TreeView_GetCount(Tree()), 500u);
    EXPECT_NE(TreeView_GetNextItem(Tree(), nullptr, TVGN_LASTVISIBLE), nullptr);
    SendMessageW(Tree(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Tree(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_FALSE(GetUpdateRect(Tree(), &update, FALSE));  // painted at once
    EXPECT_TRUE(GetWindowLongW(Tree(), GWL_STYLE) & WS_VSCROLL);
}

// --- a parent that changes the tree while it answers

TEST_F(ExpansionTest, DeletingTheItemWhileItsSelectionIsAskedForFailsTheSelection) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_SELCHANGINGW) {
            TreeView_DeleteItem(Tree(), reinterpret_cast<const NMTREEVIEWW*>(h)->itemNew.hItem);
        }
        return std::nullopt;
    });
    EXPECT_FALSE(TreeView_SelectItem(Tree(), leaf));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"folder"}));
}

TEST_F(ExpansionTest, DeletingTheItemWhileItExpandsFailsTheExpansion) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_ITEMEXPANDINGW) {
            TreeView_DeleteItem(Tree(), reinterpret_cast<const NMTREEVIEWW*>(h)->itemNew.hItem);
        }
        return std::nullopt;
    });
    EXPECT_FALSE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"leaf"}));
}

TEST_F(ExpansionTest, DeletingAnItemAgainWhileItIsBeingDeletedIsRefused) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_DELETEITEMW) {
            EXPECT_FALSE(TreeView_DeleteItem(
                Tree(), reinterpret_cast<const NMTREEVIEWW*>(h)->itemOld.hItem));
        }
        return std::nullopt;
    });
    EXPECT_TRUE(TreeView_DeleteItem(Tree(), folder));
    EXPECT_EQ(Of(TVN_DELETEITEMW).size(), 3u);
}

TEST_F(ExpansionTest, DestroyingTheTreeWhileItNotifiesEndsQuietly) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_SELCHANGINGW) {
            DestroyWindow(Tree());
        }
        return std::nullopt;
    });
    EXPECT_FALSE(TreeView_SelectItem(Tree(), leaf));
    EXPECT_FALSE(IsWindow(Tree()));
    // Every item was reported deleted on the way out.
    EXPECT_EQ(Of(TVN_DELETEITEMW).size(), 4u);
}

}  // namespace
}  // namespace controls::testing
