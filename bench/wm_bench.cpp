// The window manager's speed: messages sent and posted per second, and a full repaint of a
// 1280 by 800 window with 2,000 children that each fill a rectangle and draw a short text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "win/testing.h"
#include "win/user.h"

namespace {

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER) {
        return static_cast<LRESULT>(wp + 1);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CellProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        static HBRUSH brush = CreateSolidBrush(RGB(200, 220, 255));
        FillRect(hdc, &r, brush);
        SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, u"Block", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterClasses() {
    win::ResetWindowSystemForTesting();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = u"BenchCounter";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    wc.lpfnWndProc = CellProc;
    wc.lpszClassName = u"BenchCell";
    RegisterClassExW(&wc);
}

void BM_SendMessage(benchmark::State& state) {
    RegisterClasses();
    HWND hwnd = CreateWindowExW(0, u"BenchCounter", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    WPARAM n = 0;
    for (auto _ : state) {
        n = static_cast<WPARAM>(SendMessageW(hwnd, WM_USER, n, 0));
    }
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations());
    win::ResetWindowSystemForTesting();
}
BENCHMARK(BM_SendMessage);

// Post a batch, then retrieve and dispatch it: the cost of one round trip through the queue.
void BM_PostAndDispatch(benchmark::State& state) {
    RegisterClasses();
    HWND hwnd = CreateWindowExW(0, u"BenchCounter", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            PostMessageW(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    win::ResetWindowSystemForTesting();
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100);

// Invalidate everything and pump until painted: the parent erases, then each of the 2,000
// children fills its rectangle and draws its text. Argument 1: the parent has WS_CLIPCHILDREN
// (its DC then excludes the 2,000 children); 0: it paints under them.
void BM_FullRepaint2000Children(benchmark::State& state) {
    RegisterClasses();
    DWORD clip = state.range(0) ? WS_CLIPCHILDREN : 0;
    HWND top = CreateWindowExW(0, u"BenchCounter", u"", WS_POPUP | WS_VISIBLE | clip, 0, 0, 1280,
                               800, nullptr, nullptr, nullptr, nullptr);
    const int columns = 50;
    const int width = 1280 / columns;
    const int height = 800 / 40;
    for (int i = 0; i < 2000; ++i) {
        int x = (i % columns) * width;
        int y = (i / columns) * height;
        CreateWindowExW(0, u"BenchCell", u"", WS_CHILD | WS_VISIBLE, x, y, width - 1, height - 1,
                        top, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i + 1)), nullptr,
                        nullptr);
    }
    win::input::PumpUntilIdle();
    for (auto _ : state) {
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        int painted = win::input::PumpUntilIdle();
        if (painted != 2001) {
            state.SkipWithError(("painted " + std::to_string(painted) + " windows").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    win::ResetWindowSystemForTesting();
}
BENCHMARK(BM_FullRepaint2000Children)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
