// The test modules, loaded once per test binary through LoadLibraryW by their Windows paths.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fs/module.h"
#include "fs/paths.h"

namespace win::testing {

inline HMODULE LoadTestModule(const char* host_path) {
    const auto windows_path = fs::HostPathToWindows(host_path);
    EXPECT_TRUE(windows_path) << host_path;
    HMODULE module = windows_path ? LoadLibraryW(windows_path->c_str()) : nullptr;
    EXPECT_NE(module, nullptr) << host_path;
    return module;
}

// ResTest.dll, compiled from testdata/restest.rcs.
inline HMODULE ResTest() {
    static HMODULE module = LoadTestModule(RESTEST_MODULE_PATH);
    return module;
}

}  // namespace win::testing
