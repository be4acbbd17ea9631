// The show, close and navigate commands of the real module, typed at a headless host's
// command line.
#include "host/module_test_support.h"
#include "vrelion/ui/dock_control_bar.h"
#include "win/sys_metrics.h"

namespace contora::testing {
namespace {

// Loads the module into a new host for each test. The main frame is a choice of the test, because
// one of them checks what a show does without it.
class ContoraCommandsTest : public ModuleTest {
protected:
    void Start(bool main_frame) {
        StartHost({.main_frame = main_frame});
        ASSERT_TRUE(LoadModule()) << NewOutput();
        // Drops what the load printed, so that later checks see a command's own output.
        NewOutput();
    }
    // The states recorded from index start on. A test takes the size first and passes it here,
    // which hides earlier changes; start must not exceed the number recorded.
    std::vector<int> StatesSince(std::size_t start) const {
        return {m_states.Values().begin() + start, m_states.Values().end()};
    }
};

TEST_F(ContoraCommandsTest, CloseBeforeAnyShowReportsHidden) {
    Start(true);
    // Reports shown although no palette exists, so the 0 expected below can only come from the
    // close command.
    VCTSetState(1);
    const std::size_t before = m_states.Values().size();
    Type(u"CONTORACLOSE");
    EXPECT_EQ(StatesSince(before), std::vector<int>{0});
    EXPECT_EQ(FindPaletteSet(), nullptr);  // closing made nothing
}

TEST_F(ContoraCommandsTest, EveryShowNameShowsTheOneSetAndCloseOnlyHidesIt) {
    Start(true);
    HWND set = nullptr;
    // Each round shows and closes. The window of round one is kept in set, and rounds two and
    // three must bring back the same handle.
    for (const char16_t* name : {u"CONTORA", u"content", u"ContoraOpen"}) {
        SCOPED_TRACE(U8(name));
        Type(name);
        EXPECT_EQ(ShownState(), 1);
        const HWND shown = FindPaletteSet();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(IsWindowVisible(shown));
        if (set) {
            EXPECT_EQ(shown, set);  // the same set, not a new one
        }
        set = shown;

        Type(u"contoraclose");
        EXPECT_EQ(ShownState(), 0);
        EXPECT_TRUE(IsWindow(set));
        EXPECT_FALSE(IsWindowVisible(set));
    }
}

TEST_F(ContoraCommandsTest, WithNothingStoredTheSetFloatsAtTheDefaultRectangleOwnedByTheMainFrame) {
    Start(true);
    Type(u"CONTORA");
    const HWND set = FindPaletteSet();
    ASSERT_NE(set, nullptr);
    // With nothing stored, the set floats in a small frame that the main frame owns.
    const HWND floating_frame = GetParent(set);
    ASSERT_NE(floating_frame, nullptr);
    EXPECT_EQ(GetWindow(floating_frame, GW_OWNER), m_mainFrame);
    // FromHandlePermanent answers only an object that is lastingly attached to the window, not a
    // temporary wrapper, so the cast looks at the module's real bar.
    auto* bar = dynamic_cast<CNwUiDockControlBar*>(CWnd::FromHandlePermanent(set));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsDocked());
    EXPECT_EQ(bar->GetMainFrame()->GetSafeHwnd(), m_mainFrame);
    // 60% of the screen's width by half its height, centred.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // On a 1920 by 1080 screen: left is 960 - 1152 / 2 = 384, top is 540 - 270 = 270 and bottom is
    // 1080 - 270 = 810. The right edge stays 0 until the next statement.
    CRect expected(width / 2 - static_cast<int>(0.6 * width) / 2, height / 2 - height / 4, 0,
                   2 * (height / 2) - height / 4);
    // Worked out in floating point and cut once at the end. For 1920 it gives 960 + 1152 - 576 =
    // 1536; for 1366 it gives 683 + 819.6 - 409 = 1093.6, cut to 1093.
    expected.right = static_cast<int>(width / 2 + 0.6 * width - static_cast<int>(0.6 * width) / 2);
    CRect placed;
    ::GetWindowRect(floating_frame, &placed);
    EXPECT_EQ(placed, expected);
}

TEST_F(ContoraCommandsTest, WithoutAMainFrameShowShowsNothingAndTheNextShowTriesAgain) {
    Start(false);
    const std::size_t before = m_states.Values().size();
    Type(u"CONTORA");
    EXPECT_EQ(FindPaletteSet(), nullptr);
    EXPECT_TRUE(StatesSince(before).empty());  // not reported shown

    // The host already runs, so making the frame is not enough: UseMainFrame has to plug it in
    // together with its control bar layout.
    UseMainFrame(MakeMainFrame());
    Type(u"CONTORA");
    EXPECT_NE(FindPaletteSet(), nullptr);
    ASSERT_FALSE(StatesSince(before).empty());
    // The number of reports is left open; what counts is that none of them says hidden.
    for (int state : StatesSince(before))
        EXPECT_EQ(state, 1);
}

TEST_F(ContoraCommandsTest, ShutDownDeletesTheShownSetAndReportsHidden) {
    Start(true);
    Type(u"CONTORA");
    const HWND set = FindPaletteSet();
    ASSERT_NE(set, nullptr);
    // Sent straight to the entry point, so the host keeps running and its windows, variable and
    // command stack can still be asked.
    EXPECT_EQ(SendMessageToModule(VrRx::kQuitMsg, nullptr), VrRx::kRetOK);
    EXPECT_FALSE(IsWindow(set));
    EXPECT_EQ(ShownState(), 0);
    EXPECT_FALSE(GroupExists());
}

TEST_F(ContoraCommandsTest, TheHostsQuitWithTheSetShownDeletesItBeforeTheModuleGoes) {
    Start(true);
    Type(u"CONTORA");
    const HWND set = FindPaletteSet();
    ASSERT_NE(set, nullptr);
    // The recorder has to leave the editor while the host still exists; the flag then keeps
    // TearDown from removing it a second time.
    vredEditor()->removeReactor(&m_states);
    m_reactorAdded = false;
    m_host->Shutdown();
    EXPECT_FALSE(IsWindow(set));
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrame.vrx"), nullptr);
    // The frame belongs to the test, not to the module or the host, and TearDown destroys it.
    EXPECT_TRUE(IsWindow(m_mainFrame));
}

TEST_F(ContoraCommandsTest, NavigatePromptsWithTheRememberedPathAndDoesNothingForNoAnswer) {
    Start(true);
    // An empty line is still an answer. An empty queue is different: it cancels the prompt.
    m_answers.Add(u"");
    const std::string output = Type(u"vctnavigate");
    EXPECT_NE(output.find("Enter a path to go to <>: "), std::string::npos) << output;
    EXPECT_EQ(output.find("could not go"), std::string::npos) << output;
    EXPECT_EQ(ShownState(), 1);  // the palette is shown first
}

TEST_F(ContoraCommandsTest, NavigateWritesForwardSlashesAsBackslashes) {
    Start(true);
    // The spaces matter too: the message below must name the whole path, not the part before the
    // first space.
    m_answers.Add(u"C:/Data/Plans and sections/site.dxf");
    const std::string output = Type(u"vctnavigate");
    // No folders view yet: the navigation fails, naming the path it was given.
    EXPECT_NE(output.find("Contora could not go to C:\\Data\\Plans and sections\\site.dxf."),
              std::string::npos)
        << output;
    // The failed path is not remembered: the next prompt still has the old default.
    m_answers.Add(u"");
    EXPECT_NE(Type(u"vctnavigate").find("<>"), std::string::npos);
}

TEST_F(ContoraCommandsTest, NavigateTakesAnswersUpTo259CharactersAndTheHostRefusesLonger) {
    Start(true);
    // Three characters for the drive and backslash plus 256 letters make 259.
    const std::u16string longest = u"C:\\" + std::u16string(256, u'a');  // 259 characters
    m_answers.Add(longest + u"b");  // 260: refused by the host, which asks again
    m_answers.Add(longest);
    const std::string output = Type(u"vctnavigate");
    EXPECT_NE(output.find("could not go to " + U8(longest) + "."), std::string::npos) << output;
    // The letter b before the full stop would show that the longer answer had reached the
    // navigation.
    EXPECT_EQ(output.find(U8(longest) + "b."), std::string::npos);
}

TEST_F(ContoraCommandsTest, ACancelledNavigatePromptEndsSilently) {
    Start(true);
    const std::string output = Type(u"vctnavigate");  // no answer waits: the prompt cancels
    EXPECT_NE(output.find("Enter a path to go to"), std::string::npos);
    EXPECT_EQ(output.find("could not go"), std::string::npos) << output;
}

TEST_F(ContoraCommandsTest, NavigateHasFunctionHelpUnderItsOwnName) {
    Start(true);
    // Typed at the path prompt itself; the empty answer after it ends the prompt once the help was
    // printed.
    m_answers.Add(u"'HELP");
    m_answers.Add(u"");
    const std::string output = Type(u"vctnavigate");
    // No help viewer: the host prints the topic it would show.
    EXPECT_NE(output.find("Help: topic \"vctnavigate\""), std::string::npos) << output;
}

TEST_F(ContoraCommandsTest, CustomNavigateWithoutACustomTabSaysSoWithoutAsking) {
    Start(true);
    // Queued as bait: it must still be waiting at the end, which proves that no prompt took it.
    m_answers.Add(u"C:/Data");
    const std::string output = Type(u"vctnavigatecustom");
    EXPECT_NE(output.find("No application provides a custom tab."), std::string::npos);
    EXPECT_EQ(output.find("Enter a path"), std::string::npos);
    EXPECT_EQ(m_answers.Remaining(), 1u);  // nothing asked
    EXPECT_EQ(ShownState(), 1);
}

}  // namespace
}  // namespace contora::testing
