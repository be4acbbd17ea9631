// Shared by the palette set tests: a fresh window system, hives of their own, a running host
// with a CFrameWnd main frame (a pane of id AFX_IDW_PANE_FIRST fills what the bars leave) and
// the control bar host plugged in, a test palette set with one palette, the framework's pump
// and snapshots kept under out/ui of the repository.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "framework/temp_maps.h"
#include "registry/hives.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/testing/windowed_host_fixture.h"
#include "vrelion/ui/dock_bar_host.h"
#include "vrelion/ui/palette.h"
#include "vrelion/ui/palette_set.h"
#include "win/input.h"
#include "win/snapshot.h"
#include "win/testing.h"
#include "win/user.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) {
    *os << s.cx << " x " << s.cy;
}

namespace vrelion::ui::testing {

// A palette set as the palette module derives one: it records what the set tells it and
// answers the queries a derived set answers.
class TestPaletteSet : public CNwUiPaletteSet {
public:
    void OnClientAreaResized(const CRect& rect) override {
        m_areas.push_back(rect);
        CNwUiPaletteSet::OnClientAreaResized(rect);
    }
    void OnClosing() override { ++m_closing; }
    void GetFloatingMinSize(CSize& size) override { size = m_floatingMin; }
    BOOL Load(NwUiPaletteSetPlacement& placement) override {
        if (!m_stored) {
            return FALSE;
        }
        placement = *m_stored;
        return TRUE;
    }
    BOOL Save(const NwUiPaletteSetPlacement& placement) override {
        m_saved.push_back(placement);
        return TRUE;
    }
    int GetTopReservedHeight() override { return m_topReserved; }
    int GetBottomReservedHeight() override { return m_bottomReserved; }
    void AddContextMenuItems(CMenu* menu) override {
        menu->AppendMenu(MF_STRING, kExtraCommand, u"Extra item");
    }

    // What the set's window hears about showing: WM_SHOWWINDOW with its flag, and
    // WM_WINDOWPOSCHANGED that shows or hides it.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_SHOWWINDOW) {
            m_showLog.push_back(wp ? "show" : "hide");
        } else if (message == WM_WINDOWPOSCHANGED) {
            auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            if (pos->flags & SWP_SHOWWINDOW) {
                m_showLog.push_back("pos shown");
            } else if (pos->flags & SWP_HIDEWINDOW) {
                m_showLog.push_back("pos hidden");
            }
        } else if (message == WM_COMMAND && LOWORD(wp) == kExtraCommand) {
            ++m_extraCommands;
        }
        return CNwUiPaletteSet::WindowProc(message, wp, lp);
    }

    static constexpr UINT kExtraCommand = 40100;
    std::vector<std::string> m_showLog;
    int m_extraCommands = 0;
    std::vector<CRect> m_areas;
    int m_closing = 0;
    CSize m_floatingMin{100, 250};
    std::unique_ptr<NwUiPaletteSetPlacement> m_stored;
    std::vector<NwUiPaletteSetPlacement> m_saved;
    int m_topReserved = 0;
    int m_bottomReserved = 0;
};

class TestPalette : public CNwUiPalette {
public:
    void GetMinimumSize(CSize& size) override { size = m_min; }
    void GetMaximumSize(CSize& size) override { size = m_max; }
    BOOL CanFrameworkTakeFocus() override {
        return m_takesFocus && CNwUiPalette::CanFrameworkTakeFocus();
    }
    CSize m_min{0, 0};
    CSize m_max{32767, 32767};
    bool m_takesFocus = true;
};

class PaletteSetTest : public vrelion::testing::WindowedHostFixture {
protected:
    PaletteSetTest() : WindowedHostFixture("uipal") {}

    static constexpr DWORD kFlags =
        NWUI_PSS_ROLLUP_BUTTON | NWUI_PSS_MENU_BUTTON | NWUI_PSS_CLOSE_BUTTON | NWUI_PSS_EDIT_NAME;
    static constexpr int kFrameWidth = 800;
    static constexpr int kFrameHeight = 600;

    void SetUp() override {
        WindowedHostFixture::SetUp();
        if (HasFatalFailure())
            return;

        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, kFrameWidth, kFrameHeight)));
        m_pane = std::make_unique<CWnd>();
        ASSERT_TRUE(m_pane->Create(u"Static", u"drawing", WS_CHILD | WS_VISIBLE, CRect(), m_frame,
                                   AFX_IDW_PANE_FIRST));
        // The hooks apply to the running host: no start-up modules here need them earlier.
        ASSERT_TRUE(StartHost(u"", false).IsRunning());
        vrelion::SetMainFrame(m_frame->GetSafeHwnd());
        m_barHost = std::make_unique<CNwUiControlBarHost>(m_frame);
        vrelion::SetControlBarHost(m_barHost.get());
    }

    void TearDown() override {
        m_set.reset();
        m_palette.reset();
        m_pane.reset();
        WindowedHostFixture::TearDown();
        m_barHost.reset();
    }

    // The set with one palette, created as the palette module creates it: style 0x400000 and
    // flags 0x2E, a child of the main frame, docking on the left and right.
    TestPaletteSet& MakeSet(const CRect& rect = CRect(200, 100, 500, 500)) {
        m_set = std::make_unique<TestPaletteSet>();
        EXPECT_TRUE(m_set->Create(u"Contora", 0x400000, rect, m_frame, kFlags));
        m_set->SetToolID(kToolId);
        m_set->EnableDocking(0x5000);
        m_palette = std::make_unique<TestPalette>();
        EXPECT_TRUE(m_palette->Create(WS_VISIBLE, u"Content", m_set.get()));
        EXPECT_EQ(m_set->AddPalette(m_palette.get()), 0);
        return *m_set;
    }

    // The framework's pump (PreTranslateMessage along the parent chain) until idle.
    static int Pump() {
        int count = 0;
        MSG msg;
        while (count < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++count;
            if (msg.message == WM_QUIT) {
                break;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return count;
    }

    // Moves the window clock on in steps of the roll-up poll, pumping after each.
    static void AdvanceAndPump(DWORD ms) {
        for (DWORD done = 0; done < ms; done += CNwUiPaletteSet::kRollupPollMs) {
            win::AdvanceTimeForTesting(CNwUiPaletteSet::kRollupPollMs);
            Pump();
        }
    }

    static CRect ScreenRect(HWND hwnd) {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        return rect;
    }
    // A child's rectangle in its parent's client coordinates.
    static CRect ChildRect(HWND child) {
        CRect rect = ScreenRect(child);
        MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    CRect FrameClient() const {
        CRect client;
        m_frame->GetClientRect(&client);
        return client;
    }
    CRect PaneRect() const { return ChildRect(m_pane->GetSafeHwnd()); }

    // Writes a snapshot into out/ui of the repository.
    static void Snapshot(HWND hwnd, const std::string& name) {
        Pump();
        // This file is vrelion/ui/src/ of the repository.
        std::filesystem::path folder = std::filesystem::path(__FILE__)
                                           .parent_path()
                                           .parent_path()
                                           .parent_path()
                                           .parent_path() /
                                       "out" / "ui";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(win::SnapshotWindow(hwnd, (folder / name).string()));
    }

    static constexpr GUID kToolId = base::MakeGuid("{5B1D6E0A-31C4-4F2B-9E77-0C2D8A41B6F3}");

    CFrameWnd* m_frame = nullptr;  // deletes itself with its window
    std::unique_ptr<CWnd> m_pane;
    std::unique_ptr<CNwUiControlBarHost> m_barHost;
    std::unique_ptr<TestPaletteSet> m_set;
    std::unique_ptr<TestPalette> m_palette;
};

}  // namespace vrelion::ui::testing
