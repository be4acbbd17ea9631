// CVrCtContentBar in-process: a running headless host with a CFrameWnd main frame and the
// real resource module, the set made as the show command makes it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "fs/paths.h"
#include "palette/content_bar.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"
#include "palette/registered_messages.h"
#include "registry/hives.h"
#include "testing/temp_folder.h"
#include "vrelion/api.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/ui/dock_bar_host.h"
#include "vrelion/ui/tool_registry.h"
#include "win/input.h"
#include "win/keys.h"
#include "win/snapshot.h"
#include "win/sys_metrics.h"
#include "win/testing.h"
#include "win/user.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in CRect's own namespace,
// the global one; failed comparisons then print the four edges.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace contora::testing {
namespace {

// The values "VCTSTATE" is set to, in order.
class ShownStateRecorder : public VrEditorReactor {
public:
    // The notification carries only the variable's name, so the new value is read back from the
    // host. Failed changes and other variables are skipped.
    void sysVarChanged(const WCHAR* name, bool success) override {
        resbuf value{};
        if (success && base::EqualsNoCase(name, u"VCTSTATE") &&
            vredGetVar(u"VCTSTATE", &value) == RTNORM)
            m_values.push_back(value.resval.rint);
    }
    std::vector<int> m_values;
};

// Builds the surroundings the set expects: a main frame with a pane, a started host that knows
// that frame and its control bar host, and the resource module. The recorder listens from SetUp
// on, so tests compare against a position in its list or against its last value.
class ContoraContentBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        ASSERT_FALSE(m_temp.Path().empty());
        m_folder = m_temp.Path();
        // The registry is kept in files in the temporary folder, so placements stored by other
        // runs do not change where the set appears.
        registry::ConfigureHives((m_folder / "machine.db").string(),
                                 (m_folder / "user.db").string());

        m_mainFrame = new CFrameWnd;
        ASSERT_TRUE(m_mainFrame->Create(nullptr, u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        CRect(0, 0, 800, 600)));
        m_pane = std::make_unique<CWnd>();
        ASSERT_TRUE(m_pane->Create(u"Static", u"drawing", WS_CHILD | WS_VISIBLE, CRect(),
                                   m_mainFrame, AFX_IDW_PANE_FIRST));
        m_host = std::make_unique<vrelion::Host>(vrelion::HostOptions{u"", false});
        ASSERT_TRUE(m_host->Start());
        // The host gets the frame and the bar host before any set is made, as creating and showing
        // a set goes through both.
        vrelion::SetMainFrame(m_mainFrame->GetSafeHwnd());
        m_barHost = std::make_unique<CNwUiControlBarHost>(m_mainFrame);
        vrelion::SetControlBarHost(m_barHost.get());
        vredEditor()->addReactor(&m_states);

        const auto path = fs::HostPathToWindows(VRCTFRAME_RES_PATH);
        ASSERT_TRUE(path);
        Pointers().resources = LoadLibraryW(path->c_str());
        ASSERT_NE(Pointers().resources, nullptr);
    }

    // The order matters. The set goes first, because its destruction handler saves its state and
    // reports through the host. The recorder is unregistered while the editor still exists, and
    // the resource module is freed once the windows are gone.
    void TearDown() override {
        m_bar.reset();
        m_pane.reset();
        vredEditor()->removeReactor(&m_states);
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        m_host.reset();
        m_barHost.reset();
        FreeLibrary(Pointers().resources);
        // MakeBar left the address of the deleted set in content_bar; a fresh ModulePointers
        // clears it for the next test.
        Pointers() = ModulePointers{};
    }

    // The set made as the show command makes it, with the resource module current.
    CVrCtContentBar* MakeBar() {
        // CreatePaletteSet loads the set's name from the current resource module, so the override
        // has to last until it returns.
        CTemporaryResourceOverride resources(Pointers().resources);
        m_bar = std::make_unique<CVrCtContentBar>();
        // Published before creation, in the same order as EnsurePaletteSet. The fixture keeps
        // ownership through m_bar, so DeletePalette must not be called on this set.
        Pointers().content_bar = m_bar.get();
        if (!m_bar->CreatePaletteSet(m_mainFrame))
            return nullptr;
        return m_bar.get();
    }

    // Handles the queued messages and returns how many it took. The limit of 100000 ends the loop
    // even if a window keeps posting messages to itself, and WM_QUIT ends it early.
    static int Pump() {
        int count = 0;
        MSG msg;
        while (count < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++count;
            if (msg.message == WM_QUIT)
                break;
            // A message that pre-translation has handled must not be dispatched as well, or it
            // would take effect twice.
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return count;
    }

    // The child's rectangle in its parent's client coordinates, the system in which the set places
    // its frame. MapWindowPoints treats the rectangle as two points, hence the count of 2.
    static CRect ChildRect(HWND child) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // Copies the values recorded from position start on; start is the list's size noted before the
    // action under test.
    std::vector<int> StatesSince(std::size_t start) const {
        return {m_states.m_values.begin() + start, m_states.m_values.end()};
    }

    contora::testing::TempFolder m_temp{"contora-palette"};
    std::filesystem::path m_folder;
    CFrameWnd* m_mainFrame = nullptr;  // deletes itself with its window
    std::unique_ptr<CWnd> m_pane;
    std::unique_ptr<vrelion::Host> m_host;
    std::unique_ptr<CNwUiControlBarHost> m_barHost;
    std::unique_ptr<CVrCtContentBar> m_bar;
    ShownStateRecorder m_states;
};

TEST(ContoraContentBarRectTest, TheDefaultRectangleIsCentredAtSixtyPercentByHalfTheScreen) {
    struct Case {
        int width, height;
        CRect expected;
    };
    // The first case in full: 0.6 * 1280 is 768, so left is 640 - 384 = 256 and right is 640 + 768
    // - 384 = 1024. With a height of 1024, top is 512 - 256 = 256 and bottom is 1024 - 256 = 768.
    const Case cases[] = {
        {1280, 1024, CRect(256, 256, 1024, 768)},
        // 0.6 * 1366 = 819.6: the width part truncates to 819, the right edge 1093.6 to 1093.
        {1366, 768, CRect(274, 192, 1093, 576)},
        // Odd sizes: each half truncates on its own (bottom = 2 * (601 / 2) - 601 / 4).
        {1001, 601, CRect(200, 150, 800, 450)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(CVrCtContentBar::DefaultRect(c.width, c.height), c.expected);
    }
}

// Checks what CreatePaletteSet and OnCreate leave behind together: the frame is the set's single
// palette, its child window and the shared content_frame pointer all at once.
TEST_F(ContoraContentBarTest, CreatesTheNamedSetWithItsFrameIconsToolAndDockingSides) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), CString(u"Contora"));  // string 6131
    ASSERT_EQ(bar->GetPaletteCount(), 1);
    CVrCtContentFrame* frame = bar->GetContentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(bar->GetPalette(0), frame);
    EXPECT_EQ(Pointers().content_frame, frame);
    EXPECT_EQ(frame->GetName(), CString(u"Contora"));
    EXPECT_EQ(::GetParent(frame->GetSafeHwnd()), bar->GetSafeHwnd());

    EXPECT_EQ(bar->GetToolID(), CVrCtContentBar::kToolId);
    const auto tool = vrelion::ui::FindTool(CVrCtContentBar::kToolId);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->name, u"vrctframe.vrx");
    EXPECT_EQ(tool->tool_name, u"vctenter");
    // Written as numbers rather than as the class's constants, so that a changed constant makes
    // the test fail.
    EXPECT_EQ(bar->GetDockStyle(), 0x5000u);
    EXPECT_EQ(bar->GetPaletteSetFlags(), 0x2Eu);

    EXPECT_NE(bar->SendMessage(WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(bar->SendMessage(WM_GETICON, ICON_SMALL, 0), 0);

    CSize floating_min;
    bar->GetFloatingMinSize(floating_min);
    EXPECT_EQ(floating_min, CSize(100, 250));

    // With nothing stored it floats at the default rectangle.
    EXPECT_FALSE(bar->IsDocked());
    // OnCreate posts the sizing message instead of sending it, so it takes effect only when the
    // queue is pumped.
    Pump();
    EXPECT_TRUE(frame->IsViewSizingEnabled());  // the posted "EnableViewSizing" arrived
}

TEST_F(ContoraContentBarTest, TheFrameFillsThePaletteAreaLessSixPixelsOnEachSide) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
    Pump();
    CRect area = bar->PaletteAreaRect();
    // Six on each side takes 12 off the width and 12 off the height, as OnClientAreaResized does
    // with kFrameInset.
    area.DeflateRect(6, 6);
    EXPECT_EQ(ChildRect(bar->GetContentFrame()->GetSafeHwnd()), area);

    // A second width shows that the frame follows a later resize and is not just placed once at
    // creation.
    bar->SetDockedWidth(320);
    Pump();
    area = bar->PaletteAreaRect();
    area.DeflateRect(6, 6);
    EXPECT_EQ(ChildRect(bar->GetContentFrame()->GetSafeHwnd()), area);
}

TEST_F(ContoraContentBarTest, ShowingAndHidingTheSetReportsItsState) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_RIGHT));
    EXPECT_FALSE(bar->IsWindowVisible());  // made hidden: the show command shows it

    std::size_t start = m_states.m_values.size();
    m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
    EXPECT_TRUE(bar->IsWindowVisible());
    // Checked before the loop, which would pass on an empty list without any report having been
    // made.
    ASSERT_FALSE(StatesSince(start).empty());
    // One showing may be reported more than once, because both OnShowWindow and OnWindowPosChanged
    // set the state. The number of reports is left open, but none may say hidden.
    for (int value : StatesSince(start))
        EXPECT_EQ(value, 1);

    start = m_states.m_values.size();
    m_mainFrame->ShowControlBar(bar, FALSE, FALSE);
    EXPECT_FALSE(bar->IsWindowVisible());
    ASSERT_FALSE(StatesSince(start).empty());
    EXPECT_EQ(StatesSince(start).back(), 0);
    for (int value : StatesSince(start))
        EXPECT_EQ(value, 0);

    // Floating, the set hides and shows with its mini frame.
    ASSERT_TRUE(bar->FloatControlBar(CRect(100, 100, 400, 500)));
    start = m_states.m_values.size();
    m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
    EXPECT_TRUE(bar->IsWindowVisible());
    ASSERT_FALSE(StatesSince(start).empty());
    // Only the last report counts here; unlike the docked case, earlier values are not restricted.
    EXPECT_EQ(StatesSince(start).back(), 1);
}

TEST_F(ContoraContentBarTest, TheCloseMessageOnlyHidesTheSet) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
    // Records a 1 first, so that a final 0 has to come from the close handling and not from an
    // earlier report.
    VCTSetState(1);
    bar->SendMessage(WM_CLOSE);
    // OnClose does not pass the message on to the base class, so the window and its frame survive
    // for the next show.
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(m_states.m_values.back(), 0);
    EXPECT_NE(bar->GetContentFrame(), nullptr);
}

TEST_F(ContoraContentBarTest, DestructionRemovesAndDeletesTheFrameAndReportsHidden) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // Taken beforehand, because destroying the set deletes the frame object and the handle could
    // no longer be asked for.
    const HWND frame_window = bar->GetContentFrame()->GetSafeHwnd();
    VCTSetState(1);
    // Destroys the window but not the object, which m_bar still owns. OnDestroy deletes the frame
    // and clears both pointers to it, so the destructor later finds nothing left to release.
    bar->DestroyWindow();
    EXPECT_FALSE(::IsWindow(frame_window));
    EXPECT_EQ(bar->GetContentFrame(), nullptr);
    EXPECT_EQ(Pointers().content_frame, nullptr);
    EXPECT_EQ(bar->GetPaletteCount(), 0);
    EXPECT_EQ(m_states.m_values.back(), 0);
}

// Without a main frame CreatePaletteSet returns before it registers the tool or creates a window.
// OnCreate therefore does not run and no content frame is made.
TEST_F(ContoraContentBarTest, ASetThatCannotBeMadeFailsWithoutAWindow) {
    CTemporaryResourceOverride resources(Pointers().resources);
    CVrCtContentBar bar;
    EXPECT_FALSE(bar.CreatePaletteSet(nullptr));
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(bar.GetContentFrame(), nullptr);
}

TEST_F(ContoraContentBarTest, TheCloseButtonReportsHiddenAndHides) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
    m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
    // Noted after the set was shown, so the reports of that showing are not counted among those of
    // the click.
    const std::size_t start = m_states.m_values.size();
    const CRect button = bar->CloseButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    ASSERT_TRUE(win::input::Click(bar->GetSafeHwnd(), button.CenterPoint()));
    win::input::PumpUntilIdle();
    EXPECT_FALSE(bar->IsWindowVisible());
    ASSERT_FALSE(StatesSince(start).empty());
    for (int value : StatesSince(start))
        EXPECT_EQ(value, 0);
}

TEST_F(ContoraContentBarTest, F1AloneShowsThePalettesHelpTopic) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        std::vector<UINT> keys_down;
        bool shown;
    };
    // The empty case sends the help message with no key down: the handler looks at the key state,
    // not just at the message, and leaves this one to the base class.
    const Case cases[] = {
        {{VK_F1}, true},
        {{}, false},
        {{VK_SHIFT, VK_F1}, false},
        {{VK_CONTROL, VK_F1}, false},
        {{VK_MENU, VK_F1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys_down.size());
        for (UINT key : c.keys_down)
            win::input::KeyDown(key);
        // GetKeyState follows the keyboard messages a thread has taken from its queue, so the key
        // presses must be pumped before the handler asks for them.
        Pump();
        // Drops the output of the previous case, whose topic name would otherwise be found again.
        m_host->GetCommandLine().ClearOutput();
        HELPINFO info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = bar->GetSafeHwnd();
        bar->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const std::string output = base::Utf16ToUtf8(m_host->GetCommandLine().Output());
        EXPECT_EQ(output.find("\"VCTenterWindow\"") != std::string::npos, c.shown) << output;
        // Releasing the keys and pumping once more lets the next case start with none held down.
        for (UINT key : c.keys_down)
            win::input::KeyUp(key);
        Pump();
    }
}

TEST(ContoraRegisteredMessagesTest, EachIsTheSystemsMessageOfItsName) {
    const RegisteredMessages& messages = Messages();
    const std::pair<UINT, const char16_t*> cases[] = {
        {messages.enable_view_sizing, u"EnableViewSizing"},
        {messages.set_status_bar_text, u"SetStatusBarText"},
        {messages.resize_opt_views, u"ResizeOptViews"},
        {messages.on_hide_desc_pane, u"OnHideDescPane"},
        {messages.on_load_sel_node_in_history, u"OnLoadSelNodeInHistory"},
        {messages.delayed_destroy_finder, u"DelayedDestroyFinder"},
    };
    for (const auto& [id, name] : cases) {
        // RegisterWindowMessageW gives numbers from 0xC000 to 0xFFFF and 0 on failure, so this
        // also catches a failed registration. Registering the same name again returns the same
        // number, which the next check uses.
        EXPECT_GE(id, 0xC000u);
        EXPECT_EQ(id, RegisterWindowMessageW(name)) << base::Utf16ToUtf8(name);
    }
}

// Checks only that the picture could be written; its content is not compared with anything.
TEST_F(ContoraContentBarTest, SnapshotOfTheEmptySetDockedInTheMainFrame) {
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
    m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
    Pump();
    const std::filesystem::path folder = CONTORA_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(win::SnapshotWindow(m_mainFrame->GetSafeHwnd(),
                                    (folder / "palette_set_docked.png").string()));
}

}  // namespace
}  // namespace contora::testing
