// Tree view with 100,000 nodes: inserting them (with painting suspended, as the folders tab
// does, and without), expanding a node with 10,000 children and painting the result, and
// deleting everything with a TVN_DELETEITEM for each node.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "controls/tree_view.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

constexpr int kNodes = 100000;
constexpr int kBigChildren = 10000;
constexpr LPCWSTR kParentClass = u"TreeBenchParent";

int g_deleted = 0;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == TVN_DELETEITEMW) {
        ++g_deleted;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

struct Fixture {
    Fixture() {
        win::ResetWindowSystemForTesting();
        controls::RegisterTreeViewClass();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = kParentClass;
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, kParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        tree =
            CreateWindowExW(0, WC_TREEVIEWW, u"",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            0, 0, 400, 600, parent, nullptr, nullptr, nullptr);
        win::input::PumpUntilIdle();
    }
    ~Fixture() { win::ResetWindowSystemForTesting(); }

    HTREEITEM Insert(HTREEITEM under, const std::u16string& text, LPARAM data) {
        TVINSERTSTRUCTW insert;
        insert.hParent = under;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(text.c_str());
        insert.item.lParam = data;
        return TreeView_InsertItem(tree, &insert);
    }

    // One node with 10,000 children, then 90 folders of 999 files: 100,000 nodes in all. A
    // non-zero salt makes the big node's labels new, so that no text width is cached yet (the
    // gdi part keeps the widths of the labels it has measured, per font).
    HTREEITEM Fill(int salt = 0) {
        HTREEITEM big = Insert(TVI_ROOT, u"Big folder", 0);
        int made = 1;
        for (int i = 0; i < kBigChildren; ++i, ++made) {
            std::u16string label = u"Drawing " +
                                   std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" " +
                                   Number(i);
            if (salt) {
                label += u" #" + Number(salt);
            }
            Insert(big, label, made);
        }
        for (int folder = 0; made < kNodes; ++folder) {
            HTREEITEM f = Insert(TVI_ROOT, u"Folder " + Number(folder), made++);
            for (int i = 0; i < 999 && made < kNodes; ++i, ++made) {
                Insert(f, u"plan " + Number(i) + u".dxf", made);
            }
        }
        return big;
    }

    static std::u16string Number(int n) {
        std::u16string digits;
        do {
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
            n /= 10;
        } while (n);
        return digits;
    }

    HWND parent = nullptr;
    HWND tree = nullptr;
};

// Each case builds a fresh window system while the clock is stopped; the previous one is torn
// down there too.
void BM_Insert100kRedrawOff(benchmark::State& state) {
    std::optional<Fixture> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        SendMessageW(f->tree, WM_SETREDRAW, FALSE, 0);
        f->Fill();
        SendMessageW(f->tree, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(f->tree, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        benchmark::DoNotOptimize(TreeView_GetCount(f->tree));
    }
    f.reset();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_Insert100kRedrawOff)->Unit(benchmark::kMillisecond);

void BM_Insert100kRedrawOn(benchmark::State& state) {
    std::optional<Fixture> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        f->Fill();
        UpdateWindow(f->tree);
        benchmark::DoNotOptimize(TreeView_GetCount(f->tree));
    }
    f.reset();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_Insert100kRedrawOn)->Unit(benchmark::kMillisecond);

// The first expansion of the node: the notifications, the rows rebuilt (10,000 more), every
// new label measured for the horizontal extent, and the window painted.
void BM_Expand10kChildren(benchmark::State& state) {
    std::optional<Fixture> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        HTREEITEM big = f->Fill();
        UpdateWindow(f->tree);
        state.ResumeTiming();
        TreeView_Expand(f->tree, big, TVE_EXPAND);
        UpdateWindow(f->tree);
    }
    f.reset();
}
BENCHMARK(BM_Expand10kChildren)->Unit(benchmark::kMillisecond);

// The same with labels never measured before.
void BM_Expand10kChildrenNewLabels(benchmark::State& state) {
    std::optional<Fixture> f;
    int salt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        HTREEITEM big = f->Fill(++salt);
        UpdateWindow(f->tree);
        state.ResumeTiming();
        TreeView_Expand(f->tree, big, TVE_EXPAND);
        UpdateWindow(f->tree);
    }
    f.reset();
}
BENCHMARK(BM_Expand10kChildrenNewLabels)->Unit(benchmark::kMillisecond);

// Collapsing and expanding again once the labels are measured.
void BM_ToggleExpanded10kChildren(benchmark::State& state) {
    Fixture f;
    HTREEITEM big = f.Fill();
    TreeView_Expand(f.tree, big, TVE_EXPAND);
    UpdateWindow(f.tree);
    for (auto _ : state) {
        TreeView_Expand(f.tree, big, TVE_COLLAPSE);
        UpdateWindow(f.tree);
        TreeView_Expand(f.tree, big, TVE_EXPAND);
        UpdateWindow(f.tree);
    }
}
BENCHMARK(BM_ToggleExpanded10kChildren)->Unit(benchmark::kMillisecond);

void BM_DeleteAll100k(benchmark::State& state) {
    std::optional<Fixture> f;
    for (auto _ : state) {
        state.PauseTiming();
        if (f && g_deleted != kNodes) {
            state.SkipWithError("not every node was reported deleted");
            break;
        }
        f.reset();
        f.emplace();
        f->Fill();
        UpdateWindow(f->tree);
        g_deleted = 0;
        state.ResumeTiming();
        TreeView_DeleteAllItems(f->tree);
        UpdateWindow(f->tree);
    }
    f.reset();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_DeleteAll100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
