// CSplitterWnd: a static splitter, a grid of up to 16 × 16 panes separated by bars the user
// drags to resize rows and columns. A pane is any child window with the pane id of its cell
// (IdFromRowCol: 59648 + 16 · row + column), usually a view made by CreateView, or another
// splitter created with that id (nested splitters).
//
// Geometry (all in the splitter's client coordinates):
//   - the panes lie in the inside rectangle: the client area less m_cxBorder / m_cyBorder on
//     each side;
//   - columns run from the left: column c starts where column c-1 ends plus m_cxSplitterGap;
//     rows likewise from the top with m_cySplitterGap. Each row and column but the last gets
//     its ideal size (0, "closed", when the ideal is below the minimum), as far as room lasts;
//     the last one gets what is left. Gaps that do not fit shrink to what is left;
//   - the bar between row r and r+1 is m_cySplitter high, centred in their gap, across the
//     whole client width (columns alike, across the whole height); where two bars cross lies
//     an intersection;
//   - a border of m_cxBorder / m_cyBorder is drawn around each pane that is not empty.
// A subclass sets the six metrics in its constructor.
//
// Hit testing (HitTest) answers noHit, rowBar1 + r for the gap below row r, columnBar1 + c for
// the gap right of column c, or intersection1 + 15 · r + c where those two cross.
//
// Tracking: OnLButtonDown on a bar → StartTracking (capture, the focus for Escape, an
// inverted tracker drawn on the splitter's DC over the panes); OnMouseMove moves the tracker
// within the limits that keep both neighbours at their minimum sizes; OnLButtonUp →
// StopTracking(TRUE): the neighbours' sizes change by the move (TrackRowSize /
// TrackColumnSize), then RecalcLayout. Escape, WM_CANCELMODE or losing the capture →
// StopTracking(FALSE), which changes nothing. OnSetCursor shows IDC_SIZENS over row bars,
// IDC_SIZEWE over column bars and IDC_SIZEALL over intersections. OnMouseWheel passes the
// wheel on. A subclass replaces any of these with message-map entries of its own and calls
// the base handler when it allows the default.
//
// Painting: OnDrawSplitter(dc, type, rect) for every bar (splitBar), every intersection
// (splitIntersection) and then every pane's border (splitBorder). A null dc asks for the rect
// to be invalidated instead.
//
// Left out: dynamic splitters (split boxes, CreateView on demand, DeleteRow/DeleteColumn:
// splitBox exists as a type only), shared scroll bars, and keyboard tracking with the arrows.
#pragma once

#include <vector>

#include "framework/create_context.h"
#include "framework/frame_layout.h"
#include "framework/wnd.h"

class CSplitterWnd : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CSplitterWnd)
public:
    static constexpr int kMaxRows = 16;
    static constexpr int kMaxColumns = 16;

    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    enum HitTestValue {
        noHit = 0,
        rowBar1 = 101,       // + r: the bar below row r
        columnBar1 = 201,    // + c: the bar right of column c
        intersection1 = 301  // + 15 · r + c: where those two bars cross
    };

    CSplitterWnd();
    ~CSplitterWnd() override;

    // A static splitter of nRows × nCols (1 to 16 each) as a child of pParentWnd with id nID.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane (row, col) from a run-time class with sizeInit as its ideal width
    // (column) and height (row). FALSE for a cell out of range or already taken, a class that
    // is not a creatable CWnd, or a window that cannot be made.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The current size (from the last layout) and the minimum.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // The ideal size and the minimum; RecalcLayout applies them.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    virtual void RecalcLayout();

    int IdFromRowCol(int row, int col) const;
    // The pane window of a cell, or null.
    CWnd* GetPane(int row, int col) const;
    // Whether pWnd is one of the panes, and which.
    BOOL IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const;
    // The cell of a pane after the last layout (the pane's window rectangle).
    CRect GetCellRect(int row, int col) const;
    // The rectangle a hit-test value stands for: the gap of a bar across the client area, or
    // the crossing of two gaps. Empty for noHit or a bar with no gap.
    CRect GetHitRect(int ht) const;

    virtual int HitTest(CPoint pt) const;
    // Draws one part; a null dc invalidates rect instead. The base draws bars and
    // intersections in the button-face colour with raised edges, borders as a sunken edge.
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    // Inverts the tracker's rectangle on the splitter's DC (drawn over the panes).
    virtual void OnInvertTracker(const CRect& rect);

    BOOL IsTracking() const { return m_bTracking; }

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    virtual void StartTracking(int ht);
    virtual void StopTracking(BOOL bAccept);
    // The tracker's top (left) edge y (x) in client coordinates gives the new size of the
    // row (column) above (left of) it; its neighbour gets the rest of the two.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void SetSplitCursor(int ht);
    virtual void GetInsideRect(CRect& rect) const;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint pt);
    void OnLButtonUp(UINT nFlags, CPoint pt);
    void OnMouseMove(UINT nFlags, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void OnCancelMode();

    CONTORA_DECLARE_MESSAGE_MAP()

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;

    // Metrics a subclass may set in its constructor.
    int m_cxSplitter = 7;     // width of a column bar
    int m_cySplitter = 7;     // height of a row bar
    int m_cxSplitterGap = 7;  // space between two columns
    int m_cySplitterGap = 7;  // space between two rows
    int m_cxBorder = 2;       // border around each pane, and margin inside the client area
    int m_cyBorder = 2;

    // Tracking state.
    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;
    CRect m_rectTracker;   // the row bar (or the column bar) being dragged
    CRect m_rectTracker2;  // the column bar of an intersection
    CRect m_rectLimit;     // where the trackers' top-left corners may go
    CPoint m_ptTrackOffset;
    HWND m_hWndFocusBeforeTracking = nullptr;

private:
    // Where each cell starts along one direction and the gap that follows it.
    struct Track {
        std::vector<int> start;
        std::vector<int> gap;
    };
    Track RowTrack() const;
    Track ColumnTrack() const;
    static void LayoutTrack(std::vector<CRowColInfo>& infos, int available, int gap);
    static Track PlaceTrack(const std::vector<CRowColInfo>& infos, int origin, int end, int gap);
    // The bar rectangle (m_cxSplitter / m_cySplitter thick) of the bar after cell index.
    CRect RowBarRect(const Track& rows, int row) const;
    CRect ColumnBarRect(const Track& columns, int col) const;
    // The limits of a row (column) bar's tracker top (left) edge.
    void TrackLimits(bool rows, int index, int* low, int* high) const;
    void MoveTracker(CRect& tracker, CPoint to);
};
