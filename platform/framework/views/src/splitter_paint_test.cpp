// CSplitterWnd: what OnDrawSplitter is asked to draw (types and rectangles), the pixels of
// the default drawing, invalidation through a null DC, and a snapshot of a pane group.

#include <gtest/gtest.h>

#include <vector>

#include "splitter_test_support.h"
#include "win/sys_color.h"

namespace framework::testing {
namespace {

struct Drawn {
    CSplitterWnd::ESplitType type;
    CRect rect;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
    static const char* const kNames[] = {"box", "bar", "intersection", "border"};
    *os << kNames[d.type] << " ";
    ::PrintTo(d.rect, os);
}

// Records every part it is asked to draw, then draws it the framework's way.
template <typename Base>
class Recording : public Base {
public:
    void OnDrawSplitter(CDC* pDC, CSplitterWnd::ESplitType nType, const CRect& rect) override {
        if (pDC) {
            m_drawn.push_back(Drawn{nType, rect});
        }
        Base::OnDrawSplitter(pDC, nType, rect);
    }
    std::vector<Drawn> m_drawn;
};

// The palette's drawing: a flat frame over the framework's border.
class FlatFramedSplitter : public PaletteSplitter {
public:
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override {
        PaletteSplitter::OnDrawSplitter(pDC, nType, rect);
        if (!pDC || nType != splitBorder) {
            return;
        }
        CRect inner(rect);
        pDC->Draw3dRect(inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    }
};

class FwViewsSplitterPaintTest : public SplitterTest {};

TEST_F(FwViewsSplitterPaintTest, TheBarAndEachPanesBorderAreDrawnInOrder) {
    Recording<PaletteSplitter> outer;
    PaletteSplitter inner;
    BuildPaneGroup(outer, inner);
    outer.m_drawn.clear();
    outer.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    const std::vector<Drawn> expected = {
        {CSplitterWnd::splitBar, CRect(102, 0, 106, 300)},
        {CSplitterWnd::splitBorder, CRect(0, 0, 104, 300)},
        {CSplitterWnd::splitBorder, CRect(104, 0, 400, 300)},
    };
    EXPECT_EQ(outer.m_drawn, expected);
}

TEST_F(FwViewsSplitterPaintTest, AGridHasBarsAnIntersectionAndFourBorders) {
    m_frame = MakeFrame(400, 300);
    ASSERT_NE(m_frame, nullptr);
    Recording<CSplitterWnd> grid;
    ASSERT_TRUE(grid.CreateStatic(m_frame, 2, 2));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            ASSERT_TRUE(
                grid.CreateView(r, c, CONTORA_RUNTIME_CLASS(PaneView), CSize(150, 100), nullptr));
        }
    }
    m_frame->RecalcLayout();
    Pump();
    grid.m_drawn.clear();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    // Columns at 2..152 and 159..398, rows at 2..102 and 109..298 (gaps 7, borders 2).
    const std::vector<Drawn> expected = {
        {CSplitterWnd::splitBar, CRect(0, 102, 400, 109)},
        {CSplitterWnd::splitBar, CRect(152, 0, 159, 300)},
        {CSplitterWnd::splitIntersection, CRect(152, 102, 159, 109)},
        {CSplitterWnd::splitBorder, CRect(0, 0, 154, 104)},
        {CSplitterWnd::splitBorder, CRect(157, 0, 400, 104)},
        {CSplitterWnd::splitBorder, CRect(0, 107, 154, 300)},
        {CSplitterWnd::splitBorder, CRect(157, 107, 400, 300)},
    };
    EXPECT_EQ(grid.m_drawn, expected);

    // A closed row has no border, and its bar stays.
    grid.SetRowInfo(0, 0, 0);
    grid.RecalcLayout();
    grid.m_drawn.clear();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    int borders = 0;
    for (const Drawn& d : grid.m_drawn) {
        borders += d.type == CSplitterWnd::splitBorder;
    }
    EXPECT_EQ(borders, 2);
    EXPECT_EQ(grid.m_drawn.front(), (Drawn{CSplitterWnd::splitBar, CRect(0, 2, 400, 9)}));
}

TEST_F(FwViewsSplitterPaintTest, TheDefaultDrawsSunkenBordersAndFaceColouredBars) {
    m_frame = MakeFrame(400, 300);
    ASSERT_NE(m_frame, nullptr);
    CSplitterWnd grid;
    ASSERT_TRUE(grid.CreateStatic(m_frame, 1, 2));
    ASSERT_TRUE(grid.CreateView(0, 0, CONTORA_RUNTIME_CLASS(PaneView), CSize(150, 100), nullptr));
    ASSERT_TRUE(grid.CreateView(0, 1, CONTORA_RUNTIME_CLASS(PaneView), CSize(150, 100), nullptr));
    m_frame->RecalcLayout();
    // The sunken edge: shadow outside, dark shadow inside (top and left), highlight and light
    // (bottom and right).
    EXPECT_EQ(Pixel(grid.m_hWnd, 0, 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(grid.m_hWnd, 1, 50), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(grid.m_hWnd, 100, 299), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(grid.m_hWnd, 100, 298), GetSysColor(COLOR_3DLIGHT));
    // Between the borders of the two panes the bar shows its face.
    EXPECT_EQ(Pixel(grid.m_hWnd, 155, 150), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ScreenPixel(grid.m_hWnd, POINT{80, 150}), GetSysColor(COLOR_WINDOW)) << "the pane";
}

TEST_F(FwViewsSplitterPaintTest, ANullDcInvalidatesTheRectangle) {
    Recording<PaletteSplitter> outer;
    PaletteSplitter inner;
    BuildPaneGroup(outer, inner);
    CRect update;
    ASSERT_FALSE(outer.GetUpdateRect(update));
    outer.OnDrawSplitter(nullptr, CSplitterWnd::splitBar, CRect(102, 10, 106, 60));
    ASSERT_TRUE(outer.GetUpdateRect(update));
    EXPECT_EQ(update, CRect(102, 10, 106, 60));
}

TEST_F(FwViewsSplitterPaintTest, ASubclassDrawsAFlatFrameOverTheBorder) {
    FlatFramedSplitter outer, inner;
    BuildPaneGroup(outer, inner);
    // Outer ring of each border in button face, the next one in button shadow.
    EXPECT_EQ(Pixel(outer.m_hWnd, 0, 150), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(outer.m_hWnd, 1, 150), GetSysColor(COLOR_BTNSHADOW));
    // Between rows 0 (ending at 52) and 1 (starting at 56) of the inner splitter.
    EXPECT_EQ(Pixel(inner.m_hWnd, 150, 52), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(inner.m_hWnd, 150, 53), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(inner.m_hWnd, 150, 54), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(inner.m_hWnd, 150, 55), GetSysColor(COLOR_BTNSHADOW));
    Snapshot(m_frame->m_hWnd, "pane_group.png");
}

}  // namespace
}  // namespace framework::testing
