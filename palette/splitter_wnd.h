// CVrCtSplitterWnd: the two splitters of a pane group. The outer one (1 row by 2 columns) is
// the column splitter between the navigator and the right column; the inner one (3 rows by 1
// column) stacks the item palette, the preview and the description. Bars and gaps are 4
// pixels, borders 2. Which bars the user may drag depends on the panes shown and the tab:
//
//   splitter  bar                      draggable when
//   column    navigator | right        the tree is shown and the tab is not history
//   row       palette / preview        the preview or the description is shown
//   row       preview / description    both are shown
//
// The row bars are hit-tested by y against the current row heights r0 and r1: the first bar
// spans r0 + 2 to r0 + 6, the second r0 + 6 + r1 to r0 + 6 + r1 + 9. The mouse wheel does
// nothing over a splitter. Pane borders get a flat frame.
#pragma once

#include "framework/splitter_wnd.h"

class CVrCtSplitterFrame;

class CVrCtSplitterWnd : public CSplitterWnd {
    CONTORA_DECLARE_DYNAMIC(CVrCtSplitterWnd)
public:
    enum class RowBar { kNone, kFirst, kSecond };

    CVrCtSplitterWnd();
    ~CVrCtSplitterWnd() override;

    // Marks the splitter as the column splitter when it creates a view directly inside a
    // splitter frame, then makes the view.
    BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                    CCreateContext* pContext) override;
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

    void SetSplitterFrame(CVrCtSplitterFrame* frame) { m_splitterFrame = frame; }
    CVrCtSplitterFrame* GetSplitterFrame() const { return m_splitterFrame; }
    bool IsColumnSplitter() const { return m_columnSplitter != 0; }

    // The row bar under y (client coordinates) by the bands above.
    RowBar RowBarAt(int y) const;
    // Whether the user may start dragging at pt (client coordinates).
    bool MayDragAt(CPoint pt) const;

    int RowHeight(int row) const;
    int ColumnWidth(int col) const;

protected:
    void OnLButtonDown(UINT nFlags, CPoint pt);
    void OnLButtonUp(UINT nFlags, CPoint pt);
    void OnMouseMove(UINT nFlags, CPoint pt);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    // The row splitter's button up: the new heights become the remembered ones.
    void FinishRowDrag(int tracked, int old_row1);

    int m_columnSplitter = 0;
    CVrCtSplitterFrame* m_splitterFrame = nullptr;
};
