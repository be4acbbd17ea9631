// The framework tests' fixture: a fresh window system with every control class, no
// application object left over, the temporary objects and the modal log cleared, and the
// resource modules of the chain tests at hand.
#pragma once

#include <gtest/gtest.h>

#include "controls/common_controls.h"
#include "controls/modal_answer.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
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

    static HMODULE LoadModule(const char* path) {
        std::u16string wide;
        for (const char* p = path; *p; ++p) {
            wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
        }
        return LoadLibraryW(wide.c_str());
    }
};

}  // namespace framework::testing
