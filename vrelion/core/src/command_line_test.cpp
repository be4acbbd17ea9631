// The command line's engine on its own, with a dispatcher that records what it is asked.
#include "vrelion/core/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/text.h"
#include "testing/text.h"
#include "vrelion/resbuf.h"

namespace vrelion {
namespace {

using contora::testing::U8;

// Commands are lambdas by name; "T..." names are transparent.
class FakeDispatcher : public CommandDispatcher {
public:
    // Records the request before looking it up, so refused and unknown names show in calls too.
    // The name is kept as typed, with an apostrophe added for a transparent call, while the lookup
    // ignores case.
    Result Dispatch(CommandLine& line, std::u16string_view name, bool transparent) override {
        calls.push_back(U8(name) + (transparent ? "'" : ""));
        auto it = commands.find(U8(base::ToUpper(name)));
        if (it == commands.end())
            return Result::kUnknown;
        if (transparent && it->first[0] != 'T')
            return Result::kNotTransparent;
        // Has to live around the handler: without it CurrentContext would give 0 during the
        // command and GetString would have no command to mark as cancelled.
        CommandLine::Invocation invocation(line, std::u16string(name), 0, nullptr);
        it->second(line);
        return Result::kRan;
    }
    std::map<std::string, std::function<void(CommandLine&)>> commands;
    std::vector<std::string> calls;
};

// Gives each test a fresh command line over the fake dispatcher, with no line source set. A prompt
// that finds nothing pending is therefore cancelled at once unless the test sets a source.
class HostCommandLineTest : public ::testing::Test {
protected:
    HostCommandLineTest() : m_line(&m_dispatcher) {
        // ASK asks one line with spaces and one word; answers are recorded.
        m_dispatcher.commands["ASK"] = [this](CommandLine& line) {
            std::u16string answer;
            m_results.push_back(line.GetString(true, u"Path: ", &answer, 260));
            m_answers.push_back(U8(answer));
            // A cancelled GetString leaves the string as it was, so without this the first answer
            // would be recorded a second time.
            answer.clear();
            m_results.push_back(line.GetString(false, u"Word: ", &answer, 260));
            m_answers.push_back(U8(answer));
        };
        m_dispatcher.commands["TCOUNT"] = [this](CommandLine& line) {
            line.Print(u"count\n");
            ++m_counted;
        };
        // The limit of 4 lets a test reach the overlong answer with a short line.
        m_dispatcher.commands["SHORT"] = [this](CommandLine& line) {
            std::u16string answer;
            m_results.push_back(line.GetString(true, u"Short: ", &answer, 4));
            m_answers.push_back(U8(answer));
        };
    }

    // Declared before m_line, which holds a pointer to it, so that it is constructed first and
    // destroyed last.
    FakeDispatcher m_dispatcher;
    CommandLine m_line;
    std::vector<int> m_results;
    std::vector<std::string> m_answers;
    int m_counted = 0;
};

TEST_F(HostCommandLineTest, ANameEndsAtASpaceAndTheRestOfTheLineAnswersThePrompts) {
    QueuedLineSource source;
    source.Add(u"second");
    m_line.SetLineSource(&source);
    // The name ends at the first space after "ask", and the Path prompt takes the whole remainder,
    // spaces included. That uses up the line, so the Word prompt has to go to the source.
    m_line.Submit(u"  ask C:\\Program Files\\x");
    EXPECT_EQ(m_dispatcher.calls, std::vector<std::string>{"ask"});
    EXPECT_EQ(m_results, (std::vector<int>{RTNORM, RTNORM}));
    EXPECT_EQ(m_answers, (std::vector<std::string>{"C:\\Program Files\\x", "second"}));
    EXPECT_EQ(U8(m_line.Output()), "Command: ask\nPath: C:\\Program Files\\x\nWord: second\n");
}

TEST_F(HostCommandLineTest, APromptWithoutInputOrLineSourceIsCancelledNotBlocked) {
    m_line.Submit(u"ASK");
    // ASK does not stop at the first cancel, so both of its prompts report one.
    EXPECT_EQ(m_results, (std::vector<int>{RTCAN, RTCAN}));
    EXPECT_EQ(U8(m_line.Output()), "Command: ASK\nPath: *Cancel*\nWord: *Cancel*\n");
}

TEST_F(HostCommandLineTest, AWordPromptTakesOneWordAtATime) {
    m_line.Submit(u"ask");
    m_results.clear();
    m_answers.clear();
    QueuedLineSource source;
    source.Add(u"a path");
    source.Add(u"one two");
    m_line.SetLineSource(&source);
    m_line.Submit(u"ask");
    // Path takes "a path" whole, while Word takes "one" and leaves the read position at "two".
    // Once ASK has returned, the loop in ProcessPendingInput reads on from there.
    EXPECT_EQ(m_answers, (std::vector<std::string>{"a path", "one"}));
    // "two" is left over and runs as the next command name.
    EXPECT_EQ(m_dispatcher.calls.back(), "two");
    EXPECT_NE(U8(m_line.Output()).find("Unknown command \"two\"."), std::string::npos);
}

TEST_F(HostCommandLineTest, QueuedInputWaitsForTheIdlePassAndCanBeSilent) {
    m_line.QueueInput(u"ask\nsome path\nword\n", false);
    // QueueInput runs nothing by itself, even when no command is active.
    EXPECT_TRUE(m_dispatcher.calls.empty());
    m_line.ProcessPendingInput();
    EXPECT_EQ(m_answers, (std::vector<std::string>{"some path", "word"}));
    // The echo flag travels with each queued line, so neither the command name nor the answers to
    // its prompts are printed.
    EXPECT_EQ(U8(m_line.Output()), "");
}

TEST_F(HostCommandLineTest, TextAfterTheLastLineEndWaitsInTheLineBuffer) {
    m_line.QueueInput(u"tcount\nask", true);
    m_line.ProcessPendingInput();
    EXPECT_EQ(m_counted, 1);
    EXPECT_EQ(U8(m_line.LineBuffer()), "ask");
    m_line.InsertText(u" x");
    // The buffer now holds "ask x". Enter submits it as one line, so "x" answers Path, and Word is
    // cancelled for want of a source.
    m_line.Enter();
    EXPECT_EQ(m_answers.front(), "x");
}

TEST_F(HostCommandLineTest, AnUnknownNameDropsTheRestOfItsLine) {
    m_line.Submit(u"nonsense tcount tcount");
    EXPECT_EQ(m_dispatcher.calls, std::vector<std::string>{"nonsense"});
    // Had the rest of the line stayed pending, TCOUNT would have run twice.
    EXPECT_EQ(m_counted, 0);
    EXPECT_EQ(U8(m_line.Output()), "Command: nonsense\nUnknown command \"nonsense\".\n");
}

TEST_F(HostCommandLineTest, ALineOf100KilobytesIsRefusedWithAMessage) {
    const std::u16string huge(100 * 1024, u'x');
    EXPECT_FALSE(m_line.Submit(huge));
    EXPECT_TRUE(m_dispatcher.calls.empty());
    EXPECT_NE(U8(m_line.Output()).find("The line is too long (102400 characters"),
              std::string::npos);
    // The refusal comes before the history is written, so the huge line cannot be recalled either.
    EXPECT_TRUE(m_line.History().empty());
    // The command line still works.
    EXPECT_TRUE(m_line.Submit(u"tcount"));
    EXPECT_EQ(m_counted, 1);
}

TEST_F(HostCommandLineTest, ALongUnknownNameIsShownCut) {
    // Long enough to be cut in the message, yet within the line limit, so it does reach the
    // dispatcher.
    const std::u16string name(20000, u'q');
    m_line.Submit(name);
    const std::string output = U8(m_line.Output());
    // The three bytes after the 64 letters are the ellipsis U+2026 in UTF-8.
    EXPECT_NE(output.find("Unknown command \"" + std::string(64, 'q') + "\xE2\x80\xA6\"."),
              std::string::npos);
}

TEST_F(HostCommandLineTest, InvalidUtf8IsRefusedWithTheOffendingByte) {
    struct Case {
        std::string bytes;
        std::size_t bad_byte;  // 1-based, as the message counts
    };
    const Case cases[] = {
        {"ask\xFF", 4},           // a byte that is never UTF-8
        {"a\xC3", 2},             // a sequence cut short
        {"\xC0\xAF", 1},          // an overlong "/"
        {"ok\xED\xA0\x80", 3},    // an encoded surrogate
        {"\xF4\x90\x80\x80", 1},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        // Without this a message from an earlier case could satisfy the search.
        m_line.ClearOutput();
        EXPECT_FALSE(m_line.SubmitUtf8(c.bytes));
        EXPECT_NE(U8(m_line.Output()).find("not valid UTF-8 (byte " + std::to_string(c.bad_byte)),
                  std::string::npos)
            << U8(m_line.Output());
    }
    EXPECT_TRUE(m_dispatcher.calls.empty());
    // The C is written as \x43 because a hex escape takes in as many hex digits as follow: "\x89C"
    // would be read as one number.
    EXPECT_TRUE(m_line.SubmitUtf8("T\xC3\x89\x43OUNT"));  // "TÉCOUNT": valid, just unknown
    EXPECT_EQ(m_dispatcher.calls, std::vector<std::string>{"T\xC3\x89\x43OUNT"});
}

TEST_F(HostCommandLineTest, ATransparentCommandRunsInsideAPromptAndThePromptAsksAgain) {
    QueuedLineSource source;
    source.Add(u"'tcount");
    source.Add(u"'ask");
    source.Add(u"the path");
    source.Add(u"word");
    m_line.SetLineSource(&source);
    // Path uses up three lines of the source: the transparent command, the refused one and the
    // real answer. 'ask is refused because its key does not begin with T.
    m_line.Submit(u"ask");
    EXPECT_EQ(m_counted, 1);
    EXPECT_EQ(m_answers, (std::vector<std::string>{"the path", "word"}));
    const std::string output = U8(m_line.Output());
    // The prompt text comes back before each new try, and the output of TCOUNT stands between two
    // of them.
    EXPECT_NE(output.find("Path: 'tcount\ncount\nPath: 'ask\n"
                          "** That command may not be invoked transparently **\nPath: the path\n"),
              std::string::npos)
        << output;
}

TEST_F(HostCommandLineTest, AnAnswerLongerThanTheBufferIsAskedForAgain) {
    QueuedLineSource source;
    source.Add(u"12345");
    source.Add(u"1234");
    m_line.SetLineSource(&source);
    m_line.Submit(u"short");
    // Five characters exceed the limit of 4 and are dropped as a whole, not cut; exactly four are
    // accepted.
    EXPECT_EQ(m_answers, std::vector<std::string>{"1234"});
    EXPECT_NE(U8(m_line.Output()).find("longer than 4 characters"), std::string::npos);
}

TEST_F(HostCommandLineTest, TheInteractiveSourceWaitsForEnterOrEscape) {
    // The "user" types while the loop pumps: a path, then Escape at the second prompt.
    int pumps = 0;
    // The first pump only fills the line buffer, so the wait goes on. The second queues the line
    // and ends the wait of Path; the third falls into the wait of Word and cancels it.
    InteractiveLineSource source([&] {
        ++pumps;
        if (pumps == 1) {
            m_line.InsertText(u"typed path");
        } else if (pumps == 2) {
            // Submits while ASK is still active, so the line is queued for the prompt and not run
            // as a command name.
            m_line.Enter();
        } else {
            m_line.Escape();
        }
        // True asks for more pumping; the cancel at the second prompt comes from the escape
        // request alone.
        return true;
    });
    m_line.SetLineSource(&source);
    m_line.Submit(u"ask");
    EXPECT_EQ(m_results, (std::vector<int>{RTNORM, RTCAN}));
    EXPECT_EQ(m_answers.front(), "typed path");
    EXPECT_EQ(pumps, 3);
    EXPECT_FALSE(m_line.IsWaitingForInput());
    // A pump that says the loop ends cancels too.
    InteractiveLineSource quitting([] { return false; });
    m_line.SetLineSource(&quitting);
    m_results.clear();
    m_line.Submit(u"ask");
    EXPECT_EQ(m_results, (std::vector<int>{RTCAN, RTCAN}));
}

TEST_F(HostCommandLineTest, WhileAPromptWaitsTheApplicationContextIsCurrent) {
    std::vector<int> contexts;
    InteractiveLineSource source([&] {
        contexts.push_back(m_line.CurrentContext());
        // Ends the wait; otherwise the pump would be called again without end.
        m_line.Escape();
        return true;
    });
    m_dispatcher.commands["CTX"] = [&](CommandLine& line) {
        contexts.push_back(line.CurrentContext());
        std::u16string answer;
        line.GetString(true, u"? ", &answer, 10);
    };
    m_line.SetLineSource(&source);
    EXPECT_EQ(m_line.CurrentContext(), 0);
    m_line.Submit(u"ctx");
    // One entry comes from the handler before its prompt, the second from the pump during the
    // wait.
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_NE(contexts[0], 0);
    EXPECT_EQ(contexts[1], 0);
}

TEST_F(HostCommandLineTest, HistoryKeepsTypedLinesBoundedAndRecallsThem) {
    for (int i = 0; i < 150; ++i)
        m_line.Submit(base::Utf8ToUtf16("line" + std::to_string(i)));
    m_line.Submit(u"line149");  // the same again is kept once
    ASSERT_EQ(m_line.History().size(), CommandLine::kMaxHistory);
    // Of line0 to line149 the newest 100 are left, which makes line50 the oldest.
    EXPECT_EQ(U8(m_line.History().front()), "line50");
    EXPECT_EQ(U8(m_line.History().back()), "line149");
    m_line.RecallPrevious();
    // The first recall gives the newest entry, line149, and the second the one before it.
    m_line.RecallPrevious();
    EXPECT_EQ(U8(m_line.LineBuffer()), "line148");
    m_line.RecallNext();
    EXPECT_EQ(U8(m_line.LineBuffer()), "line149");
    // A step past the newest entry empties the buffer.
    m_line.RecallNext();
    EXPECT_EQ(U8(m_line.LineBuffer()), "");
}

TEST_F(HostCommandLineTest, BackspaceTakesASurrogatePairAsOneCharacter) {
    // U+1D11E takes two UTF-16 units, D834 and DD1E, so removing one unit would leave half a
    // character.
    m_line.InsertText(u"a\U0001D11E");
    m_line.Backspace();
    EXPECT_EQ(m_line.LineBuffer(), u"a");
}

TEST_F(HostCommandLineTest, OutputKeepsItsLastLinesAndTellsTheListener) {
    std::u16string heard;
    m_line.SetOutputListener([&](std::u16string_view text) { heard += text; });
    const std::u16string line(1000, u'z');
    for (int i = 0; i < 400; ++i)
        m_line.Print(line + u"\n");
    EXPECT_LE(m_line.Output().size(), CommandLine::kMaxOutputLength);
    EXPECT_EQ(m_line.Output().front(), u'z');  // cut at a line start
    // Trimming does not touch what the listener gets: 400 lines of 1000 letters and a line end
    // make 400,400 units.
    EXPECT_EQ(heard.size(), 400u * 1001u);
}

}  // namespace
}  // namespace vrelion
