// vrelion's start-up, headless, to an idle command line: the whole process (exec, dynamic
// loading, hives, host start-up, the main frame's windows, the first paint, shut-down), with
// no drawing and with 100 drawings named on the command line (the five samples, 20 copies
// each); and the same in-process (Application::Start and the idle pass, then Shutdown),
// which leaves out exec and the loading of the shared libraries. The machine hive is a copy
// of the build's; the user hive is made by the first run and reused, as on a user's machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "framework/app.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "testing/temp_folder.h"
#include "vrelion/ap_document.h"
#include "win/testing.h"

extern char** environ;

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kProgram = VRELION_PROGRAM_DIR;
const char* const kSamples[] = {"Architecture", "Furniture", "Electrical", "Plumbing", "Fasteners"};

class Workspace {
public:
    Workspace() {
        stdfs::copy_file(kProgram / "vrelion-machine.db", m_folder / "machine.db");
        stdfs::create_directory(m_folder / "drawings");
        for (const char* sample : kSamples) {
            for (int copy = 0; copy < 20; ++copy) {
                const stdfs::path target =
                    m_folder / "drawings" / (std::string(sample) + std::to_string(copy) + ".dxf");
                stdfs::copy_file(kProgram / "Sample" / "Contora" / (std::string(sample) + ".dxf"),
                                 target);
                m_drawings.push_back(target.string());
            }
        }
        registry::ConfigureHives(MachineHive(), UserHive());
    }
    ~Workspace() { registry::ConfigureHives("", ""); }
    std::string MachineHive() const { return m_temp.File("machine.db").string(); }
    std::string UserHive() const { return m_temp.File("user.db").string(); }
    const std::vector<std::string>& Drawings() const { return m_drawings; }

private:
    contora::testing::TempFolder m_temp{"vrelion-bench"};
    const stdfs::path& m_folder = m_temp.Path();
    std::vector<std::string> m_drawings;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// Runs vrelion --headless (up to an idle command line, then quit) and waits for it.
bool RunProcess(const std::vector<std::string>& drawings) {
    Workspace& workspace = TheWorkspace();
    std::vector<std::string> arguments = {VRELION_EXE,      "--headless",
                                          "--machine-hive", workspace.MachineHive(),
                                          "--user-hive",    workspace.UserHive()};
    arguments.insert(arguments.end(), drawings.begin(), drawings.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VRELION_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_ProcessStartupToIdle(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunProcess({})) {
            state.SkipWithError("vrelion --headless failed");
            return;
        }
    }
}
BENCHMARK(BM_ProcessStartupToIdle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartupToIdleWith100Drawings(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunProcess(TheWorkspace().Drawings())) {
            state.SkipWithError("vrelion --headless with 100 drawings failed");
            return;
        }
    }
}
BENCHMARK(BM_ProcessStartupToIdleWith100Drawings)->Unit(benchmark::kMillisecond)->UseRealTime();

// In-process: the host and the windows made, the drawings opened, the idle pass run.
void StartInProcess(benchmark::State& state, bool with_drawings) {
    Workspace& workspace = TheWorkspace();
    CWinApp framework_app(u"Vrelion bench");
    const std::u16string program = *fs::HostPathToWindows(kProgram.string());
    for (auto _ : state) {
        auto application =
            std::make_unique<vrelion::app::Application>(vrelion::app::Application::Mode::kHeadless);
        application->SetEchoOutput(false);
        if (!application->Start(program)) {
            state.SkipWithError("the host did not start");
            return;
        }
        if (with_drawings) {
            application->OpenDrawings(workspace.Drawings());
            if (vrDocManagerPtr()->documentCount() != 100) {
                state.SkipWithError("not every drawing opened");
                return;
            }
        }
        application->PumpUntilIdle();
        state.PauseTiming();
        application.reset();
        win::ResetWindowSystemForTesting();
        state.ResumeTiming();
    }
}

void BM_InProcessStartupToIdle(benchmark::State& state) {
    StartInProcess(state, false);
}
BENCHMARK(BM_InProcessStartupToIdle)->Unit(benchmark::kMillisecond);

void BM_InProcessStartupToIdleWith100Drawings(benchmark::State& state) {
    StartInProcess(state, true);
}
BENCHMARK(BM_InProcessStartupToIdleWith100Drawings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
