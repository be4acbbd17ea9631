#include "host/navigation.h"

#include <algorithm>

#include "base/format.h"
#include "host/module_state.h"
#include "host/module_strings.h"
#include "host/palette_display.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"
#include "vrelion/ed_functions.h"

namespace contora {
namespace {

constexpr UINT kPromptStringId = 61270;
constexpr UINT kFailureStringId = 61271;
constexpr UINT kNoCustomTabStringId = 61274;

// Asks the frame to show the view and go to path; false without a frame.
bool GoToPath(int view_index, const std::u16string& path) {
    CVrCtContentFrame* frame = Pointers().content_frame;
    return frame && frame->GoToPath(view_index, CString(path.c_str()));
}

// The prompt with the remembered default, then the navigation; remembered takes the path
// when the view went there.
void AskAndGoToPath(int view_index, std::u16string& remembered) {
    const std::u16string prompt =
        base::Format(ModuleString(kPromptStringId).c_str(), remembered.c_str());
    WCHAR answer[kNavigateAnswerLength] = {};
    if (vredGetString(1, prompt.c_str(), answer, kNavigateAnswerLength) != RTNORM)
        return;
    std::u16string path = answer;
    if (path.empty()) {
        if (remembered.empty())
            return;
        path = remembered;
    }
    path = WithBackslashes(std::move(path));
    if (GoToPath(view_index, path))
        remembered = path;
    else
        PrintModuleString(kFailureStringId, path);
}

// The start page's path: no prompt, and the remembered path stays as it is.
void GoToGivenPath(const std::u16string& given) {
    ShowPalette();
    if (given.empty())
        return;
    const std::u16string path = WithBackslashes(given);
    if (!GoToPath(CVrCtContentFrame::kFoldersView, path))
        PrintModuleString(kFailureStringId, path);
}

}  // namespace

std::u16string WithBackslashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

void NavigateInFolders() {
    ModuleState& state = State();
    if (state.pending_start_page) {
        const std::u16string path = std::move(state.pending_start_page_path);
        state.pending_start_page_path.clear();
        state.pending_start_page = false;
        GoToGivenPath(path);
        return;
    }
    ShowPalette();
    AskAndGoToPath(CVrCtContentFrame::kFoldersView, state.last_navigate_path);
}

void NavigateInCustomTab() {
    ShowPalette();
    CVrCtContentFrame* frame = Pointers().content_frame;
    if (!frame || !frame->HasCustomTab()) {
        PrintModuleString(kNoCustomTabStringId);
        return;
    }
    AskAndGoToPath(CVrCtContentFrame::kCustomView, State().last_custom_navigate_path);
}

}  // namespace contora
