// CVrCtContentFrame in-process: its creation sequence on stored state, the tab strip, the
// layout, the font rule, the status text and the state written back at destruction.
#include "palette/content_frame.h"

#include "com/unknown.h"
#include "fs/attributes.h"

#include "content/content_browser.h"
#include "content/content_view.h"
#include "content/registry_info.h"
#include "controls/message_box.h"
#include "controls/modal_answer.h"
#include "controls/tree_view.h"
#include "palette/content_frame_test_support.h"
#include "palette/coolbar.h"
#include "palette/online_holder.h"
#include "palette/splitter_frame.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "win/sys_metrics.h"

namespace contora::testing {
namespace {

constexpr char kEmptyState[] = "";

// Each bar keeps its default height, 22 for the tab strip and 14 for the status bar, while the
// font is lower than that default. Once the font reaches the default, the height becomes 1.4 times
// the font height, truncated.
TEST(ContoraFrameFontRuleTest, BarHeightsRiseWithTheFontOnlyFromTheirDefaults) {
    struct Case {
        int font_height;
        int tab, status;
    };
    // The rows sit on both sides of each threshold. At 21 the status bar is already scaled, 29.4
    // giving 29, while the tab strip stays at 22; one pixel more moves the strip to 30 as well.
    // The jump from 22 to 30 is therefore expected, since the height follows the font from that
    // point and does not grow gradually out of the default.
    const Case cases[] = {
        {11, 22, 14},                // the usual default GUI font: both defaults
        {13, 22, 14}, {14, 22, 19},  // as high as the status bar: 1.4 x 14 = 19.6 truncates to 19
        {21, 22, 29}, {22, 30, 30},  // 30.8
        {30, 42, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font_height);
        const auto heights = CVrCtContentFrame::FontRule(c.font_height);
        EXPECT_EQ(heights.tab, c.tab);
        EXPECT_EQ(heights.status, c.status);
    }
}

// Tab ids and strip positions are different numbers. Id 2 belongs to the custom tab and is left
// out here, so history has id 3 but stands at position 2.
TEST_F(ContoraFrameTest, WithoutCustomOrOnlineTabsTheStripHasFoldersOpenDrawingsAndHistory) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsCreated());
    EXPECT_FALSE(frame->HasCustomTab());
    EXPECT_FALSE(frame->IsOnlineTabPresent());
    CVrCtTabCtrl* tabs = frame->TabStrip();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetDlgCtrlID(), 1034);
    ASSERT_EQ(tabs->GetItemCount(), 3);
    EXPECT_EQ(tabs->TabIds(), (std::vector<int>{0, 1, 3}));
    const char16_t* names[] = {u"Folders", u"Open Drawings", u"History"};
    for (int position = 0; position < 3; ++position) {
        WCHAR text[64] = {};
        TCITEMW item{};
        // TCIF_PARAM is requested along with the text because the item's lParam carries the tab
        // id, which must agree with TabIds() at the same position.
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = text;
        item.cchTextMax = 64;
        ASSERT_TRUE(tabs->GetItem(position, &item));
        EXPECT_EQ(std::u16string(text), names[position]);
        EXPECT_EQ(item.lParam, tabs->TabIds()[static_cast<std::size_t>(position)]);
    }
    EXPECT_EQ(tabs->GetCurSel(), 0);
    // The shared pointer table must refer to the same state object that the frame uses, so code
    // reading either one sees the same palette state.
    EXPECT_EQ(Pointers().registry_info, frame->State());
}

// An application entry with CUSTOMVIEW set to YES is what brings in the custom tab. The caption
// comes from a separate value under the product's Contora key. With id 2 present the ids run
// without a gap, so position and id happen to coincide in this strip.
TEST_F(ContoraFrameTest, ACustomApplicationAddsTheCustomTabUnderTheAdministratorsCaption) {
    StoreState("\"Mode\"=dword:00000002\n");
    Import(
        "[HKEY_LOCAL_MACHINE\\$P\\NordwickApps\\VrelCT\\Applications\\Parts]\n"
        "\"CLSID\"=\"{0F3A9B21-5C4D-4E6F-8A7B-9C0D1E2F3A4B}\"\n"
        "\"CUSTOMVIEW\"=\"YES\"\n\n"
        "[HKEY_LOCAL_MACHINE\\$P\\Kovrik\\Contora]\n"
        "\"VrelCTCustomTabString\"=\"Company Parts\"\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->HasCustomTab());
    CVrCtTabCtrl* tabs = frame->TabStrip();
    EXPECT_EQ(tabs->TabIds(), (std::vector<int>{0, 1, 2, 3}));
    WCHAR text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    ASSERT_TRUE(tabs->GetItem(2, &item));
    EXPECT_EQ(std::u16string(text), u"Company Parts");
    // The stored custom tab is the current one.
    EXPECT_EQ(frame->CurrentTab(), 2);
    EXPECT_EQ(tabs->GetCurSel(), 2);
}

// Mode 4 stands for the online tab, which this frame does not have. The stored choice must fall
// back to folders in the current tab, the online flag and the strip selection alike, or the three
// would disagree.
TEST_F(ContoraFrameTest, AStoredOnlineTabOpensOnFolders) {
    StoreState("\"Mode\"=dword:00000004\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    EXPECT_FALSE(frame->IsOnlineActive());
    EXPECT_EQ(frame->TabStrip()->GetCurSel(), 0);
}

TEST_F(ContoraFrameTest, MissingPaneHeightsGetTheDefaultsAndOneFittingPass) {
    // The value ffffffff reads as -1 in a signed height and counts as no stored size. It gives the
    // same result as a first start even though the values exist in the registry.
    StoreState(
        "\"PaletteHt\"=dword:ffffffff\n\"PreviewHt\"=dword:ffffffff\n"
        "\"DescriptionHt\"=dword:ffffffff\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const VrCtPaletteState& state = frame->State()->PaletteState();
    EXPECT_EQ(state.m_descriptionHeight, 50);
    EXPECT_EQ(state.m_paletteHeight, 200);
    EXPECT_EQ(state.m_previewHeight, 50);
    // The set fitted the panes once after creation and cleared the flag.
    EXPECT_FALSE(frame->HasNoStoredSizes());
    // The count is kept apart from the flag because a cleared flag alone would not show whether
    // the panes were fitted once or several times.
    EXPECT_EQ(frame->FittingPasses(), 1);
}

// Real stored heights suppress the fitting pass, which could otherwise change what the user had
// set. The values travel from the registry into the palette state and from there into the splitter
// of the view, so both ends are compared: 0x120 is 288, 0x60 is 96 and 0x40 is 64.
TEST_F(ContoraFrameTest, StoredPaneHeightsAreKept) {
    StoreState(
        "\"PaletteHt\"=dword:00000120\n\"PreviewHt\"=dword:00000060\n"
        "\"DescriptionHt\"=dword:00000040\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const VrCtPaletteState& state = frame->State()->PaletteState();
    EXPECT_EQ(state.m_paletteHeight, 0x120);
    EXPECT_EQ(state.m_previewHeight, 0x60);
    EXPECT_EQ(state.m_descriptionHeight, 0x40);
    EXPECT_FALSE(frame->HasNoStoredSizes());
    EXPECT_EQ(frame->FittingPasses(), 0);
    CVrCtSplitterFrame* splitter = frame->View(0)->GetPaneGroup()->GetSplitterFrame();
    EXPECT_EQ(splitter->m_paletteHeight, 0x120);
    EXPECT_EQ(splitter->m_previewHeight, 0x60);
    EXPECT_EQ(splitter->m_descriptionHeight, 0x40);
}

TEST_F(ContoraFrameTest, HiddenPanesAreConfiguredAtTheirFallbackSizes) {
    // The stored sizes differ from the fallbacks on purpose: 96 and 64 against 100 for preview and
    // description, 80 against 180 for the navigator. A splitter that took over the stored size of
    // a hidden pane would fail the checks below.
    StoreState(
        "\"Preview\"=dword:00000000\n\"Description\"=dword:00000000\n"
        "\"Navigator\"=dword:00000000\n\"PreviewHt\"=dword:00000060\n"
        "\"DescriptionHt\"=dword:00000040\n\"PaletteHt\"=dword:00000120\n"
        "\"NavigatorWidth\"=dword:00000050\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CVrCtSplitterFrame* splitter = frame->View(0)->GetPaneGroup()->GetSplitterFrame();
    EXPECT_EQ(splitter->m_previewHeight, 100);
    EXPECT_EQ(splitter->m_descriptionHeight, 100);
    EXPECT_EQ(splitter->m_navigatorWidth, 180);
    EXPECT_EQ(splitter->m_previewShown, 0);
    EXPECT_EQ(splitter->m_descriptionShown, 0);
    EXPECT_EQ(splitter->m_treeShown, 0);
}

TEST_F(ContoraFrameTest, SelectingAViewShowsItsPaneGroupAloneAndTheViewModeCommandReachesIt) {
    StoreState("");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The style bit is read instead of asking IsWindowVisible, which also depends on every parent
    // window being shown. The index is a tab id, so history is 3 here although it is the third
    // tab.
    const auto shown = [&](int index) {
        return (frame->View(index)->GetPaneGroup()->GetStyle() & WS_VISIBLE) != 0;
    };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(3));
    ASSERT_TRUE(frame->SelectView(CVrCtContentFrame::kHistoryView));
    EXPECT_EQ(frame->CurrentView(), frame->View(3));
    EXPECT_EQ(frame->CurrentPaneGroup(), frame->View(3)->GetPaneGroup());
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(3));
    // The command acts on the current view, so history changes to mode 3 while folders keeps mode
    // 0. The next command id, 40023, lies past the last view mode and is refused, as is a view
    // index of 5.
    EXPECT_TRUE(frame->SetViewModeCommand(40022));
    EXPECT_EQ(frame->View(3)->GetPaletteViewMode(), 3);
    EXPECT_EQ(frame->View(0)->GetPaletteViewMode(), 0);
    EXPECT_FALSE(frame->SetViewModeCommand(40023));
    EXPECT_FALSE(frame->SelectView(5));

    // A tab switch places the new group over the pane area and fits its panes to it.
    frame->SetWindowPos(nullptr, 0, 0, 260, 520, SWP_NOMOVE | SWP_NOZORDER);
    // RegisterWindowMessageW returns the same number for the same string, so the test can reach
    // the frame's handler by name without sharing a constant with it.
    frame->SendMessage(RegisterWindowMessageW(u"EnableViewSizing"));
    // Tab commands are numbered from kFirstTabCommand by tab id, not by strip position; an offset
    // of 3 selects history even when it is the third tab.
    frame->SendMessage(WM_COMMAND, CVrCtContentFrame::kFirstTabCommand + 1);
    EXPECT_TRUE(shown(1));
    CVrCtSplitterFrame* splitter = frame->View(1)->GetPaneGroup()->GetSplitterFrame();
    // The group of view 1 was hidden while the frame was resized. Rows with a height show that the
    // switch itself laid the group out.
    EXPECT_GT(splitter->InnerSplitter().RowHeight(0), 0);
    EXPECT_GT(splitter->InnerSplitter().RowHeight(1), 0);
}

TEST_F(ContoraFrameTest, TheSizeHandlerStacksToolbarTabStripPanesAndStatusBar) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The expected heights are computed from the same stock font instead of being written as
    // numbers, as the font can differ between hosts. The absolute value is needed because lfHeight
    // is negative when a font is given by character height.
    const auto heights = CVrCtContentFrame::FontRule(std::abs([] {
        LOGFONTW font{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        return font.lfHeight;
    }()));
    EXPECT_EQ(frame->TabStripHeight(), heights.tab);
    EXPECT_EQ(frame->StatusBarHeight(), heights.status);

    struct Case {
        int cx, cy;
    };
    // The sizes go from medium to small to large on one frame, so leftovers from a previous layout
    // would show up as a wrong rectangle.
    for (const Case& c : {Case{300, 500}, Case{180, 260}, Case{640, 900}}) {
        SCOPED_TRACE(std::to_string(c.cx) + " x " + std::to_string(c.cy));
        frame->SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        // This is taken after the resize because every rectangle below is stacked from it. With a
        // font of height 11, a 300 x 500 frame has the strip from t to t + 22, the panes from t +
        // 22 to 486 and the status bar from 486 to 500.
        const int t = frame->ToolbarHeight();
        EXPECT_EQ(t, frame->MainToolbar()->Measure());
        EXPECT_GT(t, 0);
        // No search-service button on a host whose language is not English.
        EXPECT_EQ(frame->SearchServiceButton(), nullptr);
        EXPECT_EQ(ChildRect(frame->MainToolbar()), CRect(0, 0, c.cx, t));
        EXPECT_EQ(ChildRect(frame->TabStrip()), CRect(0, t, c.cx, t + frame->TabStripHeight()));
        EXPECT_TRUE(frame->TabStrip()->GetStyle() & WS_VISIBLE);
        EXPECT_EQ(ChildRect(frame->StatusBar()),
                  CRect(0, c.cy - frame->StatusBarHeight(), c.cx, c.cy));
        EXPECT_TRUE(frame->StatusBar()->GetStyle() & WS_VISIBLE);
        EXPECT_FALSE(frame->OnlineToolbar()->GetStyle() & WS_VISIBLE);
        const int y = t + frame->TabStripHeight();
        EXPECT_EQ(ChildRect(frame->CurrentPaneGroup()),
                  CRect(0, y, c.cx, c.cy - frame->StatusBarHeight()));
        EXPECT_TRUE(frame->MainToolbar()->GetStyle() & WS_VISIBLE);
    }
    EXPECT_EQ(frame->StatusBar()->GetDlgCtrlID(), 1035);
}

// The host's language is read once per process; CTest runs each case in a process of its own.
TEST_F(ContoraFrameTest, OnAnEnglishHostTheSearchServiceButtonTakesTheRightEndOfTheToolbarRow) {
    StoreState(kEmptyState);
    // The language must be in the registry before the frame is made, since a first read of another
    // language would stay in force for the whole process.
    Import(
        "[HKEY_LOCAL_MACHINE\\$P]\n\"LangAbbrev\"=\"enu\"\n\n"
        "[HKEY_LOCAL_MACHINE\\$P\\Kovrik\\Contora]\n\"EnableContora\"=dword:00000001\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(VrCtRegistryInfo::IsInstalledLanguageEnglish());
    CBitmapButton* button = frame->SearchServiceButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetDlgCtrlID(), 1042);
    // With English there is never an online tab, whatever the administrator set.
    EXPECT_EQ(frame->OnlineTabHolder(), nullptr);
    EXPECT_EQ(frame->TabStrip()->TabIds(), (std::vector<int>{0, 1, 3}));
    frame->SetWindowPos(nullptr, 0, 0, 400, 500, SWP_NOMOVE | SWP_NOZORDER);
    const int t = frame->ToolbarHeight();
    // The button takes a fixed 181 pixels, so at a width of 400 the toolbar ends at 219 and the
    // button begins there. The button's height is 22 whatever the toolbar measures, so the two
    // need not end on the same line.
    EXPECT_EQ(ChildRect(frame->MainToolbar()), CRect(0, 0, 400 - 181, t));
    EXPECT_EQ(ChildRect(button), CRect(400 - 181, 0, 400, 22));
}

// The administrator's switch and the presence of the tab are separate facts. The holder exists on
// a host that is not English and reports the switch as on, yet the strip must keep its three
// ordinary ids.
TEST_F(ContoraFrameTest, OnAnotherLanguageTheHolderReportsTheSwitchButNoOnlineTabIsAddedYet) {
    StoreState(kEmptyState);
    Import(
        "[HKEY_LOCAL_MACHINE\\$P]\n\"LangAbbrev\"=\"deu\"\n\n"
        "[HKEY_LOCAL_MACHINE\\$P\\Kovrik\\Contora]\n\"EnableContora\"=dword:00000001\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SearchServiceButton(), nullptr);
    ASSERT_NE(frame->OnlineTabHolder(), nullptr);
    EXPECT_TRUE(frame->OnlineTabHolder()->Enabled());
    EXPECT_FALSE(frame->IsOnlineTabPresent());  // there is no online view to show
    EXPECT_EQ(frame->TabStrip()->TabIds(), (std::vector<int>{0, 1, 3}));
}

TEST_F(ContoraFrameTest, TheStatusTextGetsADirectionMarkExactlyWithARightToLeftOrComplexScript) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* groups;
        bool mark;
    };
    // Among the listed groups, 11 to 15 call for the mark and the others do not. The lists with
    // several groups cover both neighbours of that range, 10 and 16, which must leave the text
    // unmarked.
    const Case cases[] = {
        {"1", false}, {"1,2,5,7,10", false}, {"12", true}, {"13", true},
        {"11", true}, {"14", true},          {"15", true}, {"1,16,17", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        // The frame stays the same through all cases, so the groups have to be looked up at each
        // SetStatusText call and not remembered from creation.
        setenv("VRELION_LANGUAGE_GROUPS", c.groups, 1);
        frame->SetStatusText(u"Items: ", u"C:\\Drawings");
        CString text;
        frame->StatusBar()->GetWindowText(text);
        // The mark is U+200E, the left-to-right mark. It is appended after the path, so prefix and
        // path themselves remain unchanged.
        EXPECT_EQ(std::u16string(text.GetString()),
                  c.mark ? u"Items: C:\\Drawings\u200E" : u"Items: C:\\Drawings");
    }
    // The environment belongs to the process, so a value left behind would decide the status text
    // of later tests in the same run.
    unsetenv("VRELION_LANGUAGE_GROUPS");
}

TEST_F(ContoraFrameTest, WhileTheOnlineTabIsActiveSelectViewAndViewModesAreRefused) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The online tab's command is not handled without an online tab: switch directly.
    frame->SwitchTab(CVrCtContentFrame::kOnlineTab);
    EXPECT_TRUE(frame->IsOnlineActive());
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kOnlineTab);
    // A refused call must also leave the current tab as it was, which the next check confirms.
    EXPECT_FALSE(frame->SelectView(CVrCtContentFrame::kHistoryView));
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kOnlineTab);
    EXPECT_FALSE(frame->SetViewModeCommand(40020));

    // The tab command is the way out of the online tab while SelectView is refused. After it has
    // switched to history, SelectView works again and moves the strip selection along with the
    // view.
    frame->SendMessage(WM_COMMAND, CVrCtContentFrame::kFirstTabCommand + 3);
    EXPECT_FALSE(frame->IsOnlineActive());
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kHistoryView);
    EXPECT_EQ(frame->TabStrip()->GetCurSel(), 2);  // history is the third tab
    EXPECT_TRUE(frame->SelectView(CVrCtContentFrame::kOpenDrawingsView));
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kOpenDrawingsView);
    EXPECT_EQ(frame->TabStrip()->GetCurSel(), 1);
}

TEST_F(ContoraFrameTest, ClickingATabSwitchesToItsId) {
    StoreState(kEmptyState);
    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // The bar is docked and shown first because the click is sent to a point on the screen, which
    // needs a strip that is laid out and visible.
    ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_LEFT));
    m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
    Pump();
    CVrCtContentFrame* frame = bar->GetContentFrame();
    CVrCtTabCtrl* tabs = frame->TabStrip();
    CRect history;
    ASSERT_TRUE(tabs->GetItemRect(2, &history));
    ASSERT_TRUE(win::input::Click(tabs->GetSafeHwnd(), history.CenterPoint()));
    Pump();
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kHistoryView);
    // The strip must hold the focus after the click, since the key presses that follow go to the
    // focused window. Left from history lands on open drawings: the step is from position 2 to
    // position 1, over the absent id 2.
    EXPECT_EQ(::GetFocus(), tabs->GetSafeHwnd());
    // The arrow keys step through the tabs, Home goes to the first.
    win::input::KeyPress(VK_LEFT);
    Pump();
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kOpenDrawingsView);
    win::input::KeyPress(VK_HOME);
    Pump();
    EXPECT_EQ(frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
}

// A COM object that counts its references; it is nothing but an IUnknown.
class CountedObject : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        // COM requires the out pointer to be null when an interface is refused, and a reference to
        // be added when one is handed out.
        if (!IsEqualGUID(iid, IID_IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_count; }
    // Reaching zero deletes nothing, because the tests keep these objects on the stack and read
    // the count after the frame has let go.
    ULONG Release() override { return --m_count; }
    // The initial 1 stands for the test's own reference, so a count of 2 means that the frame
    // holds exactly one.
    ULONG m_count = 1;
};

TEST_F(ContoraFrameTest, AViewThatCannotBeMadeIsNamedInAWarningAndFailsTheCreation) {
    StoreState(kEmptyState);
    const auto path = fs::HostPathToWindows(FRAME_TEST_RES_PATH);
    ASSERT_TRUE(path);
    // The module handle is swapped before the frame is built, because creation looks up its
    // resources through this pointer. The real handle is kept so that it can be put back at the
    // end.
    const HINSTANCE real = Pointers().resources;
    Pointers().resources = LoadLibraryW(path->c_str());
    ASSERT_NE(Pointers().resources, nullptr);
    // Emptying the log first makes the later count of one box refer to this creation alone.
    controls::ClearModalLog();
    EXPECT_EQ(MakeBar(), nullptr);
    // The bar object remains after MakeBar has returned null, but without a frame, and the shared
    // pointer must not be left on the frame that failed. That is why DeleteBar is still called
    // below.
    EXPECT_EQ(m_bar->GetContentFrame(), nullptr);
    EXPECT_EQ(Pointers().content_frame, nullptr);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    const controls::ModalRecord& box = controls::ModalLog().front();
    EXPECT_EQ(box.kind, controls::ModalKind::kMessageBox);
    EXPECT_EQ(box.text, u"Contora could not create the Folders tab.");
    EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONWARNING));
    DeleteBar();
    // The library is unloaded after the bar is gone, as windows may use its resources until then.
    FreeLibrary(Pointers().resources);
    Pointers().resources = real;
}

// Every key and value below a user key, as "key|value|type|bytes" lines in enumeration order.
std::vector<std::string> Subtree(HKEY root, const std::u16string& path) {
    // A missing key gives an empty list. Otherwise the key's values come first, followed by each
    // subkey's path and then that subkey's own lines, so two lists are equal when the trees have
    // the same keys, values, types and bytes in the same order.
    std::vector<std::string> lines;
    registry::ScopedKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return lines;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        // Both lengths are in and out parameters: each call overwrites them with the actual size,
        // so they are set afresh in every round. Otherwise a short name would shrink the room for
        // the next one.
        DWORD name_length = 256;
        BYTE data[2048];
        DWORD size = sizeof(data);
        DWORD type = 0;
        if (RegEnumValueW(key.get(), index, name, &name_length, nullptr, &type, data, &size) !=
            ERROR_SUCCESS)
            break;
        lines.push_back(U8(path) + "|" + U8(std::u16string(name, name_length)) + "|" +
                        std::to_string(type) + "|" +
                        std::string(reinterpret_cast<const char*>(data), size));
    }
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        DWORD name_length = 256;
        if (RegEnumKeyExW(key.get(), index, name, &name_length, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS)
            break;
        const std::u16string child = path + u"\\" + std::u16string(name, name_length);
        // The key gets a line of its own, so that a subkey without values is still noticed when it
        // appears or disappears.
        lines.push_back(U8(child));
        for (std::string& line : Subtree(root, child))
            lines.push_back(std::move(line));
    }
    return lines;
}

// A frame whose creation fails stores nothing: neither what it loaded (defaults for missing
// values, the home it derived, the fitted heights) nor what its destruction saved.
TEST_F(ContoraFrameTest, AFailedCreationLeavesTheStoredStateAsItWas) {
    // Each of these values is one that loading would replace: a tab that is not available, a
    // height that counts as missing and a string where a number is expected. Writing the loaded
    // state back would therefore change the snapshot.
    StoreState("\"Mode\"=dword:00000004\n\"PaletteHt\"=dword:ffffffff\n\"Preview\"=\"off\"\n");
    Import(
        "[HKEY_CURRENT_USER\\$U\\NordwickApps\\VrelCT\\History\\Finder\\Last State]\n"
        "\"Last Location\"=\"C:\\\\Parts\"\n");
    const std::u16string history = m_userPath + u"\\NordwickApps\\VrelCT\\History";
    const std::vector<std::string> before = Subtree(HKEY_CURRENT_USER, history);
    // A missing key also yields an empty list, so without this check two empty snapshots would
    // compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    const auto path = fs::HostPathToWindows(FRAME_TEST_RES_PATH);
    ASSERT_TRUE(path);
    const HINSTANCE real = Pointers().resources;
    Pointers().resources = LoadLibraryW(path->c_str());
    ASSERT_NE(Pointers().resources, nullptr);
    EXPECT_EQ(MakeBar(), nullptr);
    DeleteBar();
    FreeLibrary(Pointers().resources);
    Pointers().resources = real;
    // The comparison comes after DeleteBar because saving is part of destruction; an earlier look
    // would miss a write made there.
    EXPECT_EQ(Subtree(HKEY_CURRENT_USER, history), before);

    // A frame that was made still writes its state when it goes.
    ASSERT_NE(MakeFrame(), nullptr);
    DeleteBar();
    EXPECT_NE(Subtree(HKEY_CURRENT_USER, history), before);
}

TEST_F(ContoraFrameTest, ExtensionObjectsAreKeptOnceAndReleasedWithTheFrame) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CountedObject first;
    CountedObject second;
    EXPECT_TRUE(frame->RegisterExtensionObject(&first));
    // The second registration is refused without taking another reference, which is why the count
    // below is 2 and not 3. A null object is refused as well and adds no entry.
    EXPECT_FALSE(frame->RegisterExtensionObject(&first));
    EXPECT_TRUE(frame->RegisterExtensionObject(&second));
    EXPECT_FALSE(frame->RegisterExtensionObject(nullptr));
    EXPECT_EQ(frame->ExtensionObjects().size(), 2u);
    EXPECT_EQ(first.m_count, 2u);
    EXPECT_EQ(second.m_count, 2u);
    // The frame releases the objects as it is destroyed, so it has to go while both are still in
    // scope.
    DeleteBar();
    EXPECT_EQ(first.m_count, 1u);
    EXPECT_EQ(second.m_count, 1u);
}

// Extensions reach the palette through the browser the frame publishes; once the frame is
// gone the browser reaches nothing and is no longer handed out.
TEST_F(ContoraFrameTest, TheFramePublishesItsContentBrowserAndWithdrawsItWhenItGoes) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    VrCtContentBrowser* browser = frame->ContentBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(content::PublishedBrowser(), browser);
    EXPECT_EQ(browser->Frame(), frame);
    browser->AddRef();  // an extension's reference that outlives the frame
    DeleteBar();
    EXPECT_EQ(content::PublishedBrowser(), nullptr);
    EXPECT_EQ(browser->Frame(), nullptr);
    LONG index = 0;
    // The browser outlives its frame here, so a call has to fail with an error instead of reaching
    // for the palette.
    EXPECT_EQ(browser->GetCurrentViewIndex(&index), E_FAIL);
    browser->Release();
}

TEST_F(ContoraFrameTest, ForgettingAPathTakesItOutOfBothHistoryLists) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CVrCtCoolbar* toolbar = frame->MainToolbar();
    // Seeding sets the current location, and each push moves the previous one to the back list.
    // After the four pushes the list holds A, Plan, B and plan, with C current.
    toolbar->SeedHistory(0, u"C:\\A");
    toolbar->PushLocation(1, u"D:\\Plan.dwg");
    toolbar->PushLocation(0, u"C:\\B");
    toolbar->PushLocation(1, u"d:\\plan.DWG");
    toolbar->PushLocation(0, u"C:\\C");
    ASSERT_EQ(toolbar->BackList().size(), 4u);
    // The spelling differs in case from both stored entries, yet both must go. The remaining
    // entries keep their order and the current location is not touched.
    frame->ForgetHistoryPath(u"D:\\PLAN.dwg");
    ASSERT_EQ(toolbar->BackList().size(), 2u);
    EXPECT_EQ(toolbar->BackList()[0].second, u"C:\\A");
    EXPECT_EQ(toolbar->BackList()[1].second, u"C:\\B");
    EXPECT_EQ(toolbar->CurrentLocation().second, u"C:\\C");
}

TEST_F(ContoraFrameTest, TheOnlineHolderReadsTheAdministratorsSwitch) {
    struct Case {
        const char* value;
        bool enabled;
    };
    const Case cases[] = {
        {"\"EnableContora\"=dword:00000001\n", true},
        {"\"EnableContora\"=dword:00000000\n", false},
        {"\"EnableContora\"=dword:00000002\n", false},
        {"\"EnableContora\"=\"1\"\n", false},  // a string is not the switch
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The key is removed before each case, as importing adds values and would leave the
        // previous case's switch in place.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (m_productPath + u"\\Kovrik").c_str());
        Import(std::string("[HKEY_LOCAL_MACHINE\\$P\\Kovrik\\Contora]\n") + c.value);
        EXPECT_EQ(VrCtOnlineTabHolder(m_productPath).Enabled(), c.enabled);
    }
}

TEST_F(ContoraFrameTest, AFavoritesFolderIsMadeInsideTheShellFavorites) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const CString folder = frame->FavoritesFolder();
    // Nine characters are the backslash and the eight letters of the name, so a folder whose name
    // merely ends in those letters does not match.
    EXPECT_TRUE(folder.Right(9) == CString(u"\\Nordwick")) << U8(folder.GetString());
    EXPECT_NE(GetFileAttributesW(folder), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(frame->SmallImages(), nullptr);
    EXPECT_NE(frame->LargeImages(), nullptr);
}

TEST_F(ContoraFrameTest, ThePlacementGoesToTheRegistryAtDestructionAndComesBackNextStart) {
    StoreState("\"TitleBarLocation\"=\"left\"\n\"AutoRollUp\"=\"off\"\n");
    {
        CVrCtContentBar* bar = MakeBar();
        ASSERT_NE(bar, nullptr);
        // The stored side is confirmed first, so the later right side can come from nothing but
        // the change made here.
        EXPECT_EQ(bar->TitleBarLocation(), kNwUiTitleBarLeft);
        ASSERT_TRUE(bar->DockControlBar(CBRS_ALIGN_RIGHT));
        bar->SetDockedWidth(310);
        bar->SetTitleBarLocation(kNwUiTitleBarRight);
        bar->SetAutoRollup(TRUE);
        m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
        Pump();
        bar->GetContentFrame()->SendMessage(WM_COMMAND, CVrCtContentFrame::kFirstTabCommand + 3);
        // Closed, then deleted as shut-down deletes it.
        bar->SendMessage(WM_CLOSE);
        Pump();
        DeleteBar();
    }
    // The state is read once the bar is deleted, because the placement is written during
    // destruction. Each value was changed above to something other than its starting point.
    const VrCtPaletteState stored = ReadStoredState();
    EXPECT_TRUE(stored.m_docked);
    EXPECT_EQ(stored.m_dockFlag, static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(stored.m_dockWidth, 310);
    EXPECT_EQ(stored.m_titleBarLocation, u"right");
    EXPECT_EQ(stored.m_autoRollUp, u"on");
    EXPECT_EQ(stored.m_activeTab, 3);

    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsDocked());
    // These are the sides on which docking is allowed, not the side in use: 0x5000 combines
    // CBRS_ALIGN_LEFT, 0x1000, with CBRS_ALIGN_RIGHT, 0x4000.
    EXPECT_EQ(bar->GetDockStyle() & CBRS_ALIGN_ANY, 0x5000u);
    EXPECT_EQ(bar->GetDockedWidth(), 310);
    EXPECT_EQ(bar->TitleBarLocation(), kNwUiTitleBarRight);
    EXPECT_TRUE(bar->GetAutoRollup());
    EXPECT_EQ(bar->GetContentFrame()->CurrentTab(), 3);
}

TEST_F(ContoraFrameTest, AFloatingSetComesBackAtItsRectangle) {
    StoreState(kEmptyState);
    {
        CVrCtContentBar* bar = MakeBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->FloatControlBar(CRect(120, 80, 420, 580)));
        m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
        Pump();
        DeleteBar();
    }
    const VrCtPaletteState stored = ReadStoredState();
    EXPECT_FALSE(stored.m_docked);
    // The stored rectangle is the reference, not the one passed to FloatControlBar. Here it needs
    // to be non-empty, and the next start must reproduce it exactly.
    const CRect rect(stored.m_paletteRect);
    EXPECT_FALSE(rect.IsRectEmpty());

    CVrCtContentBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsDocked());
    EXPECT_EQ(bar->GetFullRect(), rect);
}

TEST_F(ContoraFrameTest, TheMinimumSizeHoldsTheFirstTabAndThreeTreeRows) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CSize before_creation;
    // A frame without windows has no tab or tree to measure, so it answers with a fixed 100 x 100
    // instead of asking controls that do not exist.
    CVrCtContentFrame bare;
    bare.GetMinimumSize(before_creation);
    EXPECT_EQ(before_creation, CSize(100, 100));  // no windows yet

    CRect first_tab;
    ASSERT_TRUE(frame->TabStrip()->GetItemRect(0, &first_tab));
    CRect tabs_client;
    frame->TabStrip()->GetClientRect(&tabs_client);
    CRect toolbar_client;
    frame->MainToolbar()->GetClientRect(&toolbar_client);
    CVrCtTreeCtrl* tree = frame->CurrentView()->GetTree();
    ASSERT_NE(tree, nullptr);
    const int item_height = static_cast<int>(tree->SendMessage(TVM_GETITEMHEIGHT));
    ASSERT_GT(item_height, 0);
    CSize size;
    frame->GetMinimumSize(size);
    EXPECT_EQ(size.cx, first_tab.Width() + 34);
    // The height is the sum of strip, toolbar, three tree rows, 19 pixels and the scroll bar
    // metric. With heights of 22 and 26, rows of 16 and a metric of 17 that is 22 + 26 + 48 + 19 +
    // 17 = 132.
    EXPECT_EQ(size.cy, tabs_client.Height() + toolbar_client.Height() + 3 * item_height + 19 +
                           GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ContoraFrameTest, TooltipsAreTheStringOfTheControlsId) {
    StoreState(kEmptyState);
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    NMTTDISPINFOW request{};
    request.hdr.idFrom = 1042;
    request.hdr.code = TTN_NEEDTEXTW;
    LRESULT result = 1;
    // The handler is called directly, so no tooltip control has to appear. It copies the text into
    // the request's own buffer, and the control id doubles as the string id.
    ASSERT_TRUE(frame->OnToolTipText(1042, &request.hdr, &result));
    EXPECT_EQ(std::u16string(request.szText), u"Nordwick Tarvo design content");
    request.hdr.idFrom = 7;  // no string of that id
    // An id without a string must be reported as not handled, not answered with the text left in
    // the buffer by the previous request.
    EXPECT_FALSE(frame->OnToolTipText(7, &request.hdr, &result));
}

}  // namespace
}  // namespace contora::testing
