// The framework core's dispatch costs: a message sent to a window whose handler sits in a base
// class's map (three maps deep) against a plain window procedure, a menu command routed through
// OnCommand (its update-command-UI check, then OnCmdMsg), and CString::Format.
#include <benchmark/benchmark.h>

#include "controls/common_controls.h"
#include "framework/cstring.h"
#include "framework/wnd.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

// Sends messages in a loop to a window of a three-level class hierarchy and to a window with a
// bare procedure, so the difference shows what map dispatch costs. Both handlers under test sit in
// the lowest class's map, while the window is of the most derived class, so a lookup has to pass
// the two maps above first. The string formatting benchmark is independent of the windows.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kCommand = 1234;

class CLevel1 : public CWnd {
public:
    long pings = 0;
    long commands = 0;

protected:
    LRESULT OnPing(WPARAM, LPARAM) {
        ++pings;
        return 0;
    }
    void OnCommandHandler() { ++commands; }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CLevel1, CWnd)
CONTORA_ON_MESSAGE(kPing, OnPing)
CONTORA_ON_COMMAND(kCommand, OnCommandHandler)
CONTORA_END_MESSAGE_MAP()

class CLevel2 : public CLevel1 {
protected:
    // The empty handlers here and in CLevel3 give their maps entries that match neither kPing nor
    // kCommand.
    void OnSize(UINT, int, int) {}
    void OnTimer(UINT_PTR) {}
    // Painting must still reach the default procedure, which validates the window; an empty
    // handler would leave it asking for WM_PAINT again.
    void OnPaint() { Default(); }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CLevel2, CLevel1)
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_TIMER()
CONTORA_ON_WM_PAINT()
CONTORA_END_MESSAGE_MAP()

class CLevel3 : public CLevel2 {
protected:
    void OnLButtonDown(UINT, CPoint) {}
    void OnMouseMove(UINT, CPoint) {}
    void OnKeyDown(UINT, UINT, UINT) {}
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CLevel3, CLevel2)
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_KEYDOWN()
CONTORA_END_MESSAGE_MAP()

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    // Counting gives this procedure the same work as OnPing, so that only the dispatch differs.
    static long pings = 0;
    if (message == kPing) {
        ++pings;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
}

void BM_SendMessageToABaseMapHandler(benchmark::State& state) {
    // The library may call a benchmark function several times; each call starts from a fresh
    // window system.
    win::ResetWindowSystemForTesting();
    CLevel3 wnd;
    wnd.CreateEx(0, nullptr, u"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    for (auto _ : state) {
        SendMessageW(wnd.m_hWnd, kPing, 0, 0);
    }
    benchmark::DoNotOptimize(wnd.pings);
    wnd.DestroyWindow();
}
BENCHMARK(BM_SendMessageToABaseMapHandler);

void BM_SendMessageToAPlainProcedure(benchmark::State& state) {
    win::ResetWindowSystemForTesting();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"PlainBench";
    RegisterClassExW(&wc);
    HWND hwnd = CreateWindowExW(0, u"PlainBench", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    for (auto _ : state) {
        SendMessageW(hwnd, kPing, 0, 0);
    }
    DestroyWindow(hwnd);
}
BENCHMARK(BM_SendMessageToAPlainProcedure);

void BM_MenuCommandThroughOnCommand(benchmark::State& state) {
    win::ResetWindowSystemForTesting();
    CLevel3 wnd;
    wnd.CreateEx(0, nullptr, u"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    for (auto _ : state) {
        // A zero high word and a zero LPARAM mark the command as coming from a menu, not from a
        // control.
        SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(kCommand, 0), 0);
    }
    benchmark::DoNotOptimize(wnd.commands);
    wnd.DestroyWindow();
}
BENCHMARK(BM_MenuCommandThroughOnCommand);

void BM_CStringFormat(benchmark::State& state) {
    CString message(u"The system cannot find the path specified.");
    CString path(u"C:\\Data\\Projects\\plan.dxf");
    for (auto _ : state) {
        // Constructed inside the loop, so each pass also pays for the string's storage. The text
        // ends in "[C:\Data\Projects\plan.dxf] (3)".
        CString text;
        text.Format(u"%s[%s] (%d)", message, path, 3);
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(BM_CStringFormat);

}  // namespace

BENCHMARK_MAIN();
