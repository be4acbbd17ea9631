// What the user interface plugs in, and the host's dialogs and help when it plugs in nothing:
// prompts on the command line.
#include "vrelion/core/ui_hooks.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "database.h"
#include "fs/attributes.h"
#include "host_state.h"
#include "remote_file.h"
#include "vrelion/ed_functions.h"
#include "win/styles.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace vrelion {

namespace {

// Keeps the windows, dialogs and viewers that a user interface registers, and falls back to the
// command line where none is registered. Setters write to the running host, or to a pending set
// that the next host collects when it starts. Questions for files, addresses and help go to the
// registered provider if there is one; otherwise they are asked or printed as text. The global
// functions at the end expose this to applications and first check that a host is running.
constexpr std::u16string_view kDefaultHelpFile = u"Help\\vrelion.chm";
constexpr std::u16string_view kTarvoSearchAddress = u"http://tarvo.nordwick.example/search?q=";

// Strips outer blanks, then one pair of surrounding quotes. Blanks inside the quotes survive: a
// quoted " a.dxf" keeps its leading space. Text of blanks alone gives an empty string.
std::u16string Trimmed(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(u" \t") - first + 1);
    // Needs two characters, so that a lone quote is not taken for both the opening and the closing
    // one.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.substr(1, text.size() - 2);
    return std::u16string(text);
}

// A dot counts only after the last separator: "v1.2\plan" has no extension, "v1.2\plan.dxf" has
// one.
bool HasExtension(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t dot = path.find_last_of(u'.');
    return dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash);
}

// True for a drive letter with a colon, a network path or a leading separator: names that must not
// be joined to a default folder.
bool IsAbsolute(std::u16string_view path) {
    return (path.size() >= 2 && path[1] == u':') || base::StartsWithNoCase(path, u"\\\\") ||
           (!path.empty() && (path[0] == u'\\' || path[0] == u'/'));
}

// A missing path reads as INVALID_FILE_ATTRIBUTES, which has all bits set, so it must be ruled out
// before the directory bit is tested.
bool IsFolder(const std::u16string& path) {
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Works on the UTF-8 bytes, so one character can give several escapes: a space becomes %20, and é,
// the bytes C3 A9, becomes %C3%A9.
std::u16string PercentEncode(std::u16string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string encoded;
    // Unsigned, because bytes from 0x80 up could be negative as plain char and the shift below
    // would then index outside kHex.
    for (unsigned char c : base::Utf16ToUtf8(text)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back(u'%');
            encoded.push_back(static_cast<char16_t>(kHex[c >> 4]));
            encoded.push_back(static_cast<char16_t>(kHex[c & 15]));
        }
    }
    return encoded;
}

// Yes or no at the command line; false when cancelled.
bool AskYesNo(CommandLine& line, std::u16string_view question) {
    for (;;) {
        std::u16string answer;
        if (line.GetString(false, std::u16string(question) + u" [Yes/No] <No>: ", &answer,
                           CommandLine::kMaxLineLength) != RTNORM)
            return false;
        // The answer is tested as a beginning of the word, so "n" and "NO" both mean no. An empty
        // answer takes the default shown in the prompt.
        if (answer.empty() || base::StartsWithNoCase(u"no", answer))
            return false;
        if (base::StartsWithNoCase(u"yes", answer))
            return true;
        line.Print(u"Answer Yes or No.\n");
    }
}

}  // namespace

// A null or empty file means the default help file. The viewer's own success decides the return
// value; the printed fallback always counts as success and does not use command.
int ShowHelp(Host::State& host, const WCHAR* file, const WCHAR* topic, int command) {
    // The two parts are joined without a separator, so program_folder has to end with one.
    const std::u16string help_file = file && *file
                                         ? std::u16string(file)
                                         : host.program_folder + std::u16string(kDefaultHelpFile);
    const std::u16string help_topic = topic ? topic : u"";
    if (host.ui.help_viewer)
        return host.ui.help_viewer(help_file, help_topic, command) ? RTNORM : RTERROR;
    host.command_line.Print(
        (help_topic.empty() ? u"Help: the contents" : u"Help: topic \"" + help_topic + u"\"") +
        u" of " + help_file + u"\n");
    return RTNORM;
}

// Returns the chosen path or address, or nothing when the user cancels or leaves the answer empty
// with no default to take. At the command line, bad answers are explained and the question is
// asked again.
std::optional<std::u16string> AskForFile(Host::State& host, const FileDialogRequest& request) {
    if (host.ui.file_dialog)
        return host.ui.file_dialog(request);
    CommandLine& line = host.command_line;
    // Flag 1 asks for a name to save to, 16 says that the default name is a folder, and 32 skips
    // the question before replacing a file.
    const bool save = request.flags & 1;
    const bool default_is_folder = request.flags & 16;
    const bool replace_without_question = request.flags & 32;
    std::u16string prompt(request.title.empty() ? (save ? u"Save as" : u"File to open")
                                                : request.title);
    // A default folder is not offered in the prompt, because an empty answer does not select it.
    if (!default_is_folder && !request.default_name.empty())
        prompt += u" <" + std::u16string(request.default_name) + u">";
    prompt += u": ";
    const std::u16string_view extensions = request.extensions;
    // The list is separated by semicolons: "dxf;dxb" gives "dxf". Without a semicolon find returns
    // npos and substr takes the whole text.
    const std::u16string first_extension(extensions.substr(0, extensions.find(u';')));

    for (;;) {
        std::u16string typed;
        if (line.GetString(true, prompt, &typed, CommandLine::kMaxLineLength) != RTNORM)
            return std::nullopt;
        std::u16string name = Trimmed(typed);
        if (name.empty()) {
            // A folder is no file name, so an empty answer then means cancel.
            if (default_is_folder || request.default_name.empty())
                return std::nullopt;
            name = request.default_name;
        } else if (default_is_folder && !request.default_name.empty() && !IsAbsolute(name) &&
                   !IsUrl(name)) {
            // A relative answer is placed in the default folder: "plan" with "C:\Work" becomes
            // "C:\Work\plan". The separator is added only if the folder lacks one.
            std::u16string folder(request.default_name);
            if (folder.back() != u'\\' && folder.back() != u'/')
                folder.push_back(u'\\');
            name = folder + name;
        }
        // An address is returned as typed, before the steps below that make sense only for local
        // paths: extension, folder and existence checks.
        if (IsUrl(name))
            return name;
        // Tested before an extension is added; otherwise the existing folder "Plans" would turn
        // into the file name "Plans.dxf".
        if (const std::u16string typed_path = FullWindowsPath(name); IsFolder(typed_path)) {
            line.Print(typed_path + u" is a folder.\n");
            continue;
        }
        // A first extension of "*" stands for any file, so nothing is appended.
        if (!HasExtension(name) && !first_extension.empty() && first_extension != u"*")
            name += u"." + first_extension;
        const std::u16string full = FullWindowsPath(name);
        const DWORD attributes =
            full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
        // Tested again, since the name with its extension can be a folder as well.
        if (IsFolder(full)) {
            line.Print(full + u" is a folder.\n");
            continue;
        }
        if (!save) {
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                line.Print(u"The file " + (full.empty() ? name : full) + u" does not exist.\n");
                continue;
            }
            return full;
        }
        // Answering no, or cancelling this question, leads back to the file prompt and does not
        // end the whole request.
        if (attributes != INVALID_FILE_ATTRIBUTES && !replace_without_question &&
            !AskYesNo(line, full + u" already exists. Replace it?"))
            continue;
        return full;
    }
}

// An empty answer takes the start address. If there is none either, the result is the same as for
// a cancelled prompt.
std::optional<std::u16string> AskForAddress(Host::State& host,
                                            const BrowserDialogRequest& request) {
    if (host.ui.browser_dialog)
        return host.ui.browser_dialog(request);
    std::u16string prompt(request.title.empty() ? u"Address" : request.title);
    if (!request.start_url.empty())
        prompt += u" <" + std::u16string(request.start_url) + u">";
    prompt += u": ";
    std::u16string typed;
    if (host.command_line.GetString(true, prompt, &typed, CommandLine::kMaxLineLength) != RTNORM)
        return std::nullopt;
    std::u16string address = Trimmed(typed);
    if (address.empty())
        address = request.start_url;
    if (address.empty())
        return std::nullopt;
    return address;
}

namespace {

// What was plugged in while no host was running: the next host takes it at its start, so that
// the windows are known before the start-up modules load.
UiHooks& PendingHooks() {
    // A local static is built on first use, so hooks can be registered even while other global
    // objects are still being constructed.
    static UiHooks pending;
    return pending;
}

// Decides where a setter writes. Whatever is set while a host runs goes into that host's state
// only and is not kept for the next one.
UiHooks& Hooks() {
    Host::State* host = CurrentState();
    return host ? host->ui : PendingHooks();
}

}  // namespace

// Leaves an empty set behind, so the same hooks are not handed to a second host.
UiHooks TakePendingUiHooks() {
    return std::exchange(PendingHooks(), UiHooks{});
}

void SetMainFrame(HWND frame) {
    Hooks().main_frame = frame;
}

void SetDrawingView(HWND view) {
    Hooks().drawing_view = view;
}

void SetDockedCommandLine(HWND command_line) {
    Hooks().docked_command_line = command_line;
}

void SetControlBarHost(ControlBarHost* control_bars) {
    Hooks().control_bars = control_bars;
}

void SetFileDialogProvider(FileDialogProvider provider) {
    Hooks().file_dialog = std::move(provider);
}

void SetBrowserDialogProvider(BrowserDialogProvider provider) {
    Hooks().browser_dialog = std::move(provider);
}

void SetHelpViewer(HelpViewer viewer) {
    Hooks().help_viewer = std::move(viewer);
}

void SetWebPageOpener(WebPageOpener opener) {
    Hooks().web_page_opener = std::move(opener);
}

void SetResourceSourceQuery(ResourceSourceQuery query) {
    Hooks().resource_query = query;
}

void SetDrawingViewPointMapper(DrawingViewPointMapper mapper) {
    Hooks().drawing_view_point_mapper = std::move(mapper);
}

void SetRefreshInProgress(bool refreshing) {
    Hooks().refreshing = refreshing;
}

// Asks only a running host: a flag set before the start reads as false until a host has taken the
// pending hooks.
bool IsRefreshInProgress() {
    Host::State* host = CurrentState();
    return host && host->ui.refreshing;
}

}  // namespace vrelion

using vrelion::CurrentState;

// Null without a running host, like the other window and resource getters here, so callers have to
// test the result.
HWND vredGetVrelFrame() {
    auto* host = CurrentState();
    return host ? host->ui.main_frame : nullptr;
}

HWND vdsw_vrelMainWnd() {
    return vredGetVrelFrame();
}

HWND vredGetVrelDwgView() {
    auto* host = CurrentState();
    return host ? host->ui.drawing_view : nullptr;
}

HWND vredGetVrelDockCmdLine() {
    auto* host = CurrentState();
    return host ? host->ui.docked_command_line : nullptr;
}

HINSTANCE vredGetVrelResourceInstance() {
    auto* host = CurrentState();
    return host ? host->resources : nullptr;
}

// A registered control bar host does the whole job. Without one, a delayed request waits for
// vredRecalcFrameLayout and any other takes effect at once. FALSE means that there is no host or
// main frame, or that bar is not a window.
BOOL vredShowControlBar(HWND bar, BOOL show, BOOL delay) {
    auto* host = CurrentState();
    if (!host || !host->ui.main_frame || !IsWindow(bar))
        return FALSE;
    if (host->ui.control_bars) {
        host->ui.control_bars->ShowControlBar(bar, show, delay);
        return TRUE;
    }
    auto& delayed = host->ui.delayed_bars;
    // Drops an earlier waiting request for this bar, so the latest one wins: an immediate hide is
    // not undone by an older delayed show.
    std::erase_if(delayed, [bar](const auto& entry) { return entry.first == bar; });
    if (delay)
        delayed.emplace_back(bar, show != FALSE);
    else
        ShowWindow(bar, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

void vredRecalcFrameLayout() {
    auto* host = CurrentState();
    if (!host)
        return;
    if (host->ui.control_bars) {
        host->ui.control_bars->RecalcLayout();
        return;
    }
    // The list is taken out first because ShowWindow sends messages during the call, and a handler
    // may queue another bar. Such a request goes into the emptied list and waits for the next
    // layout, without disturbing this loop.
    const auto delayed = std::move(host->ui.delayed_bars);
    host->ui.delayed_bars.clear();
    for (const auto& [bar, show] : delayed) {
        // The window may have been destroyed since its request was queued.
        if (IsWindow(bar))
            ShowWindow(bar, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

int vredHelp(const WCHAR* helpFile, const WCHAR* topic, int command) {
    auto* host = CurrentState();
    return host ? vrelion::ShowHelp(*host, helpFile, topic, command) : RTERROR;
}

// The search text is encoded before it is appended, so characters such as & or # cannot change the
// structure of the address. A null text searches for nothing.
int vredTarvo(const WCHAR* searchText) {
    auto* host = CurrentState();
    if (!host)
        return RTERROR;
    const std::u16string address = std::u16string(vrelion::kTarvoSearchAddress) +
                                   vrelion::PercentEncode(searchText ? searchText : u"");
    if (host->ui.web_page_opener)
        return host->ui.web_page_opener(address) ? RTNORM : RTERROR;
    host->command_line.Print(u"Online design-content search: " + address + u"\n");
    return RTNORM;
}

// Returns RTNORM with a new string buffer in result, RTCAN when no file was chosen, or RTERROR
// without a host or a place for the result. Except in the RTERROR case, result is set to null
// before the question is asked.
int vredGetFileNavDialog(const WCHAR* title, const WCHAR* defaultName, const WCHAR* extension,
                         const WCHAR* dialogName, int flags, resbuf** result) {
    auto* host = CurrentState();
    if (!result || !host)
        return RTERROR;
    *result = nullptr;
    // Null arguments become empty strings, which the request treats as not given.
    const vrelion::FileDialogRequest request{title ? title : u"", defaultName ? defaultName : u"",
                                             extension ? extension : u"",
                                             dialogName ? dialogName : u"", flags};
    const std::optional<std::u16string> chosen = vrelion::AskForFile(*host, request);
    if (!chosen)
        return RTCAN;
    resbuf* buffer = vrutNewRb(RTSTR);
    // The path needs a string of its own, because chosen is destroyed when the function returns.
    buffer->resval.rstring = vrutNewString(chosen->c_str());
    *result = buffer;
    return RTNORM;
}
