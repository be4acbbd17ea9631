// Runs a parsed script against the running application (headless): each step acts through
// the same paths as a user (typed keys, clicks queued as input, the command line's Submit)
// and is followed by the idle pass, so that its effects have happened before the next step.
// Answers for prompts, file dialogs, message boxes and menus are queued ahead of the step
// that brings them up; an answer left unused at the end fails the script, since the window
// it was meant for never came.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "script.h"
#include "vrelion/core/command_line.h"
#include "win/types.h"

namespace vrelion::app {

class Application;

class ScriptRunner {
public:
    // `file` names the script in messages; relative snapshot names go into snapshot_dir
    // (when given, else the current folder).
    ScriptRunner(Application& app, std::string file, std::string snapshot_dir);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // 0 when every step succeeded (up to a quit), 1 at the first step that failed, with a
    // message "FILE:LINE: ..." on standard error.
    int Run(const std::vector<ScriptStep>& steps);

private:
    struct MenuAnswer {
        UINT id = 0;
        std::u16string text;
    };

    bool RunStep(const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& message);
    HWND Window(const ScriptStep& step);
    bool TypeCommand(const ScriptStep& step, const std::string& text);
    bool Click(const ScriptStep& step);
    bool Snapshot(const ScriptStep& step);
    bool ExpectOutput(const ScriptStep& step);
    bool ExpectText(const ScriptStep& step);
    // The item steps: pointer input at the centre of a list or tree item found by its text.
    bool ItemStep(const ScriptStep& step);
    std::optional<std::u16string> AnswerFileDialog(std::u16string_view title);

    Application& m_app;
    std::string m_file;
    std::string m_snapshot_dir;
    QueuedLineSource m_prompt_answers;
    std::deque<std::optional<std::u16string>> m_file_dialogs;  // nullopt: cancel
    std::deque<int> m_message_boxes;
    std::deque<MenuAnswer> m_menus;
    std::u16string m_output;  // since the last expect-output
    std::string m_failure;    // where the last Window() lookup failed
};

}  // namespace vrelion::app
