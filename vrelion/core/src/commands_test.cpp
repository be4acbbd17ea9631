// Commands through the command stack and the command line of a running host: TestApp's
// commands, the host's own, and handlers of the test itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"
#include "vrelion/core/ui_hooks.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;

// Handlers are plain functions without arguments, so a count has to live outside them. SetUp sets
// it back to zero for each test.
int g_runs = 0;
void CountRun() {
    ++g_runs;
}
// The exception's text is expected to turn up in the message that the dispatcher prints for the
// failed command.
void Throwing() {
    throw std::runtime_error("out of paper");
}
// Ignores what the prompts return and ends normally. A test that supplies one answer thus leaves
// the second prompt cancelled, and the command must still be reported as cancelled, because the
// dispatcher asks the invocation and not the handler.
void AskTwice() {
    WCHAR answer[16];
    vredGetString(0, u"First: ", answer, 16);
    vredGetString(0, u"Second: ", answer, 16);
}

class HostCommandsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        g_runs = 0;
        // Prompts take their answers from this queue, so a test adds the answers before it submits
        // the command that asks for them.
        Line().SetLineSource(&m_answers);
        // Reading the output drops what the start of the host printed. The tests compare exact
        // text, so anything left over would break them.
        NewOutput();
    }
    // The assertion leaves only this helper when loading fails; the calling test goes on. The last
    // line discards what loading printed.
    void LoadTestApp() {
        ASSERT_TRUE(vrrxLoadModule(
            testing::WindowsPathOf(std::filesystem::path(VRELION_TEST_MODULES_DIR) / "TestApp.vrx")
                .c_str(),
            true));
        NewOutput();
    }
    VrEdCommandStack& Stack() {
        return *vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
    }
    QueuedLineSource m_answers;
};

// Five spellings of two names must reach one command, so the module's own counter ends at 5. The
// last check shows that a local name is not found among the global ones.
TEST_F(HostCommandsTest, EitherNameInAnyLetterCaseRunsTheCommand) {
    LoadTestApp();
    for (const char16_t* typed : {u"TestCount", u"TESTCOUNT", u"testcount", u"zaehlen", u"ZaEhLeN"})
        Line().Submit(typed);
    EXPECT_NE(NewOutput().find("[TestApp] count 5\n"), std::string::npos);
    EXPECT_EQ(Stack().lookupGlobalCmd(u"testcount"), Stack().lookupLocalCmd(u"ZAEHLEN"));
    EXPECT_EQ(Stack().lookupGlobalCmd(u"zaehlen"), nullptr);
}

// An answer from the line source is taken whole, with its space. Text typed after a command name
// is split off instead: "TestHello Grace" echoes just "TestHello", and "Grace" answers the first
// prompt.
TEST_F(HostCommandsTest, APromptTakesTheNextTypedLine) {
    LoadTestApp();
    m_answers.Add(u"Ada Lovelace");
    Line().Submit(u"hallo");
    EXPECT_EQ(NewOutput(), "Command: hallo\nYour name: Ada Lovelace\nHello, Ada Lovelace!\n");
    // On one line: the name after the command, as typed ahead.
    Line().Submit(u"TestHello Grace");
    EXPECT_EQ(NewOutput(), "Command: TestHello\nYour name: Grace\nHello, Grace!\n");
}

// With no line source the prompt has nothing to read, so it has to return RTCAN. The command
// prints the code it got, which tells a cancelled prompt from an empty answer.
TEST_F(HostCommandsTest, WithoutAnswerThePromptIsCancelledNotNormal) {
    LoadTestApp();
    Line().SetLineSource(nullptr);
    Line().Submit(u"hallo");
    EXPECT_EQ(NewOutput(), "Command: hallo\nYour name: *Cancel*\n[TestApp] no name (" +
                               std::to_string(RTCAN) + ")\n");
}

// The three answers are used up in turn by one prompt. 'zaehlen runs and the prompt is repeated,
// 'hallo is refused because it lacks the transparent flag and the prompt is repeated again, and
// Bob finally answers it.
TEST_F(HostCommandsTest, ATransparentCommandRunsAtAPromptAModalOneDoesNot) {
    LoadTestApp();
    m_answers.Add(u"'zaehlen");
    m_answers.Add(u"'hallo");
    m_answers.Add(u"Bob");
    Line().Submit(u"hallo");
    EXPECT_EQ(NewOutput(),
              "Command: hallo\nYour name: 'zaehlen\n[TestApp] count 1\n"
              "Your name: 'hallo\n** That command may not be invoked transparently **\n"
              "Your name: Bob\nHello, Bob!\n");
}

// Group names ignore letter case too. The second removal finds no group left, and the local name
// no longer leads to a command.
TEST_F(HostCommandsTest, RemovingTheGroupRemovesItsCommands) {
    LoadTestApp();
    EXPECT_EQ(Stack().removeGroup(u"testapp"), Vr::eOk);
    EXPECT_EQ(Stack().removeGroup(u"TESTAPP"), Vr::eKeyNotFound);
    Line().Submit(u"zaehlen");
    EXPECT_EQ(NewOutput(), "Command: zaehlen\nUnknown command \"zaehlen\".\n");
}

TEST_F(HostCommandsTest, AddCommandChecksItsArguments) {
    struct Case {
        const WCHAR* group;
        const WCHAR* global;
        const WCHAR* local;
        VrRxFunctionPtr handler;
        Vr::ErrorStatus expected;
    };
    // The rows share one command stack, so their order matters: the first row adds the command
    // that the second and third clash with. The fourth has the same names in another group and is
    // accepted.
    const Case cases[] = {
        {u"G", u"ONE", u"eins", CountRun, Vr::eOk},
        {u"g", u"one", u"other", CountRun, Vr::eDuplicateKey},  // same global, same group
        {u"G", u"TWO", u"EINS", CountRun, Vr::eDuplicateKey},   // same local name
        {u"H", u"ONE", u"eins", CountRun, Vr::eOk},             // another group may
        {u"G", u"two words", u"x", CountRun, Vr::eInvalidInput},
        {u"G", u"'quote", u"x", CountRun, Vr::eInvalidInput},
        {u"G", u"", u"x", CountRun, Vr::eInvalidInput},
        {nullptr, u"X", u"x", CountRun, Vr::eInvalidInput},
        {u"G", u"X", u"x", nullptr, Vr::eInvalidInput},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stack().addCommand(c.group, c.global, c.local, 0, c.handler), c.expected)
            << (c.global ? U8(c.global) : "");
}

// Both groups hold the same names. A lookup without a group finds the newer one, naming the group
// reaches the older one, and removing the newer group uncovers the older command again.
TEST_F(HostCommandsTest, TheMostRecentlyAddedGroupWins) {
    VrEdCommand* first = nullptr;
    VrEdCommand* second = nullptr;
    Stack().addCommand(u"OLDER", u"SAME", u"same", 0, CountRun, nullptr, -1, nullptr, &first);
    Stack().addCommand(u"NEWER", u"SAME", u"same", 0, AskTwice, nullptr, -1, nullptr, &second);
    EXPECT_EQ(Stack().lookupCmd(u"same"), second);
    EXPECT_EQ(Stack().lookupGlobalCmd(u"SAME", u"OLDER"), first);
    Stack().removeGroup(u"NEWER");
    EXPECT_EQ(Stack().lookupCmd(u"same"), first);
}

// The exception must stop at the dispatcher. The second command shows that the command line still
// works: its handler runs once, so g_runs is 1.
TEST_F(HostCommandsTest, ACommandThatThrowsIsReportedAndTheHostGoesOn) {
    Stack().addCommand(u"T", u"THROWS", u"throws", 0, Throwing);
    Stack().addCommand(u"T", u"COUNT", u"count", 0, CountRun);
    Line().Submit(u"throws");
    EXPECT_EQ(NewOutput(), "Command: throws\nThe command THROWS failed: out of paper\n");
    Line().Submit(u"count");
    EXPECT_EQ(g_runs, 1);
}

TEST_F(HostCommandsTest, EditorReactorsHearHowEachCommandEnds) {
    // Writes one line for each event, so a single string comparison checks the kind, the name and
    // the order of the events.
    struct Recorder : VrEditorReactor {
        void commandWillStart(const WCHAR* n) override { events += "start " + U8(n) + "\n"; }
        void commandEnded(const WCHAR* n) override { events += "ended " + U8(n) + "\n"; }
        void commandCancelled(const WCHAR* n) override { events += "cancelled " + U8(n) + "\n"; }
        void commandFailed(const WCHAR* n) override { events += "failed " + U8(n) + "\n"; }
        void unknownCommand(const WCHAR* n) override { events += "unknown " + U8(n) + "\n"; }
        std::string events;
    } recorder;
    vredEditor()->addReactor(&recorder);
    Stack().addCommand(u"T", u"COUNT", u"zaehle", 0, CountRun);
    Stack().addCommand(u"T", u"THROWS", u"throws", 0, Throwing);
    Stack().addCommand(u"T", u"ASK", u"ask", 0, AskTwice);
    m_answers.Add(u"one");
    Line().Submit(u"zaehle");  // reported by its global name
    Line().Submit(u"throws");
    Line().Submit(u"ask");  // the second prompt is cancelled
    Line().Submit(u"nothing");
    // The recorder is a local object and the editor holds its address, so it is taken out before
    // the test ends.
    vredEditor()->removeReactor(&recorder);
    EXPECT_EQ(recorder.events,
              "start COUNT\nended COUNT\nstart THROWS\nfailed THROWS\nstart ASK\ncancelled ASK\n"
              "unknown nothing\n");
}

TEST_F(HostCommandsTest, FunctionHelpShowsForTheRunningCommand) {
    LoadTestApp();
    std::vector<std::string> shown;
    SetHelpViewer([&](std::u16string_view file, std::u16string_view topic, int) {
        shown.push_back(U8(file) + "#" + U8(topic));
        return true;
    });
    // Typed at the prompt of the running command, so the help shown is that command's topic. The
    // prompt is then repeated and takes "Eve".
    m_answers.Add(u"'help");
    m_answers.Add(u"Eve");
    Line().Submit(u"hallo");
    Line().Submit(u"help");  // outside a command: the contents of the host's help
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "testapp.chm#TestHello");
    EXPECT_EQ(shown[1],
              U8(vrdbHostApplicationServices()->getProgramFolder()) + "Help\\vrelion.chm#");
    EXPECT_EQ(vredSetFunHelp(nullptr, u"x", u"y", 0), RTERROR);
}

TEST_F(HostCommandsTest, TheSessionStringOfADocumentRunsWhenTheCommandLineIsIdle) {
    LoadTestApp();
    // The new document becomes current. Text sent to it therefore goes straight into the queue of
    // the command line and not into the document's own queue.
    Line().Submit(u"NEW");
    VrApDocument* document = vrDocManagerPtr()->curDocument();
    NewOutput();
    EXPECT_EQ(vrDocManagerPtr()->sendStringToExecute(document, u"zaehlen\n", false, false, false),
              Vr::eOk);
    EXPECT_EQ(NewOutput(), "");  // not yet: it waits for the idle pass
    m_host->OnIdle();
    EXPECT_EQ(NewOutput(), "[TestApp] count 1\n");  // no echo
    // Same path with echo switched on: the command is printed this time, and "Zoe" after the space
    // answers its prompt.
    vrDocManagerPtr()->sendStringToExecute(document, u"hallo Zoe\n", false, false, true);
    m_host->OnIdle();
    EXPECT_EQ(NewOutput(), "Command: hallo\nYour name: Zoe\nHello, Zoe!\n");
}

}  // namespace
}  // namespace vrelion
