// Filling the palette with the blocks of a drawing of 2,000 blocks: selecting the drawing's
// Blocks node on a tab until the palette holds every item, through the registry, the
// component cache and VrCtDrawings.vrx, as the tests do.
//   cold: the drawing is read from the file each time (its last-write time moves on, so the
//         cache reads it again);
//   warm: the drawing comes from the cache.
// The benchmarks run inside the tests' fixture (a GoogleTest test), which sets up the host,
// the hives and the content frame.
#include <benchmark/benchmark.h>
#include <utime.h>

#include "drawing/dxf_writer.h"
#include "tests/extension_test_support.h"

namespace drawings::testing {
namespace {

constexpr int kBlockCount = 2000;

class FillBench : public DrawingExtensionTest {
protected:
    std::u16string LargeDrawing() {
        drawing::Drawing sample;
        for (int index = 0; index < kBlockCount; ++index) {
            drawing::Block block;
            block.name = base::Utf8ToUtf16("Part " + std::to_string(index));
            block.description = u"A part of the benchmark";
            for (int line = 0; line < 4; ++line) {
                drawing::Entity entity;
                entity.data = drawing::Line{{0, 0, 0}, {1.0 + line, 2.0 * line, 0}};
                block.entities.push_back(entity);
            }
            sample.blocks.push_back(block);
        }
        sample.EnsureModelSpace();
        return WriteDrawing(
            "Large.dxf",
            drawing::WriteDxf(sample, drawing::DxfVersion::R2018).value_or(std::string()));
    }
};

TEST_F(FillBench, Run) {
    const std::u16string path = LargeDrawing();
    const std::filesystem::path host = HostPathOf("Large.dxf");
    DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(path);
    HTREEITEM blocks = nodes.types.at(ContentKind::kBlocks);
    HTREEITEM layers = nodes.types.at(ContentKind::kLayers);
    bool complete = true;
    time_t stamp = 1700000000;

    benchmark::RegisterBenchmark("FillBlocks/cold", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            m_tab->Select(layers);
            struct utimbuf times {
                ++stamp, stamp
            };
            utime(host.c_str(), &times);
            state.ResumeTiming();
            m_tab->Select(blocks);
            complete = complete && Palette()->GetItemCount() == kBlockCount;
        }
        state.counters["items"] = Palette()->GetItemCount();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillBlocks/warm", [&](benchmark::State& state) {
        m_tab->Select(blocks);  // read once
        for (auto _ : state) {
            state.PauseTiming();
            m_tab->Select(layers);
            state.ResumeTiming();
            m_tab->Select(blocks);
            complete = complete && Palette()->GetItemCount() == kBlockCount;
        }
        state.counters["items"] = Palette()->GetItemCount();
    })->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    EXPECT_TRUE(complete) << "a fill did not list every block";
}

}  // namespace
}  // namespace drawings::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    return RUN_ALL_TESTS();
}
