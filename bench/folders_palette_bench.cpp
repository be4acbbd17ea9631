// The folders tab's palette on a big folder: selecting a folder of 10,000 drawings and 1,000
// subfolders in details mode until the palette is filled and sorted, against
// `find DIR -maxdepth 1 -printf '%s %T@ %f\n'` over the same folder, in one run. A new palette
// goes to the test drive's root and then to the folder: first_visit_ms (the tree builds the
// folder's children on the way); then the same again once with the tree built:
// palette_ms; then the palette's own fill of the folder (files, columns, sort) three times
// without the tree: fill_ms. find_ms is the mean of three runs of find; ratio is
// palette_ms / find_ms, first_visit_ratio first_visit_ms / find_ms, fill_ratio fill_ms /
// find_ms; sort_ms is the by-name sort of the filled palette alone.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/text.h"
#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "fs/drive_map.h"
#include "fs/paths.h"
#include "palette/content_bar.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "testing/temp_folder.h"
#include "views/folders/desktop_view.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/db_host_services.h"
#include "vrelion/ui/dock_bar_host.h"
#include "win/input.h"
#include "win/testing.h"

namespace {

constexpr int kDrawings = 10000;
constexpr int kFolders = 1000;

void Replace(std::string* text, const std::string& from, const std::string& to) {
    for (std::size_t at = text->find(from); at != std::string::npos;
         at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

void Import(std::string text, const std::u16string& product, const std::u16string& user) {
    Replace(&text, "$P", base::Utf16ToUtf8(product));
    Replace(&text, "$U", base::Utf16ToUtf8(user));
    registry::ImportRegText(base::Utf8ToUtf16("Windows Registry Editor Version 5.00\n\n" + text));
}

// The headless host, its main frame and the palette's resources, on hives and folders of the
// benchmark's own; the palette set is made and deleted per round.
class PaletteHost {
public:
    explicit PaletteHost(const std::filesystem::path& root) : m_root(root) {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "Desktop");
        setenv("XDG_DATA_HOME", (root / "data").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").string().c_str(), 1);
        setenv("HOME", root.string().c_str(), 1);
        std::ofstream(root / "config" / "user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"" << (root / "Desktop").string() << "\"\n";
        registry::ConfigureHives((root / "machine.db").string(), (root / "user.db").string());
        fs::SetDriveMap({{u'C', "/", DRIVE_FIXED, u""},
                         {u'T', (root / "drive").string(), DRIVE_FIXED, u"Test"}});
        m_mainFrame = new CFrameWnd;
        m_mainFrame->Create(nullptr, u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(0, 0, 1000, 700));
        m_pane = std::make_unique<CWnd>();
        m_pane->Create(u"Static", u"drawing", WS_CHILD | WS_VISIBLE, CRect(), m_mainFrame,
                       AFX_IDW_PANE_FIRST);
        m_host = std::make_unique<vrelion::Host>(vrelion::HostOptions{u"", false});
        m_host->Start();
        vrelion::SetMainFrame(m_mainFrame->GetSafeHwnd());
        m_barHost = std::make_unique<CNwUiControlBarHost>(m_mainFrame);
        vrelion::SetControlBarHost(m_barHost.get());
        contora::Pointers().resources =
            LoadLibraryW(fs::HostPathToWindows(VRCTFRAME_RES_PATH).value_or(u"").c_str());

        const std::u16string product =
            vrdbHostApplicationServices()->getMachineRegistryProductRootKey();
        const std::u16string user = vrdbHostApplicationServices()->getCurrentProfileRegistryKey();
        std::ifstream in(CONTORA_DRAWINGS_REG);
        std::stringstream reg;
        reg << in.rdbuf();
        std::string text = reg.str();
        text.erase(0, text.find('\n'));
        Replace(&text, "Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409", "$P");
        Import(text, product, user);
        // Details mode, and the test drive as home.
        Import(
            "[HKEY_CURRENT_USER\\$U\\NordwickApps\\VrelCT\\History\\Contora\\Last State]\n"
            "\"Mode\"=dword:00000003\n\"Set as Home\"=\"T:\\\\\"\n",
            product, user);
    }
    ~PaletteHost() {
        DeleteBar();
        m_pane.reset();
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        m_host.reset();
        m_barHost.reset();
        FreeLibrary(contora::Pointers().resources);
        contora::Pointers() = contora::ModulePointers{};
    }

    VrCtDesktopView* MakeFoldersTab() {
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        m_bar = std::make_unique<CVrCtContentBar>();
        contora::Pointers().content_bar = m_bar.get();
        if (!m_bar->CreatePaletteSet(m_mainFrame))
            return nullptr;
        CVrCtContentFrame* frame = m_bar->GetContentFrame();
        return frame ? static_cast<VrCtDesktopView*>(frame->View(0)) : nullptr;
    }
    void DeleteBar() {
        m_bar.reset();
        contora::Pointers().content_bar = nullptr;
    }

private:
    std::filesystem::path m_root;
    CFrameWnd* m_mainFrame = nullptr;
    std::unique_ptr<CWnd> m_pane;
    std::unique_ptr<vrelion::Host> m_host;
    std::unique_ptr<CNwUiControlBarHost> m_barHost;
    std::unique_ptr<CVrCtContentBar> m_bar;
};

double FindMilliseconds(const std::filesystem::path& folder) {
    const std::string command =
        "find '" + folder.string() + "' -maxdepth 1 -printf '%s %T@ %f\\n' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(status);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// Goes to the folder from the drive's root; the time until the palette is filled and sorted.
double SelectFolder(VrCtDesktopView* view) {
    view->GoToPath(u"T:\\");
    win::input::PumpUntilIdle();
    const auto start = std::chrono::steady_clock::now();
    view->GoToPath(u"T:\\Big");
    win::input::PumpUntilIdle();
    return Milliseconds(start);
}

// One palette: its first visit (the tree builds the folder's children), then visits with the
// tree built (the palette's own work), each against find.
void BM_SelectBigFolderInDetails(benchmark::State& state) {
    contora::testing::TempFolder temp("contora-palette-bench");
    const std::filesystem::path folder = temp.Path() / "drive" / "Big";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kDrawings; ++i)
        std::ofstream(folder / ("drawing-" + std::to_string(i) + ".dwg")) << "0\nEOF\n";
    for (int i = 0; i < kFolders; ++i)
        std::filesystem::create_directories(folder / ("folder-" + std::to_string(i)));
    PaletteHost host(temp.Path());
    constexpr int kRevisits = 1;
    constexpr int kFills = 3;
    for (auto _ : state) {
        VrCtDesktopView* view = host.MakeFoldersTab();
        if (!view) {
            state.SkipWithError("no folders tab");
            break;
        }
        view->SetPaletteViewMode(VrCtContentView::kDetails);
        const double first = SelectFolder(view);
        double revisits = 0;
        for (int i = 0; i < kRevisits; ++i)
            revisits += SelectFolder(view);
        // The palette's own work for the folder the tree shows: the fill with its columns and
        // the sort, without the tree's rebuilding of the folder's children.
        double fills = 0;
        for (int i = 0; i < kFills; ++i) {
            view->ClearPalette();
            const auto start = std::chrono::steady_clock::now();
            view->FillPaletteFromNode(view->GetCurrentNode());
            fills += Milliseconds(start);
        }
        // Of which the sort alone (by name, as the fill sorts).
        double sorts = 0;
        for (int i = 0; i < kFills; ++i) {
            VrCtSortInfo sort{0, false};
            const auto start = std::chrono::steady_clock::now();
            view->SortPalette(&sort);
            sorts += Milliseconds(start);
        }
        double finds = 0;
        for (int i = 0; i < kFills; ++i)
            finds += FindMilliseconds(folder);
        state.counters["items"] = view->GetList()->GetItemCount();
        state.counters["details"] = view->GetPaletteViewMode() == VrCtContentView::kDetails;
        host.DeleteBar();
        state.SetIterationTime(revisits / kRevisits / 1000.0);
        state.counters["first_visit_ms"] = first;
        state.counters["palette_ms"] = revisits / kRevisits;
        state.counters["find_ms"] = finds / kFills;
        state.counters["ratio"] = revisits / kRevisits / (finds / kFills);
        state.counters["fill_ms"] = fills / kFills;
        state.counters["sort_ms"] = sorts / kFills;
        state.counters["fill_ratio"] = fills / finds;
        state.counters["first_visit_ratio"] = first / (finds / kFills);
    }
}
BENCHMARK(BM_SelectBigFolderInDetails)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
