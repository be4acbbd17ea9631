// The tab control's state and operations:
//   tab_strip.cpp         the window procedure, the TCM_* handlers, mouse and keys
//   tab_strip_layout.cpp  tab rectangles, rows, the scroll arrows and hit testing
//   tab_strip_paint.cpp   painting
#pragma once

#include <string>
#include <vector>

#include "control_window_proc.h"
#include "controls/tab_control.h"
#include "fs/module.h"
#include "win/user.h"

namespace controls::tabs {

struct TabItem {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
    RECT rect;  // laid out, before scrolling
    int row = 0;
};

class TabStrip {
public:
    TabStrip(HWND hwnd, const CREATESTRUCTW* create);
    ~TabStrip();
    TabStrip(const TabStrip&) = delete;
    TabStrip& operator=(const TabStrip&) = delete;

    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    template <class Control>
    friend LRESULT detail::ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

    // --- messages (tab_strip.cpp)
    LRESULT OnInsertItem(int index, const TCITEMW* item);
    LRESULT OnSetItem(int index, const TCITEMW* item);
    LRESULT OnGetItem(int index, TCITEMW* item) const;
    LRESULT OnDeleteItem(int index);
    LRESULT OnDeleteAllItems();
    LRESULT OnSetCurSel(int index);
    LRESULT OnSetCurFocus(int index);
    LRESULT OnGetItemRect(int index, RECT* rect);
    LRESULT OnHitTest(TCHITTESTINFO* info);
    LRESULT OnAdjustRect(BOOL larger, RECT* rect);
    LRESULT OnSetItemSize(LPARAM size);
    LRESULT OnSetPadding(LPARAM padding);
    LRESULT OnSetMinTabWidth(int width);
    LRESULT OnSetImageList(HIMAGELIST list);
    LRESULT OnSetToolTips(HWND tooltips);
    LRESULT OnSetFont(HFONT font, BOOL redraw);
    LRESULT OnArrowsScroll(WORD request, WORD pos, HWND from);
    LRESULT OnButtonDown(POINT pt);
    LRESULT OnButtonUp(bool left);
    LRESULT OnMouseMove(POINT pt);
    LRESULT OnTimer(UINT_PTR id);
    // Keys the tab control has no use for (F1 among them) go on to the default procedure.
    LRESULT OnKeyDown(UINT vkey, LPARAM lp);

    // Operations.
    // Asks TCN_SELCHANGING, selects, tells TCN_SELCHANGE; false when refused or out of range.
    bool ChangeSelection(int index);
    void MoveFocus(int delta, bool wrap);
    LRESULT NotifySimple(UINT code);
    void SetHot(int index);

    // --- layout (tab_strip_layout.cpp)
    void InvalidateLayout();
    void EnsureLayout();
    void LayOutItems();
    void UpdateArrows();
    void ScrollIntoView(int index);
    void SetFirstVisible(int index);
    int MaxFirstVisible() const;
    int ScrollOffset() const;
    RECT DisplayedRect(int index) const;  // scrolled
    int VisibleRight() const;             // tabs are cut here (the arrows start)
    int BandHeight() const;               // the rows of tabs with their margin
    int HitIndex(POINT pt, UINT* flags);
    RECT Client() const;
    HFONT Font() const;

    // --- painting (tab_strip_paint.cpp)
    void Paint(HDC hdc);
    void PaintTab(HDC hdc, int index, bool selected);
    void PaintButton(HDC hdc, int index, bool selected);
    void PaintLabel(HDC hdc, int index, const RECT& rect);

    HWND m_hwnd;
    HWND m_notify;
    HINSTANCE m_instance;

    int m_depth = 0;
    bool m_destroyed = false;

    std::vector<TabItem> m_items;
    int m_selected = -1;
    int m_focus = -1;
    int m_hot = -1;
    bool m_hot_timer = false;
    bool m_pressed = false;

    // Layout.
    bool m_layout_dirty = true;
    int m_item_height = 0;
    int m_row_count = 1;
    int m_first_visible = 0;
    bool m_overflow = false;
    HWND m_arrows = nullptr;  // the "msctls_updown32" child, made on the first overflow

    // Appearance and metrics.
    HFONT m_font = nullptr;
    HDC m_measure_dc = nullptr;
    HIMAGELIST m_images = nullptr;
    HWND m_tooltips = nullptr;
    SIZE m_padding{6, 3};
    SIZE m_item_size{0, 0};  // TCM_SETITEMSIZE: width for TCS_FIXEDWIDTH, height when set
    int m_min_tab_width = -1;
};

}  // namespace controls::tabs
