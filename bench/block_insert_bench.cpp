// The host's block insertion: a block of 10,000 entities (lines, circles, arcs; millimetres)
// inserted from a DXF file into a drawing in inches (read, copied with unit conversion, one
// undo step recorded), the same from a drawing already read, and the undo of an insertion.
// Hives and the file live in a temporary folder made for the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "testing/temp_folder.h"
#include "vrelion/api.h"
#include "vrelion/block_insert.h"
#include "vrelion/core/host.h"

namespace {

namespace stdfs = std::filesystem;

// Builds one synthetic drawing, writes it out as DXF, and gives both forms to three benchmarks
// that share a single static workspace. Two of them time the insertion and pause the clock for the
// undo; the third times the undo and pauses for the insertion. Every iteration therefore pairs one
// insertion with one undo, so that the next one starts without the block. The host is started only
// after the hives and the file are in place, and it is shut down before their folder goes away.
constexpr int kEntities = 10000;

// Entity i sits at column i % 100 and row i / 100, and i % 3 picks its kind. For i = 250 that
// gives x = 500, y = 20 and, with remainder 1, a circle of radius 4.
drawing::Drawing BigBlockDrawing() {
    drawing::Drawing d;
    d.header.version = drawing::DxfVersion::R2018;
    d.header.acadver = std::u16string(drawing::AcadVer(drawing::DxfVersion::R2018));
    // In the DXF header 4 means millimetres, while the workspace's document is set to 1, inches.
    // The mismatch is what makes an insertion convert: a radius of 4 comes to about 0.157.
    d.header.insunits = 4;
    d.layers = {{u"0", {7, {}}}, {u"PARTS", {3, {}}}};
    drawing::Block block;
    block.name = u"Big";
    for (int i = 0; i < kEntities; ++i) {
        drawing::Entity e;
        e.layer = u"PARTS";
        // The % and / work on integers before the multiplication by 10.0 turns the result into a
        // double, so the row is a whole number.
        const double x = i % 100 * 10.0, y = i / 100 * 10.0;
        switch (i % 3) {
            case 0:
                e.kind = drawing::EntityKind::Line;
                e.data = drawing::Line{{x, y}, {x + 8, y + 8}};
                break;
            case 1:
                e.kind = drawing::EntityKind::Circle;
                e.data = drawing::Circle{{x, y}, 4};
                break;
            default:
                e.kind = drawing::EntityKind::Arc;
                e.data = drawing::Arc{{x, y}, 4, 0, 180};
        }
        block.entities.push_back(std::move(e));
    }
    d.blocks.push_back(std::move(block));
    d.EnsureModelSpace();
    return d;
}

// The run's folder with its hives and the drawing, and a host with one document in inches.
class Workspace {
public:
    // The hives are configured before the host exists, so that what it reads and stores at
    // start-up goes to the temporary folder.
    Workspace() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        m_source = BigBlockDrawing();
        drawing::WriteDxfFile(m_source, drawing::DxfVersion::R2018,
                              m_folder.File("big.dxf").string());
        m_path = *fs::HostPathToWindows(m_folder.File("big.dxf").string());
        m_host = std::make_unique<vrelion::Host>(
            vrelion::HostOptions{*fs::HostPathToWindows(VRELION_PROGRAM_DIR), false});
        m_host->Start();
        m_document = vrDocManagerPtr()->newDocument();
        m_document->database()->modify(u"inches",
                                       [](drawing::Drawing& d) { d.header.insunits = 1; });
    }
    // The host goes first, while its hives are still configured. Members are destroyed in reverse
    // order afterwards, so m_folder, declared first, outlives everything that used its files.
    ~Workspace() {
        m_host.reset();
        registry::ConfigureHives("", "");
    }
    VrApDocument* Document() const { return m_document; }
    const std::u16string& Path() const { return m_path; }
    const drawing::Drawing& Source() const { return m_source; }

private:
    contora::testing::TempFolder m_folder{"insert-bench"};
    std::u16string m_path;
    drawing::Drawing m_source;
    std::unique_ptr<vrelion::Host> m_host;
    VrApDocument* m_document = nullptr;
};

// Built on the first call and then shared. The benchmarks call it ahead of their loops, which
// keeps the set-up out of the measured time.
Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// Serves both as the untimed clean-up after an insertion and as the work BM_UndoInsertion
// measures. An undo that reports failure marks the run as failed.
void Undo(benchmark::State& state, VrApDocument* document) {
    if (!document->database()->undoController()->undo())
        state.SkipWithError("nothing to undo");
}

void BM_InsertBlockFromFile(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        if (vrelion::InsertBlockFromFile(workspace.Document(), workspace.Path().c_str(), u"Big",
                                         {}) != Vr::eOk)
            state.SkipWithError("the insertion failed");
        state.PauseTiming();
        Undo(state, workspace.Document());
        state.ResumeTiming();
    }
    // A rate counter is divided by the measured time: 20 iterations make 200,000 entities, and
    // over 4 seconds that shows as 50,000 per second.
    state.counters["entities/s"] =
        benchmark::Counter(double(kEntities) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertBlockFromFile)->Unit(benchmark::kMillisecond);

// Takes the drawing from memory, so the gap to BM_InsertBlockFromFile is roughly the cost of
// reading the DXF.
void BM_InsertBlockFromDrawing(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        if (vrelion::InsertBlockFromDrawing(workspace.Document(), workspace.Source(), u"big.dxf",
                                            u"Big", {}) != Vr::eOk)
            state.SkipWithError("the insertion failed");
        state.PauseTiming();
        Undo(state, workspace.Document());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertBlockFromDrawing)->Unit(benchmark::kMillisecond);

void BM_UndoInsertion(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        // An undo uses up the step it takes back, so each iteration needs a fresh insertion, made
        // off the clock.
        state.PauseTiming();
        if (vrelion::InsertBlockFromDrawing(workspace.Document(), workspace.Source(), u"big.dxf",
                                            u"Big", {}) != Vr::eOk)
            state.SkipWithError("the insertion failed");
        state.ResumeTiming();
        Undo(state, workspace.Document());
    }
}
BENCHMARK(BM_UndoInsertion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
