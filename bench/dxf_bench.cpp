// DXF reading and rendering speed.
//
// Reading the names of all named content of a 50 MB drawing is measured against `wc -l` over
// the same file and against ezdxf (Debian's python3-ezdxf) reading it, in one run, and the
// ratios are printed at the end. The drawing is written by our writer into /tmp during the
// setup and removed afterwards.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/drawing_bench_support.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/renderer.h"
#include "testing/temp_folder.h"

namespace {

using namespace drawing;
using bench::MakeEntity;

// Generates a DXF file of about this many bytes once, on first use, and runs the reading
// benchmarks, wc and ezdxf over that same file. Three of these benchmarks leave their seconds in
// globals, which main turns into ratios once all runs are over. The two rendering benchmarks stand
// apart: one draws a block built in memory, the other a sample drawing read before its loop.
constexpr double kTargetBytes = 50e6;

// A drawing of many layers, styles and blocks, whose model space makes up the size.
Drawing BigDrawing(size_t model_entities) {
    Drawing d;
    d.header.insunits = 4;
    for (int i = 0; i < 300; ++i) {
        std::string n = "Layer " + std::to_string(i);
        Layer l;
        // Copies char by char into UTF-16, which is right only because the generated names are
        // plain ASCII.
        l.name = std::u16string(n.begin(), n.end());
        l.color.index = 1 + i % 250;
        d.layers.push_back(l);
    }
    // Added after the 300 numbered layers, so the i % 300 lookup below never picks it; the lines
    // inside the symbols use it.
    d.layers.push_back({u"0", {7, {}}});
    for (int i = 0; i < 50; ++i) {
        std::string n = "Style" + std::to_string(i);
        TextStyle st;
        st.name = std::u16string(n.begin(), n.end());
        st.font = u"romans.shx";
        d.text_styles.push_back(st);
    }
    // These 2,000 symbols of 20 lines are written whatever model_entities is, so they belong to
    // the fixed part of the file that BigFile subtracts.
    for (int b = 0; b < 2000; ++b) {
        Block blk;
        std::string n = "Symbol-" + std::to_string(b);
        blk.name = std::u16string(n.begin(), n.end());
        blk.description = u"A generated symbol";
        for (int k = 0; k < 20; ++k) {
            blk.entities.push_back(
                MakeEntity(EntityKind::Line, Line{{0, k * 1.0}, {k * 2.5, 10}}, u"0"));
        }
        d.blocks.push_back(std::move(blk));
    }
    Block model;
    model.name = std::u16string(kModelSpace);
    for (size_t i = 0; i < model_entities; ++i) {
        // A grid 1,000 columns wide. For i = 2503, x = 503 * 3.25 = 1634.75 and y = 2 * 2.75 =
        // 5.5; the layer is "Layer 103", and remainder 3 of 4 makes it an insert of "Symbol-503".
        double x = static_cast<double>(i % 1000) * 3.25, y = static_cast<double>(i / 1000) * 2.75;
        const std::u16string& layer = d.layers[i % 300].name;
        switch (i % 4) {
            case 0:
                model.entities.push_back(
                    MakeEntity(EntityKind::Line, Line{{x, y}, {x + 1.5, y + 2.25}}, layer));
                break;
            case 1:
                model.entities.push_back(
                    MakeEntity(EntityKind::Circle, Circle{{x, y}, 0.625}, layer));
                break;
            case 2: {
                Polyline p;
                p.vertices = {{{x, y}}, {{x + 1, y}}, {{x + 1, y + 1}, 0, 0, 0.4142}};
                model.entities.push_back(MakeEntity(EntityKind::LwPolyline, p, layer));
                break;
            }
            default: {
                Insert ins;
                // Only i with remainder 3 of 4 get here, and 2,000 is a multiple of 4, so the
                // inserts use symbols 3, 7, 11 and so on up to 1999: 500 of them.
                ins.block = d.blocks[i % 2000].name;
                ins.insert = {x, y};
                model.entities.push_back(MakeEntity(EntityKind::Insert, ins, layer));
                break;
            }
        }
    }
    // Model space is added last, so that during the loop above the indexes 0 to 1999 of d.blocks
    // are exactly the symbols.
    d.blocks.push_back(std::move(model));
    return d;
}

// Finds the entity count by linear estimate: the sample with 20,000 entities minus the one with
// none leaves the cost of the entities alone. With samples of 6 MB and 3 MB, an entity costs 150
// bytes, and (50e6 - 3e6) / 150 gives 313,333 entities. The estimate is approximate, so size is
// taken from the written file.
struct BigFile {
    contora::testing::TempFolder folder{"dxf-bench"};
    std::string path;
    size_t size = 0;
    BigFile() {
        path = folder.File("big.dxf").string();
        // Size the model space from a small sample of the same content.
        std::string probe = *WriteDxf(BigDrawing(20000), DxfVersion::R2018);
        std::string base = *WriteDxf(BigDrawing(0), DxfVersion::R2018);
        double per_entity = (probe.size() - base.size()) / 20000.0;
        auto n = static_cast<size_t>((kTargetBytes - base.size()) / per_entity);
        WriteDxfFile(BigDrawing(n), DxfVersion::R2018, path);
        size = std::filesystem::file_size(path);
    }
};

// The first caller pays for generating the file; the benchmarks call this before their loops, so
// it is not timed.
BigFile& File() {
    static BigFile file;
    return file;
}

// Zero stands for "not measured", which is how main knows what to leave out of the summary.
double g_ours = 0, g_wc = 0, g_ezdxf = 0;  // best seconds of each

// Waits for the command to end, so the time includes starting the shell and the program. A
// non-zero status gives -1, which no real duration can be.
double RunCommand(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    auto end = std::chrono::steady_clock::now();
    if (status != 0) {
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

void BM_ReadNames50MB(benchmark::State& state) {
    BigFile& f = File();
    size_t blocks = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ReadResult r = ReadDxfFile(f.path, {false});
        // The clock stops while r is still alive, so freeing the drawing is not counted.
        // BM_ReadWhole50MB uses the library's own timing, which does include it.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        g_ours = g_ours == 0 ? s : std::min(g_ours, s);
        blocks = r.drawing.blocks.size();
        if (!r.Ok()) {
            state.SkipWithError("the file does not read");
        }
    }
    state.counters["MB"] = f.size / 1e6;
    state.counters["blocks"] = static_cast<double>(blocks);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_ReadNames50MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadWhole50MB(benchmark::State& state) {
    BigFile& f = File();
    for (auto _ : state) {
        ReadResult r = ReadDxfFile(f.path);
        benchmark::DoNotOptimize(r.drawing.blocks.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_ReadWhole50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WcL50MB(benchmark::State& state) {
    BigFile& f = File();
    for (auto _ : state) {
        double s = RunCommand("wc -l " + f.path + " > /dev/null");
        state.SetIterationTime(s);
        g_wc = g_wc == 0 ? s : std::min(g_wc, s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_WcL50MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Ezdxf50MB(benchmark::State& state) {
    BigFile& f = File();
    for (auto _ : state) {
        double s = RunCommand(
            "/usr/bin/python3 -c 'import ezdxf, sys; ezdxf.readfile(sys.argv[1])' " + f.path);
        if (s < 0) {
            state.SkipWithError("ezdxf did not run (is python3-ezdxf installed?)");
            // Leaving before g_ezdxf is set keeps it at zero, so the summary is printed without
            // the ezdxf part.
            break;
        }
        state.SetIterationTime(s);
        g_ezdxf = s;
    }
}
BENCHMARK(BM_Ezdxf50MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderBlock10000(benchmark::State& state) {
    const Drawing d = bench::BigBlockDrawing();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
    cairo_t* cr = cairo_create(s);
    RenderOptions o;
    for (auto _ : state) {
        RenderBlock(cr, d, u"Big", o);
        // Completes any drawing cairo still has pending, so that it counts towards this iteration.
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_RenderBlock10000)->Unit(benchmark::kMillisecond);

void BM_Thumbnail32(benchmark::State& state) {
    // Read once ahead of the loop: only the rendering is timed, not the parsing.
    ReadResult r = ReadDxfFile(DXF_BENCH_SAMPLE);
    if (!r.Ok()) {
        state.SkipWithError("no sample drawing");
        return;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 32, 32);
    cairo_t* cr = cairo_create(s);
    RenderOptions o;
    // Matches the 32 x 32 surface created above; the two have to be changed together.
    o.width = o.height = 32;
    o.margin = 2;
    for (auto _ : state) {
        RenderModelSpace(cr, r.drawing, o);
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_Thumbnail32)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the ratios can be printed only after all
// benchmarks have run. If a filter leaves out BM_ReadNames50MB, g_ours stays zero and nothing is
// printed.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours > 0) {
        double mb = File().size / 1e6;
        std::printf("\nNames of a %.1f MB drawing: ours %.1f ms (%.0f MB/s)", mb, g_ours * 1e3,
                    mb / g_ours);
        if (g_wc > 0) {
            // Time divided by time, so above 1 means ours is faster: 20 ms for wc against 10 ms
            // for ours prints 2.00.
            std::printf(", wc -l %.1f ms: %.2f times the speed of wc -l", g_wc * 1e3,
                        g_wc / g_ours);
        }
        if (g_ezdxf > 0) {
            std::printf(", ezdxf %.1f s: %.0f times ezdxf", g_ezdxf, g_ezdxf / g_ours);
        }
        std::printf("\n");
    }
    return 0;
}
