// The list view with 100,000 items: inserting them all with redraw off (and, for comparison,
// on), sorting them with a callback, and repainting the page that shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "controls/list_view.h"
#include "win/user.h"

namespace {

constexpr int kItems = 100000;

// The library may call a benchmark function several times in one process, so the static flag keeps
// the classes from being registered twice. Each call still makes a new parent, which the caller
// destroys.
HWND MakeParent() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ListViewBenchParent";
        RegisterClassExW(&wc);
        controls::RegisterListViewControls();
        registered = true;
    }
    return CreateWindowExW(0, u"ListViewBenchParent", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                           480, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeList(HWND parent, DWORD view) {
    // The view style decides the layout. The three columns below matter to the report view, where
    // they take 220 + 120 + 120 = 460 of the 600 pixels.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | view, 0, 0, 600, 440,
                                parent, nullptr, nullptr, nullptr);
    const char16_t* headings[] = {u"Name", u"Size", u"Type"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW column;
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // The field is not const because the same structure also receives text when a column is
        // read. Inserting only reads it.
        column.pszText = const_cast<LPWSTR>(headings[c]);
        column.cx = c == 0 ? 220 : 120;
        column.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
    }
    return list;
}

const std::vector<std::u16string>& Names() {
    // Built on the first call and kept until the program ends, so the pointers InsertAll takes
    // from these strings stay valid.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> out;
        out.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            out.push_back(u"Drawing " + base::Utf8ToUtf16(std::to_string(i)) + u".dxf");
        }
        return out;
    }();
    return names;
}

void InsertAll(HWND list) {
    const auto& names = Names();
    LVITEMW item;
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    for (int i = 0; i < kItems; ++i) {
        // An index equal to the current count appends, so on an empty list item i lands at
        // position i, with i as its data too.
        item.iItem = i;
        item.pszText = const_cast<LPWSTR>(names[static_cast<std::size_t>(i)].c_str());
        item.lParam = i;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void BM_InsertRedrawOff(benchmark::State& state) {
    HWND parent = MakeParent();
    for (auto _ : state) {
        state.PauseTiming();
        HWND list = MakeList(parent, LVS_REPORT);
        state.ResumeTiming();
        // Both redraw messages are inside the timed part, so whatever work the list does when
        // redraw comes back on is counted with the inserts.
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        InsertAll(list);
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        benchmark::DoNotOptimize(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    DestroyWindow(parent);
}
BENCHMARK(BM_InsertRedrawOff)->Unit(benchmark::kMillisecond);

void BM_InsertRedrawOn(benchmark::State& state) {
    HWND parent = MakeParent();
    for (auto _ : state) {
        state.PauseTiming();
        HWND list = MakeList(parent, LVS_REPORT);
        state.ResumeTiming();
        // Redraw stays on, so each insert bears its own updating. The rest matches
        // BM_InsertRedrawOff, which makes the two times comparable.
        InsertAll(list);
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    DestroyWindow(parent);
}
BENCHMARK(BM_InsertRedrawOn)->Unit(benchmark::kMillisecond);

// Receives the lParam values of two items, not their indexes. Comparing avoids a subtraction whose
// result might not fit an int: 3 and 7 give -1.
int CompareData(LPARAM a, LPARAM b, LPARAM) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Each pass gives the items shuffled data first (not timed), so that every sort starts from
// a random order.
void BM_SortByCallback(benchmark::State& state) {
    HWND parent = MakeParent();
    HWND list = MakeList(parent, LVS_REPORT);
    // Redraw is never turned on again for this list, which keeps painting out of the sort times.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    InsertAll(list);
    std::vector<LPARAM> data(kItems);
    for (int i = 0; i < kItems; ++i) {
        data[static_cast<std::size_t>(i)] = i;
    }
    // The fixed seed gives each call of this function the same series of shuffles, so runs sort
    // the same orders.
    std::mt19937 random(42);
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(data.begin(), data.end(), random);
        LVITEMW item;
        // Only the data changes; the texts stay where they are. The shuffled values are still 0 to
        // 99,999 without repeats, so the callback meets no ties between items.
        item.mask = LVIF_PARAM;
        for (int i = 0; i < kItems; ++i) {
            item.iItem = i;
            item.lParam = data[static_cast<std::size_t>(i)];
            SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        state.ResumeTiming();
        SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareData));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    DestroyWindow(list);
    DestroyWindow(parent);
}
BENCHMARK(BM_SortByCallback)->Unit(benchmark::kMillisecond);

// One repaint of the page that shows, half way down the items, in each view.
void BM_RepaintVisiblePage(benchmark::State& state) {
    DWORD view = static_cast<DWORD>(state.range(0));
    HWND parent = MakeParent();
    HWND list = MakeList(parent, view);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    InsertAll(list);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    SendMessageW(list, LVM_ENSUREVISIBLE, kItems / 2, FALSE);
    LVITEMW selected;
    // stateMask names the bits to change and state gives their values, so this turns both on for
    // item 50,000, and the page is painted with a selected, focused item.
    selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, kItems / 2, reinterpret_cast<LPARAM>(&selected));
    // Paints what the set-up left pending, so the first timed pass does not pay for it.
    UpdateWindow(list);
    for (auto _ : state) {
        // UpdateWindow paints only when some area is invalid, so each pass has to mark the whole
        // client area first. FALSE leaves out erasing the background.
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    DestroyWindow(list);
    DestroyWindow(parent);
}
// Each Arg is a separate run, and its style reaches the function as state.range(0).
BENCHMARK(BM_RepaintVisiblePage)
    ->Arg(LVS_REPORT)
    ->Arg(LVS_LIST)
    ->Arg(LVS_SMALLICON)
    ->Arg(LVS_ICON)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
