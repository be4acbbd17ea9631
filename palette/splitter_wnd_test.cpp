// The pane group's splitter bars under the mouse: which bar a point is on, which bars may be
// dragged in which tab and with which panes shown, what a drag leaves remembered, and the
// wheel.
#include "palette/view_frame_test_support.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"

namespace contora::testing {
namespace {

class SplitterWndTest : public PaneGroupTest {
protected:
    // Preview and description shown: rows 262, 100, 100 of 470.
    void ShowBoth() {
        Frame().m_previewShown = Frame().m_descriptionShown = 1;
        Frame().m_paletteHeight = 262;
        Frame().m_previewHeight = Frame().m_descriptionHeight = 100;
        Frame().ApplyLayout();
        ASSERT_EQ(Rows(), (std::vector<int>{262, 100, 100}));
    }
    // Only the preview shown: rows 362, 100, 0.
    void ShowPreviewOnly() {
        Frame().m_previewShown = 1;
        Frame().m_paletteHeight = 362;
        Frame().m_previewHeight = 100;
        Frame().ApplyLayout();
        ASSERT_EQ(Rows(), (std::vector<int>{362, 100, 0}));
    }
    void DragInner(int from_y, int to_y) {
        ASSERT_TRUE(win::input::Drag(Inner().GetSafeHwnd(), POINT{100, from_y}, POINT{100, to_y}));
        Pump();
    }
    void DragOuter(int from_x, int to_x) {
        ASSERT_TRUE(win::input::Drag(Outer().GetSafeHwnd(), POINT{from_x, 200}, POINT{to_x, 200}));
        Pump();
    }
    // The work area ends above the panes: the preview pane does not capture (and so does not
    // ask the view to draw) when it paints, and the view's draws come from the splitter only.
    void KeepPreviewFromCapturing() {
        Pump();
        gdi::ConfigureScreen(1280, 800, RECT{0, 0, 1280, 30});
        m_view.draw_count = 0;
    }
    // x of the middle of the column bar.
    int ColumnBarX() { return 2 + Outer().ColumnWidth(0) + 2; }
};

TEST_F(SplitterWndTest, RowBarBands) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowBoth();
    using Bar = CVrCtSplitterWnd::RowBar;
    struct Case {
        int y;
        Bar bar;
    } cases[] = {{263, Bar::kNone},   {264, Bar::kFirst}, {268, Bar::kFirst},
                 {269, Bar::kNone},   {367, Bar::kNone},  {368, Bar::kSecond},
                 {377, Bar::kSecond}, {378, Bar::kNone},  {10, Bar::kNone}};
    for (const Case& c : cases)
        EXPECT_EQ(Inner().RowBarAt(c.y), c.bar) << c.y;
    EXPECT_TRUE(Inner().IsColumnSplitter() == false);
    EXPECT_TRUE(Outer().IsColumnSplitter());
}

TEST_F(SplitterWndTest, DraggingTheFirstBarWithBothShownKeepsTheDescription) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowBoth();
    KeepPreviewFromCapturing();
    DragInner(266, 226);  // the palette 40 lower
    EXPECT_EQ(Rows(), (std::vector<int>{222, 140, 100}));
    EXPECT_EQ(Frame().m_paletteHeight, 222);
    EXPECT_EQ(Frame().m_previewHeight, 140);
    EXPECT_EQ(Frame().m_descriptionHeight, 100);
    // Only the second bar has the view redraw the preview.
    EXPECT_EQ(m_view.draw_count, 0);
}

TEST_F(SplitterWndTest, DraggingTheFirstBarWithOnlyThePreviewShown) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreviewOnly();
    DragInner(366, 306);
    EXPECT_EQ(Rows(), (std::vector<int>{302, 160, 0}));
    EXPECT_EQ(Frame().m_paletteHeight, 302);
    EXPECT_EQ(Frame().m_previewHeight, 160);
}

TEST_F(SplitterWndTest, TheSecondBarMovesOnlyWithBothPanesShown) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreviewOnly();
    KeepPreviewFromCapturing();
    // Where the second bar would be: nothing moves.
    DragInner(370, 330);
    EXPECT_EQ(Rows(), (std::vector<int>{362, 100, 0}));
    EXPECT_EQ(m_view.draw_count, 0);

    m_host->DestroyWindow();
    ASSERT_NE(MakeGroup(), nullptr);
    ShowBoth();
    KeepPreviewFromCapturing();
    DragInner(370, 400);  // the description 30 lower
    EXPECT_EQ(Rows(), (std::vector<int>{262, 130, 70}));
    EXPECT_EQ(Frame().m_previewHeight, 130);
    EXPECT_EQ(Frame().m_descriptionHeight, 70);
    EXPECT_EQ(m_view.draw_count, 1);
}

TEST_F(SplitterWndTest, NoBarMovesWithNeitherOptionalPaneShown) {
    ASSERT_NE(MakeGroup(), nullptr);
    const std::vector<int> before = Rows();
    DragInner(before[0] + 3, 200);
    EXPECT_EQ(Rows(), before);
}

TEST_F(SplitterWndTest, TheColumnBarByTabAndTree) {
    struct Case {
        int tab;
        bool tree_shown;
        bool moves;
    } cases[] = {{VrCtContentView::kFoldersTab, true, true},
                 {VrCtContentView::kCustomTab, true, true},
                 {VrCtContentView::kHistoryTab, true, false},
                 {VrCtContentView::kFoldersTab, false, false}};
    for (const Case& c : cases) {
        m_view.SetTab(c.tab);
        ASSERT_NE(MakeGroup(), nullptr);
        Frame().m_treeShown = c.tree_shown;
        const int width = Outer().ColumnWidth(0);
        DragOuter(ColumnBarX(), ColumnBarX() - 50);
        EXPECT_EQ(Outer().ColumnWidth(0), c.moves ? width - 50 : width) << c.tab << c.tree_shown;
        EXPECT_EQ(Frame().m_navigatorWidth, c.moves ? width - 50 : width);
        m_host->DestroyWindow();
    }
}

TEST_F(SplitterWndTest, TheSizingCursorFollowsTheDragRules) {
    ASSERT_NE(MakeGroup(), nullptr);
    ShowPreviewOnly();
    const HCURSOR sizing = LoadCursorW(nullptr, IDC_SIZENS);
    const HWND inner = Inner().GetSafeHwnd();
    auto cursor_at = [&](int y) {
        ASSERT_TRUE(win::input::MoveMouse(inner, POINT{100, y}));
        Pump();
    };
    cursor_at(366);  // the first bar: the preview is shown
    EXPECT_EQ(GetCursor(), sizing);
    cursor_at(470);  // below the preview, where the second bar would be
    EXPECT_NE(GetCursor(), sizing);
    // With the description closed, a mouse move keeps its row at 0.
    EXPECT_EQ(Inner().RowHeight(2), 0);
}

// Counts the wheel messages that reach the window holding the pane group.
class WheelCountingHost : public PaneHostWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_MOUSEWHEEL)
            ++wheels;
        return PaneHostWindow::WindowProc(message, wp, lp);
    }
    int wheels = 0;
};

TEST_F(SplitterWndTest, TheWheelOverASplitterGoesNowhere) {
    ASSERT_NE(MakeGroup(), nullptr);
    auto* counting = new WheelCountingHost;
    ASSERT_TRUE(counting->Create(nullptr, u"wheel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500)));
    ::SetParent(m_group->GetSafeHwnd(), counting->GetSafeHwnd());
    // The wheel goes to the window under the pointer's focus chain; sent to each splitter
    // as the window manager would deliver it there.
    for (HWND splitter : {Outer().GetSafeHwnd(), Inner().GetSafeHwnd()})
        ::SendMessageW(splitter, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(100, 100));
    Pump();
    EXPECT_EQ(counting->wheels, 0);
    // A window whose default processing passes the wheel on does reach it.
    ::SendMessageW(Frame().GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(counting->wheels, 1);
}

}  // namespace
}  // namespace contora::testing
