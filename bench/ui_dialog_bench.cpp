// The host's resizable dialogs: one resize of the symbol-libraries test dialog (the window
// manager's size change, the layout of its controls by their shares and the grip), the same
// with the repaint that follows, and one switch between two tab pages of the search test
// dialog (hide, show, place).
#include <benchmark/benchmark.h>

#include "controls/common_controls.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "vrelion/ui/tab_dialog.h"
#include "win/input.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

HMODULE TestResources() {
    static HMODULE module = [] {
        const auto path = fs::HostPathToWindows(VRUI_TEST_RES_PATH);
        return path ? LoadLibraryW(path->c_str()) : nullptr;
    }();
    return module;
}

// paint: shown, and each resize painted before the next (what the user sees while dragging).
void ResizeDialog(benchmark::State& state, bool paint) {
    win::ResetWindowSystemForTesting();
    InitCommonControls();
    CNwUiDialog dialog(100, nullptr, TestResources());
    dialog.SetControlProperty(1002, 0, 0, 100, 100);
    dialog.SetControlProperty(1003, 50, 100, 50, 0);
    if (!dialog.Create()) {
        state.SkipWithError("no dialog template");
        return;
    }
    if (paint) {
        dialog.ShowWindow(SW_SHOW);
        win::input::PumpUntilIdle();
    }
    CRect window;
    dialog.GetWindowRect(&window);
    int step = 0;
    for (auto _ : state) {
        const int grow = (++step % 2) ? 120 : 0;
        dialog.SetWindowPos(nullptr, 0, 0, window.Width() + grow, window.Height() + grow / 2,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (paint) {
            win::input::PumpUntilIdle();
        }
    }
    dialog.DestroyWindow();
}

void BM_ResizeDialogWithItsControls(benchmark::State& state) {
    ResizeDialog(state, false);
}
BENCHMARK(BM_ResizeDialogWithItsControls);

void BM_ResizeAndRepaintDialog(benchmark::State& state) {
    ResizeDialog(state, true);
}
BENCHMARK(BM_ResizeAndRepaintDialog);

void BM_SwitchTabPage(benchmark::State& state) {
    win::ResetWindowSystemForTesting();
    InitCommonControls();
    CNwUiTabMainDialog dialog(101, nullptr, TestResources());
    CNwUiTabChildDialog first;
    CNwUiTabChildDialog second;
    if (!dialog.Create() || !dialog.AddTab(0, u"Name", 110, &first) ||
        !dialog.AddTab(1, u"Date", 111, &second)) {
        state.SkipWithError("no dialog template");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        dialog.SetActiveTab(++step % 2);
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_SwitchTabPage);

}  // namespace

BENCHMARK_MAIN();
