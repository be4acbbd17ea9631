// CFrameWnd: the client view made by OnCreateClient, the layout of control bars on each side
// and of the pane, ShowControlBar, the active view and command routing.

#include "framework/frame_wnd.h"

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/view.h"
#include "views_test_support.h"

namespace framework::testing {
namespace {

// The view, the frame and the application all write to this one list, so it shows the order of
// calls across objects. It lives as long as the process, which is why SetUp clears it for each
// test.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

constexpr UINT kViewAndFrame = 40001;  // both handle it
constexpr UINT kFrameOnly = 40002;
constexpr UINT kAppOnly = 40003;

class RoutedView : public CView {
    CONTORA_DECLARE_DYNCREATE(RoutedView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        // One entry per call lets a test see that the initial update arrives exactly once.
        Log().push_back("initial update");
        CView::OnInitialUpdate();
    }

protected:
    void OnBoth() { Log().push_back("view"); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_IMPLEMENT_DYNCREATE(RoutedView, CView)
CONTORA_BEGIN_MESSAGE_MAP(RoutedView, CView)
CONTORA_ON_COMMAND(kViewAndFrame, OnBoth)
CONTORA_END_MESSAGE_MAP()

class RoutedFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNCREATE(RoutedFrame)
protected:
    void OnBoth() { Log().push_back("frame"); }
    void OnFrameOnly() { Log().push_back("frame only"); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_IMPLEMENT_DYNCREATE(RoutedFrame, CFrameWnd)
CONTORA_BEGIN_MESSAGE_MAP(RoutedFrame, CFrameWnd)
CONTORA_ON_COMMAND(kViewAndFrame, OnBoth)
CONTORA_ON_COMMAND(kFrameOnly, OnFrameOnly)
CONTORA_END_MESSAGE_MAP()

class RoutedApp : public CWinApp {
public:
    RoutedApp() : CWinApp(u"FwViews") {}

protected:
    void OnAppOnly() { Log().push_back("app"); }
    // Registered for two commands that the view or the frame handles first. An "app both" in the
    // log would show that routing went on past its first taker.
    void OnBoth() { Log().push_back("app both"); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(RoutedApp, CWinApp)
CONTORA_ON_COMMAND(kAppOnly, OnAppOnly)
CONTORA_ON_COMMAND(kViewAndFrame, OnBoth)
CONTORA_ON_COMMAND(kFrameOnly, OnBoth)
CONTORA_END_MESSAGE_MAP()

// A bar of a fixed thickness that stretches along its side.
class ThickBar : public CControlBar {
public:
    explicit ThickBar(int thickness) : m_thickness(thickness) {}
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
        // A stretched bar asks for far more length than there is and relies on the layout to cut
        // it. A thickness of 20 along the top of a 400 pixel wide frame ends up as 400 × 20.
        int along = bStretch ? kControlBarStretchLength : 10;
        return bHorz ? CSize(along, m_thickness) : CSize(m_thickness, along);
    }

private:
    int m_thickness;
};

// Frames made here live on the heap and delete themselves when their window goes. Tests therefore
// end with DestroyWindow and do not use the pointer afterwards.
class FwViewsFrameTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        Log().clear();
    }
    // A top-level frame whose client area is exactly width × height.
    template <typename Frame = CFrameWnd>
    Frame* MakeFrame(int width, int height, CCreateContext* context = nullptr) {
        CRect rect(0, 0, width, height);
        AdjustWindowRectEx(rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        // AdjustWindowRectEx grows the rectangle outwards, which makes left and top negative. The
        // offset moves the outer corner to (50, 50) and leaves the size alone.
        rect.OffsetRect(50 - rect.left, 50 - rect.top);
        auto* frame = new Frame;
        if (!frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, 0,
                           context)) {
            // The failed frame has already deleted itself in PostNcDestroy, so there is nothing to
            // free.
            return nullptr;
        }
        return frame;
    }
};

TEST_F(FwViewsFrameTest, OnCreateClientMakesTheContextsViewAsTheFirstPane) {
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(RoutedView);
    CFrameWnd* frame = MakeFrame(320, 200, &context);
    ASSERT_NE(frame, nullptr);
    // The number is the id OnCreateClient passes as AFX_IDW_PANE_FIRST; a changed constant would
    // fail here.
    CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, 59648));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsKindOf(CONTORA_RUNTIME_CLASS(RoutedView)));
    EXPECT_EQ(ChildRect(pane->m_hWnd), CRect(0, 0, 320, 200)) << "the view fills the frame";
    EXPECT_TRUE(pane->GetExStyle() & WS_EX_CLIENTEDGE);
    // Creating the view does not activate it; that is left to InitialUpdateFrame.
    EXPECT_EQ(frame->GetActiveView(), nullptr);

    frame->InitialUpdateFrame(nullptr, TRUE);
    EXPECT_EQ(frame->GetActiveView(), pane);
    EXPECT_EQ(Log(), std::vector<std::string>{"initial update"});
    EXPECT_EQ(CWnd::GetFocus(), pane) << "the active view of the active frame takes the focus";
    frame->DestroyWindow();
}

TEST_F(FwViewsFrameTest, AContextWithoutAClassMakesNoPaneAndABadClassFailsTheFrame) {
    CCreateContext empty;
    CFrameWnd* frame = MakeFrame(200, 100, &empty);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(::GetWindow(frame->m_hWnd, GW_CHILD), nullptr);
    frame->DestroyWindow();

    // A class that is not a window cannot be a pane: OnCreateClient fails, so does Create.
    CCreateContext wrong;
    // CCmdTarget is not derived from CWnd, so CreatePane refuses it before making an object. The
    // null travels up through CreateView and OnCreateClient, and OnCreate returns -1.
    wrong.m_pNewViewClass = CONTORA_RUNTIME_CLASS(CCmdTarget);
    EXPECT_EQ(MakeFrame(200, 100, &wrong), nullptr);
}

TEST_F(FwViewsFrameTest, LoadFrameTakesTheTitleFromTheStringResource) {
    auto* frame = new CFrameWnd;
    // LoadFrame takes no rectangle, so the system places the window through rectDefault.
    ASSERT_TRUE(frame->LoadFrame(100));
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title.str(), u"Framework views test");
    frame->DestroyWindow();
}

TEST_F(FwViewsFrameTest, BarsTakeTheirSidesAndTheViewFillsTheRest) {
    CFrameWnd* frame = MakeFrame(400, 300);
    ASSERT_NE(frame, nullptr);
    // Created in this order, laid out in this order: top and bottom span the whole width,
    // left and right what is left between them.
    ThickBar top(20), bottom(15), left(30), right(25);
    ASSERT_TRUE(top.Create(frame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST));
    ASSERT_TRUE(bottom.Create(frame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 1));
    ASSERT_TRUE(left.Create(frame, WS_VISIBLE | CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 2));
    ASSERT_TRUE(right.Create(frame, WS_VISIBLE | CBRS_RIGHT, AFX_IDW_CONTROLBAR_FIRST + 3));
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(RoutedView);
    CWnd* view = frame->CreateView(&context);
    ASSERT_NE(view, nullptr);
    // CreateView gives the pane an empty rectangle and lays nothing out, so the positions are
    // right only after this call.
    frame->RecalcLayout();

    // From 400 × 300, top takes 20 and bottom 15, which leaves y from 20 to 285. Then left takes
    // 30 and right 25, which leaves x from 30 to 375 for the view.
    EXPECT_EQ(ChildRect(top.m_hWnd), CRect(0, 0, 400, 20));
    EXPECT_EQ(ChildRect(bottom.m_hWnd), CRect(0, 285, 400, 300));
    EXPECT_EQ(ChildRect(left.m_hWnd), CRect(0, 20, 30, 285));
    EXPECT_EQ(ChildRect(right.m_hWnd), CRect(375, 20, 400, 285));
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(30, 20, 375, 285));
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_CONTROLBAR_FIRST + 2), &left);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_PANE_FIRST), nullptr) << "the view is no bar";

    // Hiding a bar gives its side back at once.
    frame->ShowControlBar(&left, FALSE, FALSE);
    EXPECT_FALSE(left.IsWindowVisible());
    // Only the view's left edge moves, from 30 to 0; the other three bars keep their sides.
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(0, 20, 375, 285));

    // A delayed show waits for the posted layout.
    frame->ShowControlBar(&left, TRUE, TRUE);
    // So far the request is recorded and WM_RECALCPARENT is posted; the view keeps its place until
    // Pump delivers the message.
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(0, 20, 375, 285));
    Pump();
    EXPECT_TRUE(left.IsWindowVisible());
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(30, 20, 375, 285));

    // Resizing lays the frame out again.
    CRect outer(0, 0, 300, 200);
    AdjustWindowRectEx(outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    frame->SetWindowPos(nullptr, 0, 0, outer.Width(), outer.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // No Pump is needed, because SetWindowPos sends the size message before it returns and OnSize
    // lays out at once. The bottom bar starts at 200 - 15 = 185 and the right one at 300 - 25 =
    // 275.
    EXPECT_EQ(ChildRect(bottom.m_hWnd), CRect(0, 185, 300, 200));
    EXPECT_EQ(ChildRect(right.m_hWnd), CRect(275, 20, 300, 185));
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(30, 20, 275, 185));
    frame->DestroyWindow();
}

TEST_F(FwViewsFrameTest, BarsNeverTakeMoreThanIsLeft) {
    CFrameWnd* frame = MakeFrame(200, 100);
    ASSERT_NE(frame, nullptr);
    // Together they ask for 140 of 100 pixels. The bar created later is laid out later, so it is
    // the one cut short.
    ThickBar top(70), bottom(70);
    ASSERT_TRUE(top.Create(frame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST));
    ASSERT_TRUE(bottom.Create(frame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 1));
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(RoutedView);
    CWnd* view = frame->CreateView(&context);
    ASSERT_NE(view, nullptr);
    frame->RecalcLayout();
    EXPECT_EQ(ChildRect(top.m_hWnd), CRect(0, 0, 200, 70));
    EXPECT_EQ(ChildRect(bottom.m_hWnd), CRect(0, 70, 200, 100)) << "only 30 pixels were left";
    EXPECT_EQ(ChildRect(view->m_hWnd), CRect(0, 70, 200, 70)) << "nothing is left for it";
    frame->DestroyWindow();
}

TEST_F(FwViewsFrameTest, CommandsGoToTheActiveViewThenTheFrameThenTheApplication) {
    // Must exist before the commands are sent, since the frame asks AfxGetApp last.
    RoutedApp app;
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(RoutedView);
    RoutedFrame* frame = MakeFrame<RoutedFrame>(300, 200, &context);
    ASSERT_NE(frame, nullptr);

    // No active view yet: the frame handles what it can.
    frame->SendMessage(WM_COMMAND, kViewAndFrame);
    EXPECT_EQ(Log(), std::vector<std::string>{"frame"});

    frame->InitialUpdateFrame(nullptr, TRUE);
    // Drops the "initial update" entry, so that the log holds nothing but commands.
    Log().clear();
    frame->SendMessage(WM_COMMAND, kViewAndFrame);
    frame->SendMessage(WM_COMMAND, kFrameOnly);
    frame->SendMessage(WM_COMMAND, kAppOnly);
    // The first command stops at the view although the frame and the application handle it too.
    // The second passes the view and stops at the frame, and the third passes both.
    EXPECT_EQ(Log(), (std::vector<std::string>{"view", "frame only", "app"}));

    // Asking who would handle a command calls nobody.
    Log().clear();
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(frame->OnCmdMsg(kViewAndFrame, CN_COMMAND, nullptr, &info));
    // The frame handles this command as well, but the view comes first in the routing.
    EXPECT_EQ(info.pTarget, frame->GetActiveView());
    EXPECT_TRUE(Log().empty());
    // This id is in none of the three message maps above, so it falls through to the end.
    EXPECT_FALSE(frame->OnCmdMsg(40999, CN_COMMAND, nullptr, nullptr));
    frame->DestroyWindow();
}

TEST_F(FwViewsFrameTest, TheFocusGivenToTheFrameGoesToTheActiveView) {
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(RoutedView);
    CFrameWnd* frame = MakeFrame(300, 200, &context);
    ASSERT_NE(frame, nullptr);
    frame->InitialUpdateFrame(nullptr, TRUE);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The frame receives the focus first, and its OnSetFocus hands it on.
    frame->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), view);

    // A view that goes away stops being the active one.
    view->DestroyWindow();
    // A stale pointer here would make the next OnSetFocus use a view that no longer exists.
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    frame->SetFocus();
    // Without an active view, OnSetFocus falls back to the base handler and the frame keeps the
    // focus.
    EXPECT_EQ(CWnd::GetFocus(), frame);
    frame->DestroyWindow();
}

}  // namespace
}  // namespace framework::testing
