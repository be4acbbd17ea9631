// Items, states, finding and sorting, driven through the list view's messages, with the
// notifications the parent receives compared against the expected sequence.
#include "test_support.h"

namespace controls::testing {
namespace {

// Drives a list view with window messages and checks each step by its return value, by what the
// list reports afterwards, and often by the notifications the parent recorded. Each test starts
// with an empty report list of one column; tests that need another style destroy m_list and make a
// new one. Recorded notes pile up, so a test clears them after its preparation and before the step
// it measures. To refuse a change, supply text or destroy the list in mid-operation, a test
// installs a handler on Parent::Get(), which then runs inside the message being sent.
class ListViewItemsTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on without its
        // list.
        ASSERT_TRUE(MakeList(LVS_REPORT));
        InsertColumn(0, u"Name", 120);
    }
};

TEST_F(ListViewItemsTest, InsertClampsThePositionAndReportsEachInsertion) {
    // A position past the end means append: 5 in an empty list becomes 0, and 100 with two items
    // present becomes 2. Inserting "b" at 0 pushes "a" to 1.
    EXPECT_EQ(Insert(u"a", 5, 10), 0);
    EXPECT_EQ(Insert(u"b", 0, 20), 0);
    EXPECT_EQ(Insert(u"c", 100, 30), 2);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(Text(0), u"b");
    EXPECT_EQ(Text(1), u"a");
    EXPECT_EQ(Text(2), u"c");
    ExpectNotes(Notes(), {{LVN_INSERTITEM, 0}, {LVN_INSERTITEM, 0}, {LVN_INSERTITEM, 2}});
    EXPECT_EQ(Notes()[2].param, 30);

    ClearNotes();
    // Only the upper end is clamped. A negative position is refused with -1, and so is an
    // insertion that names a sub-item, since inserting creates whole items. Neither sends a
    // notification.
    EXPECT_EQ(Insert(u"negative", -1), -1);
    LVITEMW sub;
    sub.mask = LVIF_TEXT;
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(u"x");
    EXPECT_EQ(Send(LVM_INSERTITEMW, 0, &sub), -1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
}

TEST_F(ListViewItemsTest, ItemDataIsSixtyFourBitsWide) {
    // Both halves of the value are non-zero, so keeping or comparing only 32 bits anywhere on the
    // way would make the read or the search fail.
    const LPARAM data = static_cast<LPARAM>(0x123456789ABCDEF0LL);
    Insert(u"wide", 0, data);
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    ASSERT_TRUE(Send(LVM_GETITEMW, 0, &item));
    EXPECT_EQ(item.lParam, data);
    LVFINDINFOW find;
    find.flags = LVFI_PARAM;
    find.lParam = data;
    // The search starts after the given index, so -1 takes in item 0.
    EXPECT_EQ(Send(LVM_FINDITEMW, static_cast<WPARAM>(-1), &find), 0);
}

TEST_F(ListViewItemsTest, AFocusedNewItemTakesTheFocusFromTheOldOneWithNotifications) {
    Insert(u"first", 0, 0, 0, LVIS_FOCUSED);
    EXPECT_EQ(Focused(), 0);
    ClearNotes();
    // Only one item can have the focus, so item 0 gives it up before the insertion is reported. In
    // the expected notes the index is followed by the new state, then the old one.
    Insert(u"second", 1, 1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The new item itself is not announced as changed; the old focus is.
    ExpectNotes(Notes(), {{LVN_ITEMCHANGING, 0, 0u, LVIS_FOCUSED},
                          {LVN_ITEMCHANGED, 0, 0u, LVIS_FOCUSED},
                          {LVN_INSERTITEM, 1}});
    EXPECT_EQ(State(1), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(State(0), 0u);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1);
    EXPECT_EQ(Focused(), 1);

    // Inserting above the focus moves the focused index along.
    Insert(u"top", 0);
    // "second" moved from 1 to 2, and the focus must follow the item rather than stay at the
    // number.
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Text(2), u"second");
}

TEST_F(ListViewItemsTest, DeletingTheSelectedFocusedItemUnselectsItThenPassesTheFocusOn) {
    InsertNumbered(3);
    // SetState takes the wanted bits and then the mask of bits to touch; an index of -1 addresses
    // all items.
    ASSERT_TRUE(SetState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    ClearNotes();
    ASSERT_TRUE(Send(LVM_DELETEITEM, 1));
    ExpectNotes(Notes(), {{LVN_ITEMCHANGING, 1, 0u, LVIS_SELECTED | LVIS_FOCUSED},
                          {LVN_ITEMCHANGED, 1, 0u, LVIS_SELECTED | LVIS_FOCUSED},
                          {LVN_DELETEITEM, 1}});
    // InsertNumbered gives each item its index as data, so the data still identifies an item after
    // others have moved.
    EXPECT_EQ(Notes().back().param, 1);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 2);
    EXPECT_EQ(Text(1), u"item 2");
    // The item that took its place has the focus, silently; nothing is selected.
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);

    ClearNotes();
    EXPECT_FALSE(Send(LVM_DELETEITEM, 7));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ListViewItemsTest, DeleteAllAnnouncesItThenEveryItemFromTheLast) {
    InsertNumbered(3);
    // The selected item makes a difference to deleting one by one: here no LVN_ITEMCHANGING or
    // LVN_ITEMCHANGED is expected for it, only the deletions.
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    ClearNotes();
    ASSERT_TRUE(Send(LVM_DELETEALLITEMS));
    ExpectNotes(
        Notes(),
        {{LVN_DELETEALLITEMS, -1}, {LVN_DELETEITEM, 2}, {LVN_DELETEITEM, 1}, {LVN_DELETEITEM, 0}});
    // Going from the last item down keeps the indices of the items still to be announced valid:
    // with item 2 gone, 1 and 0 are where they were.
    EXPECT_EQ(Notes()[1].param, 2);
    EXPECT_EQ(Notes()[3].param, 0);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);
}

TEST_F(ListViewItemsTest, AnAnswerToDeleteAllSparesTheItemNotifications) {
    InsertNumbered(3);
    ClearNotes();
    // Answering TRUE does not refuse the deletion. It only says that the parent needs no note for
    // each item, and the list still ends up empty.
    Parent::Get().answer = [](NMHDR* h) -> std::optional<LRESULT> {
        return h->code == LVN_DELETEALLITEMS ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    ASSERT_TRUE(Send(LVM_DELETEALLITEMS));
    ExpectNotes(Notes(), {{LVN_DELETEALLITEMS, -1}});
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
}

TEST_F(ListViewItemsTest, DestroyingTheListReportsEveryItemSoItsDataCanBeFreed) {
    InsertNumbered(2);
    ClearNotes();
    DestroyWindow(m_list);
    // Destruction follows the same order as deleting all items. The filter keeps other notes sent
    // while the window goes away from mattering here.
    ExpectNotes(NotesOf({LVN_DELETEALLITEMS, LVN_DELETEITEM}),
                {{LVN_DELETEALLITEMS, -1}, {LVN_DELETEITEM, 1}, {LVN_DELETEITEM, 0}});
}

TEST_F(ListViewItemsTest, TheParentMayDestroyTheListFromANotification) {
    InsertNumbered(3);
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    SetState(2, LVIS_SELECTED, LVIS_SELECTED);
    ClearNotes();
    HWND list = m_list;
    Parent::Get().answer = [list](NMHDR* h) -> std::optional<LRESULT> {
        // The IsWindow check keeps the handler from destroying the list a second time if another
        // change is reported after the first.
        if (h->code == LVN_ITEMCHANGED && IsWindow(list)) {
            DestroyWindow(list);
        }
        return std::nullopt;
    };
    // Deselecting both: the first change destroys the list, and the rest is abandoned.
    EXPECT_FALSE(SetState(-1, 0, LVIS_SELECTED));
    EXPECT_FALSE(IsWindow(list));
    // Item 2 was selected too but gets no LVN_ITEMCHANGED, because the loop over the items stops
    // once the window is gone. All three items still get LVN_DELETEITEM, so the parent can release
    // their data even on this path.
    ExpectNotes(
        NotesOf({LVN_ITEMCHANGED, LVN_DELETEITEM}),
        {{LVN_ITEMCHANGED, 0}, {LVN_DELETEITEM, 2}, {LVN_DELETEITEM, 1}, {LVN_DELETEITEM, 0}});
}

TEST_F(ListViewItemsTest, SetItemReportsWhatChangedAndSendsNothingForNoChange) {
    Insert(u"old", 0, 5, 1);
    ClearNotes();
    LVITEMW item;
    // The mask names three fields, but the image equals the stored one, so the notes carry only
    // the text and data bits.
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = const_cast<LPWSTR>(u"new");
    item.iImage = 1;  // unchanged
    item.lParam = 6;
    ASSERT_TRUE(Send(LVM_SETITEMW, 0, &item));
    ASSERT_EQ(Notes().size(), 2u);
    EXPECT_EQ(Notes()[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(Notes()[0].changed, LVIF_TEXT | LVIF_PARAM);
    EXPECT_EQ(Notes()[0].param, 5);  // the data before the change
    EXPECT_EQ(Notes()[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(Notes()[1].param, 6);
    EXPECT_EQ(Text(0), u"new");

    ClearNotes();
    // The same values again count as success, not failure: the message returns TRUE and the parent
    // hears nothing.
    ASSERT_TRUE(Send(LVM_SETITEMW, 0, &item));
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(SetState(0, 0, LVIS_SELECTED));  // already unselected
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ListViewItemsTest, ARefusedChangeLeavesTheItemAsItWas) {
    InsertNumbered(2);
    ClearNotes();
    // TRUE in answer to LVN_ITEMCHANGING refuses the change. The state stays 0, the selected count
    // does not move, and no LVN_ITEMCHANGED follows.
    Parent::Get().answer = [](NMHDR* h) -> std::optional<LRESULT> {
        return h->code == LVN_ITEMCHANGING ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    EXPECT_FALSE(SetState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);
    ExpectNotes(Notes(), {{LVN_ITEMCHANGING, 1, static_cast<UINT>(LVIS_SELECTED), 0u}});
}

TEST_F(ListViewItemsTest, CallbackTextsAndImagesComeFromTheParent) {
    LVITEMW item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = 42;
    ASSERT_EQ(Send(LVM_INSERTITEMW, 0, &item), 0);
    // Captured by reference, so setting it later changes what the installed handler does.
    bool keep = false;
    Parent::Get().disp_info = [&keep](NMLVDISPINFOW* info) {
        EXPECT_EQ(info->item.lParam, 42);
        if (info->item.mask & LVIF_TEXT) {
            std::u16string answer =
                u"asked " + base::Utf8ToUtf16(std::to_string(info->item.iSubItem));
            // The answer is written into the buffer the request supplies. std::copy adds no
            // terminator, so it is set by hand: "asked 0" fills places 0 to 6 and the zero goes to
            // 7.
            std::copy(answer.begin(), answer.end(), info->item.pszText);
            info->item.pszText[answer.size()] = 0;
        }
        if (info->item.mask & LVIF_IMAGE) {
            info->item.iImage = 7;
        }
        if (keep) {
            info->item.mask |= LVIF_DI_SETITEM;
        }
    };
    EXPECT_EQ(Text(0), u"asked 0");
    LVITEMW read;
    read.mask = LVIF_IMAGE;
    read.iItem = 0;
    ASSERT_TRUE(Send(LVM_GETITEMW, 0, &read));
    EXPECT_EQ(read.iImage, 7);
    // One request for the text and one for the image: each read asks the parent again, as long as
    // the answer is not kept.
    EXPECT_EQ(Parent::Get().disp_info_requests, 2);

    // LVIF_DI_SETITEM: the list keeps the answer and stops asking.
    keep = true;
    EXPECT_EQ(Text(0), u"asked 0");
    // Counted after the read that stored the text, so the next read must leave the number
    // unchanged.
    int asked = Parent::Get().disp_info_requests;
    EXPECT_EQ(Text(0), u"asked 0");
    EXPECT_EQ(Parent::Get().disp_info_requests, asked);
}

TEST_F(ListViewItemsTest, TextIsCutToTheCallersBuffer) {
    Insert(u"abcdefgh");
    // Filled with "x" so that a missing terminator would show. The size of 4 includes the
    // terminator, which leaves room for "abc", and the message returns the 3 characters copied,
    // not the full length of 8.
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    LVITEMW item;
    item.pszText = buffer;
    item.cchTextMax = 4;
    EXPECT_EQ(Send(LVM_GETITEMTEXTW, 0, &item), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
}

TEST_F(ListViewItemsTest, SortedStylesPlaceNewItemsByTextIgnoringCase) {
    struct Case {
        DWORD style;
        std::vector<std::u16string> expected;
    };
    for (const Case& c : {Case{LVS_SORTASCENDING, {u"apple", u"Banana", u"cherry"}},
                          Case{LVS_SORTDESCENDING, {u"cherry", u"Banana", u"apple"}}}) {
        DestroyWindow(m_list);
        ASSERT_TRUE(MakeList(LVS_LIST | c.style));
        // Every insertion asks for position 0, which without sorting would give Banana, apple,
        // cherry, matching neither expectation. A case-sensitive order would also fail, as "B"
        // comes before "a".
        for (const char16_t* text : {u"cherry", u"apple", u"Banana"}) {
            Insert(text, 0);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Text(i), c.expected[static_cast<std::size_t>(i)]) << c.style;
        }
    }
}

TEST_F(ListViewItemsTest, StatesOfAllItemsAtOnce) {
    InsertNumbered(4);
    SetState(1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(3, LVIS_SELECTED, LVIS_SELECTED);
    ClearNotes();
    // Deselecting all tells of the two items that change, only.
    ASSERT_TRUE(SetState(-1, 0, LVIS_SELECTED));
    ExpectNotes(NotesOf({LVN_ITEMCHANGED}), {{LVN_ITEMCHANGED, 1}, {LVN_ITEMCHANGED, 3}});
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 0);
    ASSERT_TRUE(SetState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 4);
    // The focus belongs to a single item, so giving it to all of them is refused.
    EXPECT_FALSE(SetState(-1, LVIS_FOCUSED, LVIS_FOCUSED));
}

TEST_F(ListViewItemsTest, SingleSelectionKeepsOneItemSelected) {
    DestroyWindow(m_list);
    ASSERT_TRUE(MakeList(LVS_REPORT | LVS_SINGLESEL));
    InsertNumbered(3);
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    ClearNotes();
    ASSERT_TRUE(SetState(2, LVIS_SELECTED, LVIS_SELECTED));
    // The parent is asked about item 2 first. Only then is item 0 deselected, with its own pair of
    // notes, and the change of item 2 is reported last, so two items are never reported selected
    // together.
    ExpectNotes(Notes(), {{LVN_ITEMCHANGING, 2, static_cast<UINT>(LVIS_SELECTED), 0u},
                          {LVN_ITEMCHANGING, 0, 0u, static_cast<UINT>(LVIS_SELECTED)},
                          {LVN_ITEMCHANGED, 0, 0u, static_cast<UINT>(LVIS_SELECTED)},
                          {LVN_ITEMCHANGED, 2, static_cast<UINT>(LVIS_SELECTED), 0u}});
    EXPECT_EQ(Selected(), std::vector<int>{2});
    // Selecting everything cannot work with single selection; it fails and leaves the existing
    // selection alone.
    EXPECT_FALSE(SetState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(ListViewItemsTest, NextItemBySelectionFocusOrIndex) {
    InsertNumbered(5);
    SetState(1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    // The starting item is itself left out, so -1 begins at item 0, and asking for the focused
    // item from 3, which has the focus, finds nothing.
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 3, LVNI_FOCUSED), -1);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL), 0);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 4, LVNI_ALL), -1);
    // Combined flags must all hold, and item 3 is both selected and focused. With LVNI_BELOW alone
    // the next row, 2, is enough; adding LVNI_SELECTED skips it for 3. Above item 1 there is only
    // item 0, which is not selected.
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 1, LVNI_SELECTED | LVNI_FOCUSED), 3);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 1, LVNI_BELOW), 2);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 1, LVNI_BELOW | LVNI_SELECTED), 3);
    EXPECT_EQ(Send(LVM_GETNEXTITEM, 1, LVNI_ABOVE | LVNI_SELECTED), -1);
}

TEST_F(ListViewItemsTest, FindItemByTextPrefixOrData) {
    for (const char16_t* text : {u"Alpha", u"beta", u"Alphabet", u"gamma"}) {
        // The huge position appends, which keeps the order of the array. The data is the text's
        // length: 5, 4, 8 and 5, so the value 5 occurs twice.
        Insert(text, 1 << 20, static_cast<LPARAM>(std::u16string(text).size()));
    }
    struct Case {
        UINT flags;
        const char16_t* text;
        LPARAM param;
        int start;
        int expected;
    };
    // Each row gives flags, text, data, starting index and expected index. The start is exclusive:
    // "alp" as a prefix from 0 passes over "Alpha" itself and "beta" and stops at "Alphabet", 2.
    const Case cases[] = {
        {LVFI_STRING, u"alpha", 0, -1, 0},                  // whole text, any case
        {LVFI_STRING, u"alpha", 0, 0, -1},                  // searching after item 0
        {LVFI_STRING | LVFI_WRAP, u"alpha", 0, 0, 0},       // round to the start
        {LVFI_STRING | LVFI_PARTIAL, u"ALPHAB", 0, -1, 2},  // a prefix
        {LVFI_STRING | LVFI_PARTIAL, u"alp", 0, 0, 2},
        {LVFI_STRING, u"alp", 0, -1, -1},
        {LVFI_PARAM, nullptr, 5, -1, 0},  // "gamma" has 5 too, but comes later
        {LVFI_PARAM, nullptr, 5, 0, 3},
        {LVFI_PARAM, nullptr, 8, -1, 2},
        {LVFI_STRING, u"delta", 0, -1, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFOW find;
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.param;
        EXPECT_EQ(Send(LVM_FINDITEMW, static_cast<WPARAM>(c.start), &find), c.expected)
            << "flags " << c.flags << " start " << c.start;
    }
}

// Compares instead of subtracting, because the difference of two 64-bit values may not fit an int.
// The third argument is the WPARAM given to LVM_SORTITEMS: 10 against 50 gives -1 with 0, and 1
// with 1.
int CompareParams(LPARAM a, LPARAM b, LPARAM descending) {
    int order = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -order : order;
}

TEST_F(ListViewItemsTest, SortingWithACallbackOrdersByItsAnswerAndKeepsStatesWithTheItems) {
    const LPARAM data[] = {50, 10, 40, 20, 30};
    for (int i = 0; i < 5; ++i) {
        Insert(u"n" + base::Utf8ToUtf16(std::to_string(data[i])), i, data[i]);
    }
    SetState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // data 50
    ClearNotes();
    ASSERT_TRUE(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareParams)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(i), u"n" + base::Utf8ToUtf16(std::to_string((i + 1) * 10)));
    }
    // The item with data 50 went from index 0 to 4 and took its selection and focus along; the
    // descending sort below brings it back to 0.
    EXPECT_EQ(Focused(), 4);
    EXPECT_EQ(Selected(), std::vector<int>{4});
    EXPECT_TRUE(Notes().empty());  // moving items is not a change of their states

    ASSERT_TRUE(Send(LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(&CompareParams)));
    EXPECT_EQ(Text(0), u"n50");
    EXPECT_EQ(Focused(), 0);
}

// LVM_SORTITEMSEX hands the comparison the items' indices from before the sort, and the items
// stay there while it runs, so that the parent can read them by index.
HWND g_sorted_list = nullptr;
// Gets indices, not item data, and reads both texts through g_sorted_list, which must therefore be
// set before the sort starts. One LVITEMW serves both reads, with only the buffer switched between
// them.
int CompareTextsByIndex(LPARAM a, LPARAM b, LPARAM) {
    WCHAR first[32] = {};
    WCHAR second[32] = {};
    LVITEMW item;
    item.cchTextMax = 32;
    item.pszText = first;
    SendMessageW(g_sorted_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(a),
                 reinterpret_cast<LPARAM>(&item));
    item.pszText = second;
    SendMessageW(g_sorted_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(b),
                 reinterpret_cast<LPARAM>(&item));
    return base::CompareNoCase(first, second);
}

TEST_F(ListViewItemsTest, SortingByIndexReadsTheItemsWhereTheyWere) {
    for (const char16_t* text : {u"pear", u"Apple", u"fig", u"banana"}) {
        Insert(text, 1 << 20);
    }
    g_sorted_list = m_list;
    ASSERT_TRUE(Send(LVM_SORTITEMSEX, 0, reinterpret_cast<LPARAM>(&CompareTextsByIndex)));
    EXPECT_EQ(Text(0), u"Apple");
    EXPECT_EQ(Text(1), u"banana");
    EXPECT_EQ(Text(2), u"fig");
    EXPECT_EQ(Text(3), u"pear");
    // Without a comparison function there is nothing to sort by, and the message fails.
    EXPECT_FALSE(Send(LVM_SORTITEMS, 0, 0));
}

TEST_F(ListViewItemsTest, SubItemsBelongToColumnPositions) {
    InsertColumn(1, u"Size", 60, LVCFMT_RIGHT);
    InsertColumn(2, u"Type", 80);
    InsertNumbered(2);
    ASSERT_TRUE(SetSubItem(0, 1, u"10 KB"));
    ASSERT_TRUE(SetSubItem(0, 2, u"Drawing"));
    // Columns 0 to 2 and items 0 and 1 exist, so a text for column 3 or item 5 is refused.
    EXPECT_FALSE(SetSubItem(0, 3, u"no column"));
    EXPECT_FALSE(SetSubItem(5, 1, u"no item"));

    // A new column 1 moves the texts of columns 1 and 2 along.
    ASSERT_EQ(InsertColumn(1, u"Date", 70), 1);
    EXPECT_EQ(Text(0, 1), u"");
    EXPECT_EQ(Text(0, 2), u"10 KB");
    EXPECT_EQ(Text(0, 3), u"Drawing");
    // Deleting it takes its (empty) texts away; deleting column 0 keeps every text.
    ASSERT_TRUE(Send(LVM_DELETECOLUMN, 1));
    EXPECT_EQ(Text(0, 1), u"10 KB");
    ASSERT_TRUE(Send(LVM_DELETECOLUMN, 0));
    EXPECT_EQ(Text(0), u"item 0");
    // Headings and texts part ways here: "Size" moves to position 0, while "10 KB", entered under
    // it, stays at sub-item 1.
    EXPECT_EQ(Text(0, 1), u"10 KB");
    EXPECT_FALSE(Send(LVM_DELETECOLUMN, 5));

    WCHAR heading[16] = {};
    LVCOLUMNW column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = heading;
    column.cchTextMax = 16;
    ASSERT_TRUE(Send(LVM_GETCOLUMNW, 0, &column));
    EXPECT_EQ(std::u16string(heading), u"Size");
    EXPECT_EQ(column.cx, 60);
    // "Size" was inserted right-aligned at position 1, so this shows that moving to position 0
    // changes the reported format.
    EXPECT_EQ(column.fmt, LVCFMT_LEFT);  // column 0 is always left-aligned
    ASSERT_TRUE(Send(LVM_GETCOLUMNW, 1, &column));
    EXPECT_EQ(std::u16string(heading), u"Type");
}

TEST_F(ListViewItemsTest, ColumnWidthsAutosizeToTextsOrFillTheRest) {
    InsertColumn(1, u"Description", 50);
    Insert(u"short");
    Insert(u"a much longer item text");
    SetSubItem(0, 1, u"x");
    int longest = static_cast<int>(Send(LVM_GETSTRINGWIDTHW, 0, u"a much longer item text"));
    EXPECT_GT(longest, Send(LVM_GETSTRINGWIDTHW, 0, u"short"));
    // The autosize constants are negative and travel in the low word, hence the cast to WORD
    // before packing.
    ASSERT_TRUE(Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0)));
    int autosized = static_cast<int>(Send(LVM_GETCOLUMNWIDTH, 0));
    // The column needs some padding around the longest text; the bounds allow anything above 0 and
    // below 30 pixels instead of fixing an exact amount.
    EXPECT_GT(autosized, longest);
    EXPECT_LT(autosized, longest + 30);
    // The last column with USEHEADER fills what is left of the width.
    ASSERT_TRUE(
        Send(LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER), 0)));
    RECT client;
    GetClientRect(m_list, &client);
    // A client rectangle starts at 0, so client.right is its width, and the last column gets what
    // column 0 leaves.
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), client.right - autosized);
    ASSERT_TRUE(Send(LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(40, 0)));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 40);
}

}  // namespace
}  // namespace controls::testing
