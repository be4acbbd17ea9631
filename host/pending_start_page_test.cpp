// The start page's hand-over to the folder navigate command, run in-process on this binary's
// own copy of the module's code (the start page's exports are not part of the module yet).
#include "host/module_state.h"
#include "host/module_test_support.h"
#include "host/navigation.h"
#include "palette/module_pointers.h"

namespace contora::testing {
namespace {

// Each test begins and ends with a newly built ModuleState, so a remembered or pending path set by
// one cannot reach the next.
class ContoraPendingStartPageTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        StartHost({});
        // Filled in by hand because these tests call the navigate code directly and never run
        // StartUp, which otherwise sets this handle.
        Pointers().resources =
            LoadLibraryW(WindowsPathOf(kProgramDir / "VrCtFrameRes.dll").c_str());
        ASSERT_NE(Pointers().resources, nullptr);
        State() = ModuleState{};
    }
    void TearDown() override {
        FreeLibrary(Pointers().resources);
        Pointers().resources = nullptr;
        State() = ModuleState{};
        ModuleTest::TearDown();
    }
    // The first NewOutput call drops what was printed earlier, so the result holds only what this
    // one command wrote.
    std::string Navigate() {
        NewOutput();
        NavigateInFolders();
        return NewOutput();
    }
};

TEST_F(ContoraPendingStartPageTest, APendingPathIsUsedOnceWithoutAPromptAndIsNotRemembered) {
    State().last_navigate_path = u"C:\\Before";
    SetPendingStartPagePath(u"C:/Symbols/Library one");
    // Queued but not wanted yet: a prompt in the first run would consume it, so one remaining
    // answer proves that none was read. The second run then takes it.
    m_answers.Add(u"C:/Typed");

    const std::string output = Navigate();
    EXPECT_EQ(output.find("Enter a path"), std::string::npos) << output;
    // The failure message names the path that was tried, which shows that the slashes became
    // backslashes before the navigation.
    EXPECT_NE(output.find("could not go to C:\\Symbols\\Library one."), std::string::npos)
        << output;
    EXPECT_EQ(m_answers.Remaining(), 1u);
    EXPECT_FALSE(State().pending_start_page);
    EXPECT_TRUE(State().pending_start_page_path.empty());
    EXPECT_EQ(State().last_navigate_path, u"C:\\Before");

    // The next run asks again, with the remembered default.
    const std::string next = Navigate();
    EXPECT_NE(next.find("Enter a path to go to <C:\\Before>: "), std::string::npos) << next;
    EXPECT_NE(next.find("could not go to C:\\Typed."), std::string::npos) << next;
}

TEST_F(ContoraPendingStartPageTest, AnEmptyPendingPathDoesNothingButIsConsumed) {
    // The flag, not the path's text, marks a waiting start page, so an empty path still skips the
    // prompt and returns before any message.
    SetPendingStartPagePath(u"");
    const std::string output = Navigate();
    EXPECT_EQ(output, "");
    EXPECT_FALSE(State().pending_start_page);
}

TEST_F(ContoraPendingStartPageTest, AnEmptyAnswerGoesToTheRememberedPath) {
    State().last_navigate_path = u"C:\\Remembered\\Folder";
    m_answers.Add(u"");
    const std::string output = Navigate();
    EXPECT_NE(output.find("<C:\\Remembered\\Folder>"), std::string::npos) << output;
    EXPECT_NE(output.find("could not go to C:\\Remembered\\Folder."), std::string::npos) << output;
    EXPECT_EQ(State().last_navigate_path, u"C:\\Remembered\\Folder");
}

}  // namespace
}  // namespace contora::testing
