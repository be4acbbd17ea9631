// Painting the list view: the background, the items that the update region touches, grid
// lines in report view, and the scroll bars.
//
// A selected item shows the highlight colours while the list has the focus, and a light face
// colour when it has not and LVS_SHOWSELALWAYS asks for it (otherwise it looks unselected);
// a drop target is highlighted always. A disabled list has the face colour behind grey text
// (unless its background colour was set) and shows its selection in a light grey. The focused item
// gets a focus rectangle while the list has the focus, and in large-icon view its whole label,
// drawn over the items below it.
#include <algorithm>

#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

void FillColor(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// The length goes to DrawTextW explicitly because a string_view need not end in a null.
// DT_NOPREFIX keeps an ampersand in an item's text from turning into an underline.
void DrawLine(HDC hdc, std::u16string_view text, RECT rect, UINT align, COLORREF color) {
    if (text.empty() || rect.right <= rect.left) {
        return;
    }
    SetTextColor(hdc, color);
    DrawTextW(hdc, text.data(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
}

UINT AlignOf(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return DT_RIGHT;
        case LVCFMT_CENTER:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

}  // namespace

// OnPaint stores the result in m_colors before it draws, so all items of one paint use the same
// four colours. A background of CLR_NONE is passed on as it is, and the painting code then leaves
// out the background fill.
PaintColors ListView::ColorsNow() const {
    PaintColors colors;
    if (!IsWindowEnabled(m_hwnd)) {
        colors.background = m_bk_color.value_or(GetSysColor(COLOR_BTNFACE));
        colors.text = GetSysColor(COLOR_GRAYTEXT);
        colors.highlight = GetSysColor(COLOR_3DLIGHT);
        colors.highlight_text = GetSysColor(COLOR_GRAYTEXT);
    } else {
        colors.background = BkColor();
        colors.text = TextColor();
        colors.highlight = GetSysColor(m_has_focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        colors.highlight_text = GetSysColor(m_has_focus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    return colors;
}

void ListView::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) {
        return;
    }
    const Layout& layout = EnsureLayout();
    m_colors = ColorsNow();
    // The matching RestoreDC puts back the font and the background mode together, so neither has
    // to be remembered here.
    int saved = SaveDC(hdc);
    SelectObject(hdc, Font());
    SetBkMode(hdc, TRANSPARENT);
    RECT clip;
    // From here on clip is the part of the update rectangle inside the view. If they have nothing
    // in common, neither background nor items are drawn.
    if (IntersectRect(&clip, &ps.rcPaint, &layout.view)) {
        if (m_colors.background != CLR_NONE) {
            FillColor(hdc, clip, m_colors.background);
        }
        int inner = SaveDC(hdc);
        // Items at the edge of the view may be only partly visible, and this keeps their drawing
        // inside it. The inner SaveDC lets the clip be lifted again without losing the font.
        IntersectClipRect(hdc, layout.view.left, layout.view.top, layout.view.right,
                          layout.view.bottom);
        // The three lower limits of 1 keep the divisions below from dividing by zero when the
        // layout has an empty cell or line.
        int per = std::max(1, layout.per_line);
        int cell_w = std::max(1, static_cast<int>(layout.cell.cx));
        int cell_h = std::max(1, static_cast<int>(layout.cell.cy));
        int top = clip.top - layout.view.top;
        // A RECT's bottom and right lie just outside it, hence the -1. With cells 20 high, a view
        // from 24 and a clip from 24 to 64, bottom is 39 and 39 / 20 gives row 1; 40 / 20 would
        // add row 2, which the clip does not touch.
        int bottom = clip.bottom - 1 - layout.view.top;
        int left = clip.left - layout.view.left;
        int right = clip.right - 1 - layout.view.left;
        // In this case the loops leave out the focused item and it is drawn after them, as its
        // full label may reach over its neighbours.
        bool focus_last = m_view == View::kIcon && m_has_focus && m_focused >= 0;
        auto paint = [&](int index) {
            // Checked anew for each index, because painting one item can call the parent, which
            // may destroy the window or remove items. It also drops places in the last line or
            // column that have no item.
            if (!Dead() && index < Count() && !(focus_last && index == m_focused)) {
                PaintItem(hdc, index, clip);
            }
        };
        switch (m_view) {
            case View::kReport: {
                // The vertical position counts whole rows in report view, so it is added after the
                // division. At position 10 with cells 20 high, a top of 45 gives row 12.
                int first = Pos(ScrollBar::kVertical) + top / cell_h;
                int last = std::min(Count() - 1, Pos(ScrollBar::kVertical) + bottom / cell_h);
                for (int i = first; i <= last; ++i) {
                    paint(i);
                }
                if (m_ex_style & LVS_EX_GRIDLINES) {
                    PaintGridLines(hdc, clip);
                }
                break;
            }
            case View::kList: {
                // In list view the horizontal position counts columns, and items run down each
                // column before the next begins. With 5 items to a column, column 2 and row 3 give
                // index 2 * 5 + 3 = 13.
                int first_col = Pos(ScrollBar::kHorizontal) + left / cell_w;
                int last_col = Pos(ScrollBar::kHorizontal) + right / cell_w;
                int first_row = top / cell_h;
                // Without the limit, the free space under a column would count as a row: with 5 to
                // a column, row 5 of column 0 would be index 5, which belongs at the top of column
                // 1.
                int last_row = std::min(per - 1, bottom / cell_h);
                for (int col = first_col; col <= last_col; ++col) {
                    for (int row = first_row; row <= last_row; ++row) {
                        paint(col * per + row);
                    }
                }
                break;
            }
            case View::kIcon:
            case View::kSmallIcon: {
                // In the icon views both positions are in pixels, so they are added before the
                // division. With cells 75 high and a position of 100, a top of 0 falls into row 1.
                int first_row = (top + Pos(ScrollBar::kVertical)) / cell_h;
                int last_row = (bottom + Pos(ScrollBar::kVertical)) / cell_h;
                int first_col = (left + Pos(ScrollBar::kHorizontal)) / cell_w;
                int last_col = std::min(per - 1, (right + Pos(ScrollBar::kHorizontal)) / cell_w);
                for (int row = first_row; row <= last_row; ++row) {
                    for (int col = first_col; col <= last_col; ++col) {
                        paint(row * per + col);
                    }
                }
                break;
            }
        }
        if (focus_last && !Dead() && m_focused < Count()) {
            PaintItem(hdc, m_focused, clip);
        }
        RestoreDC(hdc, inner);
    }
    if (Dead()) {
        RestoreDC(hdc, saved);
        EndPaint(m_hwnd, &ps);
        return;  // a callback destroyed the window
    }
    RestoreDC(hdc, saved);
    EndPaint(m_hwnd, &ps);
}

void ListView::PaintItem(HDC hdc, int index, const RECT& clip) {
    LabelLines lines;
    // Only the icon view needs the label split into lines, and PaintIconItem draws those same
    // lines. The check that follows is needed before m_items is read, as the window or the item
    // may be gone by then.
    ItemParts parts = Parts(index, m_view == View::kIcon ? &lines : nullptr);
    if (Dead() || index >= Count()) {
        return;
    }
    RECT reach;
    // The label can reach beyond the item's box, so both are joined before testing against the
    // clip; testing the box alone could skip an item whose label still needs drawing.
    UnionRect(&reach, &parts.box, &parts.label);
    RECT visible;
    if (!IntersectRect(&visible, &reach, &clip)) {
        return;
    }
    UINT state = m_items[index].state;
    bool highlight = (state & LVIS_DROPHILITED) ||
                     ((state & LVIS_SELECTED) && (m_has_focus || (m_style & LVS_SHOWSELALWAYS)));
    HIMAGELIST state_list = m_image_lists[LVSIL_STATE];
    // The state image number sits in bits 12 to 15 and counts from one, with 0 for none. A state
    // of 0x2000 gives 2, which draws image 1 of the list.
    UINT state_image = (state & LVIS_STATEIMAGEMASK) >> 12;
    if (state_list && state_image > 0 && !IsRectEmpty(&parts.state)) {
        ImageList_Draw(state_list, static_cast<int>(state_image) - 1, hdc, parts.state.left,
                       parts.state.top, ILD_TRANSPARENT);
    }
    switch (m_view) {
        case View::kReport:
            PaintReportRow(hdc, index, parts, highlight);
            break;
        case View::kIcon:
            PaintIconItem(hdc, index, parts, highlight, lines);
            break;
        case View::kSmallIcon:
        case View::kList:
            PaintSmallItem(hdc, index, parts, highlight);
            break;
    }
}

void ListView::DrawImage(HDC hdc, HIMAGELIST list, int image, const RECT& where, UINT state,
                         bool highlight) {
    if (!list || image < 0) {
        return;
    }
    // The overlay number occupies the same bits in an item's state as in the ImageList_Draw style,
    // so it is passed on without a shift.
    UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
    if (highlight && m_has_focus) {
        style |= ILD_SELECTED;  // blended with the highlight colour, as Windows shows it
    }
    ImageList_Draw(list, image, hdc, where.left, where.top, style);
}

// Draws from back to front: the fill, the image, the texts and last the focus rectangle. Full-row
// selection widens the fill and the focus rectangle from the label to the whole box.
void ListView::PaintReportRow(HDC hdc, int index, const ItemParts& parts, bool highlight) {
    bool full_row = m_ex_style & LVS_EX_FULLROWSELECT;
    COLORREF highlight_text = m_colors.highlight_text;
    if (highlight) {
        FillColor(hdc, full_row ? parts.box : parts.label, m_colors.highlight);
    } else if (m_text_bk_color && *m_text_bk_color != CLR_NONE) {
        FillColor(hdc, full_row ? parts.box : parts.label, *m_text_bk_color);
    }
    UINT state = m_items[index].state;
    DrawImage(hdc, m_image_lists[LVSIL_SMALL], ItemImage(index), parts.icon, state, highlight);
    // ItemImage can ask the parent for the image, so the window and the item are checked again
    // before the texts are fetched.
    if (Dead() || index >= Count()) {
        return;
    }
    RECT text = parts.label;
    text.left += IsRectEmpty(&parts.icon) && IsRectEmpty(&parts.state) ? kCellPad : kLabelPad;
    text.right -= kLabelPad;
    DrawLine(hdc, ItemText(index, 0), text, DT_LEFT, highlight ? highlight_text : m_colors.text);
    // ItemText may call the parent for each column, so the loop stops as soon as the window is
    // gone.
    for (int c = 1; c < ColumnCount() && !Dead(); ++c) {
        RECT range = ColumnRange(c);
        // Column ranges are relative to the row, whose box already carries the horizontal scroll.
        // With the box at -40, a column from 130 to 200 covers 90 to 160, less kCellPad at each
        // end.
        RECT cell{parts.box.left + range.left + kCellPad, parts.box.top,
                  parts.box.left + range.right - kCellPad, parts.box.bottom};
        if (cell.right <= cell.left) {
            continue;
        }
        // Without full-row selection the fill ends with the label, so the other columns keep the
        // normal text colour.
        COLORREF color = highlight && full_row ? highlight_text : m_colors.text;
        DrawLine(hdc, ItemText(index, c), cell, AlignOf(m_columns[c].fmt), color);
    }
    if (!Dead() && m_has_focus && index == m_focused) {
        DrawFocusRect(hdc, full_row ? &parts.box : &parts.label);
    }
}

void ListView::PaintIconItem(HDC hdc, int index, const ItemParts& parts, bool highlight,
                             const LabelLines& lines) {
    UINT state = m_items[index].state;
    DrawImage(hdc, m_image_lists[LVSIL_NORMAL], ItemImage(index), parts.icon, state, highlight);
    // From here on the text comes from lines and m_items is not read again; the index is only
    // compared with the focused one.
    if (Dead()) {
        return;
    }
    bool full_label = m_has_focus && index == m_focused;
    COLORREF text_color = m_colors.text;
    if (highlight) {
        FillColor(hdc, parts.label, m_colors.highlight);
        text_color = m_colors.highlight_text;
    } else if (m_text_bk_color && *m_text_bk_color != CLR_NONE) {
        FillColor(hdc, parts.label, *m_text_bk_color);
    } else if (full_label && m_colors.background != CLR_NONE) {
        FillColor(hdc, parts.label, m_colors.background);  // covers the labels it reaches over
    }
    int y = parts.label.top + 1;
    for (const std::u16string& line : lines.lines) {
        // Each line gets a strip of its own. With the label's top at 50 and a text height of 13,
        // the strips are 51 to 64, then 64 to 77.
        RECT row{parts.label.left, y, parts.label.right, y + m_layout.text_height};
        DrawLine(hdc, line, row, DT_CENTER, text_color);
        y += m_layout.text_height;
    }
    if (full_label) {
        DrawFocusRect(hdc, &parts.label);
    }
}

// Serves both the small-icon and the list view. Unlike a report row, its fill and focus rectangle
// cover the label only.
void ListView::PaintSmallItem(HDC hdc, int index, const ItemParts& parts, bool highlight) {
    UINT state = m_items[index].state;
    DrawImage(hdc, m_image_lists[LVSIL_SMALL], ItemImage(index), parts.icon, state, highlight);
    if (Dead() || index >= Count()) {
        return;
    }
    COLORREF text_color = m_colors.text;
    if (highlight) {
        FillColor(hdc, parts.label, m_colors.highlight);
        text_color = m_colors.highlight_text;
    } else if (m_text_bk_color && *m_text_bk_color != CLR_NONE) {
        FillColor(hdc, parts.label, *m_text_bk_color);
    }
    RECT text{parts.label.left + kLabelPad, parts.label.top, parts.label.right - kLabelPad,
              parts.label.bottom};
    DrawLine(hdc, ItemText(index, 0), text, DT_LEFT, text_color);
    if (!Dead() && m_has_focus && index == m_focused) {
        DrawFocusRect(hdc, &parts.label);
    }
}

// Lines under every row of the view (also below the last item) and at every column's right
// edge.
void ListView::PaintGridLines(HDC hdc, const RECT& clip) {
    // OnPaint calls this after the rows, so that the lines stay visible over the fills of
    // highlighted rows.
    const Layout& layout = m_layout;
    // A system colour brush belongs to the system, so it is not deleted, unlike the brush in
    // FillColor.
    HBRUSH brush = GetSysColorBrush(COLOR_3DLIGHT);
    // The row lines stop where the content ends. With a content width of 290 scrolled by 40, that
    // is x = 250, even if the view is wider.
    int right =
        std::min<LONG>(layout.view.right, layout.content_width - Pos(ScrollBar::kHorizontal));
    // Starts on the last pixel line of the first visible row. With the view at 20 and cells 17
    // high, the lines lie at 36, 53 and so on. Vertical scrolling moves by whole rows, so the
    // position plays no part.
    for (int y = layout.view.top + layout.cell.cy - 1; y < clip.bottom; y += layout.cell.cy) {
        if (y >= clip.top) {
            RECT line{std::max<LONG>(clip.left, layout.view.left), y, right, y + 1};
            FillRect(hdc, &line, brush);
        }
    }
    int x = -Pos(ScrollBar::kHorizontal);
    for (const ListColumn& column : m_columns) {
        // After the addition x is the column's right edge, and the line takes the pixel before it.
        // Widths of 130 and 70 scrolled by 40 give edges at 90 and 160, and lines at 89 and 159.
        x += column.width;
        if (x - 1 >= clip.left && x - 1 < clip.right) {
            RECT line{x - 1, std::max<LONG>(clip.top, layout.view.top), x, clip.bottom};
            FillRect(hdc, &line, brush);
        }
    }
}

}  // namespace controls::detail
