// Drawing a preview into a preview-sized window of the headless window system, the way the
// palette's preview pane asks for it: a block of 10,000 lines, circles and arcs, a sample
// block, and a layer's sample.
#include <benchmark/benchmark.h>

#include "base/error.h"
#include "bench/drawing_bench_support.h"
#include "drawing/dxf_reader.h"
#include "item_preview.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

using namespace drawing;

constexpr int kWidth = 240, kHeight = 180;  // about what the pane below the palette shows

// A top-level window with a preview-sized child, as the pane group holds the preview.
class PreviewWindow {
public:
    PreviewWindow() {
        win::ResetWindowSystemForTesting();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"PreviewBench";
        RegisterClassExW(&wc);
        m_top = CreateWindowExW(0, u"PreviewBench", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 400, 400,
                                nullptr, nullptr, nullptr, nullptr);
        m_preview = CreateWindowExW(0, u"PreviewBench", nullptr, WS_CHILD | WS_VISIBLE, 10, 10,
                                    kWidth, kHeight, m_top, nullptr, nullptr, nullptr);
    }
    ~PreviewWindow() { win::ResetWindowSystemForTesting(); }
    HWND Get() const { return m_preview; }

private:
    HWND m_top = nullptr;
    HWND m_preview = nullptr;
};

void Run(benchmark::State& state, const Drawing& d, const drawings::ItemRef& item) {
    PreviewWindow window;
    for (auto _ : state) {
        if (drawings::DrawItemPreview(window.Get(), d, item) != S_OK) {
            state.SkipWithError("the preview failed");
            break;
        }
    }
}

void BM_PreviewBlock10000(benchmark::State& state) {
    const Drawing d = bench::BigBlockDrawing();
    Run(state, d, {u"C:\\big.dxf", drawings::ContentKind::kBlocks, u"Big"});
}
BENCHMARK(BM_PreviewBlock10000)->Unit(benchmark::kMillisecond);

void BM_PreviewSampleBlock(benchmark::State& state) {
    ReadResult r =
        ReadDxfFile(std::string(VRELION_PROGRAM_DIR) + "/Sample/Contora/Architecture.dxf");
    if (!r.Ok()) {
        state.SkipWithError("no sample drawing");
        return;
    }
    Run(state, r.drawing, {u"C:\\Architecture.dxf", drawings::ContentKind::kBlocks, u"Door 900"});
}
BENCHMARK(BM_PreviewSampleBlock)->Unit(benchmark::kMicrosecond);

void BM_PreviewLayer(benchmark::State& state) {
    ReadResult r =
        ReadDxfFile(std::string(VRELION_PROGRAM_DIR) + "/Sample/Contora/Architecture.dxf");
    if (!r.Ok()) {
        state.SkipWithError("no sample drawing");
        return;
    }
    Run(state, r.drawing, {u"C:\\Architecture.dxf", drawings::ContentKind::kLayers, u"A-HIDDEN"});
}
BENCHMARK(BM_PreviewLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
