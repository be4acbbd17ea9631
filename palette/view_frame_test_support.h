// The pane tests' fixture: a fresh headless window system with the real resource module at the
// head of the resource chain, a host window that holds a pane group and a tab strip and
// records what the panes ask of it, and a content view that records the calls its panes make.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/content_view.h"
#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "framework/module_state.h"
#include "framework/tab_ctrl.h"
#include "framework/temp_maps.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "palette/descr_view.h"
#include "palette/navigator_view.h"
#include "palette/palette_view.h"
#include "palette/preview.h"
#include "palette/registered_messages.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "palette/view_frame_host.h"
#include "win/input.h"
#include "win/snapshot.h"
#include "win/surface_dc.h"
#include "win/testing.h"
#include "win/user.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace contora::testing {

// A content view whose panes are the test's pane group; it records the pane events.
class RecordingView : public VrCtContentView {
public:
    void SetTab(int tab) { m_tabIndex = tab; }

    void Bind(CVrCtViewFrame* group) {
        CVrCtSplitterFrame* frame = group->GetSplitterFrame();
        m_paneGroup = group;
        m_tree = &frame->NavigatorPane()->GetTreeCtrl();
        m_list = &frame->PalettePane()->GetListCtrl();
        m_preview = frame->PreviewPane();
        m_description = &frame->DescriptionPane()->GetEditCtrl();
        group->SetContentView(this);
    }
    void SetDetailColumnsFilled(bool filled) { m_detailColumnsFilled = filled; }

    void OnNavigatorExpanding(NMHDR*, LRESULT* result) override { Note("expanding", result); }
    void OnNavigatorSelChanged(NMHDR* header, LRESULT* result) override {
        Note("selchanged", result);
        VrCtContentView::OnNavigatorSelChanged(header, result);
    }
    // The view's answer to a selection change: non-zero refuses it, and the pane passes it on.
    void OnNavigatorSelChanging(NMHDR*, LRESULT* result) override {
        calls.push_back("selchanging");
        *result = selchanging_answer;
    }
    void OnNavigatorDoubleClick(NMHDR*, LRESULT* result) override {
        Note("navigator dblclk", result);
    }
    BOOL ShowNavigatorMenu(HTREEITEM node) override {
        calls.push_back("navigator menu");
        menu_node = node;
        return TRUE;
    }
    void OnPaletteBeginDrag(NMHDR*, LRESULT* result) override { Note("begindrag", result); }
    void OnPaletteBeginRightDrag(NMHDR*, LRESULT* result) override { Note("beginrdrag", result); }
    void OnPaletteDoubleClick(NMHDR*, LRESULT* result) override { Note("palette dblclk", result); }
    void OnPaletteClick(NMHDR*, LRESULT* result) override { Note("palette click", result); }
    void OnPaletteColumnClick(NMHDR* header, LRESULT* result) override {
        Note("columnclick", result);
        VrCtContentView::OnPaletteColumnClick(header, result);
    }
    void OnPaletteItemChanged(NMHDR* header, LRESULT* result) override {
        Note("itemchanged", result);
        changed_items.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    }
    void OnPaletteContextMenu(LVHITTESTINFO* hit, CPoint) override {
        calls.push_back("palette menu");
        menu_item = hit->iItem;
    }
    void OnPaletteMouseMove(UINT, CPoint point) override { mouse_moves.push_back(point); }
    void OnPaletteItemActivated(int item) override { activated.push_back(item); }
    void OnPreviewRightButtonUp(int x, int y) override { preview_clicks.push_back(CPoint(x, y)); }
    void DrawPreview() override {
        ++draw_count;
        if (draw)
            draw();
    }
    BOOL FillItemColumns(int item) override {
        filled.push_back(item);
        return item != refuse_item;
    }

    std::vector<std::string> calls;
    std::vector<int> changed_items;
    std::vector<CPoint> mouse_moves;
    std::vector<int> activated;
    std::vector<CPoint> preview_clicks;
    std::vector<int> filled;
    int refuse_item = -1;
    int draw_count = 0;
    std::function<void()> draw;
    HTREEITEM menu_node = reinterpret_cast<HTREEITEM>(-1);
    int menu_item = -2;
    // Results handed to the view were not 0 before the pane set them: the pane must set 0.
    LRESULT seeded_result = 7;
    LRESULT selchanging_answer = 0;

private:
    void Note(const char* what, LRESULT* result) {
        calls.push_back(what);
        *result = seeded_result;
    }
};

// The window holding the pane group (the content frame's place): a tab strip at the top and
// the pane group below; it records the panes' requests.
class PaneHostWindow : public CFrameWnd, public IVrCtPaneHost {
public:
    void PaneFocused(CWnd* pane) override {
        focused.push_back(pane ? pane->GetSafeHwnd() : nullptr);
    }
    void FocusTabStrip() override { m_tabStrip.SetFocus(); }
    bool OnlineTabTakesFocus() override { return online_takes_focus; }
    void RefreshFromPane() override { ++refreshes; }
    void TogglePane(UINT command) override { toggles.push_back(command); }

    BOOL MakeTabStrip() {
        return m_tabStrip.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), this,
                                 1034);
    }
    CTabCtrl& TabStrip() { return m_tabStrip; }

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == Messages().set_status_bar_text)
            ++status_requests;
        return CFrameWnd::WindowProc(message, wp, lp);
    }

    std::vector<HWND> focused;
    std::vector<UINT> toggles;
    int status_requests = 0;
    int refreshes = 0;
    bool online_takes_focus = false;

private:
    CTabCtrl m_tabStrip;
};

class PaneGroupTest : public ::testing::Test {
protected:
public:
    static constexpr int kHostWidth = 600;
    static constexpr int kHostHeight = 500;
    static constexpr int kTabHeight = 20;

protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        gdi::ConfigureScreen(1280, 800, RECT{0, 0, 1280, 760});
        InitCommonControls();
        const auto path = fs::HostPathToWindows(VRCTFRAME_RES_PATH);
        ASSERT_TRUE(path);
        m_resourceModule = LoadLibraryW(path->c_str());
        ASSERT_NE(m_resourceModule, nullptr);
        m_resources = std::make_unique<CDynLinkLibrary>(m_resourceModule, m_resourceModule);
    }

    void TearDown() override {
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        m_resources.reset();
        FreeLibrary(m_resourceModule);
        gdi::ConfigureScreen(1280, 800, RECT{0, 0, 1280, 760});
    }

    // A host window whose client area is kHostWidth × kHostHeight at (left, top) of the screen,
    // with a pane group of `view` below its tab strip.
    CVrCtViewFrame* MakeGroup(int left = 20, int top = 20, int height = kHostHeight) {
        RecordingView& view = m_view;
        m_host = new PaneHostWindow;
        CRect rect(0, 0, kHostWidth, height);
        AdjustWindowRectEx(rect, WS_POPUP | WS_VISIBLE, FALSE, 0);
        rect.OffsetRect(left - rect.left, top - rect.top);
        if (!m_host->Create(nullptr, u"panes", WS_POPUP | WS_VISIBLE, rect))
            return nullptr;
        if (!m_host->MakeTabStrip())
            return nullptr;
        m_group = new CVrCtViewFrame;
        if (!m_group->CreatePaneGroup(m_host, CRect(0, kTabHeight, kHostWidth, height))) {
            m_group = nullptr;
            return nullptr;
        }
        view.Bind(m_group);
        Pump();
        return m_group;
    }

    CVrCtSplitterFrame& Frame() { return *m_group->GetSplitterFrame(); }
    CVrCtSplitterWnd& Inner() { return Frame().InnerSplitter(); }
    CVrCtSplitterWnd& Outer() { return Frame().OuterSplitter(); }
    std::vector<int> Rows() {
        return {Inner().RowHeight(0), Inner().RowHeight(1), Inner().RowHeight(2)};
    }

    // The framework's pump: PreTranslateMessage along the parent chain, then dispatch.
    static int Pump() {
        int count = 0;
        MSG msg;
        while (count < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++count;
            if (msg.message == WM_QUIT)
                break;
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return count;
    }

    static CRect ChildRect(HWND child) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    static COLORREF Pixel(HWND hwnd, int x, int y) {
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        HDC hdc = GetDC(hwnd);
        COLORREF color = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return color;
    }

    // Writes a snapshot of the window into out/contora/ to be looked at.
    static void Snapshot(HWND hwnd, const std::string& name) {
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        std::filesystem::create_directories(CONTORA_OUTPUT_DIR);
        EXPECT_TRUE(win::SnapshotWindow(hwnd, std::string(CONTORA_OUTPUT_DIR) + "/" + name));
    }

    PaneHostWindow* m_host = nullptr;
    CVrCtViewFrame* m_group = nullptr;
    // Declared before the windows go (TearDown), destroyed after them.
    RecordingView m_view;

private:
    HMODULE m_resourceModule = nullptr;
    std::unique_ptr<CDynLinkLibrary> m_resources;
};

}  // namespace contora::testing
