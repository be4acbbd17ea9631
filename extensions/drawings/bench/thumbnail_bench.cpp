// Thumbnails for a folder of 1,000 drawings, as the folders tab asks for them one file after
// the other: copies of a sample drawing that embeds its image (read from the end of each file
// alone), and the same drawing written without one (each file read whole and its model space
// rendered); and one large drawing both ways. The files are written into a temporary folder
// once and removed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/thumbnail.h"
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

// One large drawing (60,000 lines in model space, about 5 MB), with and without its image: the
// embedded image costs the same whatever the drawing's size.
struct LargeDrawing {
    contora::testing::WindowsTempFolder temp{"thumbnail-bench-large"};
    std::u16string with_image, without_image;
    bool ok = false;
};

LargeDrawing& Large() {
    static std::unique_ptr<LargeDrawing> large = [] {
        auto l = std::make_unique<LargeDrawing>();
        drawing::Drawing d;
        d.layers.push_back({u"0"});
        std::vector<drawing::Entity>& model = d.EnsureModelSpace().entities;
        for (int i = 0; i < 60000; ++i) {
            drawing::Entity e;
            const double x = i % 250, y = i / 250;
            e.data = drawing::Line{{x, y, 0}, {x + 0.8, y + 0.6, 0}};
            model.push_back(e);
        }
        const std::string without = l->temp.File("large without.dxf").string();
        const std::string with = l->temp.File("large with.dxf").string();
        if (!drawing::WriteDxfFile(d, drawing::DxfVersion::R2018, without))
            return l;
        d.thumbnail = drawing::MakeThumbnail(d, 128);
        if (!drawing::WriteDxfFile(d, drawing::DxfVersion::R2018, with))
            return l;
        l->with_image = l->temp.Windows("large with.dxf");
        l->without_image = l->temp.Windows("large without.dxf");
        l->ok = true;
        return l;
    }();
    return *large;
}

void RunLarge(benchmark::State& state, const std::u16string& file) {
    if (!Large().ok) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(Large().temp.File("large without.dxf")));
    for (auto _ : state) {
        HBITMAP bitmap = drawings::DrawingThumbnail(file, kSize);
        if (!bitmap) {
            state.SkipWithError("the thumbnail failed");
            return;
        }
        DeleteObject(bitmap);
    }
}

void BM_ThumbnailLargeWithImage(benchmark::State& state) {
    RunLarge(state, Large().with_image);
}
BENCHMARK(BM_ThumbnailLargeWithImage)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailLargeWithoutImage(benchmark::State& state) {
    RunLarge(state, Large().without_image);
}
BENCHMARK(BM_ThumbnailLargeWithoutImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
