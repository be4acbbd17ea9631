// Shared by the host's tests: a temporary folder per test, hives of its own, a running host
// and small helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/text.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "vrelion/api.h"
#include "vrelion/core/host.h"

namespace vrelion::testing {

// A fresh folder under $CONTORA_TEST_TMP (or /tmp), removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("CONTORA_TEST_TMP");
        std::filesystem::path parent = base && *base ? base : "/tmp";
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "vrelion-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = std::filesystem::absolute(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(const std::string& name) const { return m_path / name; }
    // The Windows form of a file in the folder.
    std::u16string Windows(const std::string& name = "") const {
        return fs::HostPathToWindows((name.empty() ? m_path : m_path / name).string())
            .value_or(u"");
    }

private:
    std::filesystem::path m_path;
};

inline std::u16string WindowsPathOf(const std::filesystem::path& host) {
    return fs::HostPathToWindows(std::filesystem::absolute(host).string()).value_or(u"");
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string U8(std::u16string_view text) {
    return base::Utf16ToUtf8(text);
}

// A host on hives of its own, with the build's program folder (vrctutils.dll, VrelionRes.dll,
// Sample/Contora) unless a test names another. The machine hive starts from the host's .reg
// file when import_reg is true.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }
    void TearDown() override {
        m_host.reset();
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }

    // Starts a host; the machine hive gets the host's registrations first when asked.
    vrelion::Host& StartHost(bool import_reg = false, std::u16string program_folder = {},
                             bool startup_applications = true) {
        if (import_reg) {
            const registry::RegFileStatus status = registry::ImportRegFile(VRELION_REG_FILE);
            EXPECT_TRUE(status.ok()) << status.message;
        }
        if (program_folder.empty())
            program_folder = WindowsPathOf(VRELION_PROGRAM_DIR);
        m_host = std::make_unique<vrelion::Host>(
            vrelion::HostOptions{program_folder, startup_applications});
        EXPECT_TRUE(m_host->Start());
        return *m_host;
    }

    CommandLine& Line() { return m_host->GetCommandLine(); }
    std::string Output() { return U8(Line().Output()); }
    // What was printed since the last call.
    std::string NewOutput() {
        const std::string all = Output();
        std::string fresh = all.substr(std::min(m_seen, all.size()));
        m_seen = all.size();
        return fresh;
    }

    TempFolder m_folder;
    std::unique_ptr<vrelion::Host> m_host;
    std::size_t m_seen = 0;
};

}  // namespace vrelion::testing
