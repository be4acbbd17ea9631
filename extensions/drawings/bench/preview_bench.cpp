// Drawing a preview into a preview-sized window of the headless window system, the way the
// palette's preview pane asks for it: a block of 10,000 lines, circles and arcs, a sample
// block, and a layer's sample.
#include <benchmark/benchmark.h>

#include "base/error.h"
#include "drawing/dxf_reader.h"
#include "item_preview.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

using namespace drawing;

constexpr int kWidth = 240, kHeight = 180;  // about what the pane below the palette shows

Entity Make(EntityKind kind, EntityData data, std::u16string layer) {
    Entity e;
    e.kind = kind;
    e.layer = std::move(layer);
    e.data = std::move(data);
    return e;
}

Drawing BigBlock() {
    Drawing d;
    d.layers = {{u"0", {7, {}}}, {u"Red", {1, {}}}};
    Block b;
    b.name = u"Big";
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
        switch (i % 3) {
            case 0:
                b.entities.push_back(
                    Make(EntityKind::Line, Line{{x, y}, {x + 0.8, y + 0.6}}, u"0"));
                break;
            case 1:
                b.entities.push_back(Make(EntityKind::Circle, Circle{{x, y}, 0.4}, u"Red"));
                break;
            default:
                b.entities.push_back(Make(EntityKind::Arc, Arc{{x, y}, 0.3, 0, 180}, u"0"));
                break;
        }
    }
    d.blocks.push_back(std::move(b));
    return d;
}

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
    const Drawing d = BigBlock();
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
