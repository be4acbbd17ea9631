// CScrollView: drawing scaled to fit at two client sizes (read back as pixels), scroll bars
// when the content is larger than the window, scroll positions and their limits, the bars'
// requests and the wheel.

#include "framework/scroll_view.h"

#include <gtest/gtest.h>

#include "framework/frame_wnd.h"
#include "views_test_support.h"

namespace framework::testing {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Draws a 100 × 100 picture: the top-left quarter red, the rest blue; or, scrolled, a grid of
// 10-pixel cells coloured by their position so that a pixel tells which cell it shows.
class PictureView : public CScrollView {
    CONTORA_DECLARE_DYNCREATE(PictureView)
public:
    void OnDraw(CDC* pDC) override {
        if (IsScaleToFit()) {
            pDC->FillSolidRect(0, 0, 100, 100, kBlue);
            pDC->FillSolidRect(0, 0, 50, 50, kRed);
            return;
        }
        CSize total = GetTotalSize();
        for (int y = 0; y < total.cy; y += 10) {
            for (int x = 0; x < total.cx; x += 10) {
                pDC->FillSolidRect(x, y, 10, 10, CellColour(x / 10, y / 10));
            }
        }
    }
    static COLORREF CellColour(int column, int row) { return RGB(column, row, 128); }
};
CONTORA_IMPLEMENT_DYNCREATE(PictureView, CScrollView)

namespace {

class FwViewsScrollViewTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        CCreateContext context;
        context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(PictureView);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, u"scroll", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10),
                                    nullptr, 0, &context));
        m_view = static_cast<PictureView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
        ASSERT_NE(m_view, nullptr);
        // The view's sunken edge goes: the frame's client is the view's.
        m_view->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    }
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) {
            m_frame->DestroyWindow();
        }
        ViewsTest::TearDown();
    }
    void SizeClient(int width, int height) {
        m_frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
    }
    CSize ViewClient() const {
        CRect client;
        m_view->GetClientRect(client);
        return client.Size();
    }

    CFrameWnd* m_frame = nullptr;
    PictureView* m_view = nullptr;
};

TEST_F(FwViewsScrollViewTest, ScaleToFitDrawsTheLogicalAreaAtTheClientsSize) {
    SizeClient(200, 200);
    m_view->SetScaleToFitSize(CSize(100, 100));
    ASSERT_EQ(ViewClient(), CSize(200, 200));
    // Twice as large: the red quarter covers 0..99.
    EXPECT_EQ(Pixel(m_view->m_hWnd, 5, 5), kRed);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 95, 95), kRed);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 105, 105), kBlue);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 190, 10), kBlue);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 10, 190), kBlue);
    Snapshot(m_frame->m_hWnd, "scaled_200.png");

    // Half as large, and not by the same factor each way: 50 wide, 80 high.
    SizeClient(50, 80);
    ASSERT_EQ(ViewClient(), CSize(50, 80));
    EXPECT_EQ(Pixel(m_view->m_hWnd, 22, 37), kRed);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 27, 37), kBlue);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 22, 43), kBlue);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 2, 2), kRed);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 48, 78), kBlue);
    EXPECT_FALSE(m_view->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) << "no bars when scaling";

    // The same size: drawn as it is.
    SizeClient(100, 100);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 49, 49), kRed);
    EXPECT_EQ(Pixel(m_view->m_hWnd, 50, 50), kBlue);
}

TEST_F(FwViewsScrollViewTest, BarsAppearForTheDirectionsThatDoNotFit) {
    SizeClient(200, 150);
    ASSERT_TRUE(m_view->SetScrollSizes(MM_TEXT, CSize(150, 300)));
    // Too high: a vertical bar, which leaves 183 pixels of width, enough for 150.
    EXPECT_TRUE(m_view->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(m_view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(ViewClient(), CSize(200 - GetSystemMetrics(SM_CXVSCROLL), 150));

    // 190 wide: the vertical bar makes the width too small, so both bars.
    m_view->SetScrollSizes(MM_TEXT, CSize(190, 300));
    EXPECT_TRUE(m_view->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(m_view->GetStyle() & WS_HSCROLL);

    // Everything fits: no bars.
    m_view->SetScrollSizes(MM_TEXT, CSize(100, 100));
    EXPECT_FALSE(m_view->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(ViewClient(), CSize(200, 150));

    EXPECT_FALSE(m_view->SetScrollSizes(8 /* MM_ANISOTROPIC */, CSize(10, 10)));
    EXPECT_EQ(m_view->GetTotalSize(), CSize(100, 100)) << "a refused mode changes nothing";
}

TEST_F(FwViewsScrollViewTest, ScrollingMovesTheDrawingAndStopsAtTheEnd) {
    SizeClient(200, 150);
    m_view->SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(100, 100), CSize(10, 10));
    CSize client = ViewClient();
    EXPECT_EQ(Pixel(m_view->m_hWnd, 5, 5), PictureView::CellColour(0, 0));

    m_view->ScrollToPosition(CPoint(50, 60));
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(50, 60));
    EXPECT_EQ(Pixel(m_view->m_hWnd, 5, 5), PictureView::CellColour(5, 6));

    m_view->ScrollToPosition(CPoint(10000, -5));
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(400 - client.cx, 0));
    EXPECT_EQ(Pixel(m_view->m_hWnd, client.cx - 1, 5), PictureView::CellColour(39, 0));

    // The bars' requests: a line, a page, the ends.
    m_view->ScrollToPosition(CPoint(0, 0));
    m_view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 10));
    m_view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 110));
    m_view->SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 300 - client.cy));
    m_view->SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(100, 300 - client.cy));
    m_view->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(100, 0));

    // The wheel scrolls three lines a notch.
    m_view->SetFocus();
    win::input::Wheel(m_view->m_hWnd, POINT{50, 50}, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(m_view->GetScrollPosition().y, 30);

    // Growing the window pulls the position back inside the content.
    m_view->ScrollToPosition(CPoint(400, 300));
    SizeClient(350, 280);
    CSize larger = ViewClient();
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(400 - larger.cx, 300 - larger.cy));
}

}  // namespace
}  // namespace framework::testing
