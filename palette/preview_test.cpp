// The preview pane: the capture of what the view drew (only with the whole pane inside the
// work area), repaints that only rescale, the scaling with the aspect kept, the overlays at
// their places, the right button and the close button.
#include "framework/dc.h"
#include "palette/view_frame_test_support.h"
#include "win/focus.h"
#include "win/keys.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"

namespace contora::testing {
namespace {

constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kBlue = RGB(30, 30, 200);

class PreviewTest : public PaneGroupTest {
protected:
    CVrCtPreview& Preview() { return *Frame().PreviewPane(); }

    // Preview shown, `height` pixels high; the view paints red up to `red_width`, blue beyond.
    void ShowPreview(CVrCtSplitterFrame& frame, RecordingView& view, int height, int red_width) {
        frame.m_previewShown = 1;
        frame.m_previewHeight = height;
        frame.m_paletteHeight = 470 - 8 - height;
        frame.ApplyLayout();
        CVrCtPreview* preview = frame.PreviewPane();
        view.draw = [preview, red_width] {
            CClientDC dc(preview);
            CRect client;
            preview->GetClientRect(&client);
            dc.FillSolidRect(0, 0, red_width, client.Height(), kRed);
            dc.FillSolidRect(red_width, 0, client.Width() - red_width, client.Height(), kBlue);
        };
        Pump();
    }
    static CRect ScreenRect(CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect;
    }

    RecordingView m_otherView;
};

TEST_F(PreviewTest, CapturesOnceThenRepaintsFromThePicture) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    EXPECT_EQ(m_view.draw_count, 1);
    EXPECT_FALSE(Preview().NeedsCapture());
    EXPECT_EQ(CVrCtPreview::CapturedSize(), ScreenRect(Preview()).Size());
    EXPECT_NE(CVrCtPreview::CapturedPicture(), nullptr);
    const HWND pane = Preview().GetSafeHwnd();
    EXPECT_EQ(Pixel(pane, 10, 50), kRed);
    EXPECT_EQ(Pixel(pane, 100, 50), kBlue);
    // A plain repaint only rescales: the view is not asked again and the pixels stay.
    m_view.draw = nullptr;
    Preview().Invalidate();
    EXPECT_EQ(Pixel(pane, 10, 50), kRed);
    EXPECT_EQ(Pixel(pane, 100, 50), kBlue);
    EXPECT_EQ(m_view.draw_count, 1);
    // A resize forces a new capture.
    Frame().SetPreviewHeight(80);
    Pump();
    EXPECT_EQ(m_view.draw_count, 2);
    EXPECT_EQ(CVrCtPreview::CapturedSize().cy, 80);
}

TEST_F(PreviewTest, APanePartlyBelowTheWorkAreaIsNotCaptured) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    ASSERT_EQ(m_view.draw_count, 1);
    const HBITMAP picture = CVrCtPreview::CapturedPicture();
    const CRect pane = ScreenRect(Preview());
    // A task bar covering the pane's last 10 rows.
    gdi::ConfigureScreen(1280, 800, RECT{0, 0, 1280, pane.bottom - 10});
    Preview().RequestRedraw();
    Pump();
    EXPECT_EQ(m_view.draw_count, 1);
    EXPECT_TRUE(Preview().NeedsCapture());
    EXPECT_EQ(CVrCtPreview::CapturedPicture(), picture);
    // The bottom exactly on the work area's edge counts as inside.
    gdi::ConfigureScreen(1280, 800, RECT{0, 0, 1280, pane.bottom});
    Preview().Invalidate();
    Pump();
    EXPECT_EQ(m_view.draw_count, 2);
    EXPECT_FALSE(Preview().NeedsCapture());
}

TEST_F(PreviewTest, ATallerPaneScalesTheSharedPictureWithItsAspectAndPlacesTheOverlays) {
    // Pane A 100 high captures first; pane B, 50 high, captures the shared picture after it.
    ASSERT_NE(MakeGroup(20, 20), nullptr);
    CVrCtSplitterFrame& a = Frame();
    ShowPreview(a, m_view, 100, 40);
    PaneHostWindow* host_a = m_host;
    CVrCtViewFrame* group_a = m_group;
    auto* host_b = new PaneHostWindow;
    ASSERT_TRUE(host_b->Create(nullptr, u"b", WS_POPUP | WS_VISIBLE, CRect(640, 20, 1240, 520)));
    auto* group_b = new CVrCtViewFrame;
    ASSERT_TRUE(group_b->CreatePaneGroup(host_b, CRect(0, kTabHeight, kHostWidth, kHostHeight)));
    m_otherView.Bind(group_b);
    ShowPreview(*group_b->GetSplitterFrame(), m_otherView, 50, 40);
    ASSERT_EQ(m_otherView.draw_count, 1);
    const CSize captured = CVrCtPreview::CapturedSize();
    ASSERT_EQ(captured.cy, 50);
    (void)host_a;
    (void)group_a;

    CVrCtPreview& preview = *a.PreviewPane();
    preview.SendMessage(CVrCtPreview::kShowFirstOverlay);
    preview.SendMessage(CVrCtPreview::kShowSecondOverlay);
    const HWND pane = preview.GetSafeHwnd();
    // Twice as high: red runs to x = 80 now, blue after it.
    EXPECT_EQ(Pixel(pane, 78, 90), kRed);
    EXPECT_EQ(Pixel(pane, 82, 90), kBlue);
    EXPECT_EQ(m_view.draw_count, 1);
    // The overlays sit by the captured size, not the pane's: bitmap 150's arrow head at
    // (width - 24 + 13, height - 16 + 2), bitmap 211's disc centre at (8 + 8, height - 16 + 8);
    // their white is transparent.
    EXPECT_EQ(Pixel(pane, captured.cx - 24 + 13, captured.cy - 16 + 2), RGB(40, 90, 170));
    EXPECT_EQ(Pixel(pane, 8 + 8, captured.cy - 16 + 8), RGB(230, 160, 30));
    EXPECT_EQ(Pixel(pane, 8 + 1, captured.cy - 16 + 1), kRed);
    // A capture resets both overlays.
    preview.RequestRedraw();
    Pump();
    EXPECT_FALSE(preview.FirstOverlayShown());
    EXPECT_FALSE(preview.SecondOverlayShown());
}

TEST_F(PreviewTest, ShowPreview2AsksForANewPicture) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    const std::vector<int> rows = Rows();
    Frame().ShowPreview(2);
    EXPECT_TRUE(Preview().NeedsCapture());
    EXPECT_TRUE(Frame().m_previewShown);
    EXPECT_EQ(Rows(), rows);
    Pump();
    EXPECT_EQ(m_view.draw_count, 2);
}

TEST_F(PreviewTest, ALeftClickGivesTheFocusToTheFrame) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    Frame().NavigatorPane()->GetTreeCtrl().SetFocus();
    ASSERT_TRUE(win::input::Click(Preview().GetSafeHwnd(), POINT{30, 40}));
    Pump();
    EXPECT_EQ(::GetFocus(), m_host->GetSafeHwnd());
}

TEST_F(PreviewTest, TheDescriptionsEditBelowItsCloseButtonAndF5) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_descriptionShown = 1;
    Frame().m_descriptionHeight = 100;
    Frame().m_paletteHeight = 362;
    Frame().ApplyLayout();
    Pump();
    CVrCtDescrView& description = *Frame().DescriptionPane();
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    CRect client;
    description.GetClientRect(&client);
    EXPECT_EQ(ChildRect(description.GetEditCtrl().GetSafeHwnd()),
              CRect(0, s, client.right, client.bottom + 1));
    EXPECT_EQ(ChildRect(description.GetCloseButton().GetSafeHwnd()),
              CRect(client.right - s, 0, client.right, s - 1));
    description.GetEditCtrl().SetFocus();
    win::input::KeyPress(VK_F5);
    Pump();
    EXPECT_EQ(m_host->refreshes, 1);
}

TEST_F(PreviewTest, PaneBordersGetAFlatFrame) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    // The palette pane's border: the outer line in the button face, one border width inside
    // in the button shadow.
    const CRect cell = Inner().GetCellRect(0, 0);
    const HWND inner = Inner().GetSafeHwnd();
    const int border = GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(Pixel(inner, cell.left - 2, cell.top + 30), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(inner, cell.left - 2 + border, cell.top + 30), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(PreviewTest, RightButtonUpAndCloseButton) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreview(Frame(), m_view, 100, 40);
    ASSERT_TRUE(win::input::RightClick(Preview().GetSafeHwnd(), POINT{30, 40}));
    Pump();
    EXPECT_EQ(m_view.preview_clicks, (std::vector<CPoint>{CPoint(30, 40)}));
    CVrCtPaneCloseButton& close = Preview().GetCloseButton();
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    CRect client;
    Preview().GetClientRect(&client);
    EXPECT_EQ(ChildRect(close.GetSafeHwnd()), CRect(client.right - s, 0, client.right, s - 1));
    ASSERT_TRUE(win::input::Click(close.GetSafeHwnd(), POINT{2, 2}));
    Pump();
    EXPECT_EQ(m_host->toggles, (std::vector<UINT>{IVrCtPaneHost::kPreviewToggle}));
    CVrCtPaneCloseButton& close_description = Frame().DescriptionPane()->GetCloseButton();
    EXPECT_EQ(close_description.ToggleCommand(), IVrCtPaneHost::kDescriptionToggle);
}

}  // namespace
}  // namespace contora::testing
