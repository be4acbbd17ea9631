// The host tests' fixture: a headless vrelion::Host on hives of its own in a fresh temporary
// folder, with the build's program folder (the real VrCtFrame.vrx, VrCtFrameRes.dll and
// vrctutils.dll) or a folder the test assembles, an optional CFrameWnd as the host's main
// frame, and helpers that read what the module did through the host.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "controls/common_controls.h"
#include "framework/frame_wnd.h"
#include "framework/temp_maps.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "testing/text.h"
#include "vrelion/api.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/testing/windowed_host_fixture.h"
#include "vrelion/ui/dock_bar_host.h"
#include "win/testing.h"
#include "win/window.h"

namespace contora::testing {

inline const std::filesystem::path kProgramDir = VRELION_PROGRAM_DIR;

// Counts the values "VCTSTATE" is set to, in order (every VCTSetState call is one).
class ShownStateRecorder : public VrEditorReactor {
public:
    void sysVarChanged(const WCHAR* name, bool success) override {
        if (success && base::EqualsNoCase(name, u"VCTSTATE")) {
            resbuf value{};
            if (vredGetVar(u"VCTSTATE", &value) == RTNORM)
                m_values.push_back(value.resval.rint);
        }
    }
    const std::vector<int>& Values() const { return m_values; }

private:
    std::vector<int> m_values;
};

class ModuleTest : public vrelion::testing::WindowedHostFixture {
protected:
    ModuleTest() : WindowedHostFixture("contora-host") {}

    void TearDown() override {
        if (m_host && m_reactorAdded)
            vredEditor()->removeReactor(&m_states);
        m_host.reset();
        m_barHost.reset();
        if (m_mainFrame && ::IsWindow(m_mainFrame))
            ::DestroyWindow(m_mainFrame);
        WindowedHostFixture::TearDown();
    }

    struct Options {
        bool main_frame = false;
        // The build's program folder unless a test assembles one.
        std::filesystem::path program_folder = kProgramDir;
        // Imports the host's and the palette's registrations and loads what they list.
        bool startup_registrations = false;
    };

    vrelion::Host& StartHost(const Options& options) {
        if (options.startup_registrations) {
            for (const char* file : {VRELION_REG_FILE, CONTORA_REG_FILE}) {
                const registry::RegFileStatus status = registry::ImportRegFile(file);
                EXPECT_TRUE(status.ok()) << file << ": " << status.message;
            }
        }
        if (options.main_frame)
            MakeMainFrame();
        HostFixture::StartHost(WindowsPathOf(options.program_folder), true);
        // The hooks apply to the running host only (modules loaded at start-up see no main
        // frame, which the palette needs only when it is shown).
        if (m_mainFrame)
            UseMainFrame(m_mainFrame);
        vredEditor()->addReactor(&m_states);
        m_reactorAdded = true;
        m_host->GetCommandLine().SetLineSource(&m_answers);
        return *m_host;
    }

    // Plugs a main frame and its control bar layout into the running host.
    void UseMainFrame(HWND frame) {
        vrelion::SetMainFrame(frame);
        m_barHost = std::make_unique<CNwUiControlBarHost>(
            static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame)));
        vrelion::SetControlBarHost(m_barHost.get());
    }

    // A visible top-level CFrameWnd (it deletes itself with its window).
    HWND MakeMainFrame() {
        auto* frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(0, 0, 800, 600)));
        m_mainFrame = frame->GetSafeHwnd();
        return m_mainFrame;
    }

    // Loads the module through the dynamic linker, by its bare name (the program folder's).
    bool LoadModule() { return vrrxLoadModule(u"VrCtFrame.vrx", true); }
    HMODULE ModuleHandle() const { return GetModuleHandleW(u"VrCtFrame.vrx"); }
    // The module's entry point, called directly (as the linker would).
    int SendMessageToModule(int message, void* parameter) const {
        auto entry = reinterpret_cast<VrrxEntryPointFunction>(
            vrrxDynamicLinker()->getSymbolAddress(u"VrCtFrame.vrx", "vrrxEntryPoint"));
        EXPECT_NE(entry, nullptr);
        return entry ? entry(static_cast<VrRx::AppMsgCode>(message), parameter) : -1;
    }

    static VrEdCommandStack& Commands() {
        return *vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
    }
    static bool GroupExists() {
        return Commands().lookupGlobalCmd(u"vctnavigate", u"VREL_CT") != nullptr;
    }
    static int ShownState() {
        resbuf value{};
        EXPECT_EQ(vredGetVar(u"VCTSTATE", &value), RTNORM);
        return value.resval.rint;
    }

    // Types a line at the command prompt; answers what it printed.
    std::string Type(const std::u16string& line) {
        NewOutput();
        Line().Submit(line);
        return NewOutput();
    }

    // The palette set's window, wherever it is (docked in the main frame or floating).
    static HWND FindPaletteSet() {
        struct Search {
            HWND found = nullptr;
        } search;
        EnumWindows(
            [](HWND top, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                if (IsPaletteSet(top)) {
                    s->found = top;
                    return FALSE;
                }
                EnumChildWindows(
                    top,
                    [](HWND child, LPARAM inner) -> BOOL {
                        auto* t = reinterpret_cast<Search*>(inner);
                        if (IsPaletteSet(child)) {
                            t->found = child;
                            return FALSE;
                        }
                        return TRUE;
                    },
                    lp);
                return s->found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    HWND m_mainFrame = nullptr;
    std::unique_ptr<CNwUiControlBarHost> m_barHost;
    ShownStateRecorder m_states;
    bool m_reactorAdded = false;
    vrelion::QueuedLineSource m_answers;

private:
    // Named "Contora" with a child of that name (the frame) that has none: the floating
    // set's mini frame carries the name too, over the set.
    static bool IsPaletteSet(HWND hwnd) {
        if (WindowText(hwnd) != u"Contora")
            return false;
        const HWND frame = FindWindowExW(hwnd, nullptr, nullptr, u"Contora");
        return frame && !FindWindowExW(frame, nullptr, nullptr, u"Contora");
    }
    static std::u16string WindowText(HWND hwnd) {
        WCHAR text[64] = {};
        GetWindowTextW(hwnd, text, 64);
        return text;
    }
};

}  // namespace contora::testing
