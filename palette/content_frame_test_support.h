// Shared by the content frame tests: a running headless host on hives of the test's own with
// a CFrameWnd main frame and the host UI's control-bar host, the real resource module, .reg
// fixtures ($P the machine product path, $U the per-user profile path), and the palette set
// made as the show command makes it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/text.h"
#include "content/palette_state.h"
#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "fs/paths.h"
#include "palette/content_bar.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "testing/temp_folder.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/db_host_services.h"
#include "vrelion/ui/dock_bar_host.h"
#include "win/input.h"
#include "win/snapshot.h"
#include "win/testing.h"
#include "win/user.h"

namespace contora::testing {

inline std::string U8(std::u16string_view text) {
    return base::Utf16ToUtf8(text);
}

class ContoraFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        ASSERT_FALSE(m_temp.Path().empty());
        m_folder = m_temp.Path();
        // The shell's Favorites folder (where the frame makes its own) lies inside the folder.
        setenv("XDG_DATA_HOME", (m_folder / "data").string().c_str(), 1);
        setenv("HOME", m_folder.string().c_str(), 1);
        registry::ConfigureHives((m_folder / "machine.db").string(),
                                 (m_folder / "user.db").string());

        m_mainFrame = new CFrameWnd;
        ASSERT_TRUE(m_mainFrame->Create(nullptr, u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        CRect(0, 0, 1000, 700)));
        m_pane = std::make_unique<CWnd>();
        ASSERT_TRUE(m_pane->Create(u"Static", u"drawing", WS_CHILD | WS_VISIBLE, CRect(),
                                   m_mainFrame, AFX_IDW_PANE_FIRST));
        m_host = std::make_unique<vrelion::Host>(vrelion::HostOptions{u"", false});
        ASSERT_TRUE(m_host->Start());
        m_productPath = vrdbHostApplicationServices()->getMachineRegistryProductRootKey();
        m_userPath = vrdbHostApplicationServices()->getCurrentProfileRegistryKey();
        vrelion::SetMainFrame(m_mainFrame->GetSafeHwnd());
        m_barHost = std::make_unique<CNwUiControlBarHost>(m_mainFrame);
        vrelion::SetControlBarHost(m_barHost.get());

        const auto path = fs::HostPathToWindows(VRCTFRAME_RES_PATH);
        ASSERT_TRUE(path);
        Pointers().resources = LoadLibraryW(path->c_str());
        ASSERT_NE(Pointers().resources, nullptr);
    }

    void TearDown() override {
        m_bar.reset();
        m_pane.reset();
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        m_host.reset();
        m_barHost.reset();
        FreeLibrary(Pointers().resources);
        Pointers() = ModulePointers{};
    }

    // Imports .reg text, $P and $U replaced by the product paths.
    void Import(std::string text) {
        Replace(&text, "$P", U8(m_productPath));
        Replace(&text, "$U", U8(m_userPath));
        const registry::RegFileStatus status = registry::ImportRegText(
            base::Utf8ToUtf16("Windows Registry Editor Version 5.00\n\n" + text));
        ASSERT_TRUE(status.ok()) << status.message;
    }
    // The palette's state key, with the values given (.reg lines).
    void StoreState(const std::string& values) {
        Import("[HKEY_CURRENT_USER\\$U\\NordwickApps\\VrelCT\\History\\Contora\\Last State]\n" +
               values);
    }
    static void Replace(std::string* text, const std::string& from, const std::string& to) {
        for (std::size_t at = text->find(from); at != std::string::npos;
             at = text->find(from, at + to.size()))
            text->replace(at, from.size(), to);
    }

    // The set made as the show command makes it, with the resource module current.
    CVrCtContentBar* MakeBar() {
        CTemporaryResourceOverride resources(Pointers().resources);
        m_bar = std::make_unique<CVrCtContentBar>();
        Pointers().content_bar = m_bar.get();
        if (!m_bar->CreatePaletteSet(m_mainFrame))
            return nullptr;
        return m_bar.get();
    }
    CVrCtContentFrame* MakeFrame() {
        CVrCtContentBar* bar = MakeBar();
        return bar ? bar->GetContentFrame() : nullptr;
    }
    // Deletes the set as shut-down does.
    void DeleteBar() {
        m_bar.reset();
        Pointers().content_bar = nullptr;
    }

    // The set made with the stored state given (.reg lines), docked on the left and shown.
    CVrCtContentFrame* ShowFrame(const std::string& state) {
        StoreState(state);
        CVrCtContentBar* bar = MakeBar();
        if (!bar || !bar->DockControlBar(CBRS_ALIGN_LEFT))
            return nullptr;
        m_mainFrame->ShowControlBar(bar, TRUE, FALSE);
        Pump();
        return bar->GetContentFrame();
    }

    static void Pump() { win::input::PumpUntilIdle(); }

    // The key through the framework's pre-translation, as the host's message loop runs it.
    static void Press(UINT key, unsigned modifiers = win::input::kNoModifier) {
        win::input::KeyPress(key, modifiers);
        MSG msg;
        for (int count = 0; count < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
             ++count) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    static CRect ChildRect(CWnd* child) {
        CRect rect;
        ::GetWindowRect(child->GetSafeHwnd(), &rect);
        MapWindowPoints(nullptr, ::GetParent(child->GetSafeHwnd()), reinterpret_cast<POINT*>(&rect),
                        2);
        return rect;
    }

    // The stored palette state as the next start reads it.
    VrCtPaletteState ReadStoredState() const {
        VrCtPaletteState state;
        content::LoadPaletteState(m_userPath, &state);
        return state;
    }

    std::filesystem::path SnapshotPath(const std::string& name) const {
        const std::filesystem::path folder = CONTORA_OUTPUT_DIR;
        std::filesystem::create_directories(folder);
        return folder / name;
    }

    contora::testing::TempFolder m_temp{"contora-frame"};
    std::filesystem::path m_folder;
    std::u16string m_productPath;
    std::u16string m_userPath;
    CFrameWnd* m_mainFrame = nullptr;  // deletes itself with its window
    std::unique_ptr<CWnd> m_pane;
    std::unique_ptr<vrelion::Host> m_host;
    std::unique_ptr<CNwUiControlBarHost> m_barHost;
    std::unique_ptr<CVrCtContentBar> m_bar;
};

}  // namespace contora::testing
