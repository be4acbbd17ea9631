// The extension registry's speed: loading everything the palette reads at creation (the host's
// and the drawing extension's registrations plus ten applications with three search providers
// each, all with eight history entries, and a saved palette state), and deleting the object,
// which saves the palette state and rewrites every search history in one transaction. Hives
// live in a temporary folder made for the run; a host runs for the product paths.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/text.h"
#include "content/registry_info.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "testing/temp_folder.h"
#include "vrelion/core/host.h"
#include "vrelion/db_host_services.h"

namespace {

namespace stdfs = std::filesystem;

std::string Registrations(const std::string& product, const std::string& user) {
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    text +=
        "[HKEY_CURRENT_USER\\" + user + "\\NordwickApps\\VrelCT\\History\\Contora\\Last State]\n";
    text +=
        "\"Mode\"=dword:00000001\n\"Position\"=\"10 10 300 600\"\n\"Set as "
        "Home\"=\"C:\\\\Home\"\n\n";
    text +=
        "[HKEY_CURRENT_USER\\" + user + "\\NordwickApps\\VrelCT\\History\\Finder\\Last State]\n";
    text += "\"Position\"=\"5 5 400 300\"\n\n";
    for (int app = 0; app < 10; ++app) {
        const std::string name = "App" + std::to_string(app);
        const std::string key =
            "[HKEY_LOCAL_MACHINE\\" + product + "\\NordwickApps\\VrelCT\\Applications\\" + name;
        text += key + "]\n\"CLSID\"=\"{00000000-0000-0000-0000-0000000000" +
                std::to_string(10 + app) + "}\"\n\"CUSTOMVIEW\"=\"YES\"\n\n";
        for (int finder = 0; finder < 3; ++finder) {
            const std::string provider = "Finder" + std::to_string(finder);
            text += key + "\\Finder\\" + provider + "]\n\"LocalName\"=\"" + provider +
                    "\"\n\"Extension\"=\".abc\"\n\n";
            text += key + "\\Finder\\" + provider + "\\Properties]\n\"Property1\"=\"Name\"\n\n";
            text += "[HKEY_CURRENT_USER\\" + user + "\\NordwickApps\\VrelCT\\History\\Finder\\" +
                    name + "\\" + provider + "\\History]\n";
            for (int entry = 1; entry <= 8; ++entry)
                text += "\"History" + std::to_string(entry) + "\"=\"C:\\\\Parts\\\\entry " +
                        std::to_string(entry) + "\"\n";
            text += "\n";
        }
    }
    return text;
}

class Workspace {
public:
    Workspace() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        registry::ImportRegFile(VRELION_REG_FILE);
        registry::ImportRegFile(DRAWINGS_REG_FILE);
        m_host = std::make_unique<vrelion::Host>(
            vrelion::HostOptions{fs::HostPathToWindows(VRELION_PROGRAM_DIR).value_or(u""), false});
        m_host->Start();
        VrDbHostApplicationServices* services = vrdbHostApplicationServices();
        registry::ImportRegText(base::Utf8ToUtf16(
            Registrations(base::Utf16ToUtf8(services->getMachineRegistryProductRootKey()),
                          base::Utf16ToUtf8(services->getCurrentProfileRegistryKey()))));
        const std::string resources = std::string(VRELION_PROGRAM_DIR) + "/VrCtFrameRes.dll";
        m_resources = LoadLibraryW(fs::HostPathToWindows(resources).value_or(u"").c_str());
    }
    ~Workspace() {
        FreeLibrary(m_resources);
        m_host.reset();
        registry::ConfigureHives("", "");
    }
    HINSTANCE Resources() const { return m_resources; }

private:
    contora::testing::TempFolder m_folder{"content-bench"};
    std::unique_ptr<vrelion::Host> m_host;
    HINSTANCE m_resources = nullptr;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// The five load steps; the object's deletion (its save) runs with the timer paused.
void BM_Load(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        auto info = std::make_unique<VrCtRegistryInfo>(workspace.Resources());
        info->Load();
        benchmark::DoNotOptimize(info->Finders().size());
        state.PauseTiming();
        info.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The save at deletion: the palette state and thirty histories of eight entries.
void BM_Save(benchmark::State& state) {
    Workspace& workspace = TheWorkspace();
    for (auto _ : state) {
        state.PauseTiming();
        auto info = std::make_unique<VrCtRegistryInfo>(workspace.Resources());
        info->Load();
        state.ResumeTiming();
        info.reset();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
