// Shared by the dialog tests: a fresh window system, hives of their own in a temporary folder,
// a running host (it names the user's profile and shows help), a help viewer that records the
// topics asked for, and the test resource module with the dialog templates.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/common_controls.h"
#include "controls/modal_answer.h"
#include "framework/temp_maps.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/testing/windowed_host_fixture.h"
#include "win/input.h"
#include "win/testing.h"
#include "win/user.h"

// Readable sizes in failure messages.
inline void PrintTo(const SIZE& size, std::ostream* out) {
    *out << size.cx << "x" << size.cy;
}

namespace vrui::testing {

// Template ids and control ids of test_resources/vrui_test.rcs.
inline constexpr UINT kLibrariesDialog = 100;
inline constexpr int kNameEdit = 1001;
inline constexpr int kList = 1002;
inline constexpr int kCombo = 1003;
inline constexpr int kBrowse = 1004;
inline constexpr UINT kLookInDialog = 102;  // the name edit (1001) and an editable combo (1003)
inline constexpr UINT kSearchDialog = 101;
inline constexpr int kTabControl = 1100;
inline constexpr int kSearchNow = 1101;
inline constexpr int kStop = 1102;
inline constexpr UINT kNamePage = 110;
inline constexpr UINT kDatePage = 111;
inline constexpr UINT kAdvancedPage = 112;
inline constexpr int kPatternEdit = 1110;
inline constexpr int kModifiedCheck = 1111;
inline constexpr int kDaysEdit = 1112;
inline constexpr int kContainingEdit = 1113;

inline HMODULE TestResources() {
    static HMODULE module = [] {
        const auto path = fs::HostPathToWindows(VRUI_TEST_RES_PATH);
        return path ? LoadLibraryW(path->c_str()) : nullptr;
    }();
    return module;
}

inline std::string SnapshotPath(const std::string& name) {
    std::filesystem::create_directories(VRUI_SNAPSHOT_DIR);
    return std::string(VRUI_SNAPSHOT_DIR) + "/" + name;
}

class DialogTest : public vrelion::testing::WindowedHostFixture {
protected:
    DialogTest() : WindowedHostFixture("vrui-dialog") {}

    void SetUp() override {
        WindowedHostFixture::SetUp();
        if (HasFatalFailure())
            return;
        controls::ClearModalLog();
        controls::SetModalAnswerer({});
        ASSERT_NE(TestResources(), nullptr);
        StartHost();
    }
    void TearDown() override {
        controls::SetModalAnswerer({});
        WindowedHostFixture::TearDown();
    }

    // A host on this test's hives, as a later run of the program would be.
    void StartHost() {
        ASSERT_TRUE(HostFixture::StartHost(m_folder.Windows(), false).IsRunning());
        vrelion::SetHelpViewer([this](std::u16string_view, std::u16string_view topic, int) {
            m_help_topics.emplace_back(topic);
            return true;
        });
    }

    static void Pump() { win::input::PumpUntilIdle(); }

    std::vector<std::u16string> m_help_topics;
};

// A control's rectangle in its parent's client coordinates.
inline RECT PlaceOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    HWND parent = GetParent(control);
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

inline SIZE SizeOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace vrui::testing
