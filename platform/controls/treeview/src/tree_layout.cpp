// Rows, geometry, hit testing, scrolling and the scroll bars.
//
// The rows (the items whose ancestors are all expanded, in display order) are rebuilt only
// when something asks for them after a change, so inserting many items costs one rebuild, not
// one per item. Label widths are measured once per item and font.
//
// A row, left to right (d = the item's level, plus one with lines at the root):
//   [indent slots 0 .. d-2][the item's own slot d-1: lines, button][state image][image][label]

#include <algorithm>

#include "tree_control.h"

namespace controls::treeview {
namespace {

constexpr int kLabelPadding = 3;  // each side of the text
constexpr int kImageGap = 3;      // between the image and the label

}  // namespace

// The rows are only marked here; the next EnsureLayout rebuilds them, however many changes came
// before it.
void TreeControl::InvalidateLayout() {
    m_rows_dirty = true;
    InvalidateAll();
}

void TreeControl::InvalidateWidths() {
    // A new stamp makes each cached label width stale at once, without visiting the items.
    ++m_width_stamp;
    m_widths_dirty = true;
    InvalidateAll();
}

void TreeControl::InvalidateAll() {
    if (m_redraw && !m_destroyed) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
}

void TreeControl::InvalidateItem(const TreeItem* item) {
    // With the rows dirty, the stored row number may be out of date, so the whole client area is
    // repainted instead.
    if (!m_redraw || m_destroyed || m_rows_dirty) {
        InvalidateAll();
        return;
    }
    int row = RowOf(item);
    if (row < 0) {
        return;
    }
    // With row 7, top row 5 and height 18, the strip runs from 36 to 54. Strips wholly outside the
    // client area are skipped.
    int top = (row - m_top_row) * m_item_height;
    RECT client = Client();
    if (top + m_item_height <= 0 || top >= client.bottom) {
        return;
    }
    RECT area{0, top, client.right, top + m_item_height};
    InvalidateRect(m_hwnd, &area, TRUE);
}

RECT TreeControl::Client() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return client;
}

int TreeControl::FullRows() const {
    // A partly visible row does not count: a height of 100 with rows of 18 gives 5.
    return m_item_height > 0 ? std::max<int>(Client().bottom / m_item_height, 0) : 0;
}

bool TreeControl::RootLines() const {
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    // TVS_LINESATROOT has no effect here unless lines or buttons are also on.
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

int TreeControl::SlotDepth(const TreeItem* item) const {
    return item->level + (RootLines() ? 1 : 0);
}

void TreeControl::RebuildRows() {
    // Items that are now hidden keep the old stamp, so RowOf gives -1 for them without their being
    // visited.
    ++m_rows_stamp;
    m_rows.clear();
    for (TreeItem* item = m_items.Root()->first_child; item; item = TreeItems::NextShown(item)) {
        item->row = static_cast<int>(m_rows.size());
        item->row_stamp = m_rows_stamp;
        m_rows.push_back(item);
    }
    m_rows_dirty = false;
    // The content width is the maximum over the rows shown, so a new set of rows needs a new
    // maximum; label widths already cached are reused.
    m_widths_dirty = true;
}

int TreeControl::RowOf(const TreeItem* item) const {
    return item && item->row_stamp == m_rows_stamp ? item->row : -1;
}

HFONT TreeControl::Font() const {
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT TreeControl::BoldFont() {
    // The bold copy is made from Font() on first use and then kept, so a different m_font shows in
    // bold text only once m_bold_font has been cleared.
    if (!m_bold_font) {
        LOGFONTW font;
        GetObjectW(Font(), sizeof(font), &font);
        font.lfWeight = FW_BOLD;
        m_bold_font = CreateFontIndirectW(&font);
    }
    return m_bold_font;
}

int TreeControl::MeasureText(const std::u16string& text, bool bold) {
    SIZE size{};
    if (!text.empty()) {
        HGDIOBJ old = SelectObject(m_measure_dc, bold ? BoldFont() : Font());
        GetTextExtentPoint32W(m_measure_dc, text.c_str(), static_cast<int>(text.size()), &size);
        // The previous object goes back into the shared DC so that the font is not left selected
        // there. Empty text skips all this and measures 0.
        SelectObject(m_measure_dc, old);
    }
    return size.cx;
}

int TreeControl::TextWidth(TreeItem* item) {
    // A callback text is known only when the row is painted, which measures it; layout never
    // asks the parent, so that no notification runs while the rows are walked.
    if (item->width_stamp != m_width_stamp && !item->text_callback) {
        item->text_width = MeasureText(item->text, (item->state & TVIS_BOLD) != 0);
        item->width_stamp = m_width_stamp;
    }
    return item->text_width;
}

RowGeometry TreeControl::GeometryOf(TreeItem* item, int row) {
    RowGeometry g;
    // At level 1 with lines at the root, indent 19 and no scroll, x is 38 and the item's own slot
    // starts at 19. With 16-wide images and no state images the text starts at 38 + 16 + 3 = 57,
    // and a 40-wide label ends at 57 + 40 + 6 = 103.
    int x = -m_scroll_x + SlotDepth(item) * m_indent;
    g.slot_left = x - m_indent;
    g.state_left = x;
    int state_width = 0;
    if (m_state_images) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_state_images, &cx, &cy);
        state_width = cx;
    }
    g.icon_left = g.state_left + state_width;
    int image_width = 0;
    if (m_normal_images) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_normal_images, &cx, &cy);
        image_width = cx + kImageGap;
    }
    g.text_left = g.icon_left + image_width;
    g.label_right = g.text_left + TextWidth(item) + 2 * kLabelPadding;
    g.top = (row - m_top_row) * m_item_height;
    return g;
}

int TreeControl::DefaultItemHeight() {
    TEXTMETRICW metrics;
    HGDIOBJ old = SelectObject(m_measure_dc, Font());
    GetTextMetricsW(m_measure_dc, &metrics);
    SelectObject(m_measure_dc, old);
    int height = metrics.tmHeight + metrics.tmExternalLeading + 5;
    if (m_normal_images) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_normal_images, &cx, &cy);
        height = std::max(height, cy + 2);
    }
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if (!(style & TVS_NONEVENHEIGHT)) {
        // Clears the lowest bit, so a height of 21 becomes 20 unless TVS_NONEVENHEIGHT is set.
        height &= ~1;
    }
    return std::max(height, 1);
}

void TreeControl::UpdateItemHeight() {
    // Once a height has been set explicitly, the font and images no longer decide it.
    if (!m_item_height_set) {
        int height = DefaultItemHeight();
        if (height != m_item_height) {
            m_item_height = height;
            InvalidateLayout();
        }
    }
}

void TreeControl::EnsureLayout() {
    // A nested call returns at once, because the rows, scroll position and bars may be halfway
    // through a change. Callers then see the layout as it stands.
    if (m_in_layout || m_destroyed) {
        return;
    }
    m_in_layout = true;
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    // A bar that appears or goes changes the client area, and with it the full rows and the
    // ranges, so the work is repeated. The limit of three ends the loop even if the two bars keep
    // affecting each other.
    for (int pass = 0; pass < 3; ++pass) {
        if (m_rows_dirty) {
            RebuildRows();
        }
        // Keep the item at the top where it was; fill the client area when rows went.
        int rows = static_cast<int>(m_rows.size());
        int full = FullRows();
        // Following the item rather than the index keeps the view steady: if the top item was row
        // 10 and three rows were inserted above it, the top becomes 13.
        int top =
            m_first_visible && RowOf(m_first_visible) >= 0 ? RowOf(m_first_visible) : m_top_row;
        if (m_first_visible && RowOf(m_first_visible) < 0) {
            // The top item was hidden, as by a collapse, so its nearest ancestor that still has a
            // row takes its place.
            for (TreeItem* p = m_first_visible->parent; p && p != m_items.Root(); p = p->parent) {
                if (RowOf(p) >= 0) {
                    top = RowOf(p);
                    break;
                }
            }
        }
        // With 20 rows and 6 full ones the top is at most 14. A client area lower than one row
        // counts as one, so the last row can still be reached.
        m_top_row = std::clamp(top, 0, std::max(rows - std::max(full, 1), 0));
        m_first_visible = rows ? m_rows[m_top_row] : nullptr;
        if (m_widths_dirty) {
            m_content_width = 0;
            for (TreeItem* item : m_rows) {
                m_content_width =
                    std::max(m_content_width, GeometryOf(item, item->row).label_right + m_scroll_x);
            }
            m_widths_dirty = false;
        }
        RECT client = Client();
        m_scroll_x = std::clamp(m_scroll_x, 0, std::max<int>(m_content_width - client.right, 0));
        // Rows and positions are settled by now; without redraw or with TVS_NOSCROLL just the bars
        // are left alone.
        if (!m_redraw || (style & TVS_NOSCROLL)) {
            break;
        }
        ScrollRange vertical{0, rows - 1, full, m_top_row};
        ScrollRange horizontal{0, m_content_width - 1, static_cast<int>(client.right), m_scroll_x};
        bool horizontal_allowed = !(style & TVS_NOHSCROLL);
        // The window's style bits are compared as well as the ranges, so a bar whose bit no longer
        // agrees is updated too.
        bool same = m_bars.Range(ScrollBar::kVertical) == vertical &&
                    m_bars.Range(ScrollBar::kHorizontal) == horizontal &&
                    m_bars.Visible(ScrollBar::kVertical) == ((style & WS_VSCROLL) != 0) &&
                    m_bars.Visible(ScrollBar::kHorizontal) == ((style & WS_HSCROLL) != 0);
        if (same || !m_bars.Update(m_hwnd, vertical, horizontal, true, horizontal_allowed)) {
            break;
        }
        // The update may have changed the bar bits, which the next pass compares.
        style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
        if (m_destroyed) {
            break;
        }
    }
    m_in_layout = false;
}

void TreeControl::ScrollToRow(int row) {
    int rows = static_cast<int>(m_rows.size());
    // Works on m_rows as it stands, without calling EnsureLayout, so the rows should be current
    // beforehand.
    int top = std::clamp(row, 0, std::max(rows - std::max(FullRows(), 1), 0));
    if (top == m_top_row && (!rows || m_first_visible == m_rows[top])) {
        return;
    }
    m_top_row = top;
    // The item must move along with the index; otherwise the next EnsureLayout would follow the
    // old item and undo the scroll.
    m_first_visible = rows ? m_rows[top] : nullptr;
    m_bars.SetPos(m_hwnd, ScrollBar::kVertical, top);
    InvalidateAll();
}

void TreeControl::ScrollToX(int x) {
    // Content 300 wide in a client area of 200 can scroll to 100 at most; content that fits gives
    // a limit of 0.
    int limit = std::max<int>(m_content_width - Client().right, 0);
    x = std::clamp(x, 0, limit);
    if (x == m_scroll_x) {
        return;
    }
    m_scroll_x = x;
    m_bars.SetPos(m_hwnd, ScrollBar::kHorizontal, x);
    InvalidateAll();
}

UINT TreeControl::HitTest(POINT pt, TreeItem** hit_item) {
    *hit_item = nullptr;
    EnsureLayout();
    RECT client = Client();
    UINT outside = 0;
    if (pt.x < 0) {
        outside |= TVHT_TOLEFT;
    } else if (pt.x >= client.right) {
        outside |= TVHT_TORIGHT;
    }
    if (pt.y < 0) {
        outside |= TVHT_ABOVE;
    } else if (pt.y >= client.bottom) {
        outside |= TVHT_BELOW;
    }
    // A point beyond a corner reports both directions, such as TVHT_ABOVE | TVHT_TOLEFT, and no
    // item.
    if (outside) {
        return outside;
    }
    int row = m_top_row + pt.y / std::max(m_item_height, 1);
    if (row >= static_cast<int>(m_rows.size())) {
        return TVHT_NOWHERE;
    }
    TreeItem* item = m_rows[row];
    HTREEITEM handle = m_items.HandleOf(item);
    RowGeometry g = GeometryOf(item, row);
    // The item is looked up again by its handle before it is handed out; a dead handle gives
    // TVHT_NOWHERE and a null item.
    item = m_items.FromHandle(handle);
    if (!item) {
        return TVHT_NOWHERE;
    }
    *hit_item = item;
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    // The tests run from left to right, so each needs only the right edge of its zone. Without an
    // image list the zone has zero width and its test cannot match.
    if (pt.x < g.slot_left) {
        return TVHT_ONITEMINDENT;
    }
    if (pt.x < g.state_left) {
        // The item's own slot counts as a button only when one can be there; otherwise it is plain
        // indent.
        bool button = (style & TVS_HASBUTTONS) && HasChildren(item);
        return button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    }
    if (pt.x < g.icon_left) {
        return TVHT_ONITEMSTATEICON;
    }
    if (pt.x < g.text_left) {
        return TVHT_ONITEMICON;
    }
    if (pt.x < g.label_right) {
        return TVHT_ONITEMLABEL;
    }
    return TVHT_ONITEMRIGHT;
}

}  // namespace controls::treeview
