// Listing a folder of 100,000 files with FindFirstFileW/FindNextFileW, against a plain
// readdir + fstatat loop over the same folder.
//
// BM_FindVersusReaddir runs both listings in each iteration and reports the ratio of their
// total times as the counter "find_over_readdir". BM_FindInMarkedFolder lists the folder
// after it has been marked as holding stored attributes, where the listing also reads each
// entry's extended attribute.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fs/drive_map.h"
#include "fs/find.h"
#include "testing/temp_folder.h"

namespace {

constexpr int kFileCount = 100'000;
std::string g_root;    // drive B:
std::string g_folder;  // B:\drawings, the folder listed

// Fills the folder once for the whole run and maps the drives last, so it has to finish before a
// benchmark lists anything. An empty root leaves nowhere to put the files, and the program stops.
void CreateFolder(const std::filesystem::path& root) {
    if (root.empty()) {
        std::fprintf(stderr, "cannot make the benchmark folder\n");
        std::exit(1);
    }
    g_root = root.string();
    g_folder = g_root + "/drawings";
    mkdir(g_folder.c_str(), 0755);
    char name[64];
    for (int i = 0; i < kFileCount; ++i) {
        // The leading slash joins the name to g_folder: i = 7 gives "/drawing_000007.dwg".
        std::snprintf(name, sizeof name, "/drawing_%06d.dwg", i);
        int fd = open((g_folder + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        // The eight bytes written are "/drawing", so each file has a size of 8 for the listings to
        // add up.
        if (fd < 0 || write(fd, name, 8) != 8) {
            std::perror("creating the benchmark folder");
            std::exit(1);
        }
        close(fd);
    }
    // With B: mapped to g_root, B:\drawings is the same folder that ListWithReaddir opens by its
    // host path.
    fs::SetDriveMap({{u'C', "/", DRIVE_FIXED, u""}, {u'B', g_root, DRIVE_FIXED, u"BENCH"}});
}

long ListWithReaddir() {
    DIR* dir = opendir(g_folder.c_str());
    long count = 0, bytes = 0;
    while (dirent* entry = readdir(dir)) {
        struct stat st;
        // readdir gives no size, so each entry needs a stat to match what the find data carries.
        // An entry whose stat fails is not counted, and Check then reports the run.
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) == 0) {
            ++count;
            bytes += st.st_size;
        }
    }
    closedir(dir);
    benchmark::DoNotOptimize(bytes);
    return count;
}

long ListWithFind() {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"B:\\drawings\\*.*", &data);
    long count = 0, bytes = 0;
    // Zero cannot match the count Check expects, so a failed search shows up as an error and not
    // as a very fast listing.
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    // FindFirstFileW has already filled data with the first entry, so the body must run once
    // before FindNextFileW overwrites it.
    do {
        ++count;
        bytes += data.nFileSizeLow;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    benchmark::DoNotOptimize(bytes);
    return count;
}

void Check(benchmark::State& state, long count) {
    if (count != kFileCount + 2)  // with "." and ".."
        state.SkipWithError("the listing did not see every file");
}

void BM_Readdir(benchmark::State& state) {
    for (auto _ : state)
        Check(state, ListWithReaddir());
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

void BM_Find(benchmark::State& state) {
    for (auto _ : state)
        Check(state, ListWithFind());
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

void BM_FindVersusReaddir(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration find_time{}, readdir_time{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        Check(state, ListWithReaddir());
        auto t1 = Clock::now();
        Check(state, ListWithFind());
        auto t2 = Clock::now();
        readdir_time += t1 - t0;
        find_time += t2 - t1;
    }
    auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["readdir_ms"] = ms(readdir_time);
    state.counters["find_ms"] = ms(find_time);
    // The iteration count cancels out: totals of 300 ms and 200 ms over 2 iterations give 150 and
    // 100, a ratio of 1.5.
    state.counters["find_over_readdir"] = ms(find_time) / ms(readdir_time);
}

void BM_FindInMarkedFolder(benchmark::State& state) {
    if (setxattr(g_folder.c_str(), "user.vrelion.marked-children", "1", 1, 0) != 0) {
        state.SkipWithError("the file system has no user extended attributes");
        return;
    }
    for (auto _ : state)
        Check(state, ListWithFind());
    // The benchmarks share one folder, so the mark has to go before another of them lists it.
    removexattr(g_folder.c_str(), "user.vrelion.marked-children");
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

// Wall-clock time also covers waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_Readdir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindVersusReaddir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindInMarkedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here, before 100,000 files are made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const contora::testing::TempFolder root("fs-bench");
    CreateFolder(root.Path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
