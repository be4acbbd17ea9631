// The list view's state and the operations its window procedure calls, one object per window
// (see control_life.h for its life).
//
// Left out: label editing (LVS_EDITLABELS), owner data (LVS_OWNERDATA), owner draw, groups,
// tiles, working areas, check boxes (LVS_EX_CHECKBOXES), hot tracking, infotips, marquee
// selection, free item positions (LVM_SETITEMPOSITION: items always keep their arranged place),
// column reordering by drag and drop, and a callback mask.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control_life.h"
#include "controls/list_view.h"
#include "controls/nonclient_scroll_bars.h"
#include "label_layout.h"

namespace controls::detail {

// Spacing of the items' parts, in pixels.
inline constexpr int kIconMargin = 2;           // before a small image or a state image
inline constexpr int kLabelGap = 2;             // between a small image and its label
inline constexpr int kLabelPad = 3;             // text inset of a label, each side
inline constexpr int kCellPad = 6;              // text inset of a report cell, each side
inline constexpr int kCellGap = 6;              // after a label in the small-icon and list views
inline constexpr int kIconTop = 2;              // above a large image
inline constexpr int kIconLabelGap = 4;         // between a large image and its label
inline constexpr int kLabelLines = 2;           // of a large-icon label, unless it is focused
inline constexpr int kMinIconSpacing = 75;      // SM_CXICONSPACING
inline constexpr int kMaxSmallIconLabel = 200;  // small icons: longer labels are cut

// The LVS_TYPEMASK field, in its values' order.
enum class View { kIcon = 0, kReport = 1, kSmallIcon = 2, kList = 3 };

struct SubItem {
    std::u16string text;
    bool callback = false;  // LPSTR_TEXTCALLBACKW: the parent supplies it
};

struct ListItem {
    std::u16string text;
    bool text_callback = false;
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;  // LVIS_*; the control keeps focus and selection in step with it
    int indent = 0;
    std::vector<SubItem> sub_items;  // sub-item k (k >= 1) at k - 1
    int label_width = -1;            // the text's measured width, -1 until measured
};

struct ListColumn {
    std::u16string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int sub_item = 0;
    int image = 0;
};

// Where the parts of an item are, in client coordinates.
struct ItemParts {
    RECT box;    // the item's cell (report: the whole row)
    RECT state;  // the state image, empty without a state image list
    RECT icon;   // the image (empty width without an image list in the small views)
    RECT label;  // the text's area (report: the rest of column 0)
};

// Sizes worked out from the font, the image lists, the columns, the item count and the
// client area. Recomputed lazily: anything that changes them only marks them stale.
struct Layout {
    int text_height = 0;
    SIZE normal_icon;
    SIZE small_icon;
    SIZE state_icon;
    int header_height = 0;  // 0 unless the header shows
    RECT view;              // the items' area: the client less the header and the bars
    SIZE cell;              // an item's box; report: the row height in cy
    int per_line = 1;       // icon views: items per row; list: items per column
    int lines = 0;          // icon views: rows; list: columns; report: rows
    int content_width = 0;  // report: the columns' total width
};

// The colours of one paint, from the list's settings, the system colours and its state.
struct PaintColors {
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF highlight = 0;  // a selected item's label
    COLORREF highlight_text = 0;
};

class ListView {
public:
    ListView(HWND hwnd, const CREATESTRUCTW& cs);
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // The window procedure's table: decodes each message and calls one handler.
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    ControlLife m_life;

    // Window life. ---------------------------------------------------------------------
    LRESULT OnCreate();
    void OnDestroy();
    void OnNcDestroy();
    LRESULT OnStyleChanged(int which, const STYLESTRUCT* change);
    void OnSize();
    void OnSetFont(HFONT font, bool redraw);
    HFONT Font() const;
    void OnSetRedraw(bool redraw);
    void OnSysColorChange();

    // Items (list_view_items.cpp). -----------------------------------------------------
    int InsertItem(const LVITEMW* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL SetItem(const LVITEMW* item);
    BOOL GetItem(LVITEMW* item);
    BOOL SetItemText(int index, const LVITEMW* item);
    int GetItemText(int index, LVITEMW* item);
    BOOL SetItemState(int index, const LVITEMW* item);
    UINT GetItemState(int index, UINT mask) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    int SelectedCount() const { return m_selected_count; }
    int FocusedItem() const { return m_focused; }
    int GetNextItem(int start, UINT flags);
    int FindItem(int start, const LVFINDINFOW* find);
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM param, bool by_index);
    BOOL SetItemCount(int count);
    int SelectionMark() const { return m_selection_mark; }
    int SetSelectionMark(int index);

    // Sets state bits with LVN_ITEMCHANGING/LVN_ITEMCHANGED; false when refused or when the
    // window went away meanwhile.
    bool ChangeItemState(int index, UINT state, UINT mask);
    // The selection as a click leaves it: only `index` selected, and focused.
    void SelectOnly(int index);
    void DeselectAll(int except = -1);
    // Selects the range from the selection mark to `index` (the rectangle between them in
    // the icon views), and with `keep_others` false deselects everything else.
    void SelectRange(int index, bool keep_others);
    void SetFocusItem(int index);

    // The text of an item or sub-item, asking the parent for callback texts.
    std::u16string ItemText(int index, int sub_item);
    int ItemImage(int index);

    // Columns.
    int InsertColumn(int index, const LVCOLUMNW* column);
    BOOL SetColumn(int index, const LVCOLUMNW* column);
    BOOL GetColumn(int index, LVCOLUMNW* column) const;
    BOOL DeleteColumn(int index);
    BOOL SetColumnWidth(int index, int width);
    int GetColumnWidth(int index);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int StringWidth(LPCWSTR text);

    // Image lists.
    HIMAGELIST SetImageList(int which, HIMAGELIST list);
    HIMAGELIST GetImageList(int which) const;

    // Colours and styles.
    COLORREF BkColor() const;
    COLORREF TextColor() const;
    COLORREF TextBkColor() const;
    BOOL SetBkColor(COLORREF color);
    BOOL SetTextColor(COLORREF color);
    BOOL SetTextBkColor(COLORREF color);
    DWORD SetExtendedStyle(DWORD mask, DWORD style);
    DWORD ExtendedStyle() const { return m_ex_style; }
    DWORD SetIconSpacing(int cx, int cy);
    DWORD ItemSpacing(bool small_icons);

    // Layout and scrolling (list_view_layout.cpp). ---------------------------------------
    View CurrentView() const { return m_view; }
    const Layout& EnsureLayout();
    void InvalidateLayout();
    // With `lines`, also the large-icon label's lines.
    ItemParts Parts(int index, LabelLines* lines = nullptr);
    BOOL GetItemRect(int index, RECT* rect);
    BOOL GetSubItemRect(int index, RECT* rect);
    BOOL GetItemPosition(int index, POINT* point);
    int HitTest(LVHITTESTINFO* info, bool sub_item, bool for_selection);
    BOOL EnsureVisible(int index, bool partial_ok);
    BOOL Scroll(int dx, int dy);
    int TopIndex();
    int CountPerPage();
    BOOL GetViewRect(RECT* rect);
    BOOL GetOrigin(POINT* point);
    // The neighbour of `index` in a direction of the layout (LVNI_ABOVE...), or -1.
    int Neighbour(int index, UINT direction);
    // Scroll bars: SB_* codes of WM_VSCROLL/WM_HSCROLL, and the wheel.
    void OnScroll(bool vertical, int code);
    // Positive deltas scroll up (or left).
    void OnWheel(int delta, bool horizontal);
    void ScrollTo(ScrollBar bar, int pos);
    // A bar's position, its page and its last position, in the view's units.
    int Pos(ScrollBar bar) const { return m_bars.Range(bar).pos; }
    int Page(ScrollBar bar) const { return m_bars.Range(bar).page; }
    int MaxPos(ScrollBar bar) const;
    void InvalidateItem(int index);
    void InvalidateAll();

    // Painting (list_view_paint.cpp). --------------------------------------------------
    void OnPaint();

    // Input (list_view_input.cpp). ------------------------------------------------------
    void OnButtonDown(bool right, WPARAM keys, POINT point);
    void OnButtonUp(bool right, POINT point);
    void OnButtonDoubleClick(bool right, WPARAM keys, POINT point);
    void OnMouseMove(WPARAM keys, POINT point);
    void OnCaptureChanged();
    // Keys the list view has no use for (F1 among them) go on to the default procedure.
    LRESULT OnKeyDown(UINT vkey, LPARAM lp);
    void OnChar(WCHAR ch);
    void OnSetFocus();
    void OnKillFocus();
    LRESULT OnHeaderNotify(NMHDR* header);

    // Notifications (list_view_notify.cpp). --------------------------------------------
    LRESULT Notify(UINT code, NMHDR* header);
    LRESULT NotifyListView(UINT code, int item, int sub_item, UINT new_state, UINT old_state,
                           UINT changed, POINT action, LPARAM param);
    LRESULT NotifyActivate(UINT code, const LVHITTESTINFO& hit, UINT key_flags);
    // LVN_GETDISPINFOW for the parts in `mask` (LVIF_TEXT, LVIF_IMAGE) of an item.
    void GetDispInfo(int index, int sub_item, UINT mask, std::u16string* text, int* image);

    bool Dead() const { return m_life.Dead(); }
    HWND Hwnd() const { return m_hwnd; }
    DWORD Style() const { return m_style; }
    bool HasFocus() const { return m_has_focus; }

private:
    // Layout helpers.
    void ComputeLayout();
    void PlaceHeader();
    int MaxLabelWidth();
    int LabelWidth(int index);
    int SmallCellWidth();
    SIZE IconSpacing();
    int LineStep(bool vertical) const;
    RECT ItemBox(int index) const;
    RECT ColumnRange(int column) const;  // x from the row's left edge
    bool HeaderShown() const;
    void ForgetLabelWidths();

    // Items helpers.
    bool ApplyState(int index, UINT new_state);
    void ShiftIndicesAfterRemoval(int removed, bool removed_had_focus);
    void SyncHeaderItem(int column, UINT mask);
    int SortedPosition(const std::u16string& text) const;

    // Painting helpers.
    PaintColors ColorsNow() const;
    void PaintItem(HDC hdc, int index, const RECT& clip);
    void PaintReportRow(HDC hdc, int index, const ItemParts& parts, bool highlight);
    void PaintIconItem(HDC hdc, int index, const ItemParts& parts, bool highlight,
                       const LabelLines& lines);
    void PaintSmallItem(HDC hdc, int index, const ItemParts& parts, bool highlight);
    void PaintGridLines(HDC hdc, const RECT& clip);
    void DrawImage(HDC hdc, HIMAGELIST list, int image, const RECT& where, UINT state,
                   bool highlight);

    // Input helpers.
    void KeySelect(int index, bool space);
    UINT KeyFlags() const;
    int TypeAheadMatch(const std::u16string& prefix, int start, bool include_start);

    // The window. -----------------------------------------------------------------------
    HWND m_hwnd = nullptr;
    HWND m_header = nullptr;
    DWORD m_style = 0;
    DWORD m_ex_style = 0;
    View m_view = View::kIcon;
    HFONT m_font = nullptr;  // not owned; null: the default GUI font
    HDC m_measure_dc = nullptr;
    bool m_redraw = true;
    bool m_has_focus = false;

    // Items and columns. ----------------------------------------------------------------
    std::vector<ListItem> m_items;
    std::vector<ListColumn> m_columns;
    int m_focused = -1;
    int m_selection_mark = -1;
    int m_selected_count = 0;

    // Image lists: LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE.
    HIMAGELIST m_image_lists[3] = {};

    // Colours: unset follows the system colours.
    std::optional<COLORREF> m_bk_color;
    std::optional<COLORREF> m_text_color;
    std::optional<COLORREF> m_text_bk_color;

    // Layout and scrolling. -------------------------------------------------------------
    bool m_layout_valid = false;
    Layout m_layout;
    std::optional<SIZE> m_icon_spacing;  // unset: from the normal image list
    std::optional<RECT> m_header_place;  // where the header was put, while it shows
    int m_list_column_width = 0;         // list view: 0 follows the widest label
    int m_max_label_width = -1;          // -1 until measured
    // The non-client scroll bars hold the scroll positions; shown by the layout's needs.
    NonClientScrollBars m_bars;
    bool m_in_layout = false;
    int m_wheel_remainder = 0;

    // Mouse interaction.
    //   state      event                           next
    //   kIdle      button down on the list         kPressed (capture, selection changed)
    //   kPressed   move past SM_CXDRAG/SM_CYDRAG   kIdle after LVN_BEGIN(R)DRAG (on an item)
    //   kPressed   button up                       kIdle after NM_CLICK / NM_RCLICK
    //   any        capture lost                    kIdle
    // Presses on the scroll bars are non-client and go to m_bars, which drags the thumb with
    // the capture itself (the list's own mouse state stays kIdle meanwhile).
    enum class MouseMode { kIdle, kPressed };
    MouseMode m_mouse = MouseMode::kIdle;
    bool m_mouse_right = false;
    POINT m_press_point;
    int m_press_item = -1;
    int m_deferred_select = -1;  // a press on a selected item deselects the others on release

    PaintColors m_colors;  // of the paint under way

    // Type-ahead: what was typed, and when the last character came.
    std::u16string m_typed;
    DWORD m_typed_time = 0;
};

}  // namespace controls::detail
