// Shared by the host's tests: a temporary folder per test, hives of its own, a running host
// and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"
#include "registry/reg_file.h"
#include "testing/text.h"
#include "testing/windows_paths.h"
#include "vrelion/api.h"
#include "vrelion/core/host.h"
#include "vrelion/testing/host_fixture.h"

namespace vrelion::testing {

// The folder and path helpers the tests name through this namespace.
using TempFolder = contora::testing::WindowsTempFolder;
using contora::testing::WindowsPathOf;
using contora::testing::WriteFile;

using contora::testing::U8;

// A host on hives of its own, with the build's program folder (vrctutils.dll, VrelionRes.dll,
// Sample/Contora) unless a test names another. The machine hive starts from the host's .reg
// file when import_reg is true.
class HostTest : public HostFixture {
protected:
    // Starts a host; the machine hive gets the host's registrations first when asked.
    vrelion::Host& StartHost(bool import_reg = false, std::u16string program_folder = {},
                             bool startup_applications = true) {
        if (import_reg) {
            const registry::RegFileStatus status = registry::ImportRegFile(VRELION_REG_FILE);
            EXPECT_TRUE(status.ok()) << status.message;
        }
        if (program_folder.empty())
            program_folder = ProgramFolder();
        return HostFixture::StartHost(program_folder, startup_applications);
    }
};

}  // namespace vrelion::testing
