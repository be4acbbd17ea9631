// Headless snapshots of the palette docked and floating, with and without preview and
// description, in each view mode, into out/contora/palette_*.png of the repository.
#include "content/content_view.h"
#include "palette/content_frame_test_support.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"
#include "palette/view_frame.h"
#include "win/gdi.h"

namespace contora::testing {
namespace {

using ContoraFrameSnapshotTest = ContoraFrameTest;

TEST_F(ContoraFrameSnapshotTest, DockedAndFloatingWithAndWithoutTheOptionalPanesInEachViewMode) {
    const char* modes[] = {"large", "small", "list", "details"};
    for (bool docked : {true, false}) {
        for (bool panes : {true, false}) {
            for (int mode = 0; mode < 4; ++mode) {
                const std::string name = std::string("palette_") +
                                         (docked ? "docked" : "floating") +
                                         (panes ? "_panes_" : "_nopanes_") + modes[mode] + ".png";
                SCOPED_TRACE(name);
                const char* shown = panes ? "dword:00000001" : "dword:00000000";
                // Each picture starts from its own state, not from what the last one saved.
                RegDeleteTreeW(HKEY_CURRENT_USER,
                               (m_userPath + u"\\NordwickApps\\VrelCT\\History").c_str());
                StoreState("\"Preview\"=" + std::string(shown) + "\n\"Description\"=" + shown +
                           "\n\"PaletteViewMode\"=dword:0000000" + std::to_string(mode) + "\n");
                CVrCtContentBar* bar = MakeBar();
                ASSERT_NE(bar, nullptr);
                if (docked)
                    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
                else
                    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 60, 600, 620)));
                m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
                Pump();
                CVrCtContentFrame* frame = bar->GetContentFrame();
                frame->SetStatusText(u"", u"C:\\Drawings\\Sample");
                Pump();
                EXPECT_EQ(frame->IsPreviewShown(), panes);
                EXPECT_EQ(frame->IsDescriptionShown(), panes);
                EXPECT_EQ(frame->CurrentView()->GetPaletteViewMode(), mode);
                // The tab strip and the status bar are inside the frame and not covered.
                CRect frame_rect;
                frame->GetClientRect(&frame_rect);
                CRect status;
                ::GetWindowRect(frame->StatusBar()->GetSafeHwnd(), &status);
                frame->ScreenToClient(&status);
                EXPECT_EQ(status.bottom, frame_rect.bottom);

                const HWND window =
                    docked ? m_mainFrame->GetSafeHwnd() : ::GetParent(bar->GetSafeHwnd());
                EXPECT_TRUE(win::SnapshotWindow(window, SnapshotPath(name).string()));
                DeleteBar();
            }
        }
    }
}

}  // namespace
}  // namespace contora::testing
