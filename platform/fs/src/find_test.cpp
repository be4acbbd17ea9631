/*
 * Runs the find calls against real files made in the fixture's drive, where Host gives the host
 * path of a name and Win the Windows path. Most listings go through FindAll, which walks a whole
 * search and closes it, and Sorted, which drops the order because readdir promises none. Tests
 * that look at single fields, error codes or changes in the middle of a search call FindFirstFileW
 * and FindNextFileW directly.
 */
#include "fs/find.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "base/error.h"
#include "fs/attributes.h"
#include "fs/files.h"
#include "fs/names.h"
#include "test_support.h"

namespace {

using fs::testing::WriteHostFile;

// Every name a pattern finds, in the order found.
std::vector<std::u16string> FindAll(const std::u16string& pattern, DWORD* error = nullptr) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (error)
            *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled data, so the first name is taken before asking for
    // another.
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    // Read before FindClose, which could replace the code that ended the loop.
    if (error)
        *error = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return names;
}

// A set also merges repeated names, so tests that care about counts or order use the vector
// itself.
std::set<std::u16string> Sorted(const std::vector<std::u16string>& names) {
    return {names.begin(), names.end()};
}

class FindTest : public fs::testing::DriveTest {};

TEST_F(FindTest, OddNamesRoundTripFromFindToOpen) {
    // The first name is not valid UTF-8, the next three and the last hold characters Windows
    // forbids in a name, and the other two are ordinary non-ASCII text.
    const std::string names[] = {
        "bad\xFF\xFE.dwg", "a:b?c*.dxf", "back\\slash.dwg", "quote\"<less>|pipe.dwg",
        "Ärger.dxf",       "日本.dwg",   "ctrl\x01.dwg"};
    mkdir(Host("odd").c_str(), 0755);
    // Each file contains its own host name, so reading it back later shows which file was really
    // opened.
    for (const auto& name : names)
        WriteHostFile(Host("odd/" + name), name);

    std::vector<std::u16string> found;
    for (const auto& name : FindAll(Win(u"odd\\*"))) {
        if (name != u"." && name != u"..")
            found.push_back(name);
    }
    // An equal count shows that no odd name was dropped from the listing.
    ASSERT_EQ(found.size(), std::size(names));
    for (const auto& windows_name : found) {
        // No character in a found name is one a Windows name cannot hold.
        EXPECT_EQ(windows_name.find_first_of(u"\\:*?\"<>|\x01"), std::u16string::npos);
        // The name opens the file it came from.
        std::u16string path = Win(u"odd\\") + windows_name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char buffer[64] = {};
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
        // The string is built from the byte count, as ReadFile adds no terminator. Converting the
        // found name back must give exactly the bytes the file was created with.
        EXPECT_EQ(std::string(buffer, read), fs::WindowsNameToHost(windows_name));
        CloseHandle(file);
    }
}

TEST_F(FindTest, WildcardTable) {
    mkdir(Host("plans").c_str(), 0755);
    for (const char* name : {"plan1.dwg", "plan.dwg", "plan12.dwg", "Site.DXF", "site.dxf.bak",
                             "README", "notes.txt", ".hidden"})
        WriteHostFile(Host(std::string("plans/") + name));
    mkdir(Host("plans/sub").c_str(), 0755);

    struct Case {
        std::u16string pattern;
        std::set<std::u16string> names;
    };
    // "*.*" also finds names without a dot, such as README, while "*." finds only names without an
    // extension. "*.dxf" ignores case but does not reach site.dxf.bak. In "plan?.dwg" the '?' may
    // stand for nothing before the dot, so plan.dwg matches, but plan12.dwg has one character too
    // many.
    const Case cases[] = {
        {u"*.*",
         {u".", u"..", u"plan1.dwg", u"plan.dwg", u"plan12.dwg", u"Site.DXF", u"site.dxf.bak",
          u"README", u"notes.txt", u".hidden", u"sub"}},
        {u"*",
         {u".", u"..", u"plan1.dwg", u"plan.dwg", u"plan12.dwg", u"Site.DXF", u"site.dxf.bak",
          u"README", u"notes.txt", u".hidden", u"sub"}},
        {u"*.dxf", {u"Site.DXF"}},
        {u"*.DWG", {u"plan1.dwg", u"plan.dwg", u"plan12.dwg"}},
        {u"plan?.dwg", {u"plan1.dwg", u"plan.dwg"}},
        {u"*.", {u".", u"..", u"README", u"sub"}},
        {u"s*", {u"Site.DXF", u"site.dxf.bak", u"sub"}},
        {u"readme", {u"README"}},  // a plain name finds that one entry, in its own case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sorted(FindAll(Win(u"plans\\") + c.pattern)), c.names)
            << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST_F(FindTest, DotsComeFirstAndNotAtTheRoot) {
    WriteHostFile(Host("top.dwg"));
    mkdir(Host("folder").c_str(), 0755);
    auto in_folder = FindAll(Win(u"folder\\*.*"));
    // Stops the test here on a wrong count, since the next lines index both elements.
    ASSERT_EQ(in_folder.size(), 2u);
    EXPECT_EQ(in_folder[0], u".");
    EXPECT_EQ(in_folder[1], u"..");
    // The sets must be equal, so a "." or ".." at the root would fail this.
    EXPECT_EQ(Sorted(FindAll(u"T:\\*")), (std::set<std::u16string>{u"top.dwg", u"folder"}));
}

TEST_F(FindTest, FindDataFields) {
    std::string content(5000000, 'x');
    WriteHostFile(Host("big.dwg"), content);
    // The access time comes first, then the write time, each as seconds and microseconds; 500000
    // is the half second checked below.
    struct timeval times[2] = {{1000000000, 0}, {1234567890, 500000}};
    ASSERT_EQ(utimes(Host("big.dwg").c_str(), times), 0);
    mkdir(Host("folder").c_str(), 0755);

    WIN32_FIND_DATAW data;
    // Asked for in upper case, so the result must carry the name as stored and not as typed.
    HANDLE find = FindFirstFileW(Win(u"BIG.DWG").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"big.dwg");
    EXPECT_EQ(data.cAlternateFileName[0], u'\0');
    EXPECT_EQ(data.nFileSizeLow, 5000000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // 2009-02-13 23:31:30.5 UTC and 2001-09-09 01:46:40 UTC in 100 ns since 1601.
    EXPECT_EQ(base::FileTimeToUInt64(data.ftLastWriteTime), 128790414905000000ULL);
    EXPECT_EQ(base::FileTimeToUInt64(data.ftLastAccessTime), 126444736000000000ULL);
    // Created now, so no earlier than the last write set above and not in the future.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    EXPECT_LE(base::FileTimeToUInt64(data.ftCreationTime), base::FileTimeToUInt64(now));
    // This needs a file system that records birth times. Without one, FillFindData would fall back
    // to the 2009 write time and the two values would be equal.
    EXPECT_GT(base::FileTimeToUInt64(data.ftCreationTime),
              base::FileTimeToUInt64(data.ftLastWriteTime));
    // A plain name gives one result, so the second call must end the search.
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(find);

    find = FindFirstFileW(Win(u"folder").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    FindClose(find);
}

TEST_F(FindTest, LargeFileSizeSplitsIntoHighAndLow) {
    int fd = open(Host("sparse.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Sets the length without writing data: 5 * 4294967296 + 7 = 21474836487 bytes, which puts 5
    // in the high half and 7 in the low half.
    ASSERT_EQ(ftruncate(fd, (5LL << 32) + 7), 0);
    close(fd);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Win(u"sparse.bin").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeHigh, 5u);
    EXPECT_EQ(data.nFileSizeLow, 7u);
    FindClose(find);
}

TEST_F(FindTest, ErrorCodes) {
    mkdir(Host("empty").c_str(), 0755);
    WriteHostFile(Host("file.txt"));
    struct Case {
        std::u16string pattern;
        DWORD error;
    };
    // When the folder exists and only the entry is missing, the error is "file not found". A
    // missing folder at any depth, or a file used as a folder, is "path not found".
    const Case cases[] = {
        {Win(u"empty\\*.dwg"), ERROR_FILE_NOT_FOUND},
        {Win(u"empty\\plan.dwg"), ERROR_FILE_NOT_FOUND},
        {Win(u"missing\\*.*"), ERROR_PATH_NOT_FOUND},
        {Win(u"missing\\deeper\\*.*"), ERROR_PATH_NOT_FOUND},
        {Win(u"file.txt\\*.*"), ERROR_PATH_NOT_FOUND},
        {u"Q:\\*.*", ERROR_NOT_READY},  // no such drive
        {Win(u"empty\\"), ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        WIN32_FIND_DATAW data;
        // Cleared so that a code left by the previous case cannot satisfy the check.
        SetLastError(NO_ERROR);
        EXPECT_EQ(FindFirstFileW(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error) << std::string(c.pattern.begin(), c.pattern.end());
    }

    // The host folder behind R: is not created, so the drive is mapped but has nothing in it.
    fs::SetDriveMap({{u'R', Host("ejected"), DRIVE_REMOVABLE, u""}});
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(u"R:\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);

    // The value is only looked up in the table and not dereferenced, so an arbitrary number gives
    // an error code, not a crash.
    EXPECT_FALSE(FindNextFileW(reinterpret_cast<HANDLE>(0x1234), &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x1234)));
}

TEST_F(FindTest, UnreadableFolderIsAccessDenied) {
    mkdir(Host("locked").c_str(), 0755);
    WriteHostFile(Host("locked/inside.dwg"));
    chmod(Host("locked").c_str(), 0);
    // Lets the other user pass through the temporary folder, so the refusal can only come from
    // "locked".
    chmod(m_temp.Path().c_str(), 0755);
    // Root is not stopped by mode bits, hence the unprivileged run. The result is 0 for the
    // expected error, 1 when the search succeeded, 2 for another error, and negative when the run
    // was not possible.
    int result = fs::testing::RunUnprivileged(m_temp.Path().string(), [&] {
        WIN32_FIND_DATAW data;
        if (FindFirstFileW(Win(u"locked\\*.*").c_str(), &data) != INVALID_HANDLE_VALUE)
            return 1;
        return GetLastError() == ERROR_ACCESS_DENIED ? 0 : 2;
    });
    if (result < 0)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

TEST_F(FindTest, EntriesThatVanishAreSkipped) {
    mkdir(Host("going").c_str(), 0755);
    for (int i = 0; i < 5; ++i)
        WriteHostFile(Host("going/f" + std::to_string(i)));
    WriteHostFile(Host("going/stays"));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Win(u"going\\*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u".");
    // The folder has been read in one go; the files go before their metadata is asked for.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(unlink(Host("going/f" + std::to_string(i)).c_str()), 0);
    std::vector<std::u16string> rest;
    // Both statx attempts fail for the five deleted names, so NextEntry moves on to the next entry
    // instead of ending the search.
    while (FindNextFileW(find, &data))
        rest.emplace_back(data.cFileName);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(find);
    // The order is fixed although readdir's is not: ".." comes before all real entries, and only
    // one of those is left.
    EXPECT_EQ(rest, (std::vector<std::u16string>{u"..", u"stays"}));
}

TEST_F(FindTest, DanglingLinkIsListedAsItself) {
    mkdir(Host("links").c_str(), 0755);
    // Following the link fails with ENOENT, which makes StatEntry describe the link itself.
    ASSERT_EQ(symlink("/nonexistent/target", Host("links/dangling").c_str()), 0);
    EXPECT_EQ(Sorted(FindAll(Win(u"links\\*"))),
              (std::set<std::u16string>{u".", u"..", u"dangling"}));
    // What a listing shows can be named: its attributes read, and it can be deleted.
    EXPECT_EQ(GetFileAttributesW(Win(u"links\\DANGLING").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(Win(u"links\\dangling").c_str()));
    EXPECT_EQ(Sorted(FindAll(Win(u"links\\*"))), (std::set<std::u16string>{u".", u".."}));
}

}  // namespace
