// The Windows form of host paths for tests (needs platform_fs, which maps the drives).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "fs/paths.h"
#include "testing/temp_folder.h"

namespace contora::testing {

// The Windows path of a host file or folder (made absolute first); empty when no drive maps it.
inline std::u16string WindowsPathOf(const std::filesystem::path& host) {
    return fs::HostPathToWindows(std::filesystem::absolute(host).string()).value_or(u"");
}

// A temporary folder that also gives the Windows form of its files, for the calls that take
// Windows paths.
class WindowsTempFolder : public TempFolder {
public:
    using TempFolder::TempFolder;

    // The folder itself when name is empty.
    std::u16string Windows(std::string_view name = {}) const {
        return WindowsPathOf(name.empty() ? Path() : File(name));
    }
};

}  // namespace contora::testing
