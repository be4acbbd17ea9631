/*
 * Works out the geometry of a self-drawn scroll bar and turns pointer positions into scroll
 * positions. The rectangle, total and page fix the thumb's length, and the position fixes its
 * offset; hit testing and painting both start from the same ThumbRect, so they differ just by the
 * painted inset. A drag begins with BeginThumbDrag, which stores the anchor that ThumbDragPos
 * measures from. ThumbDragPos proposes a position without storing it, so the owner passes the
 * result to SetPos.
 */
#include "scroll_bar.h"

#include <algorithm>

#include "win/draw.h"
#include "win/rect.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"

namespace controls::detail {
namespace {

// The thumb never shrinks below this, so that it stays easy to grab.
constexpr int kMinThumb = 16;
// The thumb is drawn inset from the track's sides.
constexpr int kThumbInset = 4;

}  // namespace

int ScrollBar::Thickness() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

bool ScrollBar::Visible() const {
    return !IsRectEmpty(&m_rect);
}

void ScrollBar::SetRange(int total, int page) {
    m_total = std::max(total, 0);
    m_page = std::max(page, 0);
    m_pos = std::clamp(m_pos, 0, MaxPos());
}

int ScrollBar::MaxPos() const {
    return std::max(m_total - m_page, 0);
}

bool ScrollBar::SetPos(int pos) {
    int clamped = std::clamp(pos, 0, MaxPos());
    if (clamped == m_pos) {
        return false;
    }
    m_pos = clamped;
    return true;
}

int ScrollBar::TrackLength() const {
    return m_orientation == Orientation::kVertical ? m_rect.bottom - m_rect.top
                                                   : m_rect.right - m_rect.left;
}

int ScrollBar::ThumbLength() const {
    int track = TrackLength();
    if (m_total <= 0 || m_page >= m_total) {
        return track;
    }
    // Widened so that the product cannot overflow an int. A track of 200 with 10 of 100 units
    // visible gives a thumb of 20; with 10 of 1000 it would be 2 and is raised to kMinThumb. The
    // outer min keeps the thumb inside a track shorter than that.
    long long length = static_cast<long long>(track) * m_page / m_total;
    return std::min(track, std::max(kMinThumb, static_cast<int>(length)));
}

int ScrollBar::Along(POINT point) const {
    return m_orientation == Orientation::kVertical ? point.y - m_rect.top : point.x - m_rect.left;
}

RECT ScrollBar::ThumbRect() const {
    int track = TrackLength();
    int thumb = ThumbLength();
    int max_pos = MaxPos();
    // Scales by the free travel, not the whole track, so that MaxPos puts the thumb flush with the
    // end: track 200, thumb 20 and position 45 of 90 give offset 90.
    int offset =
        max_pos > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * m_pos / max_pos) : 0;
    if (m_orientation == Orientation::kVertical) {
        return RECT{m_rect.left, m_rect.top + offset, m_rect.right, m_rect.top + offset + thumb};
    }
    return RECT{m_rect.left + offset, m_rect.top, m_rect.left + offset + thumb, m_rect.bottom};
}

ScrollBar::Part ScrollBar::HitTest(POINT point) const {
    if (!Visible() || !PtInRect(&m_rect, point)) {
        return Part::kNone;
    }
    RECT thumb = ThumbRect();
    if (PtInRect(&thumb, point)) {
        return Part::kThumb;
    }
    bool before =
        m_orientation == Orientation::kVertical ? point.y < thumb.top : point.x < thumb.left;
    return before ? Part::kPageBefore : Part::kPageAfter;
}

void ScrollBar::BeginThumbDrag(POINT point) {
    m_dragging = true;
    m_drag_start_along = Along(point);
    m_drag_start_pos = m_pos;
}

int ScrollBar::ThumbDragPos(POINT point) const {
    int travel = TrackLength() - ThumbLength();
    // The thumb fills the track, so there is nothing to divide by and the position stays.
    if (travel <= 0) {
        return m_pos;
    }
    long long moved = Along(point) - m_drag_start_along;
    // Adding half the travel with the sign of the movement rounds to the nearest position both
    // ways: with travel 180 and MaxPos 90, 3 pixels give (270 + 90) / 180 = 2, and -3 pixels give
    // -2.
    long long pos =
        m_drag_start_pos + (moved * MaxPos() + (moved >= 0 ? travel / 2 : -travel / 2)) / travel;
    return std::clamp(static_cast<int>(pos), 0, MaxPos());
}

void ScrollBar::Paint(HDC hdc) const {
    if (!Visible()) {
        return;
    }
    FillRect(hdc, &m_rect, GetSysColorBrush(COLOR_BTNFACE));
    if (m_page >= m_total) {
        return;  // nothing to scroll: an empty track
    }
    RECT thumb = ThumbRect();
    if (m_orientation == Orientation::kVertical) {
        InflateRect(&thumb, -kThumbInset, -2);
    } else {
        InflateRect(&thumb, -2, -kThumbInset);
    }
    FillRect(hdc, &thumb, GetSysColorBrush(m_dragging ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
}

}  // namespace controls::detail
