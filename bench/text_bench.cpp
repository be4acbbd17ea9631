// Text measuring and drawing of 10,000 short strings (file names), as list views and status
// bars do: GetTextExtentPoint32W, and DrawTextW with DT_SINGLELINE | DT_END_ELLIPSIS into a
// 1280×800 window surface. One iteration handles all 10,000 strings; "cold" runs forget the
// cached widths and layouts first, so every string is shaped again; "warm" runs draw 10,000
// distinct names with their widths cached; the repaint draws 200 names 50 times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "win/gdi.h"

namespace {

constexpr int kStrings = 10000;

const std::vector<std::u16string>& Names() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> out;
        out.reserve(kStrings);
        for (int i = 0; i < kStrings; ++i) {
            out.push_back(base::Utf8ToUtf16("Drawing " + std::to_string(1000 + i) + ".dxf"));
        }
        return out;
    }();
    return names;
}

struct Window {
    Window() {
        surface = gdi::CreateWindowSurface(1280, 800);
        dc = gdi::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1280, 800});
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
    }
    ~Window() {
        gdi::DeleteSurfaceDC(dc);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    HDC dc;
};

void Measure(benchmark::State& state, bool cold) {
    Window window;
    const auto& names = Names();
    long long total = 0;
    for (auto _ : state) {
        if (cold) {
            gdi::ClearTextCaches();
        }
        for (const std::u16string& name : names) {
            SIZE size;
            GetTextExtentPoint32W(window.dc, name.c_str(), static_cast<int>(name.size()), &size);
            total += size.cx;
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kStrings);
}

// Cells of a list: 12 columns of 100 pixels (narrower than most names at 80), 50 rows.
void Draw(benchmark::State& state, bool cold) {
    Window window;
    const auto& names = Names();
    for (auto _ : state) {
        if (cold) {
            gdi::ClearTextCaches();
        }
        for (int i = 0; i < kStrings; ++i) {
            int cell = i % 600;
            RECT r{(cell % 12) * 105 + 2, (cell / 12) * 16,
                   (cell % 12) * 105 + 2 + (i % 2 ? 80 : 100), (cell / 12) * 16 + 16};
            DrawTextW(window.dc, names[i].c_str(), static_cast<int>(names[i].size()), &r,
                      DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}

// A list repainted: the 200 visible names drawn 50 times over, 10,000 draws in all.
void BM_DrawTextRepaint(benchmark::State& state) {
    Window window;
    const auto& names = Names();
    for (auto _ : state) {
        for (int pass = 0; pass < 50; ++pass) {
            for (int i = 0; i < 200; ++i) {
                RECT r{(i % 12) * 105 + 2, (i / 12) * 16, (i % 12) * 105 + 2 + (i % 2 ? 80 : 100),
                       (i / 12) * 16 + 16};
                DrawTextW(window.dc, names[i].c_str(), static_cast<int>(names[i].size()), &r,
                          DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}

void BM_MeasureCold(benchmark::State& state) {
    Measure(state, true);
}
void BM_MeasureWarm(benchmark::State& state) {
    Measure(state, false);
}
void BM_DrawTextEndEllipsisCold(benchmark::State& state) {
    Draw(state, true);
}
void BM_DrawTextEndEllipsisWarm(benchmark::State& state) {
    Draw(state, false);
}

BENCHMARK(BM_MeasureCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextEndEllipsisCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextEndEllipsisWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
