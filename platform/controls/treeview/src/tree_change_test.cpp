// Deleting, expanding and selecting items through the messages, with the notifications the
// parent hears, and a parent that changes the tree while it answers.

#include <map>

#include "base/text.h"

#include "tree_test_support.h"

namespace controls::testing {
namespace {

// Builds A with children A1 and A2, A1a under A1, and B beside A. The item data are distinct
// numbers (1, 11, 111, 12, 2), so an order of deletion can be read off as a list of numbers.
class DeletionTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        a = Insert(TVI_ROOT, u"A", TVI_LAST, 1);
        a1 = Insert(a, u"A1", TVI_LAST, 11);
        a1a = Insert(a1, u"A1a", TVI_LAST, 111);
        a2 = Insert(a, u"A2", TVI_LAST, 12);
        b = Insert(TVI_ROOT, u"B", TVI_LAST, 2);
        // Whatever the parent heard during the inserts is dropped here, so that a test counts the
        // results of its own calls alone.
        ClearLog();
    }
    // A deletion notice describes its item in the old half of the structure, so the data is taken
    // from old_param. The list keeps the order of the log, which is what the tests compare.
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
    // Children go before their parent and siblings in tree order: A1a (111), A1 (11), A2 (12),
    // then A itself (1). B's 2 is missing because B is not under A.
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11, 12, 1}));
    for (const auto& h : Of(TVN_DELETEITEMW)) {
        EXPECT_NE(h.old_item, nullptr);
        EXPECT_EQ(h.new_item, nullptr);
    }
    EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"B"}));
    EXPECT_EQ(TreeView_GetCount(Tree()), 1u);
    // The handles are dead, and stay dead when their slots are used again.
    EXPECT_FALSE(TreeView_DeleteItem(Tree(), a));
    // The new item may take over the slot of a deleted one. The old handle a1 must still find
    // nothing instead of reading "again", which would let a stale handle act on a stranger.
    HTREEITEM again = Insert(TVI_ROOT, u"again");
    EXPECT_EQ(Text(a1), u"<none>");
    EXPECT_EQ(Text(again), u"again");
}

TEST_F(DeletionTest, DeletingTheRootDeletesEverythingInOrder) {
    ASSERT_TRUE(TreeView_DeleteAllItems(Tree()));
    // Five items give five notices. The root that holds the top-level items is not an item for the
    // parent, so nothing is reported for it.
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11, 12, 1, 2}));
    EXPECT_EQ(TreeView_GetCount(Tree()), 0u);
    EXPECT_EQ(TreeView_GetRoot(Tree()), nullptr);
}

TEST_F(DeletionTest, DestroyingTheControlDeletesEveryItem) {
    // No delete message is sent here: the items go while the control handles WM_DESTROY. The
    // parent must hear the same five notices, or it could not release what the item data stands
    // for.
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
            // The handle of an item must still work while its own TVN_DELETEITEMW is being
            // answered, so this call has to succeed for A1a and then for A1.
            EXPECT_TRUE(TreeView_SetItem(Tree(), &tv));
        }
        return std::nullopt;
    });
    ASSERT_TRUE(TreeView_DeleteItem(Tree(), a1));
    // Each notice carries the data the item had when it was sent, so zeroing it in the answer does
    // not change the 111 and 11 that were logged.
    EXPECT_EQ(DeletedParams(), (std::vector<LPARAM>{111, 11}));
}

TEST_F(DeletionTest, TheCaretMovesAsWindowsMovesIt) {
    struct Case {
        const char16_t* selected;
        const char16_t* deleted;
        const char16_t* caret_after;  // null: none
    };
    // Each row runs on a fresh tree: A holds A1, A2 and A3, A1 holds A1a, and B follows A. In the
    // fourth row the caret sits on A1a and A1 is deleted, so the search starts from A1, not from
    // the caret, and finds A2.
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
        // This removes the fixture's items in the first round and the previous row's items later.
        // The map of handles is made anew too, since the handles in the old one are dead by now.
        TreeView_DeleteAllItems(Tree());
        std::map<std::u16string, HTREEITEM> item;
        item[u"A"] = Insert(TVI_ROOT, u"A");
        item[u"A1"] = Insert(item[u"A"], u"A1");
        item[u"A1a"] = Insert(item[u"A1"], u"A1a");
        item[u"A2"] = Insert(item[u"A"], u"A2");
        item[u"A3"] = Insert(item[u"A"], u"A3");
        item[u"B"] = Insert(TVI_ROOT, u"B");
        // Selecting A1a also opens its collapsed ancestors, which notifies. The log is therefore
        // cleared after the selection and before the deletion under test.
        ASSERT_TRUE(TreeView_SelectItem(Tree(), item[c.selected]));
        ClearLog();
        ASSERT_TRUE(TreeView_DeleteItem(Tree(), item[c.deleted]));
        EXPECT_EQ(Text(Caret()), c.caret_after);
        // Five rows move the caret and must give exactly one changing and one changed notice. In
        // the last row, B stays selected while A2 goes, and no selection notice may appear.
        if (std::u16string(c.selected) != c.caret_after) {
            // The old caret is gone by then, so the notifications carry no old item.
            EXPECT_EQ(Codes({TVN_DELETEITEMW}),
                      (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
            auto changed = Of(TVN_SELCHANGEDW);
            ASSERT_EQ(changed.size(), 1u);
            // The move comes from neither the mouse nor the keyboard, so the cause reported is
            // TVC_UNKNOWN.
            EXPECT_EQ(changed[0].action, TVC_UNKNOWN);
            EXPECT_EQ(changed[0].old_item, nullptr);
            EXPECT_EQ(changed[0].new_item, Caret());
        } else {
            EXPECT_EQ(Codes({TVN_DELETEITEMW}), std::vector<UINT>{});
        }
    }
}

TEST_F(DeletionTest, DeletingTheOnlyTopLevelCaretLeavesNoCaret) {
    // With B gone, A is the only top-level item. Deleting it with the caret inside on A2 leaves no
    // next sibling, no previous one and no parent to take the caret.
    TreeView_DeleteItem(Tree(), b);
    ASSERT_TRUE(TreeView_SelectItem(Tree(), a2));
    ClearLog();
    ASSERT_TRUE(TreeView_DeleteItem(Tree(), a));
    EXPECT_EQ(Caret(), nullptr);
    // Losing the caret altogether is silent: unlike a move to another item, it sends neither the
    // changing nor the changed notice.
    EXPECT_EQ(Codes({TVN_DELETEITEMW}), std::vector<UINT>{});
}

// --- expanding and collapsing

class ExpansionTest : public TreeViewTest {
protected:
    // Two children under a collapsed folder and a childless leaf beside it: four items in all, a
    // number the test that destroys the tree relies on. The folder's data of 7 shows whether a
    // notice carries the item's own data.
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
    // TVIS_EXPANDEDONCE outlives a collapse. It is what keeps the later expansions by message from
    // notifying again.
    EXPECT_EQ(State(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE),
              TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"folder", u"one", u"two", u"leaf"}));

    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_COLLAPSE));
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_EXPAND));
    // The item is expanded at this point, so the toggle collapses it; that is why the last check
    // expects a collapsed folder.
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_TOGGLE));
    EXPECT_EQ(Codes(), std::vector<UINT>{});
    EXPECT_FALSE(Expanded(folder));
}

TEST_F(ExpansionTest, AnItemWithoutChildrenDoesNotExpand) {
    // With no child and no claim to have one, the request fails before the parent is asked.
    // Collapsing fails as well, since the leaf was not expanded.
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
            // Asks for the first child afresh in each round instead of stepping to the next
            // sibling, because the handle just deleted can no longer lead anywhere.
            while (HTREEITEM c = TreeView_GetChild(Tree(), tv->itemNew.hItem)) {
                TreeView_DeleteItem(Tree(), c);
            }
            Insert(tv->itemNew.hItem, u"Data");
            Insert(tv->itemNew.hItem, u"Work");
        }
        return std::nullopt;
    });
    ASSERT_TRUE(TreeView_Expand(Tree(), drive, TVE_EXPAND));
    // The placeholder's deletion falls between the two expansion notices. It shows that the tree
    // was changed while the control was still waiting for the answer, and that the expansion then
    // carried on with the new children.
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
    // The item claims children without having one. The claim alone is enough for the control to
    // ask the parent on expansion, where the plain leaf is turned down without a question.
    insert.item.cChildren = 1;
    HTREEITEM lazy = TreeView_InsertItem(Tree(), &insert);
    // One handler plays both parents: while this is false it adds nothing, and once it is true it
    // inserts a child on being asked.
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
        // TRUE is the refusal. For other notifications the handler gives no answer of its own.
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
    // One notice each for "one" and "two"; the folder itself stays. The collapse adds no expansion
    // notice, as the folder had been expanded once already.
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
    // A single "again" shows that the parent was asked once only; a second question would have
    // inserted a second child.
    EXPECT_EQ(Children(folder), (std::vector<std::u16string>{u"again"}));
}

TEST_F(ExpansionTest, CollapsingMovesAHiddenCaretToTheCollapsedItem) {
    HTREEITEM one = TreeView_GetChild(Tree(), folder);
    // The child lies under a collapsed folder, so selecting it opens the folder first. The next
    // call therefore has something to collapse.
    ASSERT_TRUE(TreeView_SelectItem(Tree(), one));
    ClearLog();
    ASSERT_TRUE(TreeView_Expand(Tree(), folder, TVE_COLLAPSE));
    EXPECT_EQ(Caret(), folder);
    // The collapse is silent because the folder was expanded before; only the caret's move is
    // reported. The old item is still alive here, so it is named, unlike after a deletion.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].old_item, one);
}

// --- selection

TEST_F(ExpansionTest, SelectingNotifiesChangingThenChanged) {
    ASSERT_TRUE(TreeView_SelectItem(Tree(), leaf));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    // Nothing was selected before, so both notices name no old item. The second selection below
    // then has the leaf as its old one.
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
    // A refusal ends the matter after the question: no changed notice follows, and neither item's
    // selected bit moves.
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
    // The question about the selection comes first. Then each of the two collapsed ancestors,
    // folder and one, gives its own pair of notices, and the changed notice comes last, when the
    // new caret can already be shown.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW,
                                          TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW}));
    EXPECT_TRUE(Expanded(folder));
    EXPECT_TRUE(Expanded(one));
}

TEST_F(ExpansionTest, DropHighlightIsItsOwnMark) {
    ASSERT_TRUE(TreeView_Select(Tree(), leaf, TVGN_DROPHILITE));
    EXPECT_EQ(TreeView_GetNextItem(Tree(), nullptr, TVGN_DROPHILITE), leaf);
    EXPECT_TRUE(State(leaf) & TVIS_DROPHILITED);
    // The drop mark and the caret are kept apart: marking the leaf selects nothing and tells the
    // parent nothing. A null item takes the mark away again.
    EXPECT_EQ(Caret(), nullptr);
    ASSERT_TRUE(TreeView_Select(Tree(), nullptr, TVGN_DROPHILITE));
    EXPECT_FALSE(State(leaf) & TVIS_DROPHILITED);
    EXPECT_EQ(Codes(), std::vector<UINT>{});
}

// --- a parent that changes the tree while it answers

TEST_F(ExpansionTest, DeletingTheItemWhileItsSelectionIsAskedForFailsTheSelection) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_SELCHANGINGW) {
            TreeView_DeleteItem(Tree(), reinterpret_cast<const NMTREEVIEWW*>(h)->itemNew.hItem);
        }
        return std::nullopt;
    });
    // After the parent has answered, the control must find that the handle is dead and give up.
    // The leaf had not become the caret yet, so its deletion leaves no caret behind.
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
    // The folder goes together with its two children while the question is open. The expansion
    // must then fail instead of touching an item that no longer exists.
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
    // One notice each for one, two and folder. If the nested call were let through, items would be
    // reported twice or the deletion would call itself without end.
    EXPECT_EQ(Of(TVN_DELETEITEMW).size(), 3u);
}

TEST_F(ExpansionTest, DestroyingTheTreeWhileItNotifiesEndsQuietly) {
    Answer([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_SELCHANGINGW) {
            // The window goes while the selection call is still running in it, so that call
            // returns into a control that has lost its items and its window.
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
