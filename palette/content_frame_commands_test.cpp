// The content frame's own commands on the real frame, docked in a host main frame: the state
// of the windows after each command (the item list's style, the panes' rows and columns, the
// current tab and pane group), the refusal while the online tab is active, the first toggle
// of an optional pane without stored sizes, F5 and the keys typed in the palette going to
// the host's docked command line (here a window that records what it is sent).
#include <filesystem>
#include <vector>

#include "content/content_view.h"
#include "content/registry_info.h"
#include "fs/paths.h"
#include "palette/content_frame_test_support.h"
#include "palette/list_ctrl.h"
#include "palette/palette_view.h"
#include "palette/splitter_frame.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "views/drawings/open_dwg_view.h"
#include "vrelion/ap_document.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/db_database.h"
#include "vrelion/rx_dynamic_linker.h"
#include "vrelion/vrctutils.h"
#include "win/keys.h"

namespace contora::testing {
namespace {

bool UndoRecording() {
    return vrdbHostApplicationServices()->workingDatabase()->undoController()->undoRecording();
}

// The open drawings tab, noting each RefreshLocation with the host's state during it.
class RefreshNotingView : public VrCtOpenDwgView {
public:
    struct Refresh {
        bool undo_recording;
        bool host_refreshing;
    };
    void RefreshLocation() override {
        refreshes.push_back({UndoRecording(), vrelion::IsRefreshInProgress()});
    }
    void OnPaletteItemActivated(int item) override { activated.push_back(item); }
    std::vector<Refresh> refreshes;
    std::vector<int> activated;
};

// Stands in for the host's docked command line (the host program's control bar): records
// the key-downs and characters it gets.
struct CommandLineRecord {
    std::vector<std::pair<UINT, WPARAM>> messages;
};
CommandLineRecord* g_commandLine = nullptr;

LRESULT CommandLineProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if ((message == WM_KEYDOWN || message == WM_CHAR) && g_commandLine)
        g_commandLine->messages.emplace_back(message, wp);
    return DefWindowProcW(hwnd, message, wp, lp);
}

// Stored sizes, all panes shown, large icons, folders tab.
constexpr char kStoredSizes[] =
    "\"PaletteHt\"=dword:000000c8\n\"PreviewHt\"=dword:00000050\n"
    "\"DescriptionHt\"=dword:00000040\n\"NavigatorWidth\"=dword:00000078\n";
// No pane sizes stored.
constexpr char kNoSizes[] =
    "\"PaletteHt\"=dword:ffffffff\n\"PreviewHt\"=dword:ffffffff\n"
    "\"DescriptionHt\"=dword:ffffffff\n";

class ContoraFrameCommandsTest : public ContoraFrameTest {
protected:
    void TearDown() override {
        g_commandLine = nullptr;
        DeleteBar();
        ContoraFrameTest::TearDown();
    }

    static BOOL Command(CVrCtContentFrame* frame, UINT command) {
        return frame->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    }

    static CVrCtSplitterFrame* Splitter(CVrCtContentFrame* frame, int index) {
        return frame->View(index)->GetPaneGroup()->GetSplitterFrame();
    }

    // Everything the commands change, read from the current view's windows (a pane group
    // that was never shown has no size yet).
    struct Shown {
        int tab;
        int list_type;  // LVS_TYPEMASK bits of the list
        bool tree;      // column 0 open
        bool preview;   // row 1 open
        bool description;
        bool operator==(const Shown&) const = default;
    };
    static Shown Read(CVrCtContentFrame* frame) {
        CVrCtSplitterFrame* splitter = Splitter(frame, frame->CurrentTab());
        return Shown{frame->CurrentTab(),
                     static_cast<int>(frame->CurrentView()->GetList()->GetStyle() & LVS_TYPEMASK),
                     splitter->OuterSplitter().ColumnWidth(0) > 0 &&
                         splitter->OuterSplitter().ColumnWidth(1) > 0,
                     splitter->InnerSplitter().RowHeight(1) > 0,
                     splitter->InnerSplitter().RowHeight(2) > 0};
    }
    // Whether only the current view's pane group is visible.
    static bool OnlyCurrentGroupVisible(CVrCtContentFrame* frame) {
        for (int index = 0; index < CVrCtContentFrame::kViewCount; ++index) {
            const bool visible = ::IsWindowVisible(frame->View(index)->GetPaneGroup()->m_hWnd);
            if (visible != (index == frame->CurrentTab()))
                return false;
        }
        return true;
    }

    void MakeCommandLine() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = CommandLineProc;
        window_class.lpszClassName = u"TestCommandLine";
        RegisterClassW(&window_class);
        m_commandLine =
            CreateWindowExW(0, u"TestCommandLine", u"", WS_CHILD | WS_VISIBLE, 0, 600, 1000, 40,
                            m_mainFrame->GetSafeHwnd(), nullptr, nullptr, nullptr);
        ASSERT_NE(m_commandLine, nullptr);
        vrelion::SetDockedCommandLine(m_commandLine);
        g_commandLine = &m_record;
    }

    // A RefreshNotingView in the place of the open drawings tab.
    RefreshNotingView* NotingView(CVrCtContentFrame* frame) {
        auto* view = new RefreshNotingView;
        CTemporaryResourceOverride resources(Pointers().resources);
        if (!view->AttachToFrame(frame) || !view->InitializeTab()) {
            delete view;
            return nullptr;
        }
        frame->ReplaceViewForTesting(CVrCtContentFrame::kOpenDrawingsView, view);
        return view;
    }

    HWND m_commandLine = nullptr;
    CommandLineRecord m_record;
};

TEST_F(ContoraFrameCommandsTest, EachCommandLeavesTheWindowsInItsState) {
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(Read(frame), (Shown{0, LVS_ICON, true, true, true}));
    struct Step {
        UINT command;
        Shown after;
    };
    // In order: each row starts from the state the row before left.
    const Step steps[] = {
        {40401, {0, LVS_SMALLICON, true, true, true}},
        {40402, {0, LVS_LIST, true, true, true}},
        {40403, {0, LVS_REPORT, true, true, true}},
        {40398, {0, LVS_ICON, true, true, true}},
        {40401, {0, LVS_SMALLICON, true, true, true}},
        {40390, {0, LVS_SMALLICON, false, true, true}},
        {40394, {1, LVS_ICON, false, true, true}},  // each view has its own mode
        {40403, {1, LVS_REPORT, false, true, true}},
        {40390, {1, LVS_REPORT, true, true, true}},
        {40391, {1, LVS_REPORT, true, false, true}},
        {40392, {1, LVS_REPORT, true, false, false}},
        {40391, {1, LVS_REPORT, true, true, false}},
        {40393, {0, LVS_SMALLICON, true, true, false}},
        {5170, {0, LVS_SMALLICON, true, true, true}},  // the toolbar's ids reach the same
        {5110, {0, LVS_SMALLICON, false, true, true}},
        {5160, {0, LVS_SMALLICON, false, false, true}},
        {40396, {3, LVS_ICON, false, false, true}},  // the history list takes the width
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        EXPECT_TRUE(Command(frame, step.command));
        EXPECT_EQ(Read(frame), step.after);
        EXPECT_TRUE(OnlyCurrentGroupVisible(frame));
        EXPECT_EQ(frame->TabStrip()->TabId(frame->TabStrip()->GetCurSel()), frame->CurrentTab());
    }
    EXPECT_FALSE(frame->IsTreeShown());
    EXPECT_FALSE(frame->IsPreviewShown());
    EXPECT_TRUE(frame->IsDescriptionShown());
    // After a tree toggle the status bar counts the items of the current list.
    ASSERT_TRUE(Command(frame, 40393));
    ASSERT_TRUE(Command(frame, 40390));
    CString location;
    frame->CurrentView()->GetStatusText(location);
    CString status;
    frame->StatusBar()->GetWindowText(status);
    const int items = frame->CurrentView()->GetList()->GetItemCount();
    EXPECT_EQ(std::u16string(status.GetString()), std::u16string(location.GetString()) + u"  " +
                                                      base::Utf8ToUtf16(std::to_string(items)) +
                                                      u" items");
    ASSERT_TRUE(Command(frame, 40390));
    ASSERT_TRUE(Command(frame, 40396));
    // In the history tab the tree toggle leaves the flag and gives the list the whole width.
    CVrCtSplitterFrame* history = Splitter(frame, CVrCtContentFrame::kHistoryView);
    EXPECT_TRUE(Command(frame, 40390));
    EXPECT_FALSE(frame->IsTreeShown());
    EXPECT_GT(history->OuterSplitter().ColumnWidth(0), 0);
    EXPECT_EQ(history->OuterSplitter().ColumnWidth(1), 0);
    // The tree reopens at the width it had.
    EXPECT_TRUE(Command(frame, 40393));
    EXPECT_TRUE(Command(frame, 40390));
    EXPECT_EQ(Splitter(frame, 0)->OuterSplitter().ColumnWidth(0), 0x78);
}

// Up, Home and Favorites move the folders tab on real folders: Up to the parent, Home (from
// another tab) to the stored home, Favorites to the palette's favourites folder, made again
// when it was removed.
TEST_F(ContoraFrameCommandsTest, UpHomeAndFavoritesGoWhereTheySay) {
    const std::filesystem::path home = m_folder / "home";
    const std::filesystem::path inner = home / "inner";
    std::filesystem::create_directories(inner);
    const auto home_path = fs::HostPathToWindows(home.string());
    const auto inner_path = fs::HostPathToWindows(inner.string());
    ASSERT_TRUE(home_path && inner_path);
    std::string escaped;
    for (const char16_t ch : *home_path) {
        escaped += U8(std::u16string(1, ch));
        if (ch == u'\\')
            escaped += "\\";
    }
    CVrCtContentFrame* frame =
        ShowFrame(std::string(kStoredSizes) + "\"Set as Home\"=\"" + escaped + "\"\n");
    ASSERT_NE(frame, nullptr);
    VrCtContentView* folders = frame->View(CVrCtContentFrame::kFoldersView);
    const auto location = [folders] {
        CString text;
        folders->GetLocation(text);
        return std::u16string(text.GetString());
    };
    ASSERT_TRUE(frame->GoToPath(CVrCtContentFrame::kFoldersView, CString(inner_path->c_str())));
    ASSERT_EQ(location(), *inner_path);

    EXPECT_TRUE(Command(frame, CVrCtContentFrame::kUpCommand));
    EXPECT_EQ(location(), *home_path);

    ASSERT_TRUE(frame->GoToPath(CVrCtContentFrame::kFoldersView, CString(inner_path->c_str())));
    ASSERT_TRUE(Command(frame, 40394));
    EXPECT_TRUE(Command(frame, CVrCtContentFrame::kHomeButton));
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    EXPECT_TRUE(OnlyCurrentGroupVisible(frame));
    EXPECT_EQ(location(), *home_path);

    const auto favorites = fs::WindowsPathToHost(frame->FavoritesFolder().str());
    ASSERT_TRUE(favorites);
    std::filesystem::remove_all(*favorites);
    ASSERT_TRUE(Command(frame, 40394));
    EXPECT_TRUE(Command(frame, CVrCtContentFrame::kFavoritesCommand));
    EXPECT_TRUE(std::filesystem::is_directory(*favorites));
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    EXPECT_EQ(location(), frame->FavoritesFolder().str());
}

TEST_F(ContoraFrameCommandsTest, WhileOnlineEveryCommandButTheTabSwitchesIsRefused) {
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    RefreshNotingView* noting = NotingView(frame);
    ASSERT_NE(noting, nullptr);
    ASSERT_TRUE(Command(frame, 40394));
    const Shown before = Read(frame);
    const CString location = frame->CurrentView()->GetLocationText();
    frame->SwitchTab(CVrCtContentFrame::kOnlineTab);
    ASSERT_TRUE(frame->IsOnlineActive());
    for (UINT command : {40386u, 40387u, 40390u, 40391u, 40392u, 40398u, 40401u, 40402u, 40403u,
                         1042u, 5110u, 5120u, 5150u, 5160u, 5170u, 5180u}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(Command(frame, command));
    }
    EXPECT_FALSE(frame->Refresh());
    EXPECT_TRUE(noting->refreshes.empty());
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kOnlineTab);
    EXPECT_EQ(frame->CurrentView(), frame->View(CVrCtContentFrame::kOpenDrawingsView));
    EXPECT_EQ(frame->CurrentView()->GetLocationText(), location);
    // A tab switch still works, and the panes are as they were.
    EXPECT_TRUE(Command(frame, 40394));
    EXPECT_FALSE(frame->IsOnlineActive());
    EXPECT_EQ(Read(frame), before);
    EXPECT_TRUE(frame->IsTreeShown() && frame->IsPreviewShown() && frame->IsDescriptionShown());
}

TEST_F(ContoraFrameCommandsTest, WithoutAnOnlineTabItsSwitchIsNotHandled) {
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->IsOnlineTabPresent());
    EXPECT_FALSE(Command(frame, CVrCtContentFrame::kOnlineTabCommand));
    EXPECT_FALSE(frame->IsOnlineActive());
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    EXPECT_TRUE(OnlyCurrentGroupVisible(frame));
}

// Without stored sizes the first toggle of an optional pane sets that pane's height in every
// view to 20 % of the palette pane's client height, once; with stored sizes a hidden pane
// opens at the height configured for it (100).
TEST_F(ContoraFrameCommandsTest, TheFirstToggleWithoutStoredSizesTakesAFifthOfThePalettePane) {
    struct Case {
        UINT command;
        const char* hidden;
        int row;
        int CVrCtSplitterFrame::*remembered;
        bool stored;
    };
    // The description is the last row, which takes what the rows above leave: with stored
    // sizes it opens (and remembers) more than its height, so only the preview shows the
    // stored case's plain reopening.
    const Case cases[] = {
        {40391, "\"Preview\"=dword:00000000\n", 1, &CVrCtSplitterFrame::m_previewHeight, false},
        {40391, "\"Preview\"=dword:00000000\n", 1, &CVrCtSplitterFrame::m_previewHeight, true},
        {40392, "\"Description\"=dword:00000000\n", 2, &CVrCtSplitterFrame::m_descriptionHeight,
         false},
    };
    for (const Case& pane : cases) {
        const bool stored = pane.stored;
        {
            SCOPED_TRACE(::testing::Message() << pane.command << (stored ? " stored" : " none"));
            CVrCtContentFrame* frame =
                ShowFrame(std::string(stored ? kStoredSizes : kNoSizes) + pane.hidden);
            ASSERT_NE(frame, nullptr);
            CVrCtSplitterFrame* current = Splitter(frame, 0);
            ASSERT_EQ(current->InnerSplitter().RowHeight(pane.row), 0);
            CRect palette;
            current->PalettePane()->GetClientRect(&palette);
            const int fifth = static_cast<int>(0.2 * palette.Height());
            const int expected = stored ? CVrCtContentFrame::kHiddenPaneHeight : fifth;
            ASSERT_GT(fifth, 0);
            ASSERT_NE(fifth, CVrCtContentFrame::kHiddenPaneHeight);  // else no telling apart

            ASSERT_TRUE(Command(frame, pane.command));
            const int opened = current->InnerSplitter().RowHeight(pane.row);
            EXPECT_EQ(opened, expected);
            for (int index = 0; index < CVrCtContentFrame::kViewCount; ++index) {
                SCOPED_TRACE(index);
                EXPECT_EQ(Splitter(frame, index)->*pane.remembered, expected);
            }
            // Later toggles close the pane and open it at the height it had.
            ASSERT_TRUE(Command(frame, pane.command));
            EXPECT_EQ(current->InnerSplitter().RowHeight(pane.row), 0);
            ASSERT_TRUE(Command(frame, pane.command));
            EXPECT_EQ(current->InnerSplitter().RowHeight(pane.row), opened);
            DeleteBar();
        }
    }
}

TEST_F(ContoraFrameCommandsTest, F5RefreshesOnceWithUndoRecordingOffAndTheHostTold) {
    const auto utilities = fs::HostPathToWindows(VRELION_PROGRAM_DIR "/vrctutils.dll");
    ASSERT_TRUE(utilities);
    ASSERT_TRUE(vrrxLoadModule(utilities->c_str(), false));
    ASSERT_NE(vrDocManagerPtr()->newDocument(), nullptr);
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    RefreshNotingView* noting = NotingView(frame);
    ASSERT_NE(noting, nullptr);
    ASSERT_TRUE(Command(frame, 40394));
    ASSERT_TRUE(UndoRecording());

    // F5 in the item list (the list hands it to the frame) and in the tab strip (the frame's
    // own key handling): one refresh each.
    for (HWND focus : {noting->GetList()->GetSafeHwnd(), frame->TabStrip()->GetSafeHwnd()}) {
        const std::size_t before = noting->refreshes.size();
        ::SetFocus(focus);
        Press(VK_F5);
        ASSERT_EQ(noting->refreshes.size(), before + 1);
        EXPECT_FALSE(noting->refreshes.back().undo_recording);
        EXPECT_TRUE(noting->refreshes.back().host_refreshing);
        EXPECT_TRUE(UndoRecording());
        EXPECT_FALSE(vrelion::IsRefreshInProgress());
    }
    // Recording that was off before stays off after.
    vrdbHostApplicationServices()->workingDatabase()->undoController()->disableUndoRecording(true);
    EXPECT_TRUE(frame->Refresh());
    EXPECT_FALSE(UndoRecording());
    ASSERT_TRUE(vrrxDynamicLinker()->unloadModule(VRCTUTILS_MODULE_NAME));
}

// On an English host (its language is read once per process: this case needs one of its own,
// as CTest runs each) a click on the search-service button opens the host's online search.
TEST_F(ContoraFrameCommandsTest, TheSearchServiceButtonOpensTheOnlineSearch) {
    Import("[HKEY_LOCAL_MACHINE\\$P]\n\"LangAbbrev\"=\"enu\"\n");
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(VrCtRegistryInfo::IsInstalledLanguageEnglish());
    CBitmapButton* button = frame->SearchServiceButton();
    ASSERT_NE(button, nullptr);
    m_host->GetCommandLine().ClearOutput();
    ASSERT_TRUE(win::input::Click(button->GetSafeHwnd(), POINT{20, 10}));
    Pump();
    EXPECT_NE(m_host->GetCommandLine().Output().find(
                  u"Online design-content search: http://tarvo.nordwick.example/search?q=\n"),
              std::u16string::npos);
}

TEST_F(ContoraFrameCommandsTest, ALetterTypedInTheItemListGoesToTheCommandLine) {
    CVrCtContentFrame* frame = ShowFrame(kStoredSizes);
    ASSERT_NE(frame, nullptr);
    MakeCommandLine();
    const HWND list = frame->CurrentView()->GetList()->GetSafeHwnd();

    // Navigation keys and F1 stay in the palette.
    for (UINT key : {VK_DOWN, VK_HOME, VK_NEXT, VK_F1}) {
        SCOPED_TRACE(key);
        ::SetFocus(list);
        Press(key);
        EXPECT_TRUE(m_record.messages.empty());
        EXPECT_EQ(::GetFocus(), list);
    }
    ::SetFocus(list);
    Press('L');
    using Message = std::pair<UINT, WPARAM>;
    EXPECT_EQ(m_record.messages, (std::vector<Message>{{WM_KEYDOWN, static_cast<WPARAM>('L')},
                                                       {WM_CHAR, static_cast<WPARAM>(u'l')}}));
    EXPECT_EQ(::GetFocus(), m_commandLine);
    // The tree's keys alike.
    m_record.messages.clear();
    ::SetFocus(frame->CurrentView()->GetTree()->GetSafeHwnd());
    Press('K');
    EXPECT_EQ(m_record.messages, (std::vector<Message>{{WM_KEYDOWN, static_cast<WPARAM>('K')},
                                                       {WM_CHAR, static_cast<WPARAM>(u'k')}}));
    EXPECT_EQ(::GetFocus(), m_commandLine);

    // Enter stays with the item list, which activates the selected item with it.
    RefreshNotingView* noting = NotingView(frame);
    ASSERT_NE(noting, nullptr);
    ASSERT_TRUE(Command(frame, 40394));
    ASSERT_EQ(noting->GetList()->InsertItem(0, u"first"), 0);
    ASSERT_EQ(noting->GetList()->InsertItem(1, u"second"), 1);
    noting->GetList()->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_record.messages.clear();
    ::SetFocus(noting->GetList()->GetSafeHwnd());
    Press(VK_RETURN);
    EXPECT_EQ(noting->activated, std::vector<int>{1});
    EXPECT_TRUE(m_record.messages.empty());

    // While the online tab is active keys get their normal processing.
    m_record.messages.clear();
    frame->SwitchTab(CVrCtContentFrame::kOnlineTab);
    ::SetFocus(noting->GetList()->GetSafeHwnd());
    Press('L');
    EXPECT_TRUE(m_record.messages.empty());
}

}  // namespace
}  // namespace contora::testing
