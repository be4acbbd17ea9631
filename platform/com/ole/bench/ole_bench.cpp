// The cost of a drag step (one mouse move over a registered target: QueryContinueDrag, the
// hit test and the walk to the target, DragOver, GiveFeedback and the cursor) and of reading
// a dropped-file list. Prints figures only.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "com/com_ptr.h"
#include "com/server.h"
#include "ole/data_object_helpers.h"
#include "ole/drag_drop.h"
#include "shell/dropped_files.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

// Accepts a copy wherever the pointer is and does no work of its own, so the drag figures show the
// cost of the drag loop and not of a target.
class Target final : public com::Object<Target, IDropTarget> {
public:
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

private:
    ~Target() override = default;
};

class Source final : public com::Object<Source, IDropSource> {
public:
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Escape wins over the button state. Otherwise the drag goes on while the left button is
        // held, and the first message without MK_LBUTTON drops.
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    ~Source() override = default;
};

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A drag of `moves` steps from a source window into a target child three levels deep.
void BM_DragSteps(benchmark::State& state) {
    win::ResetWindowSystemForTesting();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"OleBenchWindow";
    RegisterClassExW(&wc);
    auto make = [](HWND parent, int x, int y, int w, int h) {
        DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        return CreateWindowExW(0, u"OleBenchWindow", u"", style, x, y, w, h, parent, nullptr,
                               nullptr, nullptr);
    };
    HWND from = make(nullptr, 0, 0, 200, 200);
    HWND to = make(nullptr, 300, 0, 400, 400);
    // The innermost call runs first, so each new window is the parent of the next. All three cover
    // the whole of the 400 by 400 target window, so a hit lands on the deepest one and the walk
    // climbs three parents to reach the registered target.
    HWND inner = make(make(make(to, 0, 0, 400, 400), 0, 0, 400, 400), 0, 0, 400, 400);
    (void)from;
    com::ComPtr<Target> target(new Target());
    RegisterDragDrop(to, target.Get());
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    std::vector<std::u16string> files{u"C:\\Data\\plan.dxf"};
    ole::SetGlobalData(data.Get(), CF_HDROP, shell::MakeDropFiles(files));
    com::ComPtr<Source> source(new Source());
    win::input::PumpUntilIdle();
    const int moves = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Setting up the input is not timed. The press is pumped through here so that the button
        // is already down when DoDragDrop starts, while the moves queued below stay for the drag
        // to read.
        win::QueueMouseMove({50, 50});
        win::QueueMouseButton(win::MouseButton::kLeft, true, {50, 50});
        win::input::PumpUntilIdle();
        // x runs from 310 to 609 and y from 10 to 16, inside the target at 300 to 699 and 0 to
        // 399. For example, step 299 is at (609, 15) and step 300 goes back to x 310.
        for (int i = 0; i < moves; ++i)
            win::QueueMouseMove({310 + i % 300, 10 + i % 7});
        // The release has to come last: it clears MK_LBUTTON, which makes Source answer
        // DRAGDROP_S_DROP and ends the modal loop.
        win::QueueMouseButton(win::MouseButton::kLeft, false, {320, 20});
        state.ResumeTiming();
        DWORD effect = 0;
        benchmark::DoNotOptimize(DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect));
    }
    // Counts moves only, so the time of the final release and drop is spread over them.
    state.SetItemsProcessed(state.iterations() * moves);
    (void)inner;
    RevokeDragDrop(to);
    win::ResetWindowSystemForTesting();
}
BENCHMARK(BM_DragSteps)->Arg(100)->Arg(1000);

// DragQueryFileW for every path of a list of `count` paths (each call reads the block).
void BM_DragQueryFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::u16string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(u"C:\\Data\\Projects\\Site " + std::u16string(1, u'A' + i % 26) + u".dxf");
    HDROP drop = reinterpret_cast<HDROP>(shell::MakeDropFiles(paths));
    WCHAR buffer[MAX_PATH];
    for (auto _ : state) {
        // Index 0xFFFFFFFF asks for the number of files. A list of 100 paths therefore costs 101
        // calls in each iteration.
        const UINT files = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < files; ++i)
            benchmark::DoNotOptimize(DragQueryFileW(drop, i, buffer, MAX_PATH));
    }
    DragFinish(drop);
}
BENCHMARK(BM_DragQueryFile)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
