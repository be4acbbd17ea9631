/*
 * Plays parsed steps one after another against the running application and reports failures on
 * stderr. Steps that act queue keyboard or mouse input, after which the application is pumped
 * until idle. Steps that answer only fill queues, which callbacks installed by the constructor
 * empty when a prompt, menu, message box or file dialog appears; an answer must therefore come
 * before the step that opens its window. Command output collects in m_output until an
 * expect-output step consumes it. The run ends at the first failed step, and answers left over at
 * the end also make it fail.
 */
#include "script_runner.h"

#include <cstdio>
#include <filesystem>

#include "application.h"
#include "base/text.h"
#include "command_line_bar.h"
#include "controls/modal_answer.h"
#include "fs/paths.h"
#include "item_lookup.h"
#include "main_frame.h"
#include "vrelion/rx_dynamic_linker.h"
#include "win/focus.h"
#include "win/input.h"
#include "win/keys.h"
#include "win/snapshot.h"
#include "win/window.h"
#include "win/window_pos.h"
#include "window_lookup.h"

namespace vrelion::app {

namespace {

// The longest piece of output a failed expectation shows.
constexpr std::size_t kShownOutput = 2000;

std::string Quoted(std::u16string_view text) {
    return "\"" + base::Utf16ToUtf8(text) + "\"";
}

// True for a drive letter ("C:\a.dxf") or a UNC path; these are not translated from the host's
// file system.
bool IsWindowsPath(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\");
}

}  // namespace

// The lambdas capture `this`, so the runner has to stay at the same address until the destructor
// has removed them.
ScriptRunner::ScriptRunner(Application& app, std::string file, std::string snapshot_dir)
    : m_app(app), m_file(std::move(file)), m_snapshot_dir(std::move(snapshot_dir)) {
    m_app.Line().SetLineSource(&m_prompt_answers);
    m_app.SetOutputObserver([this](std::u16string_view text) { m_output.append(text); });
    m_app.SetFileDialogProvider(
        [this](const FileDialogRequest& request) { return AnswerFileDialog(request.title); });
    // Returning true means the window was answered, false that it takes its default. A menu or
    // message box whose queue is empty falls through to the message at the end.
    controls::SetModalAnswerer([this](controls::ModalContext& context) {
        if (context.round() > 0) {
            return false;  // our steps ran and the window is still open: take its default
        }
        if (context.kind() == controls::ModalKind::kMenu && !m_menus.empty()) {
            // Copied before pop_front, which destroys the queued element.
            const MenuAnswer answer = m_menus.front();
            m_menus.pop_front();
            // Id 0 is what the parser leaves when the script named the item by its text.
            if (answer.id != 0) {
                context.ChooseMenuItem(answer.id);
            } else {
                context.ChooseMenuItemByText(answer.text);
            }
            return true;
        }
        if (context.kind() == controls::ModalKind::kMessageBox && !m_message_boxes.empty()) {
            const int button = m_message_boxes.front();
            m_message_boxes.pop_front();
            context.ClickButton(button);
            return true;
        }
        // This alone does not fail the run: the script goes on with whatever the default led to.
        std::fprintf(stderr, "%s: no answer was queued for the %s %s; it takes its default\n",
                     m_file.c_str(),
                     context.kind() == controls::ModalKind::kMenu         ? "menu"
                     : context.kind() == controls::ModalKind::kMessageBox ? "message box"
                                                                          : "dialog",
                     Quoted(context.caption()).c_str());
        return false;
    });
}

// Takes out everything the constructor installed, since each of these points into this object and
// would dangle once it is gone.
ScriptRunner::~ScriptRunner() {
    controls::SetModalAnswerer(nullptr);
    m_app.SetFileDialogProvider(nullptr);
    m_app.SetOutputObserver(nullptr);
    m_app.Line().SetLineSource(nullptr);
}

// An empty result means cancel, whether the script queued "cancel" or queued nothing; only the
// second case prints a message.
std::optional<std::u16string> ScriptRunner::AnswerFileDialog(std::u16string_view title) {
    if (m_file_dialogs.empty()) {
        std::fprintf(stderr, "%s: no answer was queued for the file dialog %s; it is cancelled\n",
                     m_file.c_str(), Quoted(title).c_str());
        return std::nullopt;
    }
    std::optional<std::u16string> answer = std::move(m_file_dialogs.front());
    m_file_dialogs.pop_front();
    return answer;
}

// Returns false in every case, so a step can end with `return Fail(...)` or `queued || Fail(...)`.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", m_file.c_str(), step.line, message.c_str());
    return false;
}

// Looks the window up anew for each step, so no handle is kept while windows come and go. On null
// the reason is in m_failure, which is cleared first so that an older message cannot show up.
HWND ScriptRunner::Window(const ScriptStep& step) {
    m_failure.clear();
    HWND main = m_app.Frame() ? m_app.Frame()->GetSafeHwnd() : nullptr;
    return FindScriptWindow(step.window, main, &m_failure);
}

// Returns 0 for success and 1 for a failed step or unused answers, and stops at the first failure.
// The first pump lets pending start-up work finish before any step runs.
int ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    m_app.PumpUntilIdle();
    for (const ScriptStep& step : steps) {
        if (!RunStep(step)) {
            return 1;
        }
        // Steps after a quit are skipped, but the check for unused answers below still applies.
        if (m_app.QuitRequested()) {
            break;
        }
    }
    // A leftover answer means that an expected prompt or window did not appear. One unused answer
    // and two unused menu choices are listed as "1 answer, 2 menu".
    std::vector<std::string> unused;
    if (m_prompt_answers.Remaining() > 0) {
        unused.push_back(std::to_string(m_prompt_answers.Remaining()) + " answer");
    }
    if (!m_file_dialogs.empty()) {
        unused.push_back(std::to_string(m_file_dialogs.size()) + " file-dialog");
    }
    if (!m_message_boxes.empty()) {
        unused.push_back(std::to_string(m_message_boxes.size()) + " message-box");
    }
    if (!m_menus.empty()) {
        unused.push_back(std::to_string(m_menus.size()) + " menu");
    }
    if (!unused.empty()) {
        std::string list;
        for (const std::string& item : unused) {
            list += (list.empty() ? "" : ", ") + item;
        }
        std::fprintf(stderr, "%s: answers were queued and never asked for: %s\n", m_file.c_str(),
                     list.c_str());
        return 1;
    }
    return 0;
}

// True means the line was handed over, not that the command succeeded; its effects come when
// RunStep pumps, and a script checks them with the expect steps.
bool ScriptRunner::TypeCommand(const ScriptStep& step, const std::string& text) {
    CCommandLineBar* bar = m_app.Frame() ? m_app.Frame()->CommandLineBar() : nullptr;
    if (!bar || !bar->IsWindowVisible()) {
        return Fail(step, "the command line is not shown");
    }
    if (!IsValidUtf8(text)) {
        // Bytes that are not UTF-8 cannot be typed: they reach the command line as a line
        // from outside does, and it refuses them.
        m_app.Line().SubmitUtf8(text);
        return true;
    }
    // Typed text goes to the focused window, so the bar needs the focus before the first key.
    bar->SetFocus();
    win::input::TypeText(base::Utf8ToUtf16(text));
    win::input::KeyPress(VK_RETURN);
    return true;
}

// Shared by the clicks, the drag and the wheel; points are in the window's client coordinates.
bool ScriptRunner::Click(const ScriptStep& step) {
    HWND hwnd = Window(step);
    if (!hwnd) {
        return Fail(step, m_failure);
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    // Without X and Y the point is the centre: (100, 50) in a client area of 200 by 100.
    const POINT point =
        step.has_point ? POINT{step.x, step.y}
                       : POINT{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    bool queued = false;
    switch (step.kind) {
        case StepKind::kClick:
            queued = win::input::Click(hwnd, point);
            break;
        case StepKind::kDoubleClick:
            queued = win::input::DoubleClick(hwnd, point);
            break;
        case StepKind::kRightClick:
            queued = win::input::RightClick(hwnd, point);
            break;
        case StepKind::kDrag: {
            const win::MouseButton button = step.button == 1   ? win::MouseButton::kMiddle
                                            : step.button == 2 ? win::MouseButton::kRight
                                                               : win::MouseButton::kLeft;
            // For a drag x and y are an offset, not a point: from the centre (100, 50), "30 -10"
            // ends at (130, 40).
            const POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
            queued = win::input::Drag(hwnd, centre, POINT{centre.x + step.x, centre.y + step.y}, 4,
                                      button);
            break;
        }
        case StepKind::kWheel: {
            // Windows counts one wheel notch as 120, so 3 notches send 360 and -1 sends -120.
            queued = win::input::Wheel(hwnd, point, step.x * 120);
            break;
        }
        default:
            break;
    }
    return queued || Fail(step, "the input could not be queued for " + step.window.source);
}

bool ScriptRunner::Snapshot(const ScriptStep& step) {
    HWND hwnd = Window(step);
    if (!hwnd) {
        return Fail(step, m_failure);
    }
    std::filesystem::path path = step.text;
    // A relative name goes below the snapshot folder if one was given, otherwise it is relative to
    // the current folder. An absolute name is used unchanged.
    if (path.is_relative() && !m_snapshot_dir.empty()) {
        path = std::filesystem::path(m_snapshot_dir) / path;
    }
    std::error_code ignored;
    if (path.has_parent_path()) {
        // The error code is not looked at: if the folder is missing, the failed write below is
        // what gets reported.
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    if (!win::SnapshotWindow(hwnd, path.string())) {
        return Fail(step, "the snapshot of " + step.window.source + " could not be written to " +
                              path.string());
    }
    std::printf("snapshot: %s\n", path.string().c_str());
    return true;
}

// Uses up the collected output whether or not the text is found. A second expect-output right
// after this one sees only newer output, so it cannot check another part of the same text.
bool ScriptRunner::ExpectOutput(const ScriptStep& step) {
    const std::u16string expected = base::Utf8ToUtf16(step.text);
    const std::u16string output = std::move(m_output);
    // A moved-from string has no specified content, so it is emptied explicitly before new output
    // is appended.
    m_output.clear();
    if (output.find(expected) != std::u16string::npos) {
        return true;
    }
    // Keeps the end, where the latest output is: of 2500 characters the last 2000 are shown, after
    // "...".
    std::u16string shown = output.size() > kShownOutput
                               ? u"..." + output.substr(output.size() - kShownOutput)
                               : output;
    return Fail(step, "expect-output: the output since the last expectation does not contain " +
                          Quoted(expected) + "\n--- expected (in the output)\n" +
                          base::Utf16ToUtf8(expected) + "\n--- output\n" +
                          base::Utf16ToUtf8(shown) + (shown.ends_with(u'\n') ? "" : "\n") + "---");
}

bool ScriptRunner::ExpectText(const ScriptStep& step) {
    HWND hwnd = Window(step);
    if (!hwnd) {
        return Fail(step, m_failure);
    }
    WCHAR buffer[1024];
    const int length = GetWindowTextW(hwnd, buffer, 1024);
    // A length of 0 gives an empty string, which matches an expect-text step written without a
    // text.
    const std::u16string actual(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::u16string expected = base::Utf8ToUtf16(step.text);
    if (actual == expected) {
        return true;
    }
    return Fail(step, "expect-text: the text of " + step.window.source + " is " + Quoted(actual) +
                          ", not " + Quoted(expected));
}

// Serves expect-item as well as the steps that click or drag an item, because all of them first
// have to find the label.
bool ScriptRunner::ItemStep(const ScriptStep& step) {
    HWND hwnd = Window(step);
    if (!hwnd) {
        return Fail(step, m_failure);
    }
    RECT rect{};
    std::string error;
    if (!FindItemRect(hwnd, base::Utf8ToUtf16(step.text), &rect, &error)) {
        return Fail(step, step.window.source + ": " + error);
    }
    const POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // Starts as true for expect-item, which falls to the default case: finding the item was the
    // whole check, and no input is queued.
    bool queued = true;
    switch (step.kind) {
        case StepKind::kClickItem:
            queued = win::input::Click(hwnd, point);
            break;
        case StepKind::kDoubleClickItem:
            queued = win::input::DoubleClick(hwnd, point);
            break;
        case StepKind::kRightClickItem:
            queued = win::input::RightClick(hwnd, point);
            break;
        case StepKind::kDragItem: {
            // Across windows: the target's point in the item window's client coordinates; the
            // moves go by screen position, so the drag's own loop sees them over the target.
            m_failure.clear();
            HWND main = m_app.Frame() ? m_app.Frame()->GetSafeHwnd() : nullptr;
            // Window() resolves only step.window, so the drop target is looked up here in the same
            // way.
            HWND target = FindScriptWindow(step.target, main, &m_failure);
            if (!target) {
                return Fail(step, m_failure);
            }
            POINT to{step.x, step.y};
            // With client origins at (500, 100) for the target and (200, 50) for the item's
            // window, the point (10, 10) becomes (310, 60). It may well lie outside the item's
            // window.
            MapWindowPoints(target, hwnd, &to, 1);
            queued = win::input::Drag(hwnd, point, to, 8, win::MouseButton::kLeft);
            break;
        }
        default:
            break;
    }
    return queued || Fail(step, "the input could not be queued for " + step.window.source);
}

// Steps that act leave the switch by `break` and are followed by a pump. Those that only queue an
// answer return at once, and the expectations pump before they look, so that they see the finished
// state.
bool ScriptRunner::RunStep(const ScriptStep& step) {
    bool ok = true;
    switch (step.kind) {
        case StepKind::kCommand:
            ok = TypeCommand(step, step.text);
            break;
        case StepKind::kCommandRepeat: {
            std::string line;
            line.reserve(step.text.size() * static_cast<std::size_t>(step.count));
            // "ab" with a count of 3 is typed as "ababab", followed by a single Enter.
            for (int i = 0; i < step.count; ++i) {
                line += step.text;
            }
            ok = TypeCommand(step, line);
            break;
        }
        case StepKind::kType:
            // Unlike a command, typed text has no other way in for bytes that are not UTF-8, so
            // the step fails.
            if (!IsValidUtf8(step.text)) {
                return Fail(step, "type: only UTF-8 text can be typed");
            }
            win::input::TypeText(base::Utf8ToUtf16(step.text));
            break;
        case StepKind::kKey:
            win::input::KeyPress(step.vkey, step.modifiers);
            break;
        case StepKind::kAnswer:
            m_prompt_answers.Add(base::Utf8ToUtf16(step.text));
            return true;
        case StepKind::kFileDialog: {
            // Only this exact lower-case word cancels; a file of that name can be given as
            // "./cancel".
            if (step.text == "cancel") {
                m_file_dialogs.push_back(std::nullopt);
                return true;
            }
            if (IsWindowsPath(step.text)) {
                m_file_dialogs.push_back(base::Utf8ToUtf16(step.text));
                return true;
            }
            std::error_code ignored;
            // A host path is made absolute from the current folder and its ".." parts are folded
            // as text: /home/u/../a.dxf becomes /home/a.dxf.
            const std::string absolute =
                std::filesystem::absolute(step.text, ignored).lexically_normal().string();
            std::optional<std::u16string> windows = fs::HostPathToWindows(absolute);
            if (!windows) {
                return Fail(step, "file-dialog: " + absolute + " is on no drive of the drive map");
            }
            m_file_dialogs.push_back(std::move(windows));
            return true;
        }
        case StepKind::kMessageBox:
            // For this step `count` holds the button's id, put there by the parser.
            m_message_boxes.push_back(step.count);
            return true;
        case StepKind::kMenu:
            // Both forms are stored; the id decides when it is not 0.
            m_menus.push_back(MenuAnswer{step.menu_id, base::Utf8ToUtf16(step.text)});
            return true;
        case StepKind::kClick:
        case StepKind::kDoubleClick:
        case StepKind::kRightClick:
        case StepKind::kDrag:
        case StepKind::kWheel:
            ok = Click(step);
            break;
        case StepKind::kSnapshot:
            ok = Snapshot(step);
            break;
        case StepKind::kExpectOutput:
            m_app.PumpUntilIdle();
            return ExpectOutput(step);
        case StepKind::kExpectText:
            m_app.PumpUntilIdle();
            return ExpectText(step);
        case StepKind::kExpectItem:
            m_app.PumpUntilIdle();
            return ItemStep(step);
        case StepKind::kClickItem:
        case StepKind::kDoubleClickItem:
        case StepKind::kRightClickItem:
        case StepKind::kDragItem:
            ok = ItemStep(step);
            break;
        // Has no action of its own: the pump after the switch is the wait.
        case StepKind::kWaitIdle:
            break;
        case StepKind::kLoadModule: {
            // A name with a slash is a host path (relative to the current folder); others
            // go to the linker as they are (a bare name, or a Windows path).
            std::u16string name = base::Utf8ToUtf16(step.text);
            if (step.text.find('/') != std::string::npos) {
                std::error_code ignored;
                const std::string absolute =
                    std::filesystem::absolute(step.text, ignored).lexically_normal().string();
                std::optional<std::u16string> windows = fs::HostPathToWindows(absolute);
                if (!windows) {
                    return Fail(step,
                                "load-module: " + absolute + " is on no drive of the drive map");
                }
                name = std::move(*windows);
            }
            if (VrRxDynamicLinker* linker = vrrxDynamicLinker()) {
                linker->loadModule(name.c_str(), true);
            }
            break;
        }
        case StepKind::kQuit:
            // Only sets the request; Run tests for it after this step and leaves its loop.
            Application::RequestQuit();
            return true;
    }
    // A failed step ends the run, so its remaining input is not pumped.
    if (ok) {
        m_app.PumpUntilIdle();
    }
    return ok;
}

}  // namespace vrelion::app
