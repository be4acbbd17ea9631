// The command line's engine: the line being typed, queued input, prompts, the output text,
// the history and the dispatch of typed names to commands. It needs no window: the docked
// command-line window, the headless script runner and the tests feed it lines and read its
// output.
//
// Input. Typed lines (Submit, or InsertText then Enter) and queued text (QueueInput, as a
// document's sendStringToExecute queues it) wait as whole lines; text after the last line
// end goes into the line buffer, as if typed and not yet entered. At the command prompt a
// space or a line end ends a command name, and the rest of the line stays for the command's
// prompts; a prompt that allows spaces takes the rest of the line. Queued input runs when
// the command line is idle: right after Submit, or when the host's idle pass calls
// ProcessPendingInput. A line longer than kMaxLineLength is refused with a message; an
// unknown command name discards the rest of its line.
//
// Prompts (GetString). An answer comes from the waiting input first. When none waits, the
// line source is asked to provide some (LineSource below); without a line source, or when
// it gives nothing, the prompt is cancelled (RTCAN): a prompt never blocks for ever. An
// answer "'name" runs the transparent command name inside the prompt, then asks again.
//
// Output. Prompts and the answers given to them appear in the output as one line each
// ("Command: NEW"); input queued without echo leaves no trace. The output keeps the last
// kMaxOutputLength characters; a listener sees every piece as it is printed.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/module.h"

namespace vrelion {

class CommandLine;

struct Prompt {
    std::u16string_view text;
    bool spaces_allowed = false;
};

// Provides input for a prompt when none is waiting. The source puts at least one line into
// the command line (Submit, Enter or QueueInput) and answers true, or answers false to cancel
// the prompt. A source that answers true without adding a line cancels the prompt too.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual bool WaitForInput(CommandLine& line, const Prompt& prompt) = 0;
};

// A fixed list of lines, one per prompt, as a script or a test gives them; cancels when empty.
class QueuedLineSource : public LineSource {
public:
    void Add(std::u16string line) { m_lines.push_back(std::move(line)); }
    std::size_t Remaining() const { return m_lines.size(); }
    bool WaitForInput(CommandLine& line, const Prompt& prompt) override;

private:
    std::deque<std::u16string> m_lines;
};

// The user at the docked command-line window: runs pump_one (one message of the user
// interface's loop) until the user enters the line buffer (Enter) or escapes it (Escape).
// pump_one answers false when the loop must stop (the application quits): the prompt is
// then cancelled.
class InteractiveLineSource : public LineSource {
public:
    explicit InteractiveLineSource(std::function<bool()> pump_one) : m_pump(std::move(pump_one)) {}
    bool WaitForInput(CommandLine& line, const Prompt& prompt) override;

private:
    std::function<bool()> m_pump;
};

// What the command line asks of the host when a name is typed.
class CommandDispatcher {
public:
    enum class Result {
        kRan,             // the name was a command (or a variable) and was handled
        kUnknown,         // no such command
        kNotTransparent,  // a transparent request for a command that is not transparent
    };
    virtual ~CommandDispatcher() = default;
    virtual Result Dispatch(CommandLine& line, std::u16string_view name, bool transparent) = 0;
};

class CommandLine {
public:
    static constexpr std::size_t kMaxLineLength = 32767;
    static constexpr std::size_t kMaxOutputLength = 256 * 1024;
    static constexpr std::size_t kMaxHistory = 100;
    static constexpr std::u16string_view kCommandPrompt = u"Command: ";

    explicit CommandLine(CommandDispatcher* dispatcher = nullptr);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    void SetDispatcher(CommandDispatcher* dispatcher) { m_dispatcher = dispatcher; }

    // A typed line: kept in the history, queued with echo, and run when idle. False when it
    // was refused (too long, or not UTF-8), with a message.
    bool Submit(std::u16string_view line);
    bool SubmitUtf8(std::string_view line);
    // Text as a document's command line receives it (several lines, or a partial one).
    void QueueInput(std::u16string_view text, bool echo);
    bool HasPendingInput() const { return !m_pending.empty(); }
    void DiscardPendingInput() { m_pending.clear(); }
    // Runs waiting input at the command prompt until none is left. Does nothing while a
    // command runs or a prompt waits: their input is taken by their prompts.
    void ProcessPendingInput();

    // The line buffer of the docked window.
    const std::u16string& LineBuffer() const { return m_line_buffer; }
    void InsertText(std::u16string_view text);
    void Backspace();
    // Submits the line buffer and empties it.
    void Enter();
    // Cancels the waiting prompt; at the command prompt, empties the line buffer and drops
    // the waiting input.
    void Escape();
    // The previous or next history entry into the line buffer.
    void RecallPrevious();
    void RecallNext();

    // Asks for a line; RTNORM, RTCAN (see above) or RTERROR (null answer).
    int GetString(bool spaces_allowed, std::u16string_view prompt, std::u16string* answer,
                  std::size_t max_length);
    void SetLineSource(LineSource* source) { m_source = source; }
    LineSource* GetLineSource() const { return m_source; }
    // The prompt the user answers now: kCommandPrompt when nothing asks.
    std::u16string_view CurrentPrompt() const;
    bool IsWaitingForInput() const { return m_waiting > 0; }
    // Taken by InteractiveLineSource: whether Escape was pressed while a prompt waited.
    bool TakeEscapeRequest();

    void Print(std::u16string_view text);
    const std::u16string& Output() const { return m_output; }
    void ClearOutput() { m_output.clear(); }
    using OutputListener = std::function<void(std::u16string_view)>;
    void SetOutputListener(OutputListener listener) { m_listener = std::move(listener); }

    const std::deque<std::u16string>& History() const { return m_history; }

    // One running command. The host makes one around each command's handler; the innermost
    // one is the current execution context while no prompt waits.
    class Invocation {
    public:
        Invocation(CommandLine& line, std::u16string global_name, int flags, HINSTANCE resources);
        ~Invocation();
        Invocation(const Invocation&) = delete;
        Invocation& operator=(const Invocation&) = delete;
        int Id() const { return m_id; }
        bool Cancelled() const { return m_cancelled; }

    private:
        friend class CommandLine;
        CommandLine& m_line;
        std::u16string m_global_name;
        int m_flags;
        HINSTANCE m_resources;
        int m_id;
        bool m_cancelled = false;
    };

    bool IsCommandActive() const { return !m_invocations.empty(); }
    // The global name of the innermost running command; empty when none.
    std::u16string_view ActiveCommandName() const;
    // The global name of the outermost running command (the one the document runs).
    std::u16string_view OuterCommandName() const;
    int ActiveCommandFlags() const;
    HINSTANCE ActiveCommandResources() const;
    bool IsTransparentCommandActive() const;
    // 0 for the application context (no command runs, or a prompt waits for input), else
    // the id of the innermost running command.
    int CurrentContext() const;

private:
    struct Line {
        std::u16string text;
        std::size_t position = 0;
        bool echo = true;
    };
    // The next answer from the waiting input: false when no line waits.
    bool ReadToken(bool spaces_allowed, std::u16string* token, bool* echo, bool* line_done);
    void DropRestOfFrontLine();
    void AddToHistory(std::u16string_view line);
    void PrintUnknown(std::u16string_view name);

    CommandDispatcher* m_dispatcher;
    LineSource* m_source = nullptr;
    OutputListener m_listener;

    std::deque<Line> m_pending;
    std::u16string m_line_buffer;
    std::u16string m_output;
    std::deque<std::u16string> m_history;
    std::size_t m_recall = 0;  // history index for RecallPrevious/Next; size() when none

    std::vector<std::u16string> m_prompts;  // the prompts asking now, innermost last
    std::vector<Invocation*> m_invocations;
    int m_waiting = 0;
    int m_next_invocation_id = 1;
    bool m_processing = false;
    bool m_escape_requested = false;
};

// Whether text is well-formed UTF-8; when not, *bad_offset gets the offset of the first byte
// of the first sequence that is not.
bool IsValidUtf8(std::string_view text, std::size_t* bad_offset = nullptr);

}  // namespace vrelion
