// Fixtures shared by the tests of platform/fs: a fresh temporary folder per test, mapped
// to a drive letter, and the process state (drive map, current directory) put back after.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "fs/drive_map.h"
#include "fs/paths.h"
#include "testing/temp_folder.h"

namespace fs::testing {

using TempFolder = contora::testing::TempFolder;

inline void WriteHostFile(const std::string& path, std::string_view content = "") {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A test whose temporary folder is drive T: (and "/" is C:). The drive map and the
// current directory are restored afterwards.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved_map = CurrentDriveMap();
        m_saved_directory = std::filesystem::current_path();
        ASSERT_FALSE(m_temp.Path().string().empty());
        SetDriveMap({{u'C', "/", DRIVE_FIXED, u"ROOT"},
                     {u'T', m_temp.Path().string(), DRIVE_FIXED, u"Test Disk"}});
    }
    void TearDown() override {
        SetDriveMap(m_saved_map);
        std::filesystem::current_path(m_saved_directory);
        ::SetCurrentDirectoryW(
            HostPathToWindows(m_saved_directory.string()).value_or(u"C:\\").c_str());
    }

    std::string Host(std::string_view name) const { return m_temp.File(name).string(); }
    // "T:\" followed by a Windows relative path.
    static std::u16string Win(std::u16string_view relative) {
        return u"T:\\" + std::u16string(relative);
    }

    TempFolder m_temp;

private:
    std::vector<DriveMapping> m_saved_map;
    std::filesystem::path m_saved_directory;
};

// Runs check in a child process as the unprivileged user "nobody" (65534), so that tests
// of permissions mean something when the suite runs as root. Returns the child's exit
// code, or -1 when it could not run, or when that user cannot reach folder (a checkout
// under a private home). As another user it runs in place.
inline int RunUnprivileged(const std::string& folder, const std::function<int()>& check) {
    if (geteuid() != 0)
        return check();
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 ||
            access(folder.c_str(), X_OK) != 0)
            _exit(125);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 125 ? -1 : WEXITSTATUS(status);
}

}  // namespace fs::testing
