// The fixture the host's tests build on: hives of the test's own (machine.db and user.db in a
// fresh temporary folder) and a vrelion::Host started on them. A test binary that uses
// ProgramFolder() defines VRELION_PROGRAM_DIR, the build's program folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"
#include "registry/hives.h"
#include "testing/windows_paths.h"
#include "vrelion/core/host.h"

namespace vrelion::testing {

class HostFixture : public ::testing::Test {
protected:
    explicit HostFixture(std::string_view folder_prefix = "vrelion") : m_folder(folder_prefix) {}

    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder";
        ConfigureOwnHives();
    }
    // Configuring the hives again closes whatever the test left open before the folder goes.
    void TearDown() override {
        m_host.reset();
        ConfigureOwnHives();
    }

    void ConfigureOwnHives() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }

#ifdef VRELION_PROGRAM_DIR
    // The build's program folder (vrctutils.dll, VrelionRes.dll, Sample/Contora...).
    static std::u16string ProgramFolder() {
        return contora::testing::WindowsPathOf(VRELION_PROGRAM_DIR);
    }
#endif

    // A host on this test's hives (the one before it goes first: one host runs at a time); the
    // test fails when it does not start.
    vrelion::Host& StartHost(const std::u16string& program_folder, bool startup_applications) {
        m_host.reset();
        m_host = std::make_unique<vrelion::Host>(
            vrelion::HostOptions{program_folder, startup_applications});
        EXPECT_TRUE(m_host->Start());
        return *m_host;
    }

    CommandLine& Line() {
        return m_host->GetCommandLine();
    }
    std::string Output() {
        return base::Utf16ToUtf8(Line().Output());
    }
    // What was printed since the last call.
    std::string NewOutput() {
        const std::string all = Output();
        std::string fresh = all.substr(std::min(m_seen, all.size()));
        m_seen = all.size();
        return fresh;
    }

    contora::testing::WindowsTempFolder m_folder;
    std::unique_ptr<vrelion::Host> m_host;
    std::size_t m_seen = 0;
};

}  // namespace vrelion::testing
