// The drawing view: the main frame's pane. It paints the current document's model space with
// the drawing library's renderer on a dark background, zoomed to the drawing's extents; the
// mouse wheel zooms about the pointer and a middle-button drag pans. "No drawing" shows when
// no document is open. Keys typed here go to the docked command line, as in a CAD program.
#pragma once

#include <cairo.h>

#include "framework/view.h"

class VrApDocument;

namespace vrelion::app {

class CCommandLineBar;

class CDrawingView : public CView {
    CONTORA_DECLARE_DYNCREATE(CDrawingView)
public:
    CDrawingView();

    void SetCommandLineBar(CCommandLineBar* bar) { m_command_line = bar; }
    // The current document changed: back to the drawing's extents.
    void ResetView();
    // The zoom factor over the extents (1 = zoomed to extents), for tests and scripts.
    double ZoomFactor() const { return m_view.xx; }
    // The drawing coordinates (z 0) under a client point of the view; false when no drawing
    // is current or the point lies outside the view. A drawing that draws nothing maps its
    // default window (drawing::ModelSpaceViewExtents). Blocks dropped on the view are placed
    // with it (the host's point mapper).
    bool ClientToWorld(POINT client, double world[3]) const;

    void OnDraw(CDC* pDC) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void DrawNoDrawing(CDC* dc, const CRect& client);

    CCommandLineBar* m_command_line = nullptr;
    // The view's transform on top of zoom-to-extents (device pixels), changed by zoom and pan.
    cairo_matrix_t m_view;
    bool m_panning = false;
    CPoint m_pan_last;
};

}  // namespace vrelion::app
