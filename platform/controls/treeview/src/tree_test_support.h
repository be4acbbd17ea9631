// The tree view tests' fixture: a tree in the recording parent, and short ways to build and
// read it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "control_test_support.h"

namespace controls::testing {

// Keeps one tree view, made as a child of Parent(), and turns the TVM_ messages into short calls
// on labels and item handles. MakeTree has to come first, because the other helpers send to
// m_tree, which is null until then. Insert hands back the handle that later calls take. Children
// and Shown walk from handle to handle and read labels through Text, so one comparison with a list
// of strings checks both order and content.
class TreeTest : public ControlTest {
protected:
    static constexpr DWORD kClassicStyle =
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    static constexpr int kTreeId = 1009;

    // Calling this again points the helpers at the new tree; the earlier window is not destroyed
    // here.
    HWND MakeTree(DWORD style = kClassicStyle, int width = 200, int height = 300) {
        // For a child window the menu argument carries the control id, hence the cast of kTreeId.
        m_tree = CreateWindowExW(0, WC_TREEVIEWW, u"", style, 0, 0, width, height, Parent(),
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTreeId)), nullptr,
                                 nullptr);
        return m_tree;
    }
    HWND Tree() const { return m_tree; }

    HTREEITEM Insert(HTREEITEM parent, const std::u16string& text, HTREEITEM after = TVI_LAST,
                     LPARAM param = 0) {
        TVINSERTSTRUCTW insert;
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(text.c_str());
        insert.item.lParam = param;
        return TreeView_InsertItem(m_tree, &insert);
    }

    std::u16string Text(HTREEITEM item) {
        WCHAR buffer[128] = {};
        TVITEMW tv;
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer;
        tv.cchTextMax = 128;
        return TreeView_GetItem(m_tree, &tv) ? std::u16string(buffer) : u"<none>";
    }

    UINT State(HTREEITEM item) {
        return static_cast<UINT>(
            SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
    }
    bool Expanded(HTREEITEM item) { return (State(item) & TVIS_EXPANDED) != 0; }

    // The labels of an item's children (TVI_ROOT: the top level), in order.
    std::vector<std::u16string> Children(HTREEITEM parent) {
        std::vector<std::u16string> out;
        for (HTREEITEM c = TreeView_GetNextItem(m_tree, parent, TVGN_CHILD); c;
             c = TreeView_GetNextSibling(m_tree, c)) {
            out.push_back(Text(c));
        }
        return out;
    }

    // The labels of the rows shown, top to bottom.
    std::vector<std::u16string> Shown() {
        std::vector<std::u16string> out;
        for (HTREEITEM c = TreeView_GetRoot(m_tree); c;
             c = TreeView_GetNextItem(m_tree, c, TVGN_NEXTVISIBLE)) {
            out.push_back(Text(c));
        }
        return out;
    }

    HTREEITEM Caret() { return TreeView_GetSelection(m_tree); }

    // With text_only the rectangle covers just the label, otherwise the whole row. A failure is
    // recorded, but the caller goes on with the rectangle as it stands.
    RECT ItemRect(HTREEITEM item, bool text_only) {
        RECT rect{};
        EXPECT_TRUE(TreeView_GetItemRect(m_tree, item, &rect, text_only));
        return rect;
    }
    POINT LabelCentre(HTREEITEM item) {
        RECT r = ItemRect(item, true);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

private:
    HWND m_tree = nullptr;
};

// A test with one tree of the classic style made.
class TreeViewTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_NE(MakeTree(), nullptr);
    }
};

}  // namespace controls::testing
