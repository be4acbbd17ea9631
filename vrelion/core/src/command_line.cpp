/*
 * Turns typed or scripted text into command names and prompt answers. Submit and QueueInput cut
 * text into pending lines; ProcessPendingInput reads names off that queue and hands them to the
 * dispatcher. A running command calls GetString, which reads on in the same queue and turns to the
 * line source once it is empty, so the words after a command name answer that command's first
 * prompts. Invocation objects form the stack of running commands from which the active name,
 * flags, resources and context are read.
 */
#include "vrelion/core/command_line.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "vrelion/resbuf.h"

namespace vrelion {

namespace {

// Counted in UTF-16 units without the ellipsis: a name of 65 units shows as its first 64 and the
// ellipsis.
constexpr std::size_t kShownNameLength = 64;

// A name as messages show it: long junk is cut.
std::u16string ShownName(std::u16string_view name) {
    if (name.size() <= kShownNameLength)
        return std::u16string(name);
    return std::u16string(name.substr(0, kShownNameLength)) + u"\u2026";
}

}  // namespace

// Hands over one line per call, so later lines stay here until another prompt needs them. False
// once they run out makes GetString cancel.
bool QueuedLineSource::WaitForInput(CommandLine& line, const Prompt&) {
    if (m_lines.empty())
        return false;
    std::u16string next = std::move(m_lines.front());
    m_lines.pop_front();
    // Without the line end QueueInput would put the text into the line buffer, and the prompt
    // would find nothing pending.
    next.push_back(u'\n');
    line.QueueInput(next, true);
    return true;
}

// Input arrives as a side effect of m_pump, such as an Enter that queues a line. An escape
// request, a missing pump or one that returns false ends the wait.
bool InteractiveLineSource::WaitForInput(CommandLine& line, const Prompt&) {
    while (!line.HasPendingInput()) {
        if (line.TakeEscapeRequest() || !m_pump || !m_pump())
            return false;
    }
    return true;
}

CommandLine::CommandLine(CommandDispatcher* dispatcher) : m_dispatcher(dispatcher) {}

// True means the line was taken in, not that a command succeeded: an unknown name still gives
// true. While a command waits at a prompt, the line is just queued and becomes its answer.
bool CommandLine::Submit(std::u16string_view line) {
    // Tested before the history and the queue are touched, so a refused line leaves nothing behind
    // but the message.
    if (line.size() > kMaxLineLength) {
        Print(
            base::Format(u"The line is too long (%Iu characters; at most %Iu are read). "
                         u"It was not run.\n",
                         line.size(), kMaxLineLength));
        return false;
    }
    AddToHistory(line);
    std::u16string text(line);
    text.push_back(u'\n');
    QueueInput(text, true);
    ProcessPendingInput();
    return true;
}

bool CommandLine::SubmitUtf8(std::string_view line) {
    std::size_t bad = 0;
    if (!IsValidUtf8(line, &bad)) {
        Print(base::Format(u"The line is not valid UTF-8 (byte %Iu is wrong). It was not run.\n",
                           bad + 1));
        return false;
    }
    return Submit(base::Utf8ToUtf16(line));
}

// Queues whole lines without running them. Text after the last line end goes to the line buffer as
// if typed so far: "tcount\nask" queues "tcount" and leaves "ask" for editing.
void CommandLine::QueueInput(std::u16string_view text, bool echo) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            InsertText(text.substr(start));
            return;
        }
        std::u16string_view line = text.substr(start, end - start);
        if (line.size() > kMaxLineLength) {
            Print(base::Format(u"A line of %Iu characters was not read (at most %Iu).\n",
                               line.size(), kMaxLineLength));
        } else {
            m_pending.push_back(Line{std::u16string(line), 0, echo});
        }
        start = end + 1;
        // CR LF counts as one line end. Otherwise an extra empty line would be queued, and a
        // prompt would take it as an empty answer.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
}

// Takes the whole remainder of the front line, or one word of it; false means nothing is pending.
// line_done tells whether the front line was popped: after that the front is a different line,
// which the caller must not drop.
bool CommandLine::ReadToken(bool spaces_allowed, std::u16string* token, bool* echo,
                            bool* line_done) {
    if (m_pending.empty())
        return false;
    Line& line = m_pending.front();
    *echo = line.echo;
    std::u16string_view rest = std::u16string_view(line.text).substr(line.position);
    if (spaces_allowed) {
        // rest is a view into the front line, so the text must be copied out before pop_front
        // destroys it.
        token->assign(rest);
        m_pending.pop_front();
        *line_done = true;
        return true;
    }
    const std::size_t first = rest.find_first_not_of(u' ');
    rest = first == std::u16string_view::npos ? std::u16string_view() : rest.substr(first);
    const std::size_t space = rest.find(u' ');
    token->assign(rest.substr(0, space));
    // Trailing spaces do not keep a line alive: "ask  " is done after "ask", so they cannot answer
    // its first prompt.
    if (space == std::u16string_view::npos ||
        rest.find_first_not_of(u' ', space) == std::u16string_view::npos) {
        m_pending.pop_front();
        *line_done = true;
    } else {
        // rest is a suffix of the text, so the difference in sizes is where the word starts. For "
        // ask x" that gives 7 - 5 + 3 + 1 = 6, the index of "x". One space is consumed; further
        // ones reach an answer that allows spaces.
        line.position = line.text.size() - rest.size() + space + 1;
        *line_done = false;
    }
    return true;
}

void CommandLine::DropRestOfFrontLine() {
    if (!m_pending.empty())
        m_pending.pop_front();
}

// Returns at once while a command is active or waiting, because the pending text then belongs to
// its prompts. m_processing keeps a command that submits lines from starting a second loop inside
// this one.
void CommandLine::ProcessPendingInput() {
    if (m_processing || IsCommandActive() || IsWaitingForInput())
        return;
    m_processing = true;
    std::u16string token;
    bool echo = true;
    bool line_done = true;
    while (!IsCommandActive() && ReadToken(false, &token, &echo, &line_done)) {
        if (token.empty())
            continue;
        if (echo)
            Print(std::u16string(kCommandPrompt) + token + u"\n");
        std::u16string_view name = token;
        // At this level the apostrophe has no effect: "'tcount" is dispatched as "tcount", not as
        // transparent.
        if (name.size() > 1 && name.front() == u'\'')
            name.remove_prefix(1);
        const CommandDispatcher::Result result = m_dispatcher
                                                     ? m_dispatcher->Dispatch(*this, name, false)
                                                     : CommandDispatcher::Result::kUnknown;
        if (result == CommandDispatcher::Result::kUnknown) {
            PrintUnknown(name);
            // The words after an unknown name were meant as its answers and must not run as
            // commands.
            if (!line_done)
                DropRestOfFrontLine();
        }
    }
    m_processing = false;
}

void CommandLine::InsertText(std::u16string_view text) {
    m_line_buffer.append(text);
}

void CommandLine::Backspace() {
    if (m_line_buffer.empty())
        return;
    // A surrogate pair goes as one character.
    std::size_t cut = m_line_buffer.size() - 1;
    // Both halves are checked, so a stray low surrogate does not take the unit before it along.
    if (cut > 0 && m_line_buffer[cut] >= 0xDC00 && m_line_buffer[cut] <= 0xDFFF &&
        m_line_buffer[cut - 1] >= 0xD800 && m_line_buffer[cut - 1] <= 0xDBFF)
        --cut;
    m_line_buffer.erase(cut);
}

void CommandLine::Enter() {
    std::u16string line = std::move(m_line_buffer);
    // The buffer must be empty before Submit, since a command run from there may put new text into
    // it.
    m_line_buffer.clear();
    m_recall = m_history.size();
    Submit(line);
}

// During a wait this leaves a request for the line source and keeps the queued lines; otherwise it
// discards them.
void CommandLine::Escape() {
    m_line_buffer.clear();
    m_recall = m_history.size();
    if (IsWaitingForInput()) {
        m_escape_requested = true;
        return;
    }
    m_pending.clear();
}

bool CommandLine::TakeEscapeRequest() {
    const bool requested = m_escape_requested;
    m_escape_requested = false;
    return requested;
}

// m_recall equal to the history size means that no entry is recalled. At the oldest entry the same
// line is shown again.
void CommandLine::RecallPrevious() {
    if (m_history.empty())
        return;
    if (m_recall > 0)
        --m_recall;
    m_line_buffer = m_history[m_recall];
}

void CommandLine::RecallNext() {
    if (m_recall + 1 < m_history.size()) {
        ++m_recall;
        m_line_buffer = m_history[m_recall];
    } else {
        m_recall = m_history.size();
        m_line_buffer.clear();
    }
}

// A repeat is compared with the newest entry alone, so A, B, A keeps three entries. The recall
// position is reset even when nothing is stored.
void CommandLine::AddToHistory(std::u16string_view line) {
    if (line.empty() || (!m_history.empty() && m_history.back() == line)) {
        m_recall = m_history.size();
        return;
    }
    m_history.emplace_back(line);
    if (m_history.size() > kMaxHistory)
        m_history.pop_front();
    m_recall = m_history.size();
}

// Gives RTNORM with an answer, RTCAN when no input comes, and RTERROR without an answer pointer.
// *answer is written on RTNORM alone. Transparent commands and overlong answers lead back to the
// same prompt.
int CommandLine::GetString(bool spaces_allowed, std::u16string_view prompt, std::u16string* answer,
                           std::size_t max_length) {
    if (!answer)
        return RTERROR;
    // Prompts stack up, as a transparent command may ask its own; popping it brings the outer one
    // back.
    m_prompts.emplace_back(prompt);
    int result = RTCAN;
    std::u16string token;
    bool echo = true;
    bool line_done = true;
    for (;;) {
        if (!ReadToken(spaces_allowed, &token, &echo, &line_done)) {
            bool provided = false;
            if (m_source) {
                ++m_waiting;
                // Clears a leftover request, so that an earlier Escape cannot cancel this prompt.
                m_escape_requested = false;
                provided = m_source->WaitForInput(*this, Prompt{prompt, spaces_allowed});
                --m_waiting;
            }
            // The source may report success with nothing queued, for example when QueueInput
            // refuses its line as too long. The prompt is then cancelled.
            if (provided && HasPendingInput())
                continue;
            Print(std::u16string(prompt) + u"*Cancel*\n");
            break;
        }
        if (echo)
            Print(std::u16string(prompt) + token + u"\n");
        if (token.size() > 1 && token.front() == u'\'') {
            const std::u16string name = token.substr(1);
            const CommandDispatcher::Result dispatched =
                m_dispatcher ? m_dispatcher->Dispatch(*this, name, true)
                             : CommandDispatcher::Result::kUnknown;
            if (dispatched == CommandDispatcher::Result::kUnknown)
                PrintUnknown(name);
            else if (dispatched == CommandDispatcher::Result::kNotTransparent)
                Print(u"** That command may not be invoked transparently **\n");
            continue;
        }
        if (token.size() > max_length) {
            Print(base::Format(u"The answer is longer than %Iu characters. Enter a shorter one.\n",
                               max_length));
            continue;
        }
        *answer = std::move(token);
        result = RTNORM;
        break;
    }
    m_prompts.pop_back();
    // The innermost command is the one that asked; commands beneath it keep their own flag.
    if (result == RTCAN && !m_invocations.empty())
        m_invocations.back()->m_cancelled = true;
    return result;
}

std::u16string_view CommandLine::CurrentPrompt() const {
    return m_prompts.empty() ? kCommandPrompt : std::u16string_view(m_prompts.back());
}

void CommandLine::Print(std::u16string_view text) {
    if (text.empty())
        return;
    m_output.append(text);
    if (m_output.size() > kMaxOutputLength) {
        // Keep whole lines: cut after the first line end past the excess.
        std::size_t cut = m_output.size() - kMaxOutputLength;
        // With a limit of 10, "abcdef\nghijkl" has 13 units: the cut starts at 3, finds the line
        // end at 6 and leaves "ghijkl".
        const std::size_t line_end = m_output.find(u'\n', cut);
        cut = line_end == std::u16string::npos ? cut : line_end + 1;
        m_output.erase(0, cut);
    }
    if (m_listener)
        m_listener(text);
}

void CommandLine::PrintUnknown(std::u16string_view name) {
    Print(u"Unknown command \"" + ShownName(name) + u"\".\n");
}

// Puts itself on the stack for its own lifetime, so it has to live around the handler's run, and
// the command line must outlive it.
CommandLine::Invocation::Invocation(CommandLine& line, std::u16string global_name, int flags,
                                    HINSTANCE resources)
    : m_line(line),
      m_global_name(std::move(global_name)),
      m_flags(flags),
      m_resources(resources),
      m_id(line.m_next_invocation_id++) {
    m_line.m_invocations.push_back(this);
}

CommandLine::Invocation::~Invocation() {
    auto& invocations = m_line.m_invocations;
    invocations.erase(std::remove(invocations.begin(), invocations.end(), this), invocations.end());
}

std::u16string_view CommandLine::ActiveCommandName() const {
    return m_invocations.empty() ? std::u16string_view()
                                 : std::u16string_view(m_invocations.back()->m_global_name);
}

std::u16string_view CommandLine::OuterCommandName() const {
    return m_invocations.empty() ? std::u16string_view()
                                 : std::u16string_view(m_invocations.front()->m_global_name);
}

int CommandLine::ActiveCommandFlags() const {
    return m_invocations.empty() ? 0 : m_invocations.back()->m_flags;
}

// A transparent command without resources gets those of the nearest command beneath it that has
// them.
HINSTANCE CommandLine::ActiveCommandResources() const {
    for (auto it = m_invocations.rbegin(); it != m_invocations.rend(); ++it) {
        if ((*it)->m_resources)
            return (*it)->m_resources;
    }
    return nullptr;
}

bool CommandLine::IsTransparentCommandActive() const {
    return m_invocations.size() > 1;
}

// 0 is the application context. It also holds while a prompt waits, when code run by the pump does
// not act for the command.
int CommandLine::CurrentContext() const {
    if (m_invocations.empty() || IsWaitingForInput())
        return 0;
    return m_invocations.back()->m_id;
}

// On failure bad_offset, which may be null, gets the offset of the sequence's lead byte, not of
// the byte inside it that failed. Valid text leaves it unchanged.
bool IsValidUtf8(std::string_view text, std::size_t* bad_offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t length = 0;
        char32_t minimum = 0;
        char32_t code = 0;
        // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could encode nothing
        // above 0x7F, so none of them is accepted as a lead.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else {
            if (bad_offset)
                *bad_offset = i;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80) {
                if (bad_offset)
                    *bad_offset = i;
                return false;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Catches what the lead ranges let through: E0 80 AF decodes to 0x2F, below the minimum of
        // 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            if (bad_offset)
                *bad_offset = i;
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace vrelion
