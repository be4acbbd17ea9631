// CScrollView: a view whose content is larger than its window (scroll bars, scrolled by the
// bars, the wheel and ScrollToPosition) or drawn scaled to fit the window.
//
// Scrolling (SetScrollSizes with MM_TEXT): the content has a total size in pixels; a bar
// appears for each direction in which the total exceeds the client area (the non-client
// scroll bars of the controls layer), OnPrepareDC moves the DC's viewport origin to minus the
// scroll position, and scrolling moves the view's child windows with the content (as
// ScrollWindow does), so a form view's controls scroll too.
//
// Scale to fit (SetScaleToFitSize): no bars; OnDraw draws in a logical area of the given size
// and the view shows it stretched to the client area. The gdi part has no mapping modes
// (MM_ANISOTROPIC, window and viewport extents), so the view does the scaling itself: when
// the client size differs from the logical size it paints OnDraw into a bitmap of the logical
// size and stretches that onto the window (HALFTONE); when they are equal it draws directly.
//
// Left out: mapping modes other than MM_TEXT (the gdi part has none), centring a small
// content (SetScrollSizes' centre flag), ResizeParentToFit and auto-scrolling while dragging.
#pragma once

#include <optional>

#include "controls/nonclient_scroll_bars.h"
#include "framework/view.h"

// Mapping modes of SetScrollSizes. The gdi part has no mapping modes of its own: MM_TEXT is
// the only one the scroll view takes; MM_SCALETOFIT marks a view in scale-to-fit mode.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_SCALETOFIT = -1;

class CScrollView : public CView {
    CONTORA_DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;  // {0, 0}: page a tenth of the total, line a tenth of that

    CScrollView();
    ~CScrollView() override;

    // Scrolling content of sizeTotal pixels. nMapMode must be MM_TEXT (anything else is
    // refused with ERROR_INVALID_PARAMETER and changes nothing); page and line are the
    // amounts the bars' page and arrow requests scroll.
    BOOL SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // Scaled content: OnDraw draws an area of sizeTotal, shown stretched to the client area.
    void SetScaleToFitSize(SIZE sizeTotal);
    BOOL IsScaleToFit() const { return m_nMapMode == MM_SCALETOFIT; }

    // Pixels are the logical units of MM_TEXT: the two positions are the same.
    CPoint GetScrollPosition() const { return m_scroll; }
    CPoint GetDeviceScrollPosition() const { return m_scroll; }
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Scrolls so that pt is at the top left (clamped to the content).
    void ScrollToPosition(POINT pt);
    // Fills the part of the client area outside the content.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);

    // MM_TEXT: the viewport origin at minus the scroll position.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    // Shows, hides and sizes the bars for the total and the client size; clamps the position.
    void UpdateBars();

    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    CONTORA_DECLARE_MESSAGE_MAP()

    int m_nMapMode = 0;  // 0 until a size is set
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    // The new position of one bar for a scroll request, or nothing for none.
    std::optional<int> RequestedPosition(controls::ScrollBar bar, UINT code) const;
    void ScrollToDevicePosition(CPoint pt);

    CPoint m_scroll;
    controls::NonClientScrollBars m_bars;
    BOOL m_bInsideUpdate = FALSE;
};
