/*
 * Runs the file and folder calls on a temporary host folder reached through a mapped drive. Tests
 * prepare files on the host side, act through Windows paths, often spelled in another case, and
 * then check the result, the last error and what is really on the host. The error is read straight
 * after the call that set it, because later calls may replace it.
 */
#include "fs/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>

#include "base/error.h"
#include "fs/attributes.h"
#include "test_support.h"

namespace {

using fs::testing::ReadHostFile;
using fs::testing::WriteHostFile;

class FilesTest : public fs::testing::DriveTest {};

// Shortens the calls that need no sharing, security or attribute settings.
HANDLE Open(const std::u16string& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

TEST_F(FilesTest, CreateDispositions) {
    // One row gives the state before the call and the outcome expected: success, last error and
    // file content. The content is compared only when the file should exist afterwards.
    struct Case {
        const char* name;
        bool exists_before;
        DWORD disposition;
        bool succeeds;
        DWORD last_error;
        std::string content_after;
    };
    const Case cases[] = {
        {"new_missing", false, CREATE_NEW, true, NO_ERROR, ""},
        {"new_existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {"always_missing", false, CREATE_ALWAYS, true, NO_ERROR, ""},
        {"always_existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"open_missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, ""},
        {"open_existing", true, OPEN_EXISTING, true, NO_ERROR, "old"},
        {"openalways_missing", false, OPEN_ALWAYS, true, NO_ERROR, ""},
        {"openalways_existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {"truncate_missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, ""},
        {"truncate_existing", true, TRUNCATE_EXISTING, true, NO_ERROR, ""},
    };
    for (const auto& c : cases) {
        if (c.exists_before)
            WriteHostFile(Host(c.name), "old");
        std::u16string path = Win(base::Utf8ToUtf16(c.name));
        // A value that CreateFileW does not set, so a row expecting NO_ERROR proves that the call
        // reset the last error and did not just leave it alone.
        SetLastError(12345);
        // Write access is included because TRUNCATE_EXISTING is refused without it.
        HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.succeeds) << c.name;
        // Must come before CloseHandle, which could change the last error.
        EXPECT_EQ(GetLastError(), c.last_error) << c.name;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // A file exists afterwards if it was there before or if the call succeeded; a failed call
        // must not leave a new one.
        bool exists_after = c.exists_before || c.succeeds;
        EXPECT_EQ(access(Host(c.name).c_str(), F_OK) == 0, exists_after) << c.name;
        if (exists_after) {
            EXPECT_EQ(ReadHostFile(Host(c.name)), c.content_after) << c.name;
        }
    }
}

TEST_F(FilesTest, WriteReadAndSize) {
    HANDLE file = Open(Win(u"data.bin"), GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    char buffer[32];
    // A value other than 0 shows whether the call writes the count at all; the same goes for high
    // below.
    DWORD read = 99;
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // opened for writing
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    ASSERT_TRUE(CloseHandle(file));
    // The first close removed the handle from the table, so the second must fail.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Opening under another case must lead to the file written above, not to a new one.
    file = Open(Win(u"DATA.BIN"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(ReadFile(file, buffer, 5, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "hello");
    // The read position moves with the handle: 5 bytes went before, so 6 of the 11 are left
    // although 32 are asked for.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), " world");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // the end: 0 bytes
    EXPECT_EQ(read, 0u);
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(file);

    // Access 0 opens for queries.
    file = Open(Win(u"data.bin"), 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    CloseHandle(file);
}

TEST_F(FilesTest, CreateFileRefusals) {
    mkdir(Host("folder").c_str(), 0755);
    WriteHostFile(Host("locked.dwg"), "keep");
    // Without write permission bits the file counts as read-only.
    chmod(Host("locked.dwg").c_str(), 0444);
    EXPECT_EQ(Open(Win(u"folder"), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open(Win(u"locked.dwg"), GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The refused open must not have emptied or changed the file.
    EXPECT_EQ(ReadHostFile(Host("locked.dwg")), "keep");
    // The folder before the name is missing, which gives a different error from a missing file.
    EXPECT_EQ(Open(Win(u"missing\\new.dwg"), GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The file does not exist either, so this also shows that the arguments are checked before the
    // path.
    EXPECT_EQ(Open(Win(u"x"), GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open(Win(u"x"), GENERIC_READ, 9), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A name that differs only in case is the same file.
    WriteHostFile(Host("Plan.dwg"));
    EXPECT_EQ(Open(Win(u"PLAN.DWG"), GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST_F(FilesTest, CreateWithAttributes) {
    HANDLE file = CreateFileW(Win(u"ro.dwg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    EXPECT_TRUE(WriteFile(file, "x", 1, &written, nullptr));  // the creating handle may write
    CloseHandle(file);
    // Compared as a whole, so no other attribute may appear beside the read-only one.
    EXPECT_EQ(GetFileAttributesW(Win(u"ro.dwg").c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST_F(FilesTest, CopyFileFailIfExists) {
    WriteHostFile(Host("source.dwg"), "new content");
    // The first entry is the access time, the second the modification time. Its 250000
    // microseconds come back below as 250000000 nanoseconds.
    struct timeval times[2] = {{1500000000, 0}, {1500000000, 250000}};
    ASSERT_EQ(utimes(Host("source.dwg").c_str(), times), 0);
    WriteHostFile(Host("target.dwg"), "old content");

    // The target is found although its case differs, and the refusal must leave the old content in
    // place.
    EXPECT_FALSE(CopyFileW(Win(u"source.dwg").c_str(), Win(u"TARGET.dwg").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadHostFile(Host("target.dwg")), "old content");

    ASSERT_TRUE(CopyFileW(Win(u"source.dwg").c_str(), Win(u"target.dwg").c_str(), FALSE));
    EXPECT_EQ(ReadHostFile(Host("target.dwg")), "new content");

    // The flag has no effect when the target does not exist yet.
    ASSERT_TRUE(CopyFileW(Win(u"Source.DWG").c_str(), Win(u"fresh.dwg").c_str(), TRUE));
    EXPECT_EQ(ReadHostFile(Host("fresh.dwg")), "new content");
    struct stat st;
    ASSERT_EQ(stat(Host("fresh.dwg").c_str(), &st), 0);
    // The copy keeps the modification time of its source, down to the fraction of a second, and
    // does not take the time of copying.
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 250000000);
}

TEST_F(FilesTest, CopyFileErrors) {
    WriteHostFile(Host("source.dwg"), "content");
    mkdir(Host("folder").c_str(), 0755);
    EXPECT_FALSE(CopyFileW(Win(u"gone.dwg").c_str(), Win(u"x.dwg").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The source is fine here, so the error belongs to the missing target folder.
    EXPECT_FALSE(CopyFileW(Win(u"source.dwg").c_str(), Win(u"no\\x.dwg").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Folders cannot be copied with this call.
    EXPECT_FALSE(CopyFileW(Win(u"folder").c_str(), Win(u"x.dwg").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Onto itself, under another case of its name: refused, and the file keeps its data.
    EXPECT_FALSE(CopyFileW(Win(u"source.dwg").c_str(), Win(u"SOURCE.DWG").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadHostFile(Host("source.dwg")), "content");
}

TEST_F(FilesTest, MoveFile) {
    WriteHostFile(Host("a.dwg"), "a");
    WriteHostFile(Host("b.dwg"), "b");
    mkdir(Host("sub").c_str(), 0755);
    // A move does not replace another file, even one whose name differs in case.
    EXPECT_FALSE(MoveFileW(Win(u"a.dwg").c_str(), Win(u"B.DWG").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The target folder is found under another case, while the new file takes the name as typed.
    ASSERT_TRUE(MoveFileW(Win(u"A.dwg").c_str(), Win(u"SUB\\moved.dwg").c_str()));
    EXPECT_EQ(ReadHostFile(Host("sub/moved.dwg")), "a");
    EXPECT_NE(access(Host("a.dwg").c_str(), F_OK), 0);
    // Only the case changes.
    ASSERT_TRUE(MoveFileW(Win(u"sub\\moved.dwg").c_str(), Win(u"sub\\Moved.DWG").c_str()));
    EXPECT_EQ(ReadHostFile(Host("sub/Moved.DWG")), "a");
    // The old spelling must be gone, which shows that the file was renamed and not copied.
    EXPECT_NE(access(Host("sub/moved.dwg").c_str(), F_OK), 0);
    // Folders move too.
    ASSERT_TRUE(MoveFileW(Win(u"sub").c_str(), Win(u"renamed").c_str()));
    // The content moves along with the folder.
    EXPECT_EQ(ReadHostFile(Host("renamed/Moved.DWG")), "a");
    EXPECT_FALSE(MoveFileW(Win(u"gone").c_str(), Win(u"x").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, DeleteFile) {
    WriteHostFile(Host("plan.dwg"));
    WriteHostFile(Host("locked.dwg"));
    chmod(Host("locked.dwg").c_str(), 0444);
    mkdir(Host("folder").c_str(), 0755);
    ASSERT_TRUE(DeleteFileW(Win(u"PLAN.dwg").c_str()));
    EXPECT_NE(access(Host("plan.dwg").c_str(), F_OK), 0);
    EXPECT_FALSE(DeleteFileW(Win(u"plan.dwg").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The host would allow this deletion, since the folder is writable, so the refusal comes from
    // the read-only check in DeleteFileW.
    EXPECT_FALSE(DeleteFileW(Win(u"locked.dwg").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileW(Win(u"folder").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A missing folder gives ERROR_PATH_NOT_FOUND, while the missing file above gave
    // ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(DeleteFileW(Win(u"gone\\plan.dwg").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, CreateAndRemoveDirectory) {
    ASSERT_TRUE(CreateDirectoryW(Win(u"Favorites").c_str(), nullptr));
    // The parent is found under another case, so the new folder lands inside "Favorites" and no
    // second parent appears.
    ASSERT_TRUE(CreateDirectoryW(Win(u"favorites\\Nordwick").c_str(), nullptr));
    struct stat st;
    EXPECT_EQ(stat(Host("Favorites/Nordwick").c_str(), &st), 0);
    EXPECT_FALSE(CreateDirectoryW(Win(u"FAVORITES").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last folder of a path is created; missing parents are an error.
    EXPECT_FALSE(CreateDirectoryW(Win(u"a\\b\\c").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(RemoveDirectoryW(Win(u"Favorites").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    WriteHostFile(Host("file.txt"));
    EXPECT_FALSE(RemoveDirectoryW(Win(u"file.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // The inner folder has to go first, because a folder with entries cannot be removed.
    ASSERT_TRUE(RemoveDirectoryW(Win(u"favorites\\nordwick").c_str()));
    ASSERT_TRUE(RemoveDirectoryW(Win(u"favorites").c_str()));
    EXPECT_NE(stat(Host("Favorites").c_str(), &st), 0);
}

TEST_F(FilesTest, TempPath) {
    const char* saved = std::getenv("TMPDIR");
    // The text is copied, because the pointer from getenv may no longer be valid after setenv.
    std::string saved_value = saved ? saved : "";
    setenv("TMPDIR", m_temp.File("tmp").string().c_str(), 1);
    WCHAR buffer[MAX_PATH];
    // "T:\tmp\" has 7 characters; on success the null is not counted.
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 7u);
    EXPECT_EQ(std::u16string(buffer), u"T:\\tmp\\");
    WCHAR small[7] = u"same";
    EXPECT_EQ(GetTempPathW(7, small), 8u);  // the size needed, with the null
    // The call that did not fit must leave the buffer as it was.
    EXPECT_EQ(std::u16string(small), u"same");
    unsetenv("TMPDIR");
    // Without TMPDIR the path falls back to /tmp, which is seen through drive C.
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 7u);
    EXPECT_EQ(std::u16string(buffer), u"C:\\tmp\\");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved)
        setenv("TMPDIR", saved_value.c_str(), 1);
}

}  // namespace
