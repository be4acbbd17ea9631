// What the shell tests share: a fresh temporary folder mapped to drive T: (and the process's
// drive map restored afterwards), COM initialised for the test, and Windows paths into it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"
#include "com/activation.h"
#include "fs/drive_map.h"
#include "testing/temp_folder.h"

namespace shell::testing {

inline constexpr char16_t kTestDrive = u'T';
inline constexpr char16_t kTestLabel[] = u"Projects";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder";
        m_saved_map = fs::CurrentDriveMap();
        std::vector<fs::DriveMapping> map = m_saved_map;
        std::erase_if(map, [](const fs::DriveMapping& m) { return m.letter == kTestDrive; });
        map.push_back({kTestDrive, m_folder.Path().string(), DRIVE_FIXED, kTestLabel});
        fs::SetDriveMap(map);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        fs::SetDriveMap(m_saved_map);
    }

    // "T:\relative" for a relative path written with backslashes.
    static std::u16string Win(std::u16string_view relative) {
        return std::u16string{kTestDrive, u':', u'\\'} + std::u16string(relative);
    }
    // The host path of a relative Windows path inside the folder.
    std::filesystem::path Host(std::u16string_view relative) const {
        std::string utf8 = base::Utf16ToUtf8(relative);
        for (char& c : utf8)
            c = c == '\\' ? '/' : c;
        return m_folder.File(utf8);
    }
    void MakeFile(std::u16string_view relative, const std::string& content = "content") const {
        const auto path = Host(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void MakeFolder(std::u16string_view relative) const {
        std::filesystem::create_directories(Host(relative));
    }
    std::vector<std::uint8_t> ReadBytes(std::u16string_view relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(std::u16string_view relative, const std::vector<std::uint8_t>& bytes) const {
        const auto path = Host(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    const std::filesystem::path& Folder() const { return m_folder.Path(); }

    // Maps another letter to a folder inside the test folder (created), as a share mounted
    // on this machine would be.
    void MapDrive(char16_t letter, std::u16string_view relative, UINT type) const {
        MakeFolder(relative);
        std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
        std::erase_if(map, [&](const fs::DriveMapping& m) { return m.letter == letter; });
        map.push_back({letter, Host(relative).string(), type, u""});
        fs::SetDriveMap(map);
    }

private:
    contora::testing::TempFolder m_folder{"shell"};
    std::vector<fs::DriveMapping> m_saved_map;
};

}  // namespace shell::testing
