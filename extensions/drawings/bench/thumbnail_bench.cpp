// Thumbnails for a folder of 1,000 drawings, as the folders tab asks for them one file after
// the other: copies of a sample drawing that embeds its image (read from the end of each file
// alone), and the same drawing written without one (each file read whole and its model space
// rendered). The files are written into a temporary folder once and removed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "item_thumbnail.h"
#include "testing/windows_paths.h"
#include "win/gdi.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kSize = 32;  // the folders tab's large icons

struct Folder {
    contora::testing::WindowsTempFolder temp{"thumbnail-bench"};
    std::vector<std::u16string> with_image, without_image;
    bool ok = false;
};

Folder& Drawings() {
    static std::unique_ptr<Folder> folder = [] {
        auto f = std::make_unique<Folder>();
        const std::string sample =
            std::string(VRELION_PROGRAM_DIR) + "/Sample/Contora/Architecture.dxf";
        drawing::ReadResult read = drawing::ReadDxfFile(sample);
        if (!read.Ok() || read.drawing.thumbnail.empty())
            return f;
        drawing::Drawing plain = read.drawing;
        plain.thumbnail.clear();
        const std::string with = f->temp.File("with.dxf").string();
        const std::string without = f->temp.File("without.dxf").string();
        if (!drawing::WriteDxfFile(read.drawing, drawing::DxfVersion::R2018, with) ||
            !drawing::WriteDxfFile(plain, drawing::DxfVersion::R2018, without))
            return f;
        for (int i = 0; i < kFiles; ++i) {
            const std::string a = "with " + std::to_string(i) + ".dxf";
            const std::string b = "without " + std::to_string(i) + ".dxf";
            std::filesystem::copy_file(with, f->temp.File(a));
            std::filesystem::copy_file(without, f->temp.File(b));
            f->with_image.push_back(f->temp.Windows(a));
            f->without_image.push_back(f->temp.Windows(b));
        }
        f->ok = true;
        return f;
    }();
    return *folder;
}

void Run(benchmark::State& state, const std::vector<std::u16string>& files) {
    if (!Drawings().ok) {
        state.SkipWithError("the drawings could not be written");
        return;
    }
    for (auto _ : state) {
        for (const std::u16string& file : files) {
            HBITMAP bitmap = drawings::DrawingThumbnail(file, kSize);
            if (!bitmap) {
                state.SkipWithError("a thumbnail failed");
                return;
            }
            DeleteObject(bitmap);
        }
    }
    state.counters["per file"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(files.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Thumbnails1000WithImage(benchmark::State& state) {
    Run(state, Drawings().with_image);
}
BENCHMARK(BM_Thumbnails1000WithImage)->Unit(benchmark::kMillisecond);

void BM_Thumbnails1000WithoutImage(benchmark::State& state) {
    Run(state, Drawings().without_image);
}
BENCHMARK(BM_Thumbnails1000WithoutImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
