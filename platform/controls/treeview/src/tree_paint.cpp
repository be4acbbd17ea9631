// Painting: the background, then for each row in the update area its lines, button, state
// image, image and label.
//
// The look: dotted connecting lines in the shadow colour; +/- boxes when there are lines,
// chevrons when there are none; the caret in the highlight colours while the control has the
// focus, in the button face colour when it has not and TVS_SHOWSELALWAYS is set, and not at
// all otherwise; the drop target always in the highlight colours; the hot item of
// TVS_TRACKSELECT in the hot-light colour; grey text when disabled. The focus is shown by the
// highlight colour itself, without a focus rectangle.

#include <algorithm>

#include "tree_control.h"

namespace controls::treeview {
namespace {

constexpr int kLabelPadding = 3;

// Alternate pixels, in phase with the content so that segments of neighbouring rows join.
void DottedVertical(HDC hdc, int x, int top, int bottom, COLORREF color) {
    for (int y = top + (top & 1); y < bottom; y += 2) {
        SetPixel(hdc, x, y, color);
    }
}

void DottedHorizontal(HDC hdc, int left, int right, int y, int phase, COLORREF color) {
    for (int x = left; x < right; ++x) {
        if (((x + phase) & 1) == 0) {
            SetPixel(hdc, x, y, color);
        }
    }
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void SolidPolygon(HDC hdc, const POINT* points, int count, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    Polygon(hdc, points, count);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

COLORREF OrSystem(COLORREF color, int index) {
    return color == CLR_NONE ? GetSysColor(index) : color;
}

}  // namespace

void TreeControl::Paint(HDC hdc, const RECT& area) {
    FillSolid(hdc, area, OrSystem(m_bk_color, COLOR_WINDOW));
    if (m_item_height <= 0 || m_rows.empty()) {
        return;
    }
    int first = m_top_row + std::max<int>(area.top, 0) / m_item_height;
    int last = std::min<int>(m_top_row + (area.bottom - 1) / m_item_height,
                             static_cast<int>(m_rows.size()) - 1);
    std::vector<HTREEITEM> handles;
    for (int row = first; row <= last; ++row) {
        handles.push_back(m_items.HandleOf(m_rows[row]));
    }
    HGDIOBJ old_font = SelectObject(hdc, Font());
    SetBkMode(hdc, TRANSPARENT);
    int row = first;
    for (HTREEITEM handle : handles) {
        TreeItem* item = m_items.FromHandle(handle);
        // A callback answered while painting may have changed the rows: paint again later.
        if (!item || m_rows_dirty || RowOf(item) != row || m_destroyed) {
            InvalidateAll();
            break;
        }
        PaintRow(hdc, item, row);
        ++row;
    }
    SelectObject(hdc, old_font);
}

void TreeControl::PaintRow(HDC hdc, TreeItem* item, int row) {
    HTREEITEM handle = m_items.HandleOf(item);
    ItemDisplay shown = Resolve(item, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN);
    item = m_items.FromHandle(handle);
    if (!item || m_rows_dirty || m_destroyed) {
        return;
    }
    bool bold = (item->state & TVIS_BOLD) != 0;
    if (item->text_callback) {
        item->text_width = MeasureText(shown.text, bold);
    }
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    bool focused = GetFocus() == m_hwnd;
    RowGeometry g = GeometryOf(item, row);
    RECT client = Client();
    int bottom = g.top + m_item_height;

    bool selected = item == m_selected;
    bool dropped = (item->state & TVIS_DROPHILITED) != 0;
    bool highlight = dropped || (selected && focused && enabled);
    bool quiet_selection = selected && !highlight && ((style & TVS_SHOWSELALWAYS) || !enabled);
    bool full_row = (style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES);
    RECT label{g.text_left, g.top, g.label_right, bottom};
    if (highlight || quiet_selection) {
        RECT fill = full_row ? RECT{0, g.top, client.right, bottom} : label;
        FillSolid(hdc, fill, GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    }

    if (style & TVS_HASLINES) {
        PaintLines(hdc, item, g);
    }
    if ((style & TVS_HASBUTTONS) && shown.has_children && SlotDepth(item) > 0) {
        PaintButton(hdc, (item->state & TVIS_EXPANDED) != 0, g.slot_left + m_indent / 2,
                    g.top + m_item_height / 2);
    }
    if (m_state_images) {
        int index = static_cast<int>((item->state & TVIS_STATEIMAGEMASK) >> 12);
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_state_images, &cx, &cy);
        if (index > 0) {
            ImageList_Draw(m_state_images, index, hdc, g.state_left,
                           g.top + (m_item_height - cy) / 2, ILD_TRANSPARENT);
        }
    }
    if (m_normal_images) {
        int image = selected ? shown.selected_image : shown.image;
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_normal_images, &cx, &cy);
        if (image >= 0) {
            UINT draw = ILD_TRANSPARENT | INDEXTOOVERLAYMASK((item->state & TVIS_OVERLAYMASK) >> 8);
            if (item->state & TVIS_CUT) {
                draw |= ILD_BLEND50;
            }
            ImageList_Draw(m_normal_images, image, hdc, g.icon_left,
                           g.top + (m_item_height - cy) / 2, draw);
        }
    }

    COLORREF text_color = highlight         ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : !enabled        ? GetSysColor(COLOR_GRAYTEXT)
                          : quiet_selection ? GetSysColor(COLOR_BTNTEXT)
                          : ((style & TVS_TRACKSELECT) && item == m_hot)
                              ? GetSysColor(COLOR_HOTLIGHT)
                              : OrSystem(m_text_color, COLOR_WINDOWTEXT);
    SetTextColor(hdc, text_color);
    HGDIOBJ old_font = bold ? SelectObject(hdc, BoldFont()) : nullptr;
    RECT text = label;
    text.left += kLabelPadding;
    DrawTextW(hdc, shown.text.c_str(), static_cast<int>(shown.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (old_font) {
        SelectObject(hdc, old_font);
    }
}

void TreeControl::PaintLines(HDC hdc, TreeItem* item, const RowGeometry& g) {
    int depth = SlotDepth(item);
    if (depth <= 0) {
        return;
    }
    COLORREF color = OrSystem(m_line_color, COLOR_BTNSHADOW);
    TreeItem* root = m_items.Root();
    int bottom = g.top + m_item_height;
    int cx = g.slot_left + m_indent / 2;
    int cy = g.top + m_item_height / 2;
    // The item's own slot: up to its parent or previous sibling, across to the item, and down
    // to its next sibling.
    bool above = item->prev || item->parent != root;
    DottedVertical(hdc, cx, above ? g.top : cy, item->next ? bottom : cy + 1, color);
    DottedHorizontal(hdc, cx, g.slot_left + m_indent, cy, m_scroll_x, color);
    // The slots of the ancestors that have later siblings: a line through the whole row.
    for (TreeItem* p = item->parent; p && p != root; p = p->parent) {
        int slot = SlotDepth(p);
        if (p->next && slot > 0) {
            DottedVertical(hdc, -m_scroll_x + (slot - 1) * m_indent + m_indent / 2, g.top, bottom,
                           color);
        }
    }
}

void TreeControl::PaintButton(HDC hdc, bool expanded, int cx, int cy) {
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if (style & TVS_HASLINES) {
        RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
        FillSolid(hdc, box, OrSystem(m_bk_color, COLOR_WINDOW));
        FrameRect(hdc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        RECT minus{cx - 2, cy, cx + 3, cy + 1};
        FillSolid(hdc, minus, GetSysColor(COLOR_WINDOWTEXT));
        if (!expanded) {
            RECT plus{cx, cy - 2, cx + 1, cy + 3};
            FillSolid(hdc, plus, GetSysColor(COLOR_WINDOWTEXT));
        }
        return;
    }
    COLORREF color = GetSysColor(COLOR_GRAYTEXT);
    if (expanded) {
        POINT down[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
        SolidPolygon(hdc, down, 3, color);
    } else {
        POINT right[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
        SolidPolygon(hdc, right, 3, color);
    }
}

}  // namespace controls::treeview
