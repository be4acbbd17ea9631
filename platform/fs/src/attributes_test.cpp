/*
 * Checks how Windows attributes map onto a host file system: read-only comes from permission bits,
 * hidden from a leading dot or a stored extended attribute. The tests build files with host calls
 * on `Host(...)` paths and then query the same files through `Win(...)` paths, so a result depends
 * on path translation too. Several tests read an attribute both directly and through a directory
 * listing, since the two must agree. Tests that need extended attributes or a second user probe
 * for them first and skip where the machine lacks them.
 */
#include "fs/attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "base/error.h"
#include "fs/find.h"
#include "test_support.h"

namespace {

using fs::testing::WriteHostFile;

// Support depends on the file system holding the path, so it is tested by writing. Any failure
// counts as no support, including a missing path or one the user may not write. The probe is
// removed again so that it leaves nothing on the file under test.
bool SupportsUserXattrs(const std::string& path) {
    if (setxattr(path.c_str(), "user.fs-test-probe", "1", 1, 0) != 0)
        return false;
    removexattr(path.c_str(), "user.fs-test-probe");
    return true;
}

// Reads attributes the way a listing reports them. The name is compared exactly, case included, so
// pass it as the host spells it. INVALID_FILE_ATTRIBUTES means either that the search could not
// start or that no entry had the name.
DWORD FoundAttributes(const std::u16string& pattern, const std::u16string& name) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    do {
        if (name == data.cFileName)
            attributes = data.dwFileAttributes;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return attributes;
}

class AttributesTest : public fs::testing::DriveTest {};

TEST_F(AttributesTest, PlainFileFolderAndDotFile) {
    WriteHostFile(Host("plan.dwg"));
    WriteHostFile(Host(".settings"));
    mkdir(Host("folder").c_str(), 0755);
    mkdir(Host(".cache").c_str(), 0755);
    EXPECT_EQ(GetFileAttributesW(Win(u"plan.dwg").c_str()), FILE_ATTRIBUTE_NORMAL);
    // FILE_ATTRIBUTE_NORMAL is reported only when no other attribute applies, so a hidden file
    // shows the hidden bit alone, not both.
    EXPECT_EQ(GetFileAttributesW(Win(u".settings").c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(Win(u"folder").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(Win(u".cache").c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(u"T:\\"), FILE_ATTRIBUTE_DIRECTORY);
    // Listings agree; "." and ".." are not hidden by their names.
    EXPECT_EQ(FoundAttributes(Win(u"*"), u".settings"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FoundAttributes(Win(u"folder\\*"), u".."), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(AttributesTest, MissingPathsGiveInvalidAttributes) {
    EXPECT_EQ(GetFileAttributesW(Win(u"gone.dwg").c_str()), INVALID_FILE_ATTRIBUTES);
    // The last error tells three cases apart: a missing final name, a missing folder on the way to
    // it, and a drive letter with no mapping. It has to be read before the next call, which may
    // overwrite it.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(Win(u"gone\\plan.dwg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(u"Q:\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

TEST_F(AttributesTest, HiddenMarkIsStoredAndListed) {
    if (!SupportsUserXattrs(m_temp.Path().string()))
        GTEST_SKIP() << "the test folder's file system has no user extended attributes";
    mkdir(Host("cache").c_str(), 0755);
    WriteHostFile(Host("cache/thumbs.cdc"));
    WriteHostFile(Host("cache/other.cdc"));
    // The case differs on purpose from the host's `cache/thumbs.cdc`. The mark must land on that
    // existing file, which the listing and the raw getxattr below look up by its real name.
    std::u16string path = Win(u"CACHE\\Thumbs.cdc");
    DWORD before = GetFileAttributesW(path.c_str());
    // `before` is FILE_ATTRIBUTE_NORMAL, 0x80, so the call receives 0x82. Reading back gives 0x2,
    // because the normal bit is dropped once another attribute is present.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), before | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FoundAttributes(Win(u"cache\\*.cdc"), u"thumbs.cdc"), FILE_ATTRIBUTE_HIDDEN);
    // The mark belongs to one file; its neighbour in the same folder must stay normal.
    EXPECT_EQ(FoundAttributes(Win(u"cache\\*.cdc"), u"other.cdc"), FILE_ATTRIBUTE_NORMAL);
    // getxattr adds no terminating null. Sixteen zeroed bytes with at most 15 read keep one for
    // the string comparison.
    char value[16] = {};
    ASSERT_GT(getxattr(Host("cache/thumbs.cdc").c_str(), "user.vrelion.attributes", value, 15), 0);
    EXPECT_STREQ(value, "0x2");

    // Clearing it removes the stored value.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);
    // A negative result means that the attribute is gone; a stored "0x0" would return 3 here.
    EXPECT_LT(getxattr(Host("cache/thumbs.cdc").c_str(), "user.vrelion.attributes", value, 15), 0);
}

TEST_F(AttributesTest, MarkCountsOnlyInAMarkedFolder) {
    if (!SupportsUserXattrs(m_temp.Path().string()))
        GTEST_SKIP() << "the test folder's file system has no user extended attributes";
    // A mark written by another program in a folder this layer never marked is not read,
    // by the listing nor by GetFileAttributesW, so the two always agree.
    WriteHostFile(Host("foreign.dwg"));
    ASSERT_EQ(setxattr(Host("foreign.dwg").c_str(), "user.vrelion.attributes", "0x2", 3, 0), 0);
    EXPECT_EQ(GetFileAttributesW(Win(u"foreign.dwg").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FoundAttributes(Win(u"*"), u"foreign.dwg"), FILE_ATTRIBUTE_NORMAL);
    // Only the folder changes between the two pairs of checks. The file's own mark was there all
    // along and starts to count once its parent carries this attribute.
    ASSERT_EQ(setxattr(m_temp.Path().c_str(), "user.vrelion.marked-children", "1", 1, 0), 0);
    EXPECT_EQ(GetFileAttributesW(Win(u"foreign.dwg").c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FoundAttributes(Win(u"*"), u"foreign.dwg"), FILE_ATTRIBUTE_HIDDEN);
    // A damaged value counts as no mark.
    ASSERT_EQ(setxattr(Host("foreign.dwg").c_str(), "user.vrelion.attributes", "zz", 2, 0), 0);
    EXPECT_EQ(GetFileAttributesW(Win(u"foreign.dwg").c_str()), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AttributesTest, HiddenFailsHonestlyWithoutExtendedAttributes) {
    // Look for a writable folder on a file system without user extended attributes.
    for (const char* candidate : {"/dev/shm", "/run", "/tmp"}) {
        // The process id keeps test runs at the same time from sharing a folder. If the folder
        // exists or cannot be created, the next candidate is tried.
        std::string folder = std::string(candidate) + "/fs-xattr-probe-" + std::to_string(getpid());
        if (mkdir(folder.c_str(), 0755) != 0)
            continue;
        bool supported = SupportsUserXattrs(folder);
        if (!supported) {
            WriteHostFile(folder + "/file");
            // This replaces the whole map, so X: is the only drive during the checks below.
            fs::SetDriveMap({{u'X', folder, DRIVE_RAMDISK, u""}});
            EXPECT_FALSE(SetFileAttributesW(u"X:\\file", FILE_ATTRIBUTE_HIDDEN));
            EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
            // Read-only lives in the permission bits and needs no extended attribute, so it still
            // works where hidden is refused.
            EXPECT_TRUE(SetFileAttributesW(u"X:\\file", FILE_ATTRIBUTE_READONLY));
            EXPECT_EQ(GetFileAttributesW(u"X:\\file"), FILE_ATTRIBUTE_READONLY);
            // rmdir removes only empty folders, so the file goes first. Its missing write bits do
            // not matter, as deleting depends on the folder's permissions.
            unlink((folder + "/file").c_str());
        }
        rmdir(folder.c_str());
        if (!supported)
            return;
    }
    GTEST_SKIP() << "every writable file system here has user extended attributes";
}

TEST_F(AttributesTest, ReadOnlyFromPermissionBits) {
    WriteHostFile(Host("locked.dwg"));
    mkdir(Host("locked folder").c_str(), 0755);
    chmod(Host("locked.dwg").c_str(), 0444);
    chmod(Host("locked folder").c_str(), 0555);
    // No write bit for anyone is read-only for every user, root included.
    EXPECT_EQ(GetFileAttributesW(Win(u"locked.dwg").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(Win(u"locked folder").c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FoundAttributes(Win(u"*"), u"locked folder"),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    // Mode 2 asks for write access and 4 for read. Root normally passes the kernel's own
    // permission check, so this result has to come from the mode bits.
    EXPECT_EQ(_waccess(Win(u"locked.dwg").c_str(), 2), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_waccess(Win(u"locked.dwg").c_str(), 4), 0);
}

TEST_F(AttributesTest, ReadOnlyForAnotherUsersFile) {
    // Owned by root with the owner's write bit only: read-only to anyone else.
    WriteHostFile(Host("roots.dwg"));
    chmod(Host("roots.dwg").c_str(), 0644);
    // Another user needs search permission on the folder; without it the lookup would fail before
    // reaching the file.
    chmod(m_temp.Path().c_str(), 0755);
    int result = fs::testing::RunUnprivileged(m_temp.Path().string(), [&] {
        // The return value tells what went wrong: 1 for wrong attributes, 2 for write access that
        // was granted, 0 when both checks hold.
        DWORD attributes = GetFileAttributesW(Win(u"roots.dwg").c_str());
        if (attributes != FILE_ATTRIBUTE_READONLY)
            return 1;
        return _waccess(Win(u"roots.dwg").c_str(), 2) == -1 ? 0 : 2;
    });
    // Without root the file belongs to the test's own user, so there is no other owner to test
    // against, whatever the result was.
    if (result < 0 || geteuid() != 0)
        GTEST_SKIP() << "needs root, to hand the file to another user";
    EXPECT_EQ(result, 0);
}

TEST_F(AttributesTest, SetReadOnlyAndBack) {
    WriteHostFile(Host("plan.dwg"));
    chmod(Host("plan.dwg").c_str(), 0664);
    ASSERT_TRUE(SetFileAttributesW(Win(u"plan.dwg").c_str(), FILE_ATTRIBUTE_READONLY));
    struct stat st;
    ASSERT_EQ(stat(Host("plan.dwg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(GetFileAttributesW(Win(u"plan.dwg").c_str()), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesW(Win(u"plan.dwg").c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(stat(Host("plan.dwg").c_str(), &st), 0);
    // Clearing read-only gives back the owner's write bit only. The mode goes from 0664 to 0444 to
    // 0644, so the group's write bit is not restored.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(GetFileAttributesW(Win(u"plan.dwg").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(SetFileAttributesW(Win(u"gone.dwg").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(AttributesTest, AccessModes) {
    WriteHostFile(Host("plan.dwg"));
    mkdir(Host("folder").c_str(), 0755);
    EXPECT_EQ(_waccess(Win(u"PLAN.dwg").c_str(), 0), 0);
    EXPECT_EQ(_waccess(Win(u"plan.dwg").c_str(), 6), 0);
    EXPECT_EQ(_waccess(Win(u"folder").c_str(), 4), 0);
    EXPECT_EQ(_waccess(Win(u"gone.dwg").c_str(), 0), -1);
    EXPECT_EQ(errno, ENOENT);
    // Mode 1 is refused as an invalid argument even though the file exists, unlike the ENOENT of a
    // missing one.
    EXPECT_EQ(_waccess(Win(u"plan.dwg").c_str(), 1), -1);
    EXPECT_EQ(errno, EINVAL);

    // The parent stays open to others while the folder is closed, so the path resolves and the
    // refusal comes from the folder itself.
    chmod(Host("folder").c_str(), 0700);
    chmod(m_temp.Path().c_str(), 0755);
    int result = fs::testing::RunUnprivileged(m_temp.Path().string(), [&] {
        return _waccess(Win(u"folder").c_str(), 4) == -1 && errno == EACCES ? 0 : 1;
    });
    if (result < 0)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

}  // namespace
