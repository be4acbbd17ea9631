// A fresh temporary folder for one test or benchmark, removed with everything in it, and the
// small file helpers tests use on it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace contora::testing {

// Made under $CONTORA_TEST_TMP (CTest points it into the build tree), else /tmp, as
// "<prefix>-XXXXXX"; Path() is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "contora") {
        const char* root = std::getenv("CONTORA_TEST_TMP");
        const std::filesystem::path parent = root && *root ? root : "/tmp";
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
        std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            m_path = std::filesystem::absolute(pattern, ignored);
    }
    ~TempFolder() { Remove(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(std::string_view name) const { return m_path / name; }

private:
    // Folders a test made read-only are made writable again first, or their contents would stay.
    void Remove() {
        if (m_path.empty())
            return;
        namespace stdfs = std::filesystem;
        std::error_code error;
        constexpr stdfs::perms kOwnerAll = stdfs::perms::owner_all;
        stdfs::permissions(m_path, kOwnerAll, stdfs::perm_options::add, error);
        for (auto it = stdfs::recursive_directory_iterator(m_path, error);
             !error && it != stdfs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                stdfs::permissions(it->path(), kOwnerAll, stdfs::perm_options::add, error);
        }
        stdfs::remove_all(m_path, error);
    }

    std::filesystem::path m_path;
};

// A TempFolder made on first use, for fixtures whose tests only sometimes write files (window
// snapshots); Reset() removes it.
class LazyTempFolder {
public:
    explicit LazyTempFolder(std::string_view prefix) : m_prefix(prefix) {}

    std::filesystem::path File(std::string_view name) {
        if (!m_folder)
            m_folder.emplace(m_prefix);
        return m_folder->File(name);
    }
    void Reset() { m_folder.reset(); }

private:
    std::string m_prefix;
    std::optional<TempFolder> m_folder;
};

// Writes bytes to a file, replacing what it held; false when it cannot be written.
inline bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// A file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace contora::testing
