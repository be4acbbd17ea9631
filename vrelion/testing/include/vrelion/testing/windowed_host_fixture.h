// HostFixture for tests that make windows: a fresh window system with the common control
// classes registered before each test; the windows and the framework's temporary handle maps
// gone before the host and the hives are put back after it. A binary that uses it links
// platform_controls and platform_framework.
#pragma once

#include "controls/common_controls.h"
#include "framework/temp_maps.h"
#include "vrelion/testing/host_fixture.h"
#include "win/testing.h"

namespace vrelion::testing {

class WindowedHostFixture : public HostFixture {
protected:
    using HostFixture::HostFixture;

    void SetUp() override {
        HostFixture::SetUp();
        if (HasFatalFailure())
            return;
        win::ResetWindowSystemForTesting();
        InitCommonControls();
    }
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        HostFixture::TearDown();
    }
};

}  // namespace vrelion::testing
