// CSplitterWnd: static creation, nested splitters and pane ids, the place of every pane under
// the metrics a subclass set, row and column information, and hit testing.

#include <gtest/gtest.h>

#include "splitter_test_support.h"

namespace framework::testing {

CONTORA_IMPLEMENT_DYNCREATE(PaneView, CView)

// A frame that cannot make its client: its creation fails, and it deletes itself.
class FailingFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNCREATE(FailingFrame)
protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override { return FALSE; }
};
CONTORA_IMPLEMENT_DYNCREATE(FailingFrame, CFrameWnd)

namespace {

class FwViewsSplitterLayoutTest : public SplitterTest {};

TEST_F(FwViewsSplitterLayoutTest, NestedSplittersHaveTheirPaneIdsAndPlaces) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    EXPECT_EQ(outer.GetDlgCtrlID(), 59648);
    EXPECT_EQ(outer.IdFromRowCol(0, 1), 59649);
    EXPECT_EQ(inner.GetDlgCtrlID(), 59649);
    EXPECT_EQ(inner.IdFromRowCol(1, 0), 59648 + 16);
    EXPECT_EQ(inner.IdFromRowCol(2, 0), 59680);
    EXPECT_EQ(outer.GetPane(0, 1), &inner);
    EXPECT_EQ(outer.GetRowCount(), 1);
    EXPECT_EQ(outer.GetColumnCount(), 2);
    EXPECT_EQ(inner.GetRowCount(), 3);
    EXPECT_EQ(outer.GetPane(1, 0), nullptr);

    // The outer splitter is the frame's pane; its panes lie 2 pixels in (the border) and 4
    // apart (the gap).
    EXPECT_EQ(ChildRect(outer.m_hWnd), CRect(0, 0, 400, 300));
    EXPECT_EQ(ChildRect(outer.GetPane(0, 0)->m_hWnd), CRect(2, 2, 102, 298));
    EXPECT_EQ(ChildRect(inner.m_hWnd), CRect(106, 2, 398, 298));
    // Inside the inner splitter (292 × 296): rows of 50 and 30, the last takes the rest.
    EXPECT_EQ(ChildRect(inner.GetPane(0, 0)->m_hWnd), CRect(2, 2, 290, 52));
    EXPECT_EQ(ChildRect(inner.GetPane(1, 0)->m_hWnd), CRect(2, 56, 290, 86));
    EXPECT_EQ(ChildRect(inner.GetPane(2, 0)->m_hWnd), CRect(2, 90, 290, 294));
    EXPECT_EQ(ColumnWidth(outer, 0), 100);
    EXPECT_EQ(ColumnWidth(outer, 1), 292);
    EXPECT_EQ(RowHeight(inner, 0), 50);
    EXPECT_EQ(RowHeight(inner, 1), 30);
    EXPECT_EQ(RowHeight(inner, 2), 204);
    EXPECT_EQ(inner.GetCellRect(1, 0), CRect(2, 56, 290, 86));

    int row = -1, col = -1;
    EXPECT_TRUE(inner.IsChildPane(inner.GetPane(2, 0), &row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    EXPECT_FALSE(outer.IsChildPane(inner.GetPane(2, 0), &row, &col)) << "a grandchild";
}

TEST_F(FwViewsSplitterLayoutTest, RowAndColumnInfoRoundTripThroughTheLayout) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    int cur = 0, min = 0;

    inner.SetRowInfo(1, 40, 10);
    inner.GetRowInfo(1, cur, min);
    EXPECT_EQ(cur, 30) << "SetRowInfo lays nothing out";
    EXPECT_EQ(min, 10);
    inner.RecalcLayout();
    inner.GetRowInfo(1, cur, min);
    EXPECT_EQ(cur, 40);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(RowHeight(inner, 2), 292 - 50 - 4 - 40 - 4);

    // Below its minimum a row closes and the next rows move up.
    inner.SetRowInfo(1, 5, 10);
    inner.RecalcLayout();
    EXPECT_EQ(RowHeight(inner, 1), 0);
    EXPECT_EQ(ChildRect(inner.GetPane(2, 0)->m_hWnd), CRect(2, 60, 290, 294));

    // More than there is: the rows after it get nothing, gaps included.
    inner.SetRowInfo(0, 1000, 0);
    inner.RecalcLayout();
    EXPECT_EQ(RowHeight(inner, 0), 292);
    EXPECT_EQ(RowHeight(inner, 1), 0);
    EXPECT_EQ(RowHeight(inner, 2), 0);

    outer.SetColumnInfo(0, 150, 20);
    outer.RecalcLayout();
    outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 150);
    EXPECT_EQ(min, 20);
    EXPECT_EQ(ChildRect(inner.m_hWnd), CRect(156, 2, 398, 298));
    EXPECT_EQ(RowHeight(inner, 0), 292) << "the inner splitter keeps its rows";

    // Out of range: nothing to read, nothing changes.
    outer.GetColumnInfo(5, cur, min);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(min, 0);
    outer.SetColumnInfo(-1, 10, 10);
    outer.RecalcLayout();
    EXPECT_EQ(ColumnWidth(outer, 0), 150);
}

TEST_F(FwViewsSplitterLayoutTest, ThePanesOfNestedSplittersBecomeTheFramesActiveView) {
    PaletteSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    // The outer splitter, its first pane and the frame's first pane share the id 59648.
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    EXPECT_EQ(m_frame->GetActiveView(), outer.GetPane(0, 0));
    EXPECT_EQ(GetFocus(), outer.GetPane(0, 0)->m_hWnd);
    // A click in another pane makes it the active view, which takes the focus.
    CWnd* preview = inner.GetPane(1, 0);
    win::input::Click(preview->m_hWnd, POINT{10, 10});
    Pump();
    EXPECT_EQ(m_frame->GetActiveView(), preview);
    EXPECT_EQ(GetFocus(), preview->m_hWnd);
}

TEST_F(FwViewsSplitterLayoutTest, CreationRefusesBadGridsCellsAndClasses) {
    m_frame = MakeFrame(300, 200);
    ASSERT_NE(m_frame, nullptr);
    CSplitterWnd too_many;
    EXPECT_FALSE(too_many.CreateStatic(m_frame, 17, 1));
    EXPECT_FALSE(too_many.CreateStatic(m_frame, 1, 0));
    EXPECT_EQ(too_many.m_hWnd, nullptr);

    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(m_frame, 16, 16));
    EXPECT_EQ(splitter.IdFromRowCol(15, 15), 59648 + 255);
    EXPECT_TRUE(
        splitter.CreateView(15, 15, CONTORA_RUNTIME_CLASS(PaneView), CSize(10, 10), nullptr));
    EXPECT_EQ(::GetDlgItem(splitter.m_hWnd, 59903) != nullptr, true);
    EXPECT_FALSE(
        splitter.CreateView(15, 15, CONTORA_RUNTIME_CLASS(PaneView), CSize(10, 10), nullptr))
        << "the cell is taken";
    EXPECT_FALSE(
        splitter.CreateView(16, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(10, 10), nullptr));
    EXPECT_FALSE(splitter.CreateView(0, 0, CONTORA_RUNTIME_CLASS(CView), CSize(10, 10), nullptr))
        << "not dynamically creatable";
    EXPECT_FALSE(
        splitter.CreateView(0, 0, CONTORA_RUNTIME_CLASS(CCmdTarget), CSize(10, 10), nullptr))
        << "not a window";
    EXPECT_FALSE(
        splitter.CreateView(0, 0, CONTORA_RUNTIME_CLASS(FailingFrame), CSize(10, 10), nullptr))
        << "its window fails (and the object is gone once, as the sanitizer build checks)";
    EXPECT_EQ(splitter.GetPane(0, 0), nullptr);
}

TEST_F(FwViewsSplitterLayoutTest, HitTestingFindsBarsAndTheirCrossings) {
    m_frame = MakeFrame(400, 300);
    ASSERT_NE(m_frame, nullptr);
    CSplitterWnd grid;  // the framework's metrics: bars and gaps 7, borders 2
    ASSERT_TRUE(grid.CreateStatic(m_frame, 2, 3));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(
                grid.CreateView(r, c, CONTORA_RUNTIME_CLASS(PaneView), CSize(100, 100), nullptr));
        }
    }
    m_frame->RecalcLayout();
    // Columns start at 2, 109 and 216; rows at 2 and 109.
    EXPECT_EQ(grid.GetCellRect(1, 2), CRect(216, 109, 398, 298));
    struct Case {
        CPoint point;
        int expected;
    };
    const Case cases[] = {
        {CPoint(50, 50), CSplitterWnd::noHit},
        {CPoint(105, 50), CSplitterWnd::columnBar1},
        {CPoint(102, 250), CSplitterWnd::columnBar1},  // the gap's first pixel
        {CPoint(101, 250), CSplitterWnd::noHit},       // the pane's last one
        {CPoint(212, 0), CSplitterWnd::columnBar1 + 1},
        {CPoint(300, 105), CSplitterWnd::rowBar1},
        {CPoint(1, 105), CSplitterWnd::rowBar1},  // bars reach the edges
        {CPoint(105, 105), CSplitterWnd::intersection1},
        {CPoint(213, 108), CSplitterWnd::intersection1 + 1},
        {CPoint(1, 1), CSplitterWnd::noHit},
        {CPoint(500, 105), CSplitterWnd::noHit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.HitTest(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
    EXPECT_EQ(grid.GetHitRect(CSplitterWnd::columnBar1 + 1), CRect(209, 0, 216, 300));
    EXPECT_EQ(grid.GetHitRect(CSplitterWnd::intersection1 + 1), CRect(209, 102, 216, 109));
    EXPECT_TRUE(grid.GetHitRect(CSplitterWnd::rowBar1 + 1).IsRectEmpty()) << "no second row bar";
}

}  // namespace
}  // namespace framework::testing
