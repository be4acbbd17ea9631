// The list view's layout: where each item goes in each view, the scroll bars, hit testing,
// item rectangles and scrolling.
//
// Every view is a grid, so an item's place follows from its index:
//   large and small icons  rows left to right, wrapping at the width; scrolled in pixels
//   list                   columns top to bottom, as many as fit the height; scrolled by columns
//   report                 one row per item under the header; rows scroll by rows, the columns
//                          by pixels
#include <algorithm>

#include "controls/header_control.h"
#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

// A missing image list, or one whose size can't be read, counts as 0 by 0. The layout code then
// treats a zero width as "no such image" and gives it no room.
SIZE ImageSize(HIMAGELIST list) {
    int cx = 0;
    int cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy)) {
        return SIZE{cx, cy};
    }
    return SIZE{};
}

// Rounds up: 10 items at 4 a line take (10 + 3) / 4 = 3 lines. A divisor of zero or less gives 0
// instead of a division fault.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

// Widens before multiplying, because an item count times a cell size can pass the range of int,
// and the wrapped product would then decide wrongly whether a bar is needed.
long long Area(int count, int size) {
    return static_cast<long long>(count) * size;
}

}  // namespace

// Returns a reference to m_layout itself, not a snapshot, so a later ComputeLayout changes what
// the caller holds. While a layout is being computed the nested ComputeLayout returns at once, and
// the caller sees the fields as filled so far.
const Layout& ListView::EnsureLayout() {
    if (!m_layout_valid) {
        ComputeLayout();
    }
    return m_layout;
}

// With redraw on, the layout follows at once (so that the header and the bars are in place);
// with redraw off it waits until something asks for it.
void ListView::InvalidateLayout() {
    m_layout_valid = false;
    // Without the measuring DC there are no text metrics to lay out with, so the work is left to
    // the next EnsureLayout.
    if (m_redraw && m_measure_dc) {
        ComputeLayout();
    }
}

bool ListView::HeaderShown() const {
    return m_view == View::kReport && !(m_style & LVS_NOCOLUMNHEADER);
}

// Marks the cached widths as unknown with -1, since 0 is a real width (an empty label). The
// per-item widths and the maximum are dropped together because the maximum is derived from them.
void ListView::ForgetLabelWidths() {
    for (ListItem& item : m_items) {
        item.label_width = -1;
    }
    m_max_label_width = -1;
}

// Measures the label on first use and caches it in the item. The index must be valid on entry.
int ListView::LabelWidth(int index) {
    if (m_items[index].label_width < 0) {
        int width = TextWidth(m_measure_dc, ItemText(index, 0));
        // Fetching the text may leave the control dead or the list shorter, so both are checked
        // before m_items is indexed again. The 0 returned here is not cached.
        if (Dead() || index >= Count()) {
            return 0;
        }
        m_items[index].label_width = width;
    }
    return m_items[index].label_width;
}

// Takes the widest label over all items and keeps it until ForgetLabelWidths. The first call after
// that measures each item whose width isn't cached, so it can be slow on a long list; an empty
// list gives 0.
int ListView::MaxLabelWidth() {
    if (m_max_label_width < 0) {
        int widest = 0;
        // Count() and Dead() are read again on each turn because LabelWidth can change both.
        for (int i = 0; i < Count() && !Dead(); ++i) {
            widest = std::max(widest, LabelWidth(i));
        }
        m_max_label_width = widest;
    }
    return m_max_label_width;
}

// The small-icon view keeps its rows of several items by cutting long labels; the list view's
// columns are as wide as the widest label.
int ListView::SmallCellWidth() {
    // The image sizes come straight from m_layout, so they must be filled in before this runs;
    // ComputeLayout does so before it sizes the cells.
    int image = m_layout.small_icon.cx;
    int state = m_layout.state_icon.cx;
    int label = MaxLabelWidth();
    if (m_view == View::kSmallIcon) {
        label = std::min(label, kMaxSmallIconLabel);
    }
    // The sum follows the order in which Parts places things from left to right: margin, state
    // image, icon, gap, padded label. What remains is the gap to the next cell. A term changed
    // here has to change in Parts too, or labels get cut or drift apart.
    return kIconMargin + state + image + kLabelGap + label + 2 * kLabelPad + kCellGap;
}

// A spacing that has been set wins outright. Otherwise the cell has room for the icon and
// kLabelLines lines of text and is at least kMinIconSpacing each way; a longer focused label may
// therefore hang out of its cell.
SIZE ListView::IconSpacing() {
    if (m_icon_spacing) {
        return *m_icon_spacing;
    }
    const SIZE& icon = m_layout.normal_icon;
    return SIZE{std::max<LONG>(kMinIconSpacing, icon.cx + 16),
                std::max<LONG>(kMinIconSpacing, icon.cy + kIconTop + kIconLabelGap +
                                                    kLabelLines * m_layout.text_height + 10)};
}

// Packs the width into the low word and the height into the high word. The layout is brought up to
// date first because both spacings are built from the image sizes and the text height in it.
DWORD ListView::ItemSpacing(bool small_icons) {
    const Layout& layout = EnsureLayout();
    SIZE spacing = small_icons ? SIZE{SmallCellWidth(),
                                      std::max({layout.text_height + 4, layout.small_icon.cy + 2})}
                               : IconSpacing();
    return MAKELONG(static_cast<WORD>(spacing.cx), static_cast<WORD>(spacing.cy));
}

// The bars are non-client: the layout works in the area the client has without them, decides
// which bars the content needs, and shows exactly those, so that the client area it leaves is
// the layout's view. The frame change resizes the client (WM_SIZE), which lands here again and
// is ignored: the layout already fits the new size.
void ListView::ComputeLayout() {
    if (m_in_layout) {
        return;
    }
    m_in_layout = true;
    Layout& layout = m_layout;
    RECT client;
    GetClientRect(m_hwnd, &client);
    DWORD window_style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    // Adds the bars now showing back to the client size, so that the decision doesn't depend on
    // the bars of the previous layout. With a client 283 wide and a vertical bar of 17, the layout
    // starts from 300.
    int width = client.right + ((window_style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int height = client.bottom + ((window_style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    TEXTMETRICW tm;
    GetTextMetricsW(m_measure_dc, &tm);
    layout.text_height = tm.tmHeight;
    layout.normal_icon = ImageSize(m_image_lists[LVSIL_NORMAL]);
    layout.small_icon = ImageSize(m_image_lists[LVSIL_SMALL]);
    layout.state_icon = ImageSize(m_image_lists[LVSIL_STATE]);
    layout.header_height = 0;
    if (HeaderShown()) {
        RECT area{0, 0, width, height};
        WINDOWPOS place;
        HDLAYOUT header_layout{&area, &place};
        // The header works out its own height for the area. Only that height is taken from the
        // answer; PlaceHeader sets the position later, once the scroll position is known.
        SendMessageW(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&header_layout));
        layout.header_height = place.cy;
    }
    bool no_scroll = m_style & LVS_NOSCROLL;
    // A zero here switches the bars off throughout: the tests below require a nonzero bar, so both
    // flags stay false.
    int bar = no_scroll ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    int count = Count();
    // A row is tall enough for the text with 4 pixels to spare and for either image with 2, so it
    // can't be zero and serves below as a divisor.
    int row = std::max({layout.text_height + 4, static_cast<int>(layout.small_icon.cy) + 2,
                        static_cast<int>(layout.state_icon.cy) + 2});
    bool vertical = false;
    bool horizontal = false;
    // Two passes: a bar that appears takes room that may call for the other one.
    switch (m_view) {
        case View::kReport: {
            int total = 0;
            for (const ListColumn& column : m_columns) {
                total += column.width;
            }
            layout.content_width = total;
            layout.cell = SIZE{total, row};
            // Say the width is 300, the bar 17, the columns total 290 and the rows overflow the
            // height. The first pass turns on the vertical bar only (290 fits in 300); the second
            // has 283 left, so the horizontal bar comes on as well.
            for (int pass = 0; pass < 2 && bar; ++pass) {
                int avail_w = width - (vertical ? bar : 0);
                int avail_h = height - layout.header_height - (horizontal ? bar : 0);
                vertical = Area(count, row) > avail_h;
                horizontal = total > avail_w;
            }
            layout.per_line = 1;
            layout.lines = count;
            break;
        }
        case View::kList: {
            // A column width that has been set replaces the measured one, which also spares
            // measuring all the labels.
            int cell_w = m_list_column_width > 0 ? m_list_column_width : SmallCellWidth();
            layout.cell = SIZE{cell_w, row};
            // The horizontal bar costs height, and so rows per column. With height 100, rows of
            // 20, 21 items, columns 70 wide and a width of 300, the first pass gives 5 rows and 5
            // columns (350, too wide). The second has 83 left: 4 rows and 6 columns, still too
            // wide, so the bar stays.
            for (int pass = 0; pass < 2; ++pass) {
                int avail_h = height - (horizontal ? bar : 0);
                layout.per_line = std::max(1, avail_h / row);
                layout.lines = CeilDiv(count, layout.per_line);
                horizontal = bar && Area(layout.lines, cell_w) > width;
            }
            break;
        }
        case View::kIcon:
        case View::kSmallIcon: {
            layout.cell = m_view == View::kIcon ? IconSpacing() : SIZE{SmallCellWidth(), row};
            // A vertical bar can cost a whole cell per row. With width 300, cells 75 square, 12
            // items and height 200, the first pass gives 4 a row and 3 rows (225, too tall). With
            // a bar of 17 the next has 283 left: 3 a row and 4 rows, and the last pass confirms
            // it.
            for (int pass = 0; pass < 3; ++pass) {
                int avail_w = width - (vertical ? bar : 0);
                int avail_h = height - (horizontal ? bar : 0);
                layout.per_line = std::max(1, avail_w / static_cast<int>(layout.cell.cx));
                layout.lines = CeilDiv(count, layout.per_line);
                vertical = bar && Area(layout.lines, layout.cell.cy) > avail_h;
                // Since per_line is what fits in avail_w, this comes true only when per_line was
                // raised to 1 and that one cell is wider than the view.
                horizontal = bar && Area(layout.per_line, layout.cell.cx) > avail_w;
            }
            break;
        }
    }
    // The maxima keep the rectangle from turning inside out when the window is smaller than the
    // header or the bars.
    layout.view = RECT{0, layout.header_height, std::max(0, width - (vertical ? bar : 0)),
                       std::max<LONG>(layout.header_height, height - (horizontal ? bar : 0))};
    int view_w = layout.view.right - layout.view.left;
    int view_h = layout.view.bottom - layout.view.top;
    // Ranges of `total` units of which `page` show.
    auto range = [](ScrollBar bar_of, const NonClientScrollBars& bars, int total, int page) {
        // The last unit is inclusive, hence total - 1, and an empty range ends at -1. The present
        // position is carried over, so a new layout doesn't by itself send the view back to the
        // start.
        return ScrollRange{0, total - 1, std::max(page, 0), bars.Range(bar_of).pos};
    };
    ScrollRange vrange;
    ScrollRange hrange;
    switch (m_view) {
        case View::kReport:
            // The vertical bar counts rows here and its page holds the whole rows only, at least
            // one, while the horizontal bar counts pixels.
            vrange = range(ScrollBar::kVertical, m_bars, count, std::max(1, view_h / row));
            hrange = range(ScrollBar::kHorizontal, m_bars, layout.content_width, view_w);
            break;
        case View::kList:
            // The list view has no vertical scrolling, so this range is empty; its horizontal
            // units are columns.
            vrange = range(ScrollBar::kVertical, m_bars, 0, 0);
            hrange = range(ScrollBar::kHorizontal, m_bars, layout.lines,
                           std::max(1, view_w / static_cast<int>(layout.cell.cx)));
            break;
        case View::kIcon:
        case View::kSmallIcon:
            vrange = range(ScrollBar::kVertical, m_bars, layout.lines * layout.cell.cy, view_h);
            hrange =
                range(ScrollBar::kHorizontal, m_bars, layout.per_line * layout.cell.cx, view_w);
            break;
    }
    if (no_scroll) {
        vrange = ScrollRange{};
        hrange = ScrollRange{};
    }
    // The bars are left alone when nothing differs, which avoids a needless frame change.
    // Visibility is checked against the window's style bits as well as the new decision, so a
    // record that no longer matches the window also leads to an update.
    bool same = m_bars.Range(ScrollBar::kVertical) == vrange &&
                m_bars.Range(ScrollBar::kHorizontal) == hrange &&
                m_bars.Visible(ScrollBar::kVertical) == ((window_style & WS_VSCROLL) != 0) &&
                m_bars.Visible(ScrollBar::kHorizontal) == ((window_style & WS_HSCROLL) != 0) &&
                m_bars.Visible(ScrollBar::kVertical) == vertical &&
                m_bars.Visible(ScrollBar::kHorizontal) == horizontal;
    if (!same) {
        m_bars.Update(m_hwnd, vrange, hrange, vertical, horizontal);
    }
    m_in_layout = false;
    // Set after the update, so an invalidation raised by the resize inside it doesn't leave the
    // finished layout marked as stale. PlaceHeader comes last because it reads the view and the
    // scroll position settled above.
    m_layout_valid = true;
    PlaceHeader();
}

// The last position that still fills a page: 100 rows with a page of 10 give 99 - 10 + 1 = 90.
// Content shorter than a page, or none at all, gives the minimum, so the result is a valid upper
// bound for ScrollTo.
int ListView::MaxPos(ScrollBar bar) const {
    const ScrollRange& r = m_bars.Range(bar);
    return std::max(r.max - std::max(r.page, 1) + 1, r.min);
}

// The header scrolls sideways with the columns: it starts left of the client area by the
// horizontal scroll position and ends at the items' right edge.
void ListView::PlaceHeader() {
    if (!m_header) {
        return;
    }
    if (!HeaderShown()) {
        // m_header_place holds the rectangle last given to the header and is empty while it is
        // hidden. Clearing it here makes the next showing go through SetWindowPos even if the
        // rectangle is the same as before.
        if (m_header_place) {
            ShowWindow(m_header, SW_HIDE);
            m_header_place.reset();
        }
        return;
    }
    // With a view 300 wide scrolled by 50, the header starts at -50 and is 350 wide, so its
    // columns line up with the ones below.
    int x = -Pos(ScrollBar::kHorizontal);
    RECT place{x, 0, m_layout.view.right, m_layout.header_height};
    if (m_header_place && *m_header_place == place) {
        return;
    }
    m_header_place = place;
    SetWindowPos(m_header, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Gives left and right in content coordinates, before scrolling; callers add the row's left edge.
// For widths 100, 50 and 80, column 2 runs from 150 to 230. A column equal to the count gives an
// empty range at the end, which lets Parts ask for column 0 when there are no columns; anything
// higher would read past the array.
RECT ListView::ColumnRange(int column) const {
    int left = 0;
    for (int c = 0; c < column; ++c) {
        left += m_columns[c].width;
    }
    int right = left + (column < ColumnCount() ? m_columns[column].width : 0);
    return RECT{left, 0, right, 0};
}

// Reads m_layout as it stands and checks no index, so the caller must have called EnsureLayout.
// The box is in client coordinates and may lie outside the view.
RECT ListView::ItemBox(int index) const {
    const Layout& layout = m_layout;
    int per = std::max(1, layout.per_line);
    switch (m_view) {
        case View::kReport: {
            // The position counts rows, so it is subtracted before multiplying: item 12 at
            // position 10, with rows of 20 under a header of 24, starts at 24 + 2 * 20 = 64.
            int top = layout.view.top + (index - Pos(ScrollBar::kVertical)) * layout.cell.cy;
            int left = -Pos(ScrollBar::kHorizontal);
            return RECT{left, top, left + layout.content_width, top + layout.cell.cy};
        }
        case View::kList: {
            // Here the position counts columns. With 5 a column, item 13 is in column 2, row 3;
            // scrolled by one column it shows in the second column of the view.
            int left =
                layout.view.left + (index / per - Pos(ScrollBar::kHorizontal)) * layout.cell.cx;
            int top = layout.view.top + (index % per) * layout.cell.cy;
            return RECT{left, top, left + layout.cell.cx, top + layout.cell.cy};
        }
        case View::kIcon:
        case View::kSmallIcon:
        default: {
            // Icon views scroll in pixels, so the position comes off after the cell offset has
            // been multiplied out.
            int left =
                layout.view.left + (index % per) * layout.cell.cx - Pos(ScrollBar::kHorizontal);
            int top = layout.view.top + (index / per) * layout.cell.cy - Pos(ScrollBar::kVertical);
            return RECT{left, top, left + layout.cell.cx, top + layout.cell.cy};
        }
    }
}

// Splits an item's box into state image, icon and label; hit testing, the item rectangles and
// invalidation all build on it. The index must be valid. The wrapped text is handed out through
// lines, which may be null and is filled in the large-icon view only.
ItemParts ListView::Parts(int index, LabelLines* lines) {
    const Layout& layout = EnsureLayout();
    ItemParts parts;
    parts.box = ItemBox(index);
    const RECT& box = parts.box;
    int box_h = box.bottom - box.top;
    SIZE state = layout.state_icon;
    switch (m_view) {
        case View::kReport: {
            RECT column0 = ColumnRange(0);
            int col_right = box.left + column0.right;
            // Indent counts in small-icon widths: an indent of 2 with 16-pixel icons moves the
            // row's contents 32 pixels. Without small icons it has no effect.
            int x = box.left + m_items[index].indent * layout.small_icon.cx;
            if (state.cx > 0) {
                int top = box.top + (box_h - state.cy) / 2;
                parts.state =
                    RECT{x + kIconMargin, top, x + kIconMargin + state.cx, top + state.cy};
                x = parts.state.right;
            }
            if (layout.small_icon.cx > 0) {
                int top = box.top + (box_h - layout.small_icon.cy) / 2;
                parts.icon = RECT{x + kIconMargin, top, x + kIconMargin + layout.small_icon.cx,
                                  top + layout.small_icon.cy};
                x = parts.icon.right;
            } else {
                // An icon of zero width still marks where the label starts, and PtInRect can never
                // hit it.
                parts.icon = RECT{x, box.top, x, box.bottom};
            }
            // The label takes the rest of column 0. A deep indent can push x past a narrow column,
            // and the maximum then leaves an empty label instead of an inverted one.
            parts.label = RECT{x, box.top, std::max(x, col_right), box.bottom};
            break;
        }
        case View::kSmallIcon:
        case View::kList: {
            int x = box.left + kIconMargin;
            if (state.cx > 0) {
                int top = box.top + (box_h - state.cy) / 2;
                parts.state = RECT{x, top, x + state.cx, top + state.cy};
                x = parts.state.right;
            }
            SIZE icon = layout.small_icon;
            int top = box.top + (box_h - icon.cy) / 2;
            parts.icon = RECT{x, top, x + icon.cx, top + icon.cy};
            int left = parts.icon.right + kLabelGap;
            // The label is as wide as its text, not the cell, so the blank space after a short
            // label isn't part of the item. A set column width may be less than the text needs,
            // hence the cut at the cell's edge.
            int right = std::min<LONG>(left + LabelWidth(index) + 2 * kLabelPad, box.right);
            parts.label = RECT{left, box.top, std::max(left, right), box.bottom};
            break;
        }
        case View::kIcon: {
            SIZE icon = layout.normal_icon;
            int left = box.left + (layout.cell.cx - icon.cx) / 2;
            parts.icon =
                RECT{left, box.top + kIconTop, left + icon.cx, box.top + kIconTop + icon.cy};
            if (state.cx > 0) {
                // The state image stands to the left of the icon with their bottoms level, and so
                // doesn't shift the centred icon.
                parts.state = RECT{parts.icon.left - state.cx, parts.icon.bottom - state.cy,
                                   parts.icon.left, parts.icon.bottom};
            }
            // The focused item shows its whole label while the list has the focus, so its
            // rectangle depends on the focus as well as on the text and may be taller than its
            // cell.
            bool full = index == m_focused && m_has_focus;
            LabelLines wrapped =
                WrapLabel(m_measure_dc, ItemText(index, 0), layout.cell.cx - 2 * kLabelPad - 2,
                          full ? 0 : kLabelLines);
            int label_w = wrapped.width + 2 * kLabelPad;
            int label_left = box.left + (layout.cell.cx - label_w) / 2;
            int label_top = parts.icon.bottom + kIconLabelGap;
            int label_h = static_cast<int>(wrapped.lines.size()) * layout.text_height + 2;
            parts.label = RECT{label_left, label_top, label_left + label_w, label_top + label_h};
            // The move comes last because the width and the number of lines were still needed for
            // the rectangle above.
            if (lines) {
                *lines = std::move(wrapped);
            }
            break;
        }
    }
    return parts;
}

// Works in two steps: the grid arithmetic of ItemBox run backwards finds the cell, then Parts
// tells which piece of the item the point is on. A miss returns -1 with iItem at -1.
int ListView::HitTest(LVHITTESTINFO* info, bool sub_item, bool for_selection) {
    if (!info) {
        return -1;
    }
    const Layout& layout = EnsureLayout();
    POINT pt = info->pt;
    info->flags = 0;
    info->iItem = -1;
    info->iSubItem = 0;
    RECT client;
    GetClientRect(m_hwnd, &client);
    // The two axes are tested apart, so a point off a corner gets both flags, such as above and to
    // the left.
    if (pt.x < 0) {
        info->flags |= LVHT_TOLEFT;
    } else if (pt.x >= client.right) {
        info->flags |= LVHT_TORIGHT;
    }
    if (pt.y < 0) {
        info->flags |= LVHT_ABOVE;
    } else if (pt.y >= client.bottom) {
        info->flags |= LVHT_BELOW;
    }
    if (info->flags) {
        return -1;
    }
    // Every miss from here on returns with this flag still in place. The header lies outside
    // layout.view, so a point on it is a miss too.
    info->flags = LVHT_NOWHERE;
    if (!PtInRect(&layout.view, pt) || Count() == 0) {
        return -1;
    }
    int per = std::max(1, layout.per_line);
    int index = -1;
    switch (m_view) {
        case View::kReport: {
            int row = Pos(ScrollBar::kVertical) + (pt.y - layout.view.top) / layout.cell.cy;
            // Space to the right of the last column belongs to no row, even with full-row
            // selection.
            if (row < Count() && pt.x < layout.content_width - Pos(ScrollBar::kHorizontal)) {
                index = row;
            }
            break;
        }
        case View::kList: {
            int col = Pos(ScrollBar::kHorizontal) + (pt.x - layout.view.left) / layout.cell.cx;
            int row = (pt.y - layout.view.top) / layout.cell.cy;
            // The strip under the last whole row must be ruled out. With 4 rows of 20 in a view 83
            // high, y = 81 gives row 4, and without the test column 0 would yield item 4, which
            // sits at the top of the next column.
            if (row < per && col * per + row < Count()) {
                index = col * per + row;
            }
            break;
        }
        case View::kIcon:
        case View::kSmallIcon: {
            int col = (pt.x - layout.view.left + Pos(ScrollBar::kHorizontal)) / layout.cell.cx;
            int row = (pt.y - layout.view.top + Pos(ScrollBar::kVertical)) / layout.cell.cy;
            if (col < per && row * per + col < Count()) {
                index = row * per + col;
            }
            // The focused item's full label reaches over the items below it.
            if (m_view == View::kIcon && m_has_focus && m_focused >= 0 && m_focused != index) {
                // This is tried even when the point is over no item's cell, since the label can
                // hang below the last row.
                ItemParts focused = Parts(m_focused);
                if (PtInRect(&focused.label, pt)) {
                    index = m_focused;
                }
            }
            break;
        }
    }
    if (index < 0) {
        return -1;
    }
    // Being inside the cell isn't enough: in the icon and list views the gaps around the icon,
    // label and state image are a miss.
    ItemParts parts = Parts(index);
    UINT flags = 0;
    if (PtInRect(&parts.icon, pt)) {
        flags = LVHT_ONITEMICON;
    } else if (PtInRect(&parts.label, pt)) {
        flags = LVHT_ONITEMLABEL;
    } else if (PtInRect(&parts.state, pt)) {
        flags = LVHT_ONITEMSTATEICON;
    } else if (m_view == View::kReport) {
        // The rest of a row counts as its label, except that without full-row selection a
        // click there selects nothing.
        if (for_selection && !(m_ex_style & LVS_EX_FULLROWSELECT)) {
            return -1;
        }
        flags = LVHT_ONITEMLABEL;
    } else {
        return -1;
    }
    if (sub_item && m_view == View::kReport) {
        // The column ranges are unscrolled, and the box's left edge carries the scroll. They
        // include the left edge but not the right, so a shared edge belongs to the column on its
        // right and a column of zero width is never found.
        for (int c = 0; c < ColumnCount(); ++c) {
            RECT range = ColumnRange(c);
            if (pt.x >= parts.box.left + range.left && pt.x < parts.box.left + range.right) {
                info->iSubItem = c;
                break;
            }
        }
    }
    info->flags = flags;
    info->iItem = index;
    return index;
}

// rect->left carries the part code in and the rectangle replaces it, so the code is read before
// anything is written. An unknown code returns FALSE and leaves the rectangle alone.
BOOL ListView::GetItemRect(int index, RECT* rect) {
    if (!rect || index < 0 || index >= Count()) {
        return FALSE;
    }
    ItemParts parts = Parts(index);
    // A focused large-icon label may reach below the item's cell.
    if (parts.label.bottom > parts.box.bottom) {
        parts.box.bottom = parts.label.bottom;
    }
    switch (rect->left) {
        case LVIR_BOUNDS:
            *rect = parts.box;
            return TRUE;
        case LVIR_ICON:
            *rect = parts.icon;
            return TRUE;
        case LVIR_LABEL:
            *rect = parts.label;
            return TRUE;
        case LVIR_SELECTBOUNDS:
            if (m_view == View::kReport && (m_ex_style & LVS_EX_FULLROWSELECT)) {
                *rect = parts.box;
            } else {
                UnionRect(rect, &parts.icon, &parts.label);
                if (!IsRectEmpty(&parts.state)) {
                    UnionRect(rect, rect, &parts.state);
                }
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// rect->top names the sub-item, rect->left the part; sub-items other than 0 exist in report
// view only.
BOOL ListView::GetSubItemRect(int index, RECT* rect) {
    if (!rect || index < 0 || index >= Count()) {
        return FALSE;
    }
    // Both inputs sit in the rectangle that will be overwritten, so they are copied out first.
    // Sub-item 0 goes to GetItemRect with the part code still in place.
    int sub = rect->top;
    int part = rect->left;
    if (sub == 0) {
        return GetItemRect(index, rect);
    }
    if (m_view != View::kReport || sub < 0 || sub >= ColumnCount()) {
        return FALSE;
    }
    ItemParts parts = Parts(index);
    RECT range = ColumnRange(sub);
    RECT cell{parts.box.left + range.left, parts.box.top, parts.box.left + range.right,
              parts.box.bottom};
    switch (part) {
        case LVIR_BOUNDS:
        case LVIR_LABEL:
        case LVIR_SELECTBOUNDS:
            *rect = cell;
            return TRUE;
        case LVIR_ICON:
            *rect = RECT{cell.left, cell.top, cell.left, cell.bottom};
            return TRUE;
        default:
            return FALSE;
    }
}

// Gives the top left corner of the item's cell, not of its icon, in client coordinates, so the
// answer moves with scrolling.
BOOL ListView::GetItemPosition(int index, POINT* point) {
    if (!point || index < 0 || index >= Count()) {
        return FALSE;
    }
    EnsureLayout();
    RECT box = ItemBox(index);
    *point = POINT{box.left, box.top};
    return TRUE;
}

// The clamp lets callers pass any target, such as a page beyond the end, without checking it. A
// target that comes out at the present position causes no repaint.
void ListView::ScrollTo(ScrollBar bar, int pos) {
    int clamped = std::clamp(pos, 0, MaxPos(bar));
    if (clamped == Pos(bar)) {
        return;
    }
    m_bars.SetPos(m_hwnd, bar, clamped);
    // The header is a window of its own and isn't moved by repainting the list, so it has to
    // follow the columns here.
    if (bar == ScrollBar::kHorizontal && m_view == View::kReport) {
        PlaceHeader();
    }
    InvalidateAll();
}

BOOL ListView::EnsureVisible(int index, bool partial_ok) {
    if (index < 0 || index >= Count()) {
        return FALSE;
    }
    const Layout& layout = EnsureLayout();
    // Shows the span [first, last) of a bar's units, moving as little as possible.
    auto show = [&](ScrollBar bar, int first, int last, int visible) {
        int pos = Pos(bar);
        // partial_ok doesn't count here: an item cut off at the start of the view is scrolled into
        // sight regardless. It only excuses one cut off at the end.
        if (first < pos) {
            ScrollTo(bar, first);
        } else if (last > pos + visible) {
            if (!(partial_ok && first < pos + visible)) {
                // Brings the span's end to the view's end. With 200 pixels showing from 0, a cell
                // from 150 to 225 scrolls to 25; with partial_ok it stays, as 150 is already in
                // view.
                ScrollTo(bar, last - visible);
            }
        }
    };
    int per = std::max(1, layout.per_line);
    int view_w = layout.view.right - layout.view.left;
    int view_h = layout.view.bottom - layout.view.top;
    switch (m_view) {
        case View::kReport: {
            // A partly shown last row counts as shown when partial_ok.
            int rows_shown = CeilDiv(view_h, layout.cell.cy);
            int full = Page(ScrollBar::kVertical);
            int pos = Pos(ScrollBar::kVertical);
            if (index < pos) {
                ScrollTo(ScrollBar::kVertical, index);
            } else if (index >= pos + full && !(partial_ok && index < pos + rows_shown)) {
                ScrollTo(ScrollBar::kVertical, index - full + 1);
            }
            break;
        }
        case View::kList:
            show(ScrollBar::kHorizontal, index / per, index / per + 1,
                 std::max(1, Page(ScrollBar::kHorizontal)));
            break;
        case View::kIcon:
        case View::kSmallIcon: {
            int top = (index / per) * layout.cell.cy;
            show(ScrollBar::kVertical, top, top + layout.cell.cy, view_h);
            int left = (index % per) * layout.cell.cx;
            show(ScrollBar::kHorizontal, left, left + layout.cell.cx, view_w);
            break;
        }
    }
    return TRUE;
}

// Report: dy in pixels, taken in whole rows (truncated), dx in pixels. List: dx in columns,
// and no vertical scrolling. Icon views: pixels.
BOOL ListView::Scroll(int dx, int dy) {
    const Layout& layout = EnsureLayout();
    switch (m_view) {
        case View::kReport:
            if (dy) {
                // The division truncates towards zero both ways: with rows of 20, 50 moves two
                // rows down, -50 two up, and anything under 20 nothing, though the call still
                // returns TRUE.
                ScrollTo(ScrollBar::kVertical, Pos(ScrollBar::kVertical) + dy / layout.cell.cy);
            }
            break;
        case View::kList:
            if (dy) {
                // Returns before dx is looked at, so a refused call moves nothing at all.
                return FALSE;
            }
            break;
        case View::kIcon:
        case View::kSmallIcon:
            if (dy) {
                ScrollTo(ScrollBar::kVertical, Pos(ScrollBar::kVertical) + dy);
            }
            break;
    }
    if (dx) {
        ScrollTo(ScrollBar::kHorizontal, Pos(ScrollBar::kHorizontal) + dx);
    }
    return TRUE;
}

// The position is turned back into an index: row for row in report view, and columns times rows
// per column in list view, so column 2 with 5 a column gives 10. It is held to the last item, and
// an empty list gives 0.
int ListView::TopIndex() {
    const Layout& layout = EnsureLayout();
    switch (m_view) {
        case View::kReport:
            return std::min(Pos(ScrollBar::kVertical), std::max(0, Count() - 1));
        case View::kList:
            return std::min(Pos(ScrollBar::kHorizontal) * layout.per_line,
                            std::max(0, Count() - 1));
        default:
            return 0;
    }
}

// Report: the rows wholly shown; list: the items of the columns wholly shown; the icon
// views: every item.
int ListView::CountPerPage() {
    const Layout& layout = EnsureLayout();
    switch (m_view) {
        case View::kReport:
            return Page(ScrollBar::kVertical);
        case View::kList:
            // Counts places rather than items, so it can exceed Count() when the last columns
            // aren't full.
            return layout.per_line * std::max(1, Page(ScrollBar::kHorizontal));
        default:
            return Count();
    }
}

// The rectangle all items cover, in client coordinates; the icon views only.
BOOL ListView::GetViewRect(RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    const Layout& layout = EnsureLayout();
    if (m_view != View::kIcon && m_view != View::kSmallIcon) {
        return FALSE;
    }
    // With fewer items than fit on a line, the rectangle is only as wide as the items there are.
    // An empty list gives an empty rectangle, and scrolling can make left and top negative.
    int per = Count() < layout.per_line ? Count() : layout.per_line;
    int left = layout.view.left - Pos(ScrollBar::kHorizontal);
    int top = layout.view.top - Pos(ScrollBar::kVertical);
    *rect = RECT{left, top, left + per * layout.cell.cx, top + layout.lines * layout.cell.cy};
    return TRUE;
}

// The scroll position of the icon views, in pixels. In the other views the point is zeroed and the
// call fails, as their bars don't both count pixels.
BOOL ListView::GetOrigin(POINT* point) {
    if (!point) {
        return FALSE;
    }
    EnsureLayout();
    if (m_view != View::kIcon && m_view != View::kSmallIcon) {
        *point = POINT{};
        return FALSE;
    }
    *point = POINT{Pos(ScrollBar::kHorizontal), Pos(ScrollBar::kVertical)};
    return TRUE;
}

// Where the arrow keys go. From no item, every direction leads to the first. A step down (or
// right in list view) that finds no item beside it goes to the last item when a row (column)
// further on exists, as the nearest item in that direction.
int ListView::Neighbour(int index, UINT direction) {
    // Returns -1 when there is nowhere to go. The direction bits are tested in a fixed order, so
    // when several are set the first one tested wins.
    int count = Count();
    if (count == 0) {
        return -1;
    }
    if (index < 0 || index >= count) {
        return 0;
    }
    const Layout& layout = EnsureLayout();
    int per = std::max(1, layout.per_line);
    int last_line = (count - 1) / per;
    // With 10 items at 4 a row, a step down from item 6 aims at 10, which doesn't exist; row 1
    // isn't the last, so it lands on 9. From item 8, in the last row, it gives -1.
    auto further = [&](int step_index, int line) {
        if (step_index < count) {
            return step_index;
        }
        return line < last_line ? count - 1 : -1;
    };
    switch (m_view) {
        case View::kReport:
            if (direction & LVNI_ABOVE) {
                return index > 0 ? index - 1 : -1;
            }
            if (direction & LVNI_BELOW) {
                return index + 1 < count ? index + 1 : -1;
            }
            return -1;
        case View::kList:
            if (direction & LVNI_ABOVE) {
                // Up and down stay within the column: the top item doesn't lead to the foot of the
                // column before it.
                return index % per != 0 ? index - 1 : -1;
            }
            if (direction & LVNI_BELOW) {
                return (index + 1) % per != 0 && index + 1 < count ? index + 1 : -1;
            }
            if (direction & LVNI_TOLEFT) {
                return index >= per ? index - per : -1;
            }
            if (direction & LVNI_TORIGHT) {
                return further(index + per, index / per);
            }
            return -1;
        case View::kIcon:
        case View::kSmallIcon:
            if (direction & LVNI_ABOVE) {
                return index >= per ? index - per : -1;
            }
            if (direction & LVNI_BELOW) {
                return further(index + per, index / per);
            }
            if (direction & LVNI_TOLEFT) {
                // Left and right stop at the ends of a row instead of running on to the next one.
                return index % per != 0 ? index - 1 : -1;
            }
            if (direction & LVNI_TORIGHT) {
                return (index + 1) % per != 0 && index + 1 < count ? index + 1 : -1;
            }
            return -1;
    }
    return -1;
}

// One line in the bar's own units: a single row or column where the bar counts those, otherwise a
// row of text in pixels. It reads m_layout directly, so OnScroll and OnWheel bring the layout up
// to date first.
int ListView::LineStep(bool vertical) const {
    if (m_view == View::kReport && vertical) {
        return 1;
    }
    if (m_view == View::kList && !vertical) {
        return 1;
    }
    return m_layout.text_height + 4;
}

// WM_VSCROLL / WM_HSCROLL: the SB_* code in the low word, a thumb position in the high word.
void ListView::OnScroll(bool vertical, int code_and_pos) {
    enum : int {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
    };
    EnsureLayout();
    ScrollBar bar = vertical ? ScrollBar::kVertical : ScrollBar::kHorizontal;
    int code = code_and_pos & 0xFFFF;
    // The bar's drag knows the full position; the message carries only its low 16 bits, so
    // the closing SB_THUMBPOSITION of a drag that already moved the view changes nothing.
    int thumb = (code_and_pos >> 16) & 0xFFFF;
    if (m_bars.Tracking()) {
        // Position 70000 arrives as 4464 in the message. Compared on the low 16 bits it matches
        // the view, and returning here keeps the view from jumping back to 4464.
        thumb = m_bars.TrackPos(bar);
    } else if (code == kThumbPosition && thumb == (Pos(bar) & 0xFFFF)) {
        return;
    }
    int line = LineStep(vertical);
    // At least one unit, so that a click beside the thumb moves even a view of no height.
    int page = std::max(1, Page(bar));
    switch (code) {
        case kLineUp:
            ScrollTo(bar, Pos(bar) - line);
            break;
        case kLineDown:
            ScrollTo(bar, Pos(bar) + line);
            break;
        case kPageUp:
            ScrollTo(bar, Pos(bar) - page);
            break;
        case kPageDown:
            ScrollTo(bar, Pos(bar) + page);
            break;
        case kThumbPosition:
        case kThumbTrack:
            ScrollTo(bar, thumb);
            break;
        case kTop:
            ScrollTo(bar, 0);
            break;
        case kBottom:
            ScrollTo(bar, MaxPos(bar));
            break;
        default:
            break;
    }
}

// Three lines a notch, as the system's wheel setting says by default; the list view turns
// its columns one a notch.
void ListView::OnWheel(int delta, bool horizontal) {
    constexpr int kWheelLines = 3;
    // Small deltas add up until they make a whole notch: with WHEEL_DELTA at 120, three of 40
    // scroll once. What is left over keeps its sign, so -150 gives one notch back and leaves -30.
    // Both axes share this remainder.
    m_wheel_remainder += delta;
    int notches = m_wheel_remainder / WHEEL_DELTA;
    m_wheel_remainder -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    EnsureLayout();
    if (m_view == View::kList) {
        // The list view scrolls sideways whichever wheel was turned, as it has no other bar to
        // move.
        ScrollTo(ScrollBar::kHorizontal, Pos(ScrollBar::kHorizontal) - notches);
        return;
    }
    ScrollBar bar = horizontal ? ScrollBar::kHorizontal : ScrollBar::kVertical;
    // A positive delta moves towards the start. In report view a vertical notch is 3 rows; in
    // pixels, with text 13 high, it is 3 * 17 = 51.
    ScrollTo(bar, Pos(bar) - notches * kWheelLines * LineStep(!horizontal));
}

// Does nothing with redraw off or for an index outside the list, so callers needn't check either.
void ListView::InvalidateItem(int index) {
    if (!m_redraw || index < 0 || index >= Count()) {
        return;
    }
    ItemParts parts = Parts(index);
    RECT area;
    // The label is added to the box because a focused large-icon label can extend past its cell.
    UnionRect(&area, &parts.box, &parts.label);
    if (m_view == View::kIcon) {
        // A label that was shown whole while focused may have reached further down.
        area.bottom = std::max(area.bottom, m_layout.view.bottom);
    }
    InvalidateRect(m_hwnd, &area, FALSE);
}

// Marks the whole client area for painting without asking for the background to be erased first.
void ListView::InvalidateAll() {
    if (m_redraw) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
}

}  // namespace controls::detail
