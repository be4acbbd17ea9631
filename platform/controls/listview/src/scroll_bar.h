// A scroll bar that a control draws inside its own client area: a track with a thumb, no
// arrow buttons. The window manager reserves WS_VSCROLL/WS_HSCROLL areas but does not draw or
// drive them, so the list view keeps its bars in its client area and drives them itself:
// a press on the track moves a page, the thumb is dragged, and the wheel is the control's.
//
// Positions are in the owner's units (rows, columns or pixels): the range is [0, total) of
// which `page` units are visible, so the position runs from 0 to total - page.
#pragma once

#include "win/types.h"

namespace controls::detail {

class ScrollBar {
public:
    enum class Orientation { kVertical, kHorizontal };
    enum class Part { kNone, kPageBefore, kThumb, kPageAfter };

    explicit ScrollBar(Orientation orientation) : m_orientation(orientation) {}

    // The thickness of a bar: the system's scroll-bar width.
    static int Thickness();

    // Where the bar is, in client coordinates; an empty rectangle hides it.
    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& Rect() const { return m_rect; }
    bool Visible() const;

    // Keeps the position within the new range.
    void SetRange(int total, int page);
    int Total() const { return m_total; }
    int Page() const { return m_page; }
    int Pos() const { return m_pos; }
    int MaxPos() const;
    // Clamped to [0, MaxPos()]; answers whether the position changed.
    bool SetPos(int pos);

    Part HitTest(POINT point) const;
    RECT ThumbRect() const;

    // Dragging the thumb: the position follows the pointer's distance from where the drag
    // began, in proportion to the track the thumb can travel.
    void BeginThumbDrag(POINT point);
    bool Dragging() const { return m_dragging; }
    int ThumbDragPos(POINT point) const;
    void EndThumbDrag() { m_dragging = false; }

    void Paint(HDC hdc) const;

private:
    int TrackLength() const;
    int ThumbLength() const;
    int Along(POINT point) const;

    Orientation m_orientation;
    RECT m_rect;
    int m_total = 0;
    int m_page = 0;
    int m_pos = 0;
    bool m_dragging = false;
    int m_drag_start_along = 0;
    int m_drag_start_pos = 0;
};

}  // namespace controls::detail
