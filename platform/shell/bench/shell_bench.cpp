// What a shortcut costs the folders tab, which loads, resolves and reads every shortcut of a
// folder it lists: parsing and writing a shortcut's bytes, the whole create-load-resolve-
// GetPath sequence on a real file, and reading a .url file's address.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "com/activation.h"
#include "com/com_ptr.h"
#include "fs/paths.h"
#include "link_file.h"
#include "shell/internet_shortcut.h"
#include "shell/shell_link.h"
#include "testing/temp_folder.h"

namespace {

// A temporary folder with a drawing, a shortcut to it and an Internet shortcut.
class Fixture {
public:
    // The order matters: the folder must exist before the drawing can be created, COM must be
    // initialised before the link object is made, and the shortcut must be saved before its bytes
    // are read.
    Fixture() {
        std::filesystem::create_directories(m_folder.File("Projects/Job 12"));
        // The temporary stream closes at the end of the statement, so the drawing is complete on
        // disk before the shortcut is made.
        std::ofstream(m_folder.File("Projects/Job 12/plan.dxf")) << "0\nEOF\n";
        std::ofstream(m_folder.File("site.url"))
            << "[InternetShortcut]\r\nURL=https://example.com/a.dwg\r\n";
        CoInitialize(nullptr);
        m_target =
            fs::HostPathToWindows(m_folder.File("Projects/Job 12/plan.dxf").string()).value();
        m_link = fs::HostPathToWindows(m_folder.File("plan.lnk").string()).value();
        m_url = fs::HostPathToWindows(m_folder.File("site.url").string()).value();
        // link and file are locals, so both are released when the constructor ends, well before
        // CoUninitialize.
        com::ComPtr<IShellLinkW> link;
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put()));
        link->SetPath(m_target.c_str());
        link->SetDescription(u"Ground floor");
        com::ComPtr<IPersistFile> file;
        link.As(&file);
        file->Save(m_link.c_str(), TRUE);
        std::ifstream in(m_folder.File("plan.lnk"), std::ios::binary);
        // Kept in memory so that the parsing and writing benchmarks touch no disk.
        m_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~Fixture() { CoUninitialize(); }

    std::u16string m_target;
    std::u16string m_link;
    std::u16string m_url;
    std::vector<std::uint8_t> m_bytes;

private:
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the folder is there for both.
    contora::testing::TempFolder m_folder{"shell-bench"};
};

// Built on the first call and shared by the benchmarks. Each one calls this before its timed loop,
// so the setup is not measured.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_ParseLinkFile(benchmark::State& state) {
    const auto& bytes = TheFixture().m_bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::ParseLinkFile(bytes));
    // Lets the report show bytes per second: 1000 iterations over 400 bytes count as 400,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseLinkFile);

void BM_WriteLinkFile(benchmark::State& state) {
    // Parsed once, outside the loop, so only writing is timed. The copy is needed because the
    // parse result is a temporary that ends with this statement.
    const shell::LinkFile link = *shell::ParseLinkFile(TheFixture().m_bytes).link;
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::WriteLinkFile(link));
}
BENCHMARK(BM_WriteLinkFile);

// What listing one shortcut costs: create the object, load, resolve without UI, GetPath.
void BM_LoadResolveGetPath(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Declared inside the loop so that each iteration pays for creating and releasing the
        // object, as a listing does for each shortcut.
        com::ComPtr<IShellLinkW> link;
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put()));
        com::ComPtr<IPersistFile> file;
        link.As(&file);
        file->Load(f.m_link.c_str(), STGM_READ);
        // Only S_OK counts: S_FALSE is a success code too, but here it is reported as an error.
        if (link->Resolve(nullptr, 0x10001) != S_OK)
            state.SkipWithError("the shortcut does not resolve");
        WCHAR path[MAX_PATH];
        link->GetPath(path, MAX_PATH, nullptr, SLGP_SHORTPATH);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_LoadResolveGetPath);

void BM_LoadUrl(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        com::ComPtr<IUniformResourceLocatorW> url;
        CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                         IID_PPV_ARGS(url.Put()));
        com::ComPtr<IPersistFile> file;
        url.As(&file);
        file->Load(f.m_url.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE);
        LPWSTR address = nullptr;
        url->GetURL(&address);
        // The string belongs to the caller. Without this, memory would grow by one address per
        // iteration; the free is part of the measured time.
        CoTaskMemFree(address);
    }
}
BENCHMARK(BM_LoadUrl);

}  // namespace

BENCHMARK_MAIN();
