/*
 * Checks how Windows path text becomes host paths, and how the current-directory and path-name
 * calls behave, against a real temporary folder mapped to T:. The fixture gives each test one
 * file, Projects/Site A/Plan.dwg, and the base class restores the drive map and current directory
 * afterwards, so tests may change both freely. The lookup tests compare with host paths on disk,
 * while the Win32 calls are checked for text, returned lengths and last error.
 */
#include "fs/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/error.h"
#include "test_support.h"

namespace {

using fs::PathLookup;
using fs::testing::WriteHostFile;

class PathsTest : public fs::testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        // The order matters: mkdir makes one level at a time, and WriteHostFile creates no
        // folders.
        mkdir(Host("Projects").c_str(), 0755);
        mkdir(Host("Projects/Site A").c_str(), 0755);
        WriteHostFile(Host("Projects/Site A/Plan.dwg"), "plan");
    }
};

TEST_F(PathsTest, ResolvesIgnoringCaseAndBothSeparators) {
    // "Other" is never created, so that spelling resolves only if ".." is applied to the text
    // before the disk is consulted.
    const std::u16string typed[] = {
        u"T:\\Projects\\Site A\\Plan.dwg",
        u"t:\\PROJECTS\\site a\\PLAN.DWG",
        u"T:/projects/Site A/plan.dwg",
        u"T:\\Projects\\\\Site A//Plan.dwg",
        u"T:\\Projects\\.\\Other\\..\\Site A\\Plan.dwg",
        u"T:\\..\\..\\Projects\\Site A\\Plan.dwg",  // ".." stops at the root
    };
    for (const auto& path : typed) {
        auto host = fs::WindowsPathToHost(path);
        ASSERT_TRUE(host) << std::string(path.begin(), path.end());
        EXPECT_EQ(*host, Host("Projects/Site A/Plan.dwg"));
    }
}

TEST_F(PathsTest, ExactCaseWinsOverOtherCases) {
    WriteHostFile(Host("Projects/plan.dwg"), "lower");
    WriteHostFile(Host("Projects/PLAN.dwg"), "upper");
    EXPECT_EQ(fs::WindowsPathToHost(u"T:\\Projects\\PLAN.dwg"), Host("Projects/PLAN.dwg"));
    EXPECT_EQ(fs::WindowsPathToHost(u"T:\\Projects\\plan.dwg"), Host("Projects/plan.dwg"));
    // No exact match: the smallest host name in byte order, whatever the directory order.
    EXPECT_EQ(fs::WindowsPathToHost(u"T:\\Projects\\Plan.DWG"), Host("Projects/PLAN.dwg"));
}

TEST_F(PathsTest, MissingComponentsGiveTheRightErrors) {
    struct Case {
        std::u16string path;
        PathLookup lookup;
        DWORD error;
    };
    // A missing last name is a file error, while a missing folder, or a file used as a folder, is
    // a path error. kParentExisting excuses the last name only, so T:\Missing still fails.
    const Case cases[] = {
        {u"T:\\Projects\\missing.dwg", PathLookup::kExisting, ERROR_FILE_NOT_FOUND},
        {u"T:\\Missing\\plan.dwg", PathLookup::kExisting, ERROR_PATH_NOT_FOUND},
        {u"T:\\Missing\\plan.dwg", PathLookup::kParentExisting, ERROR_PATH_NOT_FOUND},
        {u"T:\\Projects\\Site A\\Plan.dwg\\below", PathLookup::kExisting, ERROR_PATH_NOT_FOUND},
        {u"Q:\\anything", PathLookup::kExisting, ERROR_NOT_READY},
        {u"\\\\server\\share\\file", PathLookup::kExisting, ERROR_BAD_NETPATH},
        {u"", PathLookup::kExisting, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Clears the code left by the previous case, which could otherwise satisfy the check
        // below.
        SetLastError(NO_ERROR);
        EXPECT_FALSE(fs::WindowsPathToHost(c.path, c.lookup))
            << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(GetLastError(), c.error) << std::string(c.path.begin(), c.path.end());
    }
    // A missing last name is fine when it is about to be created, and keeps its typed form.
    EXPECT_EQ(fs::WindowsPathToHost(u"T:\\projects\\New:Name.dwg", PathLookup::kParentExisting),
              Host("Projects/New:Name.dwg"));
}

TEST_F(PathsTest, DriveWhoseFolderIsGoneIsNotReady) {
    // R: is in the map but its host folder was never created; the result is the same error as for
    // the unmapped Q: above.
    fs::SetDriveMap({{u'C', "/", DRIVE_FIXED, u""}, {u'R', Host("gone"), DRIVE_REMOVABLE, u""}});
    EXPECT_FALSE(fs::WindowsPathToHost(u"R:\\"));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentDirectory) {
    ASSERT_TRUE(SetCurrentDirectoryW(u"t:\\projects"));
    WCHAR buffer[MAX_PATH];
    // 3 characters for "T:\" and 8 for "projects"; on success the null is not counted.
    ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 11u);
    EXPECT_EQ(std::u16string(buffer), u"T:\\projects");  // kept as typed
    EXPECT_EQ(fs::WindowsPathToHost(u"Site A\\Plan.dwg"), Host("Projects/Site A/Plan.dwg"));
    EXPECT_EQ(fs::WindowsPathToHost(u"..\\Projects\\Site A"), Host("Projects/Site A"));
    EXPECT_EQ(fs::WindowsPathToHost(u"\\Projects"), Host("Projects"));  // rooted: same drive
    // A drive letter without a separator is relative too: T: is the current drive, so its current
    // directory completes the path.
    EXPECT_EQ(fs::WindowsPathToHost(u"T:Site A"), Host("Projects/Site A"));
    // The host process follows, so host-relative opens agree.
    EXPECT_EQ(fs::testing::ReadHostFile("Site A/Plan.dwg"), "plan");

    // An existing file is refused with its own error, and a missing last name counts as a path
    // error here, unlike in a lookup.
    EXPECT_FALSE(SetCurrentDirectoryW(u"T:\\Projects\\Site A\\Plan.dwg"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(SetCurrentDirectoryW(u"T:\\Nowhere"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(PathsTest, GetCurrentDirectoryLengthContract) {
    ASSERT_TRUE(SetCurrentDirectoryW(u"T:\\Projects\\"));
    WCHAR buffer[32] = u"untouched";
    // "T:\Projects" has 11 characters, so 12 are needed. A result below the size passed in means
    // success; a larger one means the buffer was left alone.
    EXPECT_EQ(GetCurrentDirectoryW(5, buffer), 12u);  // the size needed, with the null
    EXPECT_EQ(std::u16string(buffer), u"untouched");
    EXPECT_EQ(GetCurrentDirectoryW(12, buffer), 11u);
    EXPECT_EQ(std::u16string(buffer), u"T:\\Projects");
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 12u);
}

TEST_F(PathsTest, GetFullPathNameIsTextual) {
    ASSERT_TRUE(SetCurrentDirectoryW(u"T:\\Projects"));
    struct Case {
        std::u16string in, out, file_part;
    };
    // Nothing here has to exist. From T:\Projects, "..\x\.\y" drops Projects, adds x, skips "."
    // and adds y, giving T:\x\y.
    const Case cases[] = {
        {u"plan.dwg", u"T:\\Projects\\plan.dwg", u"plan.dwg"},
        {u"..\\x\\.\\y", u"T:\\x\\y", u"y"},
        {u"C:/a/b/", u"C:\\a\\b\\", u""},
        {u"C:", u"C:\\", u""},  // another drive: its root
        {u"\\top", u"T:\\top", u"top"},
        {u"\\\\srv\\share\\d\\..\\f", u"\\\\srv\\share\\f", u"f"},
        {u"no\\such\\thing", u"T:\\Projects\\no\\such\\thing", u"thing"},
    };
    for (const auto& c : cases) {
        WCHAR buffer[MAX_PATH];
        LPWSTR part = nullptr;
        DWORD n = GetFullPathNameW(c.in.c_str(), MAX_PATH, buffer, &part);
        EXPECT_EQ(std::u16string(buffer, n), c.out);
        // A path ending in a separator has no file part, so a null pointer is compared as empty
        // text.
        EXPECT_EQ(part ? std::u16string(part) : u"", c.file_part);
    }
    WCHAR small[4];
    // "T:\Projects\plan.dwg" is 3 + 8 + 1 + 8 = 20 characters, and the null makes 21.
    EXPECT_EQ(GetFullPathNameW(u"plan.dwg", 4, small, nullptr), 21u);
}

TEST_F(PathsTest, LongAndShortNamesAreTheSameAndMustExist) {
    WCHAR buffer[MAX_PATH];
    // The result keeps the typed case rather than the disk's: 3 + 8 + 1 + 6 = 18 characters.
    EXPECT_EQ(GetLongPathNameW(u"T:\\projects\\site a", buffer, MAX_PATH), 18u);
    EXPECT_EQ(std::u16string(buffer), u"T:\\projects\\site a");
    EXPECT_EQ(GetShortPathNameW(u"T:\\Projects", buffer, MAX_PATH), 11u);
    EXPECT_EQ(GetLongPathNameW(u"T:\\Projects\\gone", buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLongPathNameW(u"T:\\Projects", buffer, 3), 12u);
}

}  // namespace
