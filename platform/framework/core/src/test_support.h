// The framework tests' fixture: a fresh window system with every control class, no
// application object left over, the temporary objects and the modal log cleared, and the
// resource modules of the chain tests at hand.
#pragma once

#include <gtest/gtest.h>

#include "controls/common_controls.h"
#include "controls/modal_answer.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "win/testing.h"
#include "win/user.h"

namespace framework::testing {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        controls::ClearModalLog();
        controls::SetModalAnswerer({});
    }
    void TearDown() override {
        controls::SetModalAnswerer({});
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
    }
};

// A module loaded once per test binary by its Windows path.
inline HMODULE LoadTestModule(const char* host_path) {
    const auto windows_path = fs::HostPathToWindows(host_path);
    EXPECT_TRUE(windows_path) << host_path;
    HMODULE module = windows_path ? LoadLibraryW(windows_path->c_str()) : nullptr;
    EXPECT_NE(module, nullptr) << host_path;
    return module;
}
inline HMODULE ModuleA() {
    static HMODULE module = LoadTestModule(FWCORE_RES_A_PATH);
    return module;
}
inline HMODULE ModuleB() {
    static HMODULE module = LoadTestModule(FWCORE_RES_B_PATH);
    return module;
}

}  // namespace framework::testing
