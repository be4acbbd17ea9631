// The thin control classes against the real controls: each member reaches its control and
// the answers come back decoded.
#include <gtest/gtest.h>

#include "framework/combo_box.h"
#include "framework/common_ctrls.h"
#include "framework/edit.h"
#include "framework/list_box.h"
#include "framework/list_ctrl.h"
#include "framework/tab_ctrl.h"
#include "framework/tree_ctrl.h"
#include "test_support.h"

namespace framework::testing {
namespace {

// Gives each test its own visible 400 by 300 popup to hold the controls. The controls are locals
// of the test bodies, so they go out of scope before m_parent does.
class FwCoreControlClassTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test tries to create
        // controls in a missing parent.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                      nullptr, nullptr));
    }
    CWnd m_parent;
};

TEST_F(FwCoreControlClassTest, EditSelectionLimitAndText) {
    CEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 200, 24), &m_parent, 1));
    edit.SetWindowText(u"drawing.dxf");
    // Positions 0 to 7 cover "drawing", so the replacement below leaves "plan.dxf".
    edit.SetSel(0, 7);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 7);
    edit.ReplaceSel(u"plan");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, u"plan.dxf");
    // The limit applies to what the user types later and does not cut existing text, so the 8
    // characters of "plan.dxf" stay although the limit is 5.
    edit.SetLimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5u);
    // An end of -1 selects to the end of the text, so the end read back is 8.
    edit.SetSel(0, -1);
    edit.GetSel(start, end);
    EXPECT_EQ(end, text.GetLength());
}

TEST_F(FwCoreControlClassTest, ComboAndListBoxItemsAndData) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 150, 200), &m_parent, 2));
    EXPECT_EQ(combo.AddString(u"Alpha"), 0);
    EXPECT_EQ(combo.AddString(u"Beta"), 1);
    // Without a sort style the rows keep their insertion order: "First" goes to row 0 and pushes
    // "Alpha" to 1 and "Beta" to 2. The indexes below rely on this.
    EXPECT_EQ(combo.InsertString(0, u"First"), 0);
    // The value has all 32 low bits set, so widening it as a signed number would change it and
    // fail the check.
    combo.SetItemData(2, 0xFFFFFFFF);
    EXPECT_EQ(combo.GetItemData(2), 0xFFFFFFFFu);
    // Starting after row -1 searches from the first row, and "alpha" matches "Alpha" at row 1.
    EXPECT_EQ(combo.FindStringExact(-1, u"alpha"), 1);  // ignoring case
    combo.SetCurSel(2);
    CString text;
    combo.GetLBText(2, text);
    EXPECT_EQ(text, u"Beta");
    EXPECT_EQ(combo.GetCount(), 3);
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCount(), 2);

    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(160, 0, 300, 100), &m_parent, 3));
    int value = 42;
    int index = list.AddString(u"Doors");
    // Only the address is stored and compared; the control does not look at the 42 behind it.
    list.SetItemDataPtr(index, &value);
    EXPECT_EQ(list.GetItemDataPtr(index), &value);
    // Inserting at the top moves "Doors" from row 0 to row 1, which is the row selected next.
    list.InsertString(0, u"Windows");
    list.SetCurSel(1);
    list.GetText(list.GetCurSel(), text);
    EXPECT_EQ(text, u"Doors");
}

TEST_F(FwCoreControlClassTest, SpinProgressAndStatusBar) {
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_VISIBLE | WS_BORDER, CRect(0, 0, 60, 20), &m_parent, 4));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the spin control write its position into the buddy window, which is
    // what the "12" check at the end of this part depends on.
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(60, 0, 76, 20),
                            &m_parent, 5));
    spin.SetBuddy(&buddy);
    // Handles are compared, not objects, so the test does not require GetBuddy to return the
    // address of `buddy`.
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, buddy.m_hWnd);
    spin.SetRange32(0, 999);
    int lower = -1;
    int upper = -1;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 999);
    // The buddy and the range must be set by now: the position is kept within 0 to 999 and is
    // copied to the buddy as text.
    spin.SetPos(12);
    EXPECT_EQ(spin.GetPos(), 12);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, u"12");

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 30, 200, 44), &m_parent, 6));
    progress.SetRange32(0, 40);
    progress.SetPos(10);
    EXPECT_EQ(progress.GetPos(), 10);
    progress.GetRange(lower, upper);
    EXPECT_EQ(upper, 40);

    CStatusBarCtrl status;
    // An empty rectangle is enough because a status bar sizes itself to its parent.
    ASSERT_TRUE(status.Create(WS_VISIBLE, CRect(0, 0, 0, 0), &m_parent, 7));
    // Each entry is the right edge of a pane: the first ends at 100, and -1 stretches the second
    // to the border.
    int parts[] = {100, -1};
    EXPECT_TRUE(status.SetParts(2, parts));
    // Pane numbers start at 0, so this writes to the second, stretching pane.
    EXPECT_TRUE(status.SetText(u"Ready", 1));
    EXPECT_EQ(status.GetText(1), u"Ready");
    EXPECT_EQ(status.GetTextLength(1), 5);
}

TEST_F(FwCoreControlClassTest, ListControlItemsColumnsAndSelection) {
    CListCtrl list;
    // Report view is needed for the columns, the subitem text and the header checked below.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &m_parent, 8));
    EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, u"Size", LVCFMT_RIGHT, 60, 1), 1);
    EXPECT_EQ(list.InsertItem(0, u"a.dxf"), 0);
    // The image is just a stored index here: no image list is attached, yet 3 must come back.
    EXPECT_EQ(list.InsertItem(1, u"b.dxf", 3), 1);
    // Row 1, column 1: the "Size" text of "b.dxf". Column 0 is the item's own text.
    EXPECT_TRUE(list.SetItemText(1, 1, u"12 KB"));
    EXPECT_EQ(list.GetItemText(1, 1), u"12 KB");
    EXPECT_EQ(list.GetItemText(0, 0), u"a.dxf");
    EXPECT_EQ(list.GetItemImage(1), 3);
    // The number needs more than 32 bits, so a cut to 32 anywhere on the way would show.
    EXPECT_TRUE(list.SetItemData(0, 0x1234567890ull));
    EXPECT_EQ(list.GetItemData(0), 0x1234567890ull);
    // Two rows can be selected together because the list was created without the single-selection
    // style.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    std::vector<int> selected;
    // GetNextSelectedItem returns the current row and moves `pos` on; a null position ends the
    // loop. The rows come back in ascending order.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) {
        selected.push_back(list.GetNextSelectedItem(pos));
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
}

TEST_F(FwCoreControlClassTest, TreeControlItemsTextDataAndWalks) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200),
                            &m_parent, 9));
    HTREEITEM root = tree.InsertItem(u"Desktop", 0, 1);
    HTREEITEM child = tree.InsertItem(u"Drive", 2, 3, root);
    // TVI_FIRST puts "Another" ahead of "Drive", although "Drive" was added earlier. The child and
    // sibling checks below rely on that order.
    tree.InsertItem(u"Another", root, TVI_FIRST);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(tree.GetItemText(child), u"Drive");
    EXPECT_TRUE(tree.SetItemData(child, 1));
    EXPECT_EQ(tree.GetItemData(child), 1u);
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(child, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(root)), u"Another");
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetChildItem(root)), child);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    // The mask drops other state bits that the control may report along with the expanded one.
    EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    // The count covers all levels: "Desktop" and its two children.
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(tree.SetItemText(child, u"C:"));
    EXPECT_EQ(tree.GetItemText(child), u"C:");
}

TEST_F(FwCoreControlClassTest, TabControlItemsAndSelection) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 300, 30), &m_parent, 10));
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 0, u"Folders", 0, 0), 0);
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 1, u"History", 3, 3), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    tabs.SetCurSel(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    TCITEMW item;
    // The mask tells the control which fields to fill, so only lParam may be read afterwards.
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.lParam, 3);
    CRect rect;
    EXPECT_TRUE(tabs.GetItemRect(0, &rect));
    EXPECT_GT(rect.Width(), 0);
}

}  // namespace
}  // namespace framework::testing
