// The splitter tests' windows: a frame whose client area has an exact size, a plain pane view,
// and the palette's arrangement of a 1 × 2 splitter whose right pane is a 3 × 1 splitter, both
// with the metrics the palette's subclass sets (bars and gaps 4, borders 2).
#pragma once

#include "framework/frame_wnd.h"
#include "framework/splitter_wnd.h"
#include "framework/view.h"
#include "views_test_support.h"

namespace framework::testing {

class PaneView : public CView {
    CONTORA_DECLARE_DYNCREATE(PaneView)
public:
    void OnDraw(CDC*) override {}
};

class PaletteSplitter : public CSplitterWnd {
public:
    PaletteSplitter() {
        m_cxSplitter = m_cySplitter = 4;
        m_cxSplitterGap = m_cySplitterGap = 4;
        m_cxBorder = m_cyBorder = 2;
    }
};

class SplitterTest : public ViewsTest {
protected:
    // A top-level frame whose client area is exactly width × height.
    template <typename Frame = CFrameWnd>
    static Frame* MakeFrame(int width, int height) {
        CRect rect(0, 0, width, height);
        AdjustWindowRectEx(rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        rect.OffsetRect(40 - rect.left, 40 - rect.top);
        auto* frame = new Frame;
        if (!frame->Create(nullptr, u"splitters", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) {
            return nullptr;
        }
        return frame;
    }

    // The palette's pane group in a 400 × 300 frame: outer 1 × 2 (column 0 ideal 100), inner
    // 3 × 1 in the outer's (0, 1) with rows of ideal 50, 30 and 0.
    template <typename Outer = PaletteSplitter, typename Inner = PaletteSplitter>
    void BuildPaneGroup(Outer& outer, Inner& inner) {
        m_frame = MakeFrame(400, 300);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(outer.CreateStatic(m_frame, 1, 2));
        ASSERT_TRUE(
            outer.CreateView(0, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(100, 0), nullptr));
        ASSERT_TRUE(
            inner.CreateStatic(&outer, 3, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)));
        ASSERT_TRUE(inner.CreateView(0, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(0, 50), nullptr));
        ASSERT_TRUE(inner.CreateView(1, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(0, 30), nullptr));
        ASSERT_TRUE(inner.CreateView(2, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(0, 0), nullptr));
        m_frame->RecalcLayout();
        Pump();
    }

    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) {
            m_frame->DestroyWindow();
        }
        ViewsTest::TearDown();
    }

    static int ColumnWidth(const CSplitterWnd& splitter, int col) {
        int cur = 0, min = 0;
        splitter.GetColumnInfo(col, cur, min);
        return cur;
    }
    static int RowHeight(const CSplitterWnd& splitter, int row) {
        int cur = 0, min = 0;
        splitter.GetRowInfo(row, cur, min);
        return cur;
    }

    // The colour on screen at a point of a window: read from the deepest window there.
    static COLORREF ScreenPixel(HWND hwnd, POINT client) {
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        POINT screen = client;
        ClientToScreen(hwnd, &screen);
        HWND under = WindowFromPoint(screen);
        POINT local = screen;
        ScreenToClient(under, &local);
        HDC hdc = GetDCEx(under, nullptr, DCX_CACHE);
        COLORREF color = GetPixel(hdc, local.x, local.y);
        ReleaseDC(under, hdc);
        return color;
    }

    CFrameWnd* m_frame = nullptr;
};

}  // namespace framework::testing
