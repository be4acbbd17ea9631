// What the user interface plugs in, and what the host does when nothing is plugged in: its
// windows and control bars, the file dialog, help, the online search; the file status and the
// string loader.
#include <gtest/gtest.h>

#include "fs/attributes.h"
#include "fs/files.h"
#include "test_support.h"
#include "vrelion/core/ui_hooks.h"
#include "win/styles.h"
#include "win/testing.h"
#include "win/window.h"
#include "win/window_class.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;

// Gives each test a started host, an empty window system and a command line that reads its input
// from m_answers.
class HostUiHooksTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Comes before StartHost, so the host starts with no window or class of an earlier test
        // around.
        win::ResetWindowSystemForTesting();
        StartHost();
        Line().SetLineSource(&m_answers);
        // Reads off what start-up printed, so that a test can compare NewOutput with an exact
        // text.
        NewOutput();
    }
    void TearDown() override {
        HostTest::TearDown();
        win::ResetWindowSystemForTesting();
    }
    // The chosen file, or "(cancel)".
    std::string AskFile(const WCHAR* title, const WCHAR* default_name, const WCHAR* extensions,
                        int flags) {
        // Starts as null so that the check below can tell that a result buffer comes with RTNORM
        // and with no other status.
        resbuf* chosen = nullptr;
        const int status =
            vredGetFileNavDialog(title, default_name, extensions, u"TestDialog", flags, &chosen);
        // U8 makes a copy of the path, which has to happen before vrutRelRb releases the buffer
        // that holds it.
        std::string answer = status == RTNORM ? U8(chosen->resval.rstring) : "(cancel)";
        EXPECT_EQ(status == RTNORM, chosen != nullptr);
        vrutRelRb(chosen);
        return answer;
    }
    // The command line gets this object's address. As a member of the derived class it is
    // destroyed before the base's members, so nothing may ask for a line once TearDown is over.
    QueuedLineSource m_answers;
};

// A plain window; the class is registered again after each reset of the window system.
HWND MakeWindow(DWORD style, HWND parent) {
    WNDCLASSW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"HostTestWindow";
    // From the second call in a test on, the class already exists and registering fails; the
    // result is ignored because the first registration still serves.
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"HostTestWindow", u"", style, 0, 0, 100, 100, parent, nullptr,
                                  nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

TEST_F(HostUiHooksTest, TheWindowsTheUserInterfaceSetAreTheOnesModulesGet) {
    EXPECT_EQ(vredGetVrelFrame(), nullptr);
    EXPECT_EQ(vredShowControlBar(nullptr, TRUE, FALSE), FALSE);  // no frame yet
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, frame);
    HWND command_line = MakeWindow(WS_CHILD | WS_VISIBLE, frame);
    SetMainFrame(frame);
    SetDrawingView(view);
    SetDockedCommandLine(command_line);
    EXPECT_EQ(vredGetVrelFrame(), frame);
    // Two exported functions answer with the one window given to SetMainFrame, so both are
    // checked.
    EXPECT_EQ(vdsw_vrelMainWnd(), frame);
    EXPECT_EQ(vredGetVrelDwgView(), view);
    EXPECT_EQ(vredGetVrelDockCmdLine(), command_line);
    EXPECT_NE(vredGetVrelResourceInstance(), nullptr);
}

// The executable makes its windows before the host starts, because the modules loaded at
// start-up ask for them; what it plugs in then goes to the next host, once.
TEST_F(HostTest, WindowsPluggedInBeforeTheStartGoToTheStartingHostOnly) {
    // The plain HostTest fixture is used because HostUiHooksTest starts a host in SetUp, before
    // anything could be plugged in. The test therefore resets the window system itself, here and
    // at its end.
    win::ResetWindowSystemForTesting();
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    SetMainFrame(frame);
    SetHelpViewer([](std::u16string_view, std::u16string_view, int) { return true; });
    StartHost();
    EXPECT_EQ(vdsw_vrelMainWnd(), frame);
    EXPECT_EQ(vredHelp(u"", u"topic", 0), RTNORM);
    // Looks for the topic instead of expecting no output, because nothing has read off the
    // start-up text in this test.
    EXPECT_EQ(NewOutput().find("topic"), std::string::npos);  // the viewer showed it

    // The frame window still exists here, so the null main window below comes from the hand-over
    // being used up and not from a destroyed window.
    m_host.reset();
    StartHost();
    EXPECT_EQ(vdsw_vrelMainWnd(), nullptr);
    win::ResetWindowSystemForTesting();
}

TEST_F(HostUiHooksTest, ControlBarsShowAndHideNowOrAtTheNextLayoutPass) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    // Made without WS_VISIBLE so that showing it changes something. The frame has to be visible
    // too, since IsWindowVisible is false for a child of a hidden parent.
    HWND bar = MakeWindow(WS_CHILD, frame);
    SetMainFrame(frame);
    EXPECT_TRUE(vredShowControlBar(bar, TRUE, FALSE));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(vredShowControlBar(bar, FALSE, TRUE));
    EXPECT_TRUE(IsWindowVisible(bar));  // delayed
    // The idle pass carries out the delayed hide; until then the bar keeps its state.
    m_host->OnIdle();
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_FALSE(vredShowControlBar(reinterpret_cast<HWND>(0x1234), TRUE, FALSE));

    // A user interface with docking does the layout itself.
    struct Layout : ControlBarHost {
        void ShowControlBar(HWND b, bool show, bool delay) override {
            calls += (show ? "show" : "hide") + std::string(delay ? " later" : "") + "\n";
            EXPECT_NE(b, nullptr);
        }
        void RecalcLayout() override { calls += "layout\n"; }
        std::string calls;
    } layout;
    SetControlBarHost(&layout);
    vredShowControlBar(bar, TRUE, FALSE);
    vredShowControlBar(bar, FALSE, TRUE);
    vredRecalcFrameLayout();
    // The delayed hide is recorded without a call to OnIdle: the delay is passed on to the
    // plugged-in object, which decides when to act.
    EXPECT_EQ(layout.calls, "show\nhide later\nlayout\n");
    // The object is a local of this test and TearDown runs after it is gone, so it has to be
    // unplugged here.
    SetControlBarHost(nullptr);
}

TEST_F(HostUiHooksTest, TheFileDialogIsAPromptWithoutAUserInterface) {
    testing::WriteFile(m_folder.File("plan.dxf"), "0\nEOF\n");
    const std::string folder = U8(m_folder.Windows());
    // Open: the file must exist; a name without suffix gets the first one.
    m_answers.Add(m_folder.Windows("missing.dxf"));
    // The first answer is refused with a message and the prompt comes again, so one call uses both
    // answers. The quotes are dropped and the first of "dxf;dwg" is added: "plan" becomes
    // plan.dxf.
    m_answers.Add(u"\"" + m_folder.Windows("plan") + u"\"");
    EXPECT_EQ(AskFile(u"Pick a drawing", u"", u"dxf;dwg", 0), folder + "\\plan.dxf");
    EXPECT_NE(NewOutput().find("The file " + folder + "\\missing.dxf does not exist.\n"),
              std::string::npos);
    // The default as a file: Enter takes it.
    m_answers.Add(u"");
    EXPECT_EQ(AskFile(u"Pick", m_folder.Windows("plan.dxf").c_str(), u"dxf", 0),
              folder + "\\plan.dxf");
    EXPECT_NE(NewOutput().find("Pick <" + folder + "\\plan.dxf>: \n"), std::string::npos);
    // The default as a folder (flag 16): names are in it.
    m_answers.Add(u"plan.dxf");
    EXPECT_EQ(AskFile(u"Pick", m_folder.Windows().c_str(), u"dxf", 16), folder + "\\plan.dxf");
    // Save (flag 1): a new name is fine; an existing one is asked about unless flag 32.
    m_answers.Add(u"new.dxf");
    EXPECT_EQ(AskFile(u"Save", m_folder.Windows().c_str(), u"dxf", 1 | 16), folder + "\\new.dxf");
    // One call uses these four answers: the name, "n" to the replace question, the name again
    // because the refusal returns to the file prompt, and "yes". Each case must use up its
    // answers, or the next one would read what is left.
    m_answers.Add(m_folder.Windows("plan.dxf"));
    m_answers.Add(u"n");
    m_answers.Add(m_folder.Windows("plan.dxf"));
    m_answers.Add(u"yes");
    EXPECT_EQ(AskFile(u"Save", u"", u"dxf", 1), folder + "\\plan.dxf");
    EXPECT_NE(NewOutput().find("plan.dxf already exists. Replace it? [Yes/No] <No>: n\n"),
              std::string::npos);
    m_answers.Add(m_folder.Windows("plan.dxf"));
    EXPECT_EQ(AskFile(u"Save", u"", u"dxf", 1 | 32), folder + "\\plan.dxf");
    // A URL is taken as it is; a folder is not a file; no answer cancels.
    m_answers.Add(u"http://example.test/lib.dxf");
    EXPECT_EQ(AskFile(u"Pick", u"", u"dxf", 0), "http://example.test/lib.dxf");
    // The folder is refused and the prompt comes again; with no answer left in the queue, that
    // second prompt cancels.
    m_answers.Add(m_folder.Windows());
    EXPECT_EQ(AskFile(u"Pick", u"", u"dxf", 0), "(cancel)");
    EXPECT_NE(NewOutput().find(folder + " is a folder.\n"), std::string::npos);
    EXPECT_EQ(vredGetFileNavDialog(u"x", u"", u"dxf", u"d", 0, nullptr), RTERROR);
}

TEST_F(HostUiHooksTest, TheUserInterfacesFileDialogGetsTheRequest) {
    SetFileDialogProvider([](const FileDialogRequest& request) -> std::optional<std::u16string> {
        // Any other request gets no file, which the caller sees as a cancelled dialog; the second
        // call below, with flags 0, takes this way.
        if (request.dialog_name != u"TestDialog" || request.flags != 80)
            return std::nullopt;
        // Joins the two fields so that one comparison shows both arrived: "C:\lib" and "dwg" give
        // "C:\lib\dwg".
        return std::u16string(request.default_name) + u"\\" + std::u16string(request.extensions);
    });
    EXPECT_EQ(AskFile(u"Load", u"C:\\lib", u"dwg", 80), "C:\\lib\\dwg");
    EXPECT_EQ(AskFile(u"Load", u"C:\\lib", u"dwg", 0), "(cancel)");
}

TEST_F(HostUiHooksTest, HelpAndTheOnlineSearchWithAndWithoutAViewer) {
    EXPECT_EQ(vredHelp(nullptr, u"VCTenterWindow", 0), RTNORM);
    EXPECT_EQ(NewOutput(), "Help: topic \"VCTenterWindow\" of " +
                               U8(vrdbHostApplicationServices()->getProgramFolder()) +
                               "Help\\vrelion.chm\n");
    // The space turns into %20 and the ampersand into %26; a bare ampersand would end the q
    // parameter after "door ".
    EXPECT_EQ(vredTarvo(u"door & window"), RTNORM);
    EXPECT_EQ(NewOutput(),
              "Online design-content search: "
              "http://tarvo.nordwick.example/search?q=door%20%26%20window\n");
    std::string opened;
    SetWebPageOpener([&](std::u16string_view url) {
        opened = U8(url);
        return true;
    });
    SetHelpViewer([](std::u16string_view, std::u16string_view topic, int) {
        return topic == u"SearchDialog";
    });
    EXPECT_EQ(vredTarvo(u""), RTNORM);
    EXPECT_EQ(opened, "http://tarvo.nordwick.example/search?q=");
    EXPECT_EQ(vredHelp(u"x.chm", u"SearchDialog", 0), RTNORM);
    // A viewer that returns false makes the call fail; the host does not fall back to printing the
    // topic.
    EXPECT_EQ(vredHelp(u"x.chm", u"Elsewhere", 0), RTERROR);
    EXPECT_EQ(NewOutput(), "");
}

TEST_F(HostUiHooksTest, FileStatusTellsExistenceTimesAndSize) {
    testing::WriteFile(m_folder.File("lib.dxf"), std::string(1234, 'x'));
    VrUt::FileStatus status{};
    ASSERT_TRUE(VrUt::GetFileStatus(m_folder.Windows("lib.dxf").c_str(), &status));
    EXPECT_EQ(status.size, 1234u);
    EXPECT_EQ(status.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The high half of a FILETIME grows by one about every 429 seconds (2^32 steps of 100 ns)
    // counted from 1601, so it is not zero for a present-day file.
    EXPECT_NE(status.lastWriteTime.dwHighDateTime, 0u);
    EXPECT_TRUE(base::EqualsNoCase(status.fullName, m_folder.Windows("lib.dxf")));
    EXPECT_TRUE(VrUt::GetFileStatus(m_folder.Windows("LIB.DXF").c_str(), nullptr));  // any case
    EXPECT_TRUE(VrUt::GetFileStatus(m_folder.Windows().c_str(), &status));
    // The same structure held the plain file's attributes before, so this also shows that they are
    // overwritten.
    EXPECT_NE(status.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(VrUt::GetFileStatus(m_folder.Windows("gone.dxf").c_str(), &status));
    // Read directly after the failing call, since another system call could change the last error.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // lib.dxf would match this pattern, so the call has to refuse wildcards and not search with
    // them.
    EXPECT_FALSE(VrUt::GetFileStatus((m_folder.Windows() + u"\\*.dxf").c_str(), &status));
    EXPECT_FALSE(VrUt::GetFileStatus(u"", &status));
}

HINSTANCE g_current_resources = nullptr;
HINSTANCE CurrentResources() {
    return g_current_resources;
}

TEST_F(HostUiHooksTest, TheStringLoaderReadsTheCurrentSourceThenTheHostsResources) {
    CVrUiStringExp text;
    ASSERT_TRUE(text.LoadString(1));
    EXPECT_EQ(text.str(), u"Vrelion");
    // The failed load also empties the text, which still held "Vrelion".
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_TRUE(text.IsEmpty());
    // The framework's current source comes first; a string it lacks comes from the host's.
    HMODULE other = LoadLibraryW(
        testing::WindowsPathOf(std::filesystem::path(VRELION_PROGRAM_DIR) / "VrelionRes.dll")
            .c_str());
    ASSERT_NE(other, nullptr);
    g_current_resources = other;
    SetResourceSourceQuery(CurrentResources);
    ASSERT_TRUE(text.LoadString(2));
    EXPECT_EQ(text.str(), u"Vrelion 19.0");
    FreeLibrary(other);
    // The query stays plugged in, so without this the next load would use the module just freed.
    g_current_resources = nullptr;
    EXPECT_TRUE(text.LoadString(3));
    EXPECT_EQ(std::u16string(text), u"Nordwick");
    // A null module fails at once, without turning to the host's resources as the one-argument
    // form does.
    EXPECT_FALSE(text.LoadString(nullptr, 1));
}

}  // namespace
}  // namespace vrelion
