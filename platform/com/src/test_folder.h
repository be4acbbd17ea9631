// A fresh temporary folder for one test, under $CONTORA_TEST_TMP when set, else /tmp;
// removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace com::testing {

class TestFolder {
public:
    TestFolder() {
        const char* root = std::getenv("CONTORA_TEST_TMP");
        std::filesystem::path base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "com-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a folder under " << base;
        m_path = pattern;
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace com::testing
