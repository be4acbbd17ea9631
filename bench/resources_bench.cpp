// The cost of the resource loader's calls on the test module ResTest.dll: each lookup finds
// the module's blob through its exported symbol and searches the cached directory.
#include <benchmark/benchmark.h>

#include "fs/module.h"
#include "fs/paths.h"
#include "win/dialog_template.h"
#include "win/menu.h"
#include "win/resource.h"

namespace {

HMODULE ResTest() {
    static HMODULE module =
        LoadLibraryW(fs::HostPathToWindows(RESTEST_MODULE_PATH).value_or(u"").c_str());
    return module;
}

void BM_LoadStringCopy(benchmark::State& state) {
    WCHAR buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadStringW(ResTest(), 61270, buffer, 64));
    }
}
BENCHMARK(BM_LoadStringCopy);

void BM_FindResourceByName(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindResourceW(ResTest(), u"FRAMESET.HTM", RT_HTML));
    }
}
BENCHMARK(BM_FindResourceByName);

void BM_LoadMenuAndDestroy(benchmark::State& state) {
    for (auto _ : state) {
        HMENU menu = LoadMenuW(ResTest(), MAKEINTRESOURCEW(124));
        benchmark::DoNotOptimize(menu);
        DestroyMenu(menu);
    }
}
BENCHMARK(BM_LoadMenuAndDestroy);

void BM_LoadDialogTemplateCached(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(win::LoadDialogTemplate(ResTest(), 102));
    }
}
BENCHMARK(BM_LoadDialogTemplateCached);

}  // namespace

BENCHMARK_MAIN();
