// System variables, their result buffers and the editor reactors' notification.
#include <gtest/gtest.h>

#include "fs/files.h"
#include "test_support.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;

// Writes each notification as a line of text, so that a test can compare the number, order and
// values of all of them in one string.
struct VariableRecorder : VrEditorReactor {
    void sysVarWillChange(const WCHAR* name) override { events += "will " + U8(name) + "\n"; }
    void sysVarChanged(const WCHAR* name, bool success) override {
        // Starts as RTNONE, so a failed read or a string variable is recorded as "?" and not as a
        // number.
        resbuf* value = vrutNewRb(RTNONE);
        vredGetVar(name, value);  // the new value is in place when the reactor hears it
        events += "changed " + U8(name) + (success ? "" : " failed") + " = " +
                  (value->restype == RTSHORT ? std::to_string(value->resval.rint) : "?") + "\n";
        vrutRelRb(value);
    }
    std::string events;
};

// Gives each test a started host, a recorder on its editor and a queue of answers for prompts.
class HostSystemVariablesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        vredEditor()->addReactor(&m_recorder);
        Line().SetLineSource(&m_answers);
        // Takes what was printed so far, so that a test's own call answers only the output it
        // caused.
        NewOutput();
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so it leaves the editor before the base class
        // tears down and the member is destroyed.
        if (vredEditor())
            vredEditor()->removeReactor(&m_recorder);
        HostTest::TearDown();
    }
    // Reads a variable the way a module does. The buffer starts as RTNONE, so the type check shows
    // that the call filled it in.
    short Short(const WCHAR* name) {
        resbuf* value = vrutNewRb(RTNONE);
        EXPECT_EQ(vredGetVar(name, value), RTNORM);
        EXPECT_EQ(value->restype, RTSHORT);
        const short result = value->resval.rint;
        vrutRelRb(value);
        return result;
    }
    VariableRecorder m_recorder;
    QueuedLineSource m_answers;
};

TEST_F(HostSystemVariablesTest, TheHostsVariablesHaveTheirTypesAndStartValues) {
    EXPECT_EQ(Short(u"VCTSTATE"), 0);
    EXPECT_EQ(Short(u"vctstate"), 0);  // names ignore letter case
    EXPECT_EQ(Short(u"CleanScreenState"), 0);
    EXPECT_EQ(Short(u"CEDISPLAY"), 1);
    resbuf* prefix = vrutNewRb(RTNONE);
    ASSERT_EQ(vredGetVar(u"TEMPPREFIX", prefix), RTNORM);
    ASSERT_EQ(prefix->restype, RTSTR);
    WCHAR temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // Asks Windows for the folder itself, since the expected text differs between machines.
    EXPECT_EQ(std::u16string(prefix->resval.rstring), std::u16string(temp, length));
    EXPECT_EQ(std::u16string(prefix->resval.rstring).back(), u'\\');
    vrutRelRb(prefix);  // frees the string with it (the sanitizer build checks)

    resbuf* unknown = vrutNewRb(RTNONE);
    EXPECT_EQ(vredGetVar(u"NOSUCHVAR", unknown), RTERROR);
    vrutRelRb(unknown);
    // A known name without a result buffer must be refused too.
    EXPECT_EQ(vredGetVar(u"VCTSTATE", nullptr), RTERROR);
}

// Three calls give three pairs of events. The second pair reports no new value, because 7 is
// stored as 1 and 1 was there already.
TEST_F(HostSystemVariablesTest, VctSetStateKeepsVctstateAndTellsTheReactors) {
    VCTSetState(1);
    EXPECT_EQ(Short(u"VCTSTATE"), 1);
    VCTSetState(7);  // any shown state is 1
    EXPECT_EQ(Short(u"VCTSTATE"), 1);
    VCTSetState(0);
    EXPECT_EQ(Short(u"VCTSTATE"), 0);
    EXPECT_EQ(m_recorder.events,
              "will VCTSTATE\nchanged VCTSTATE = 1\nwill VCTSTATE\nchanged VCTSTATE = 1\n"
              "will VCTSTATE\nchanged VCTSTATE = 0\n");
}

// The two refused answers change nothing: the prompt shows <1> all three times, and the reactor
// hears only of the 0 that was accepted.
TEST_F(HostSystemVariablesTest, TypingAVariableNameSetsItAndNotifiesTheEditorReactors) {
    m_answers.Add(u"2");     // out of range: asked again
    m_answers.Add(u"zero");  // not a number: asked again
    m_answers.Add(u"0");
    Line().Submit(u"cedisplay");
    EXPECT_EQ(Short(u"CEDISPLAY"), 0);
    EXPECT_EQ(NewOutput(),
              "Command: cedisplay\nEnter new value for CEDISPLAY <1>: 2\n"
              "Requires an integer from 0 to 1.\nEnter new value for CEDISPLAY <1>: zero\n"
              "Requires an integer from 0 to 1.\nEnter new value for CEDISPLAY <1>: 0\n");
    EXPECT_EQ(m_recorder.events, "will CEDISPLAY\nchanged CEDISPLAY = 0\n");
    // An empty answer keeps the value and tells nobody.
    m_recorder.events.clear();
    // The queued empty line is what pressing Enter at the prompt would give.
    m_answers.Add(u"");
    Line().Submit(u"CEDISPLAY");
    EXPECT_EQ(m_recorder.events, "");
    // On one line, as a script writes it.
    Line().Submit(u"CEDISPLAY 1");
    // No queued answer is left at this point, so the 1 came from the rest of the submitted line.
    EXPECT_EQ(Short(u"CEDISPLAY"), 1);
}

TEST_F(HostSystemVariablesTest, ReadOnlyVariablesShowTheirValue) {
    Line().Submit(u"VCTSTATE");
    Line().Submit(u"tempprefix");
    const std::string output = NewOutput();
    EXPECT_NE(output.find("VCTSTATE = 0 (read only)\n"), std::string::npos);
    // Only the start is compared, because the folder after the quote depends on the machine.
    EXPECT_NE(output.find("TEMPPREFIX = \""), std::string::npos);
    // Showing a value is not a set, so no reactor is told.
    EXPECT_EQ(m_recorder.events, "");
}

// Modules may not set this variable, but the host's own commands do, and the reactors hear of it.
// The events carry the name as the table spells it, however the command was typed.
TEST_F(HostSystemVariablesTest, TheCleanScreenCommandsSetCleanScreenState) {
    Line().Submit(u"CLEANSCREENON");
    EXPECT_EQ(Short(u"CleanScreenState"), 1);
    Line().Submit(u"cleanscreenoff");
    EXPECT_EQ(Short(u"CleanScreenState"), 0);
    EXPECT_EQ(m_recorder.events,
              "will CleanScreenState\nchanged CleanScreenState = 1\n"
              "will CleanScreenState\nchanged CleanScreenState = 0\n");
}

// The cases run in order on one host. The first two succeed and take CEDISPLAY from 1 to 0 and
// back to 1. The other six are refused for a value out of range, a wrong type, a read-only
// variable or an unknown name.
TEST_F(HostSystemVariablesTest, ModulesSetOnlyWhatMaySetWithAValueOfTheRightTypeAndRange) {
    struct Case {
        const WCHAR* name;
        short type;
        int value;
        int expected;
    };
    const Case cases[] = {
        {u"CEDISPLAY", RTSHORT, 0, RTNORM},  {u"CEDISPLAY", RTLONG, 1, RTNORM},
        {u"CEDISPLAY", RTSHORT, 2, RTERROR}, {u"CEDISPLAY", RTSHORT, -1, RTERROR},
        {u"CEDISPLAY", RTREAL, 1, RTERROR},  {u"VCTSTATE", RTSHORT, 1, RTERROR},
        {u"TEMPPREFIX", RTSTR, 0, RTERROR},  {u"NOSUCHVAR", RTSHORT, 1, RTERROR},
    };
    for (const Case& c : cases) {
        // A local buffer that does not come from vrutNewRb, so it must not be given to vrutRelRb.
        resbuf value{};
        value.restype = c.type;
        // The number goes into the member that belongs to the type, as Set reads rint for RTSHORT
        // and rlong for RTLONG.
        if (c.type == RTLONG)
            value.resval.rlong = c.value;
        else if (c.type == RTREAL)
            value.resval.rreal = c.value;
        else
            value.resval.rint = static_cast<short>(c.value);
        EXPECT_EQ(vredSetVar(c.name, &value), c.expected) << U8(c.name) << " " << c.value;
    }
    EXPECT_EQ(Short(u"CEDISPLAY"), 1);
    EXPECT_EQ(Short(u"VCTSTATE"), 0);
    // Two pairs for eight cases: a refused set must not even announce that a change is coming.
    EXPECT_EQ(m_recorder.events,
              "will CEDISPLAY\nchanged CEDISPLAY = 0\nwill CEDISPLAY\n"
              "changed CEDISPLAY = 1\n");
}

// Builds a string, a number and a string, so the release has to pass a buffer without a string and
// still free the one behind it.
TEST(HostResultBufferTest, RelRbFreesAWholeChainWithItsStrings) {
    resbuf* head = vrutNewRb(RTSTR);
    head->resval.rstring = vrutNewString(u"first");
    head->rbnext = vrutNewRb(RTSHORT);
    head->rbnext->rbnext = vrutNewRb(RTSTR);
    head->rbnext->rbnext->resval.rstring = vrutNewString(u"third");
    EXPECT_EQ(std::u16string(head->rbnext->rbnext->resval.rstring), u"third");
    // vrutNewRb zeroes the whole buffer, so a value that was never set reads as 0.
    EXPECT_EQ(head->rbnext->resval.rint, 0);
    EXPECT_EQ(vrutRelRb(head), RTNORM);  // the sanitizer build sees any leak
    // An empty chain is valid input and answers RTNORM like any other.
    EXPECT_EQ(vrutRelRb(nullptr), RTNORM);
    EXPECT_EQ(vrutNewString(nullptr), nullptr);
}

}  // namespace
}  // namespace vrelion
