// The host core's speed: opening 100 drawings into documents (the five sample drawings copied
// 20 times each), and starting the core up to an idle command line (the registries made, the
// machine hive's start-up module "vrctutils.dll" loaded, no .reg import: the hive is made once
// beforehand). Hives and copies live in a temporary folder made for the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "testing/temp_folder.h"
#include "vrelion/api.h"
#include "vrelion/core/host.h"

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kProgram = VRELION_PROGRAM_DIR;
const char* const kSamples[] = {"Architecture", "Furniture", "Electrical", "Plumbing", "Fasteners"};

// The run's folder: hives, and the copies of the samples.
class Workspace {
public:
    Workspace() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        registry::ImportRegFile(VRELION_REG_FILE);
        stdfs::create_directory(m_folder.File("drawings"));
        for (const char* sample : kSamples) {
            for (int copy = 0; copy < 20; ++copy) {
                const stdfs::path target = m_folder.File("drawings") /
                                           (std::string(sample) + std::to_string(copy) + ".dxf");
                stdfs::copy_file(kProgram / "Sample" / "Contora" / (std::string(sample) + ".dxf"),
                                 target);
                m_drawings.push_back(*fs::HostPathToWindows(target.string()));
            }
        }
    }
    ~Workspace() { registry::ConfigureHives("", ""); }
    const std::vector<std::u16string>& Drawings() const { return m_drawings; }
    std::u16string ProgramFolder() const { return *fs::HostPathToWindows(kProgram.string()); }

private:
    contora::testing::TempFolder m_folder{"host-bench"};
    std::vector<std::u16string> m_drawings;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void BM_StartUpToIdleCommandLine(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        auto host =
            std::make_unique<vrelion::Host>(vrelion::HostOptions{workspace.ProgramFolder()});
        host->Start();
        host->OnIdle();
        if (!vrrxDynamicLinker()->isModuleLoaded(VRCTUTILS_MODULE_NAME))
            state.SkipWithError("the utilities module did not load");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToIdleCommandLine)->Unit(benchmark::kMillisecond);

void BM_Open100Drawings(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    vrelion::Host host({workspace.ProgramFolder()});
    host.Start();
    VrApDocManager* documents = vrDocManagerPtr();
    for (auto _ : state) {
        for (const std::u16string& drawing : workspace.Drawings()) {
            if (!documents->openDocument(drawing.c_str()))
                state.SkipWithError("a drawing did not open");
        }
        state.PauseTiming();
        if (documents->documentCount() != 100)
            state.SkipWithError("not 100 documents");
        while (VrApDocument* current = documents->curDocument())
            documents->closeDocument(current);
        state.ResumeTiming();
    }
    state.counters["drawings/s"] =
        benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Open100Drawings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
