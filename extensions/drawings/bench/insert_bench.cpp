// Putting drawing content into the current drawing, in a running host:
//   InsertBlock/N      "Table 4 Chairs" of the Furniture sample (already read), with its nested
//                      block and layers, into a document of N lines (each insertion is one
//                      undo step, which keeps the drawing as it was: its cost grows with N);
//   AddLayers/N        every layer of the Architecture sample, with their linetypes, into the
//                      same documents;
//   ActivateBlock      the drawing extension's activation of a block: the point answered on
//                      the command line, the file read, the insertion.
// Each insertion is undone outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "drawing/dxf_reader.h"
#include "item_commands.h"
#include "vrelion/api.h"
#include "vrelion/block_insert.h"
#include "vrelion/core/command_line.h"
#include "vrelion/table_insert.h"
#include "vrelion/testing/host_fixture.h"

namespace drawings {
namespace {

namespace stdfs = std::filesystem;

stdfs::path SamplePath(const char* name) {
    return stdfs::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / (std::string(name) + ".dxf");
}

class InsertBench : public vrelion::testing::HostFixture {
protected:
    InsertBench() : HostFixture("insert-bench") {}

    // The document's model space holds `lines` lines, with no undo step for them.
    void Fill(VrApDocument* document, int lines) {
        VrDbDatabase* database = document->database();
        database->undoController()->disableUndoRecording(true);
        database->modify(u"fill", [lines](drawing::Drawing& d) {
            auto& entities = d.EnsureModelSpace().entities;
            entities.clear();
            for (int i = 0; i < lines; ++i) {
                drawing::Entity line;
                line.kind = drawing::EntityKind::Line;
                line.data = drawing::Line{{1.0 * i, 0, 0}, {1.0 * i, 10, 0}};
                entities.push_back(line);
            }
        });
        database->undoController()->disableUndoRecording(false);
    }
};

TEST_F(InsertBench, Run) {
    StartHost(ProgramFolder(), false);
    vrelion::QueuedLineSource answers;
    Line().SetLineSource(&answers);
    VrApDocument* document = vrDocManagerPtr()->newDocument();
    ASSERT_NE(document, nullptr);
    const drawing::ReadResult furniture = drawing::ReadDxfFile(SamplePath("Furniture").string());
    const drawing::ReadResult architecture =
        drawing::ReadDxfFile(SamplePath("Architecture").string());
    ASSERT_TRUE(furniture.Ok() && architecture.Ok());
    std::vector<drawing::TableEntryName> layers;
    for (const drawing::Layer& layer : architecture.drawing.layers)
        layers.push_back({drawing::TableKind::kLayer, layer.name});
    VrDbUndoController* undo = document->database()->undoController();
    bool ok = true;

    for (int lines : {0, 10000, 100000}) {
        const std::string size = std::to_string(lines);
        benchmark::RegisterBenchmark(("InsertBlock/" + size).c_str(), [&, lines](
                                                                          benchmark::State& state) {
            Fill(document, lines);
            for (auto _ : state) {
                ok = ok && vrelion::InsertBlockFromDrawing(document, furniture.drawing,
                                                           u"Furniture.dxf", u"Table 4 Chairs",
                                                           vrelion::BlockPlacement{}) == Vr::eOk;
                state.PauseTiming();
                ok = ok && undo->undo();
                state.ResumeTiming();
            }
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AddLayers/" + size).c_str(), [&, lines](
                                                                        benchmark::State& state) {
            Fill(document, lines);
            for (auto _ : state) {
                ok = ok &&
                     vrelion::AddTableEntriesFromDrawing(document, architecture.drawing,
                                                         u"Architecture.dxf", layers) == Vr::eOk;
                state.PauseTiming();
                ok = ok && undo->undo();
                state.ResumeTiming();
            }
            state.counters["layers"] = static_cast<double>(layers.size());
        })->Unit(benchmark::kMicrosecond);
    }
    const std::u16string furniture_path = contora::testing::WindowsPathOf(SamplePath("Furniture"));
    benchmark::RegisterBenchmark("ActivateBlock", [&](benchmark::State& state) {
        Fill(document, 0);
        for (auto _ : state) {
            answers.Add(u"10,20");
            ok = ok &&
                 ActivateItem({furniture_path, ContentKind::kBlocks, u"Table 4 Chairs"}) == S_OK;
            state.PauseTiming();
            ok = ok && undo->undo();
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    EXPECT_TRUE(ok) << "an insertion, addition or undo failed";
}

}  // namespace
}  // namespace drawings

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    return RUN_ALL_TESTS();
}
