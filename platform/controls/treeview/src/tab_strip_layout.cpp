// Tab rectangles, rows, the scroll arrows and hit testing.
//
// Tabs sit in a band along the top (TCS_BOTTOM: the bottom) with a margin of two pixels, room
// for the selected tab, which is drawn that much larger. A single-line strip whose tabs do not
// fit gets an "msctls_updown32" child (UDS_HORZ) at its right end; the up-down's position is
// the first tab shown, and it tells the strip with WM_HSCROLL / SB_THUMBPOSITION. When the
// class is not registered the strip still scrolls to keep the selected tab in view, without
// arrows.

#include <algorithm>

#include "controls/basic_controls.h"
#include "controls/up_down.h"
#include "tab_strip.h"

namespace controls::tabs {
namespace {

constexpr int kMargin = 2;
constexpr int kButtonGap = 3;
// The painting code has its own constant of the same name and value. Keep them equal, or a label
// drawn beside an image gets a different width from the one measured here.
constexpr int kImageGap = 3;
// Space between the display area's edge and the contents, applied on all four sides by
// OnAdjustRect.
constexpr int kBodyInset = 3;

SIZE ImageSize(HIMAGELIST list) {
    int cx = 0;
    int cy = 0;
    if (list) {
        ImageList_GetIconSize(list, &cx, &cy);
    }
    return SIZE{cx, cy};
}

}  // namespace

RECT TabStrip::Client() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return client;
}

HFONT TabStrip::Font() const {
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TabStrip::InvalidateLayout() {
    m_layout_dirty = true;
    if (!m_destroyed) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
}

void TabStrip::EnsureLayout() {
    if (!m_layout_dirty || m_destroyed) {
        return;
    }
    // Cleared before the work starts, because UpdateArrows creates, moves and messages a child
    // window; a call that comes back here meanwhile returns at once instead of starting over. The
    // items go first, since the arrows depend on m_overflow and the tab height.
    m_layout_dirty = false;
    LayOutItems();
    UpdateArrows();
}

void TabStrip::LayOutItems() {
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    bool buttons = (style & TCS_BUTTONS) != 0;
    bool multiline = (style & TCS_MULTILINE) != 0;
    HGDIOBJ old_font = SelectObject(m_measure_dc, Font());
    TEXTMETRICW metrics;
    GetTextMetricsW(m_measure_dc, &metrics);
    SIZE image = ImageSize(m_images);
    // A height set by the caller wins. Otherwise the taller of text and image gets padding on both
    // sides: text 16, image 16 and padding 3 give 22.
    m_item_height = m_item_size.cy > 0
                        ? m_item_size.cy
                        : std::max<int>(metrics.tmHeight, image.cy) + 2 * m_padding.cy;
    RECT client = Client();
    int start = kMargin;
    int limit = client.right - kMargin;
    int x = start;
    int row = 0;
    for (TabItem& tab : m_items) {
        int width;
        if ((style & TCS_FIXEDWIDTH) && m_item_size.cx > 0) {
            width = m_item_size.cx;
        } else {
            SIZE text{};
            if (!tab.text.empty()) {
                GetTextExtentPoint32W(m_measure_dc, tab.text.c_str(),
                                      static_cast<int>(tab.text.size()), &text);
            }
            // A text 40 wide with padding 6 gives 52; a 16-pixel image and its gap raise that to
            // 71.
            width = text.cx + 2 * m_padding.cx;
            if (m_images && tab.image >= 0) {
                width += image.cx + kImageGap;
            }
        }
        // The minimum applies to fixed widths too; zero or the initial -1 means no minimum.
        if (m_min_tab_width > 0) {
            width = std::max(width, m_min_tab_width);
        }
        // The x > start test keeps a tab wider than the whole strip on the current row when it is
        // the first there, rather than leaving an empty row before it.
        if (multiline && x > start && x + width > limit) {
            ++row;
            x = start;
        }
        tab.row = row;
        tab.rect = RECT{x, 0, x + width, 0};
        x += width + (buttons ? kButtonGap : 0);
    }
    SelectObject(m_measure_dc, old_font);
    m_row_count = multiline && !m_items.empty() ? row + 1 : 1;
    bool bottom = (style & TCS_BOTTOM) != 0;
    for (TabItem& tab : m_items) {
        // Row 0 lies nearest the outer edge in both cases. With a client height of 100 and tabs 20
        // high, bottom rows start at 78 and then 58, top rows at 2 and then 22.
        int top = bottom ? client.bottom - kMargin - (tab.row + 1) * m_item_height
                         : kMargin + tab.row * m_item_height;
        tab.rect.top = top;
        tab.rect.bottom = top + m_item_height;
    }
    // On a single line the last tab reaches furthest right, so it alone decides. A multiline strip
    // wraps instead and never overflows.
    m_overflow = !multiline && !m_items.empty() && m_items.back().rect.right > limit;
}

int TabStrip::BandHeight() const {
    return kMargin + m_row_count * m_item_height;
}

void TabStrip::UpdateArrows() {
    if (!m_overflow) {
        // Everything fits, so any scrolling is undone. The up-down is hidden, not destroyed, and
        // serves again at the next overflow.
        m_first_visible = 0;
        if (m_arrows && IsWindow(m_arrows)) {
            ShowWindow(m_arrows, SW_HIDE);
        }
        return;
    }
    if (!m_arrows || !IsWindow(m_arrows)) {
        m_arrows = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, m_hwnd,
                                   nullptr, m_instance, nullptr);
    }
    if (m_arrows) {
        RECT client = Client();
        int width = 2 * GetSystemMetrics(SM_CXHSCROLL);
        int height = std::min(m_item_height, GetSystemMetrics(SM_CYHSCROLL) + 2);
        const RECT& row = m_items.front().rect;
        int y = row.top + (m_item_height - height) / 2;
        SetWindowPos(m_arrows, nullptr, client.right - width, y, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // This must follow the placing of the arrows, because MaxFirstVisible measures up to their
    // left edge.
    int max_first = MaxFirstVisible();
    m_first_visible = std::clamp(m_first_visible, 0, max_first);
    if (m_arrows) {
        // The range's low word is the upper limit and its high word the lower one, here 0.
        SendMessageW(m_arrows, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(max_first), 0));
        SendMessageW(m_arrows, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(m_first_visible), 0));
    }
}

int TabStrip::VisibleRight() const {
    RECT client = Client();
    // Tests the up-down's own visible bit, so the answer does not depend on whether the strip
    // itself is currently shown.
    if (m_overflow && m_arrows && (GetWindowLongW(m_arrows, GWL_STYLE) & WS_VISIBLE)) {
        RECT arrows{};
        GetWindowRect(m_arrows, &arrows);
        POINT left{arrows.left, arrows.top};
        ScreenToClient(m_hwnd, &left);
        return left.x;
    }
    return client.right;
}

// Finds the smallest first tab from which all the rest fit, so scrolling stops once the last tab
// is in view. If even the last tab alone is too wide, it is the answer.
int TabStrip::MaxFirstVisible() const {
    if (!m_overflow || m_items.empty()) {
        return 0;
    }
    int available = VisibleRight() - kMargin;
    int right = m_items.back().rect.right;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (right - m_items[i].rect.left <= available) {
            return i;
        }
    }
    return static_cast<int>(m_items.size()) - 1;
}

int TabStrip::ScrollOffset() const {
    if (!m_overflow || m_items.empty()) {
        return 0;
    }
    // Shifts the first shown tab to the left margin. m_first_visible must be a valid index here,
    // which OnDeleteItem and UpdateArrows ensure by clamping it.
    return m_items[m_first_visible].rect.left - kMargin;
}

RECT TabStrip::DisplayedRect(int index) const {
    RECT rect = m_items[index].rect;
    OffsetRect(&rect, -ScrollOffset(), 0);
    return rect;
}

void TabStrip::SetFirstVisible(int index) {
    EnsureLayout();
    index = std::clamp(index, 0, MaxFirstVisible());
    if (index == m_first_visible) {
        return;
    }
    // Stored before the up-down is told, so a scroll message coming back with the same position
    // ends at the comparison above.
    m_first_visible = index;
    if (m_arrows) {
        SendMessageW(m_arrows, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(index), 0));
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void TabStrip::ScrollIntoView(int index) {
    EnsureLayout();
    if (!m_overflow || index < 0 || index >= static_cast<int>(m_items.size())) {
        return;
    }
    int first = m_first_visible;
    if (index < first) {
        first = index;
    } else {
        int max_first = MaxFirstVisible();
        int visible_right = VisibleRight();
        // Advances only as far as needed. With tabs 80 wide from x = 2 and a visible right edge of
        // 180, tab 2 ends at 242; starting from tab 1 brings that to 162, so the loop stops there.
        while (first < max_first &&
               m_items[index].rect.right - (m_items[first].rect.left - kMargin) > visible_right) {
            ++first;
        }
    }
    SetFirstVisible(first);
}

int TabStrip::HitIndex(POINT pt, UINT* flags) {
    *flags = TCHT_NOWHERE;
    // The part of a tab hidden behind the arrows must not react to the pointer.
    if (pt.x >= VisibleRight()) {
        return -1;
    }
    SIZE image = ImageSize(m_images);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        RECT rect = DisplayedRect(i);
        if (PtInRect(&rect, pt)) {
            // The left padding counts as part of the icon: with padding 6 and an image 16 wide,
            // the first 22 pixels report TCHT_ONITEMICON.
            bool on_image =
                m_images && m_items[i].image >= 0 && pt.x < rect.left + m_padding.cx + image.cx;
            *flags = on_image ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
            return i;
        }
    }
    return -1;
}

// Converts between the control's rectangle and its display area, the two directions being exact
// opposites. With a band of 22 at the top, (0, 0, 200, 100) becomes (3, 25, 197, 97), and larger
// turns that back.
LRESULT TabStrip::OnAdjustRect(BOOL larger, RECT* rect) {
    if (!rect) {
        return 0;
    }
    EnsureLayout();
    bool bottom = (GetWindowLongW(m_hwnd, GWL_STYLE) & TCS_BOTTOM) != 0;
    int band = BandHeight();
    if (!larger) {
        (bottom ? rect->bottom : rect->top) += bottom ? -band : band;
        InflateRect(rect, -kBodyInset, -kBodyInset);
    } else {
        InflateRect(rect, kBodyInset, kBodyInset);
        (bottom ? rect->bottom : rect->top) += bottom ? band : -band;
    }
    return 0;
}

}  // namespace controls::tabs
