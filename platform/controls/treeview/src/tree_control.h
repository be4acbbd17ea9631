// The tree view control's state and operations. The work is spread over a few files:
//   tree_control.cpp     the window procedure (one decoding line per message) and the TVM_*
//                        handlers
//   tree_operations.cpp  insert, delete, expand and collapse, select, sort
//   tree_notify.cpp      WM_NOTIFY to the parent and the TVN_GETDISPINFOW callbacks
//   tree_layout.cpp      rows, geometry, hit testing, scrolling and the scroll bars
//   tree_paint.cpp       painting
//   tree_input.cpp       the mouse state machine, keys and type-ahead
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control_window_proc.h"
#include "controls/nonclient_scroll_bars.h"
#include "controls/tree_view.h"
#include "tree_items.h"
#include "win/user.h"

namespace controls::treeview {

// Why an expansion happens: TVM_EXPAND notifies only the first expansion of an item (until a
// collapse-reset) and never a collapse; the user's clicks and keys, and the expansions that
// make an item visible, always notify.
enum class ExpandCause { kMessage, kUser };

// The fields of an item after the TVN_GETDISPINFOW callbacks are answered.
struct ItemDisplay {
    std::u16string text;
    int image = 0;
    int selected_image = 0;
    bool has_children = false;
};

// The horizontal parts of a row (client coordinates, already scrolled).
struct RowGeometry {
    int slot_left = 0;  // the button and line slot of the item: [slot_left, slot_left + indent)
    int state_left = 0;
    int icon_left = 0;
    int text_left = 0;
    int label_right = 0;  // the label with its padding ends here
    int top = 0;
};

class TreeControl {
public:
    TreeControl(HWND hwnd, const CREATESTRUCTW* create);
    ~TreeControl();
    TreeControl(const TreeControl&) = delete;
    TreeControl& operator=(const TreeControl&) = delete;

    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    template <class Control>
    friend LRESULT detail::ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

    // --- messages (tree_control.cpp)
    LRESULT OnInsertItem(const TVINSERTSTRUCTW* insert);
    LRESULT OnDeleteItem(HTREEITEM item);
    LRESULT OnExpand(UINT action, HTREEITEM item);
    LRESULT OnGetItem(TVITEMEXW* out);
    LRESULT OnSetItem(const TVITEMEXW* in);
    LRESULT OnGetNextItem(UINT relation, HTREEITEM item);
    LRESULT OnSelectItem(UINT relation, HTREEITEM item);
    LRESULT OnGetItemRect(BOOL text_only, RECT* rect);
    LRESULT OnHitTest(TVHITTESTINFO* info);
    LRESULT OnEnsureVisible(HTREEITEM item);
    LRESULT OnSortChildren(BOOL recurse, HTREEITEM parent);
    LRESULT OnSortChildrenCallback(const TVSORTCB* sort);
    LRESULT OnGetItemState(HTREEITEM item, UINT mask);
    LRESULT OnSetImageList(WPARAM which, HIMAGELIST list);
    LRESULT OnGetImageList(WPARAM which) const;
    LRESULT OnSetIndent(int indent);
    LRESULT OnSetItemHeight(int height);
    LRESULT OnSetColor(COLORREF* slot, COLORREF color);
    LRESULT OnSetToolTips(HWND tooltips);
    LRESULT OnSetFont(HFONT font, BOOL redraw);
    LRESULT OnSetRedraw(BOOL redraw, WPARAM wp, LPARAM lp);
    LRESULT OnSize();
    LRESULT OnStyleChanged(WPARAM which, const STYLESTRUCT* change);
    LRESULT OnCreate(const CREATESTRUCTW* create);
    LRESULT OnDestroy();
    LRESULT OnNcPaint(WPARAM wp, LPARAM lp);
    LRESULT OnNcButtonDown(UINT msg, WPARAM hit, LPARAM lp);
    LRESULT OnScroll(ScrollBar bar, WORD request);
    LRESULT OnMouseWheel(short delta);

    // --- operations (tree_operations.cpp). They take handles, not pointers, wherever a
    // notification runs in between: the parent may delete items while it answers.
    HTREEITEM Insert(const TVINSERTSTRUCTW& insert);
    // Where a sorted insert of `text` goes under `parent`: after the returned child (first
    // when null). Sets `sorted_index` when the parent's children are in order.
    TreeItem* SortedInsertAfter(TreeItem* parent, const std::u16string& text,
                                std::optional<std::size_t>* sorted_index);
    // The current collation locale's generation (changes when the locale does).
    std::uint32_t SortGeneration();
    bool Delete(HTREEITEM handle);
    void DeleteAll();
    void DeleteSubtree(HTREEITEM handle);
    void DeleteChildren(HTREEITEM handle);
    void ForgetItem(TreeItem* item);  // clears every reference before the item is freed
    bool Expand(HTREEITEM handle, UINT action, ExpandCause cause);
    bool ExpandItem(HTREEITEM handle, ExpandCause cause);
    bool CollapseItem(HTREEITEM handle, bool reset, ExpandCause cause);
    void ExpandAllBelow(HTREEITEM handle);
    bool SelectCaret(HTREEITEM handle, UINT cause);
    void SetDropHilite(TreeItem* item);
    // Expands the collapsed ancestors (notifying) and scrolls the item into view. Answers
    // whether it scrolled without expanding anything (TVM_ENSUREVISIBLE's answer); nullopt
    // when the item cannot be made visible.
    std::optional<bool> MakeVisible(HTREEITEM handle);
    bool SortByText(TreeItem* parent, bool recurse);
    bool HasChildren(TreeItem* item);

    // --- notifications (tree_notify.cpp)
    LRESULT Notify(NMHDR& header, UINT code);
    LRESULT NotifySimple(UINT code);
    LRESULT NotifyTree(UINT code, UINT action, TreeItem* old_item, TreeItem* new_item,
                       POINT drag = POINT{});
    void FillNotifyItem(TVITEMW& out, TreeItem* item) const;
    // Asks the parent for the callback fields in `mask` (TVIF_TEXT, TVIF_IMAGE,
    // TVIF_SELECTEDIMAGE, TVIF_CHILDREN); the item may be gone afterwards (check the handle).
    ItemDisplay Resolve(TreeItem* item, UINT mask);
    std::u16string TextOf(TreeItem* item);

    // --- layout (tree_layout.cpp)
    void InvalidateLayout();
    void InvalidateWidths();
    void EnsureLayout();
    void RebuildRows();
    int RowOf(const TreeItem* item) const;  // -1 when hidden by a collapsed ancestor
    int TopRow() const { return m_top_row; }
    int FullRows() const;  // rows wholly inside the client area
    RECT Client() const;
    bool RootLines() const;
    int SlotDepth(const TreeItem* item) const;
    int TextWidth(TreeItem* item);
    int MeasureText(const std::u16string& text, bool bold);
    RowGeometry GeometryOf(TreeItem* item, int row);
    UINT HitTest(POINT pt, TreeItem** item);
    void ScrollToRow(int row);
    void ScrollToX(int x);
    void InvalidateItem(const TreeItem* item);
    void InvalidateAll();
    int DefaultItemHeight();
    void UpdateItemHeight();
    HFONT Font() const;
    HFONT BoldFont();

    // --- painting (tree_paint.cpp)
    void Paint(HDC hdc, const RECT& area);
    void PaintRow(HDC hdc, TreeItem* item, int row);
    void PaintLines(HDC hdc, TreeItem* item, const RowGeometry& g);
    void PaintButton(HDC hdc, bool expanded, int cx, int cy);

    // --- input (tree_input.cpp)
    LRESULT OnButtonDown(bool left, POINT pt);
    LRESULT OnButtonUp(bool left, POINT pt);
    LRESULT OnDoubleClick(bool left, POINT pt);
    LRESULT OnMouseMove(POINT pt);
    LRESULT OnCaptureChanged();
    LRESULT OnTimer(UINT_PTR id);
    // Keys the tree has no use for (F1 among them) go on to the default procedure.
    LRESULT OnKeyDown(UINT vkey, LPARAM lp);
    LRESULT OnChar(WCHAR ch);
    LRESULT OnFocus(bool gained);
    void TypeAhead(WCHAR ch);
    void SelectByKeyboard(TreeItem* item);
    void SingleExpand(HTREEITEM previous, HTREEITEM current);
    void SetHot(TreeItem* item);

    HWND m_hwnd;
    HWND m_notify;  // the parent at creation: WM_NOTIFY goes there

    // Lifetime: a notification may destroy the window; the object outlives it until the
    // outermost message returns.
    int m_depth = 0;
    bool m_destroyed = false;

    TreeItems m_items;

    // Selection and marks.
    TreeItem* m_selected = nullptr;
    TreeItem* m_drop_hilite = nullptr;
    TreeItem* m_hot = nullptr;

    // Layout.
    std::vector<TreeItem*> m_rows;   // the items shown, top to bottom
    std::uint32_t m_rows_stamp = 1;  // TreeItem::row is valid when its stamp matches
    bool m_rows_dirty = true;
    TreeItem* m_first_visible = nullptr;  // the item at the top; keeps the place on changes
    int m_top_row = 0;
    int m_scroll_x = 0;
    int m_content_width = 0;
    bool m_widths_dirty = true;
    // The collation locale sorted inserts last saw; the generation counts its changes.
    std::string m_sort_locale;
    std::uint32_t m_sort_generation = 0;
    std::uint32_t m_width_stamp = 1;  // TreeItem::text_width is valid when its stamp matches
    bool m_in_layout = false;
    bool m_redraw = true;
    int m_wheel_remainder = 0;

    // Appearance.
    int m_indent = 19;
    int m_item_height = 0;
    bool m_item_height_set = false;
    HIMAGELIST m_normal_images = nullptr;
    HIMAGELIST m_state_images = nullptr;
    HFONT m_font = nullptr;          // null: the default GUI font
    HFONT m_bold_font = nullptr;     // made from m_font, owned
    HDC m_measure_dc = nullptr;      // a memory DC for text widths, owned
    COLORREF m_bk_color = CLR_NONE;  // CLR_NONE: the system colour
    COLORREF m_text_color = CLR_NONE;
    COLORREF m_line_color = CLR_NONE;
    HWND m_tooltips = nullptr;      // what TVM_GETTOOLTIPS answers
    HWND m_own_tooltips = nullptr;  // the one the control made, destroyed with it
    NonClientScrollBars m_bars;

    // Mouse: the press that may become a click or a drag (see tree_input.cpp).
    struct Press {
        bool left = true;
        POINT at;
        HTREEITEM item = nullptr;
        UINT hit = 0;
    };
    std::optional<Press> m_press;
    bool m_hot_timer = false;

    // Keyboard.
    std::u16string m_search;
    LONG m_search_time = 0;
    bool m_swallow_char = false;
};

}  // namespace controls::treeview
