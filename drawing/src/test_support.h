// Helpers shared by the drawing library's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/text.h"

namespace drawing::testing {

// A fresh folder under $CONTORA_TEST_TMP (or /tmp), removed with the object.
class TempDir {
public:
    TempDir() {
        const char* root = std::getenv("CONTORA_TEST_TMP");
        std::filesystem::path base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "drawing-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        m_path = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string U8(std::u16string_view s) {
    return base::Utf16ToUtf8(s);
}

}  // namespace drawing::testing
