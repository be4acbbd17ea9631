// Items found by their text on real list and tree views: the rectangle returned is where the
// control's own hit test finds that item, after scrolling it into view; items under collapsed
// parents and windows of other classes are refused with a message.
#include "item_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "win/styles.h"
#include "win/testing.h"
#include "win/window.h"
#include "win/window_class.h"
#include "win/window_pos.h"

namespace vrelion::app {
namespace {

// Each test gets a 400 by 300 popup panel and puts one real control in it, or uses the panel
// itself as a window of a foreign class. The controls are only 200 by 100, so long contents have
// to scroll.
class AppItemLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The control classes must be registered before Child can create windows of them.
        ASSERT_TRUE(controls::RegisterListViewControls());
        ASSERT_TRUE(controls::RegisterTreeViewClass());
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ItemLookupPanel";
        ASSERT_TRUE(RegisterClassExW(&wc));
        m_main = CreateWindowExW(0, u"ItemLookupPanel", u"Items", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_main, nullptr);
    }
    // SetUp registers the same panel class for each test and asserts that it succeeds, so it
    // relies on this reset in between.
    void TearDown() override { win::ResetWindowSystemForTesting(); }

    HWND Child(const char16_t* cls, DWORD style) {
        return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, m_main,
                               nullptr, nullptr, nullptr);
    }
    static HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::u16string& text) {
        TVINSERTSTRUCTW insert;
        insert.hParent = parent;
        insert.item.mask = TVIF_TEXT;
        // The item structure has a non-const text pointer for reading and writing alike; inserting
        // only reads through it.
        insert.item.pszText = const_cast<LPWSTR>(text.c_str());
        return TreeView_InsertItem(tree, &insert);
    }

    HWND m_main = nullptr;
};

// Sixty rows cannot fit in the list's height, so the wanted row has to be scrolled to before its
// rectangle can lie inside the client area.
TEST_F(AppItemLookup, AListItemFarDownIsScrolledToAndHitWhereItsRectangleSays) {
    HWND list = Child(WC_LISTVIEWW, LVS_REPORT);
    LVCOLUMNW column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 150;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 60; ++i) {
        // The tens digit becomes a letter and the units digit stays a digit: row 47 gives 'A' + 4
        // and '0' + 7, "Block E7".
        std::u16string text = u"Block " + std::u16string(1, static_cast<char16_t>(u'A' + i / 10)) +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        LVITEMW item;
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    RECT rect{};
    std::string error;
    ASSERT_TRUE(FindItemRect(list, u"Block E7", &rect, &error)) << error;
    RECT client{};
    GetClientRect(list, &client);
    // Rectangle and client area are both in client coordinates, so these two checks prove that the
    // row was scrolled fully into view.
    EXPECT_GE(rect.top, client.top);
    EXPECT_LE(rect.bottom, client.bottom);
    LVHITTESTINFO hit;
    hit.pt = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The hit test at the rectangle's centre returns the item's index, which must be 47, the row
    // named "Block E7".
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 47);

    // "Block E" begins ten of the names but equals none, so a prefix must not match.
    EXPECT_FALSE(FindItemRect(list, u"Block E", &rect, &error));
    EXPECT_EQ(error, "no item \"Block E\" is shown");
}

// The same lookup runs twice, with the parent collapsed and then expanded; nothing else changes in
// between.
TEST_F(AppItemLookup, TreeItemsCountOnlyBelowExpandedParents) {
    HWND tree = Child(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    HTREEITEM desktop = AddTreeItem(tree, TVI_ROOT, u"Desktop");
    HTREEITEM samples = nullptr;
    for (int i = 0; i < 12; ++i) {
        HTREEITEM folder = AddTreeItem(
            tree, desktop, u"Folder " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        // The file goes under the last of twelve folders, "Folder l".
        if (i == 11) {
            samples = folder;
        }
    }
    AddTreeItem(tree, samples, u"Architecture.dxf");
    // Only the top item is opened, so the folders are showing but the file below the last one is
    // not.
    TreeView_Expand(tree, desktop, TVE_EXPAND);

    RECT rect{};
    std::string error;
    EXPECT_FALSE(FindItemRect(tree, u"Architecture.dxf", &rect, &error));
    EXPECT_EQ(error, "no item \"Architecture.dxf\" is shown");

    TreeView_Expand(tree, samples, TVE_EXPAND);
    ASSERT_TRUE(FindItemRect(tree, u"Architecture.dxf", &rect, &error)) << error;
    TVHITTESTINFO hit;
    hit.pt = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HTREEITEM found = TreeView_HitTest(tree, &hit);
    // The file is the only child of its folder, so the first child is the item expected.
    EXPECT_EQ(found, TreeView_GetChild(tree, samples));
    // The centre must lie on the label itself, not on the indent or the button beside it.
    EXPECT_NE(hit.flags & TVHT_ONITEMLABEL, 0u);
}

TEST_F(AppItemLookup, OtherWindowsAreNoItemControls) {
    RECT rect{};
    std::string error;
    // The text asked for is the panel's own title, which shows that the class is refused whatever
    // the text.
    EXPECT_FALSE(FindItemRect(m_main, u"Items", &rect, &error));
    EXPECT_EQ(error, "the window's class is ItemLookupPanel, not a list view or a tree view");
}

}  // namespace
}  // namespace vrelion::app
