// The hive files: where they live, their modes, damaged and unwritable ones.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "registry/hives.h"
#include "registry/registry.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::FileMode;
using testing::HiveTest;
using testing::ReadString;
using testing::SetString;
using testing::TempFolder;

// Sets (or, with null, removes) an environment variable for the length of a test.
class EnvironmentOverride {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment. A null value unsets the variable, while an empty string would
    // leave it set but empty.
    EnvironmentOverride(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentOverride() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Kept as a pointer, not a copy, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    // Empty when the variable was not set before, which the destructor restores with unsetenv
    // rather than with an empty value.
    std::optional<std::string> m_old;
};

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites bytes from offset at on and keeps the rest of an existing file, since opening for
// both reading and writing does not truncate.
void WriteFile(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) {
        // The in-and-out mode does not create a missing file; opening for output alone does.
        out.open(path, std::ios::binary | std::ios::out);
    }
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// Counts newline characters, so a last line without one is not counted. A count of 1 therefore
// means one complete line.
std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Ways of damaging a hive file that was closed cleanly.
enum class Damage { kGarbage, kBrokenPages, kForeignDatabase, kForeignTables };

struct DamageCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    Damage damage;
};

class DamagedHive : public HiveTest, public ::testing::WithParamInterface<DamageCase> {};

// Removes the hive first, so that sqlite3_open creates a new database under its name. The ASSERT
// macros return from this helper only, not from the test that calls it.
void MakeForeignDatabase(const std::string& path, const char* sql) {
    unlink(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Fills a hive, closes it, damages the file, then lets the next registry call find the damage. The
// old bytes must survive under the new name while the call itself succeeds on a fresh hive.
TEST_P(DamagedHive, IsMovedAsideWithAMessageAndAFreshHiveIsUsed) {
    for (int i = 0; i < 400; ++i) {
        std::u16string name = u"Value" + base::Utf8ToUtf16(std::to_string(i));
        ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\Old", name.c_str(),
                            u"some text to fill several pages of the hive file"),
                  ERROR_SUCCESS);
    }
    ConfigureHives(MachinePath(), UserPath());  // closes the hive
    switch (GetParam().damage) {
        case Damage::kGarbage:
            WriteFile(UserPath(), std::string(20000, 'x'));
            break;
        case Damage::kBrokenPages: {
            std::size_t size = ReadFile(UserPath()).size();
            // The file must be longer than 12288 bytes, so that overwriting all but the first 4096
            // destroys more than two pages' worth of content.
            ASSERT_GT(size, 3 * 4096u);
            // The first 4096 bytes stay, SQLite's header among them, so the file still looks like
            // a database. With a size of 40960, 36864 bytes are written from offset 4096 and the
            // length does not change.
            WriteFile(UserPath(), std::string(size - 4096, '\x5A'), 4096);
            break;
        }
        case Damage::kForeignDatabase:
            // A sound database that differs by its application id, so an integrity check alone
            // would not reject it.
            MakeForeignDatabase(UserPath(),
                                "PRAGMA application_id = 1234; CREATE TABLE t(x); "
                                "INSERT INTO t VALUES(1);");
            break;
        case Damage::kForeignTables:
            // Here the application id stays at SQLite's default of 0, and a table shares the name
            // "keys" with the hive's schema but has other columns.
            MakeForeignDatabase(UserPath(),
                                "CREATE TABLE keys(a, b); INSERT INTO keys VALUES(1, 2);");
            break;
    }
    // Taken after the damage and before the next registry call, which is the one that moves the
    // file.
    std::string damaged_bytes = ReadFile(UserPath());

    ::testing::internal::CaptureStderr();
    LONG written = SetString(HKEY_CURRENT_USER, u"Software\\New", u"N", u"fresh");
    std::string message = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\New", u"N"), u"fresh");
    // Error 2 is ERROR_FILE_NOT_FOUND: the fresh hive starts empty and takes over nothing from the
    // damaged one.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Old", u"Value1"), u"<error 2>");
    // A log moved along would carry the same prefix and be counted too, so the single match also
    // shows that the clean close left no "-wal" file.
    std::vector<std::string> moved =
        FilesStartingWith(m_folder.Path().string(), "user.db.damaged-");
    ASSERT_EQ(moved.size(), 1u) << message;
    // Moved as it was: nothing was written into it first.
    EXPECT_TRUE(ReadFile(m_folder.File(moved[0]).string()) == damaged_bytes);
    EXPECT_EQ(CountLines(message), 1u) << message;
    // The closing quote matters: without it, the moved file's longer name would match as well.
    EXPECT_NE(message.find("\"" + UserPath() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + m_folder.File(moved[0]).string() + "\""), std::string::npos)
        << message;

    // The fresh hive is a real one: it opens cleanly the next time, without a message.
    ConfigureHives(MachinePath(), UserPath());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\New", u"N"), u"fresh");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedHive,
                         ::testing::Values(DamageCase{"garbage", Damage::kGarbage},
                                           DamageCase{"broken_pages", Damage::kBrokenPages},
                                           DamageCase{"foreign_database", Damage::kForeignDatabase},
                                           DamageCase{"foreign_tables", Damage::kForeignTables}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(HivePaths, TheDefaultUserHiveIsPrivateAndUnderXdgConfigHome) {
    TempFolder folder;
    EnvironmentOverride config("XDG_CONFIG_HOME", (folder.Path().string() + "/config").c_str());
    // Must be unset, because this variable would take precedence over the default path being
    // tested.
    EnvironmentOverride user("VRELION_USER_HIVE", nullptr);
    ConfigureHives(folder.File("machine.db").string(), "");
    std::string expected = folder.Path().string() + "/config/vrelion/user.db";
    EXPECT_EQ(UserHivePath(), expected);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\X", u"V", u"v"), ERROR_SUCCESS);
    EXPECT_EQ(FileMode(expected), 0600u);
    // The log exists only while the hive is open, so it is checked before the next ConfigureHives.
    // SQLite gives it the mode of the database file.
    EXPECT_EQ(FileMode(expected + "-wal"), 0600u);
    EXPECT_EQ(FileMode(folder.Path().string() + "/config/vrelion"), 0700u);
    ConfigureHives(folder.File("machine.db").string(), folder.File("other.db").string());
}

TEST(HivePaths, WithoutXdgConfigHomeTheUserHiveIsInDotConfig) {
    TempFolder folder;
    EnvironmentOverride home("HOME", folder.Path().c_str());
    {
        // The inner scope restores the variable before the second override of the same name saves
        // it.
        EnvironmentOverride config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(DefaultUserHivePath(), folder.Path().string() + "/.config/vrelion/user.db");
    }
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    EnvironmentOverride config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(DefaultUserHivePath(), folder.Path().string() + "/.config/vrelion/user.db");
}

TEST(HivePaths, TheMachineHiveDefaultsToTheExecutablesFolder) {
    char exe[4096];
    // readlink adds no terminating null, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string path(exe, static_cast<std::size_t>(n));
    EXPECT_EQ(DefaultMachineHivePath(), path.substr(0, path.rfind('/')) + "/vrelion-machine.db");
}

TEST(HivePaths, ConfiguredPathsBeatTheEnvironmentWhichBeatsTheDefaults) {
    TempFolder folder;
    EnvironmentOverride machine("VRELION_MACHINE_HIVE", folder.File("env-machine.db").c_str());
    EnvironmentOverride user("VRELION_USER_HIVE", folder.File("env-user.db").c_str());
    ConfigureHives("", "");
    EXPECT_EQ(MachineHivePath(), folder.File("env-machine.db").string());
    EXPECT_EQ(UserHivePath(), folder.File("env-user.db").string());
    // Each hive's path is settled separately: the machine path is now configured, while the empty
    // user path still falls back to the environment.
    ConfigureHives(folder.File("m.db").string(), "");
    EXPECT_EQ(MachineHivePath(), folder.File("m.db").string());
    EXPECT_EQ(UserHivePath(), folder.File("env-user.db").string());

    // Covers both spellings, a separate value and one after "=", placed before and after the
    // command. The strings must stay in place while argv points into them.
    std::vector<std::string> storage = {"vrreg",
                                        "--machine-hive",
                                        folder.File("a.db").string(),
                                        "query",
                                        "--user-hive=" + folder.File("b.db").string(),
                                        "HKLM\\x"};
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    std::string error;
    ASSERT_TRUE(ConfigureHivesFromArguments(&argc, argv.data(), &error)) << error;
    // Of six arguments, two go with the machine option and one with the user option, leaving the
    // program name, the command and its key.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "query");
    EXPECT_STREQ(argv[2], "HKLM\\x");
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_EQ(MachineHivePath(), folder.File("a.db").string());
    EXPECT_EQ(UserHivePath(), folder.File("b.db").string());

    // After "--", an option's name is just an argument.
    char* ended[] = {storage[0].data(), const_cast<char*>("--"), const_cast<char*>("set"),
                     const_cast<char*>("--user-hive"), nullptr};
    argc = 4;
    ASSERT_TRUE(ConfigureHivesFromArguments(&argc, ended, &error)) << error;
    // The "--" itself is removed, so four arguments become three.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(ended[1], "set");
    EXPECT_STREQ(ended[2], "--user-hive");

    char* lacking[] = {storage[0].data(), const_cast<char*>("--user-hive"), nullptr};
    argc = 2;
    EXPECT_FALSE(ConfigureHivesFromArguments(&argc, lacking, &error));
    EXPECT_EQ(error, "--user-hive needs a file name");
    ConfigureHives(folder.File("m.db").string(), folder.File("u.db").string());
}

TEST(HiveLocation, AnUnusableLocationGivesErrorsAndOneMessage) {
    TempFolder folder;
    WriteFile(folder.File("plain-file").string(), "not a folder");
    // For this path MakeFoldersFor climbs from "plain-file/vrelion" to "plain-file", finds
    // something that is not a folder and answers ERROR_PATH_NOT_FOUND.
    std::string user = folder.File("plain-file").string() + "/vrelion/user.db";
    ConfigureHives(folder.File("machine.db").string(), user);
    ::testing::internal::CaptureStderr();
    LONG first = SetString(HKEY_CURRENT_USER, u"Software\\X", u"V", u"v");
    HKEY key = nullptr;
    LONG second = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key);
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(first, ERROR_SUCCESS);
    // The repeated attempt reports the same code, but the line count below covers both calls, so
    // it must not print again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(CountLines(message), 1u) << message;
    EXPECT_NE(message.find(folder.File("plain-file").string()), std::string::npos) << message;
    // The other hive is not affected.
    EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, u"Software\\X", u"V", u"v"), ERROR_SUCCESS);
    ConfigureHives(folder.File("machine.db").string(), folder.File("user.db").string());
}

// Runs checks as a user who may read the folder but not write it (as the machine hive of
// an installed tree is): as "nobody" when the tests run as root, since root may write
// anywhere.
TEST(HiveLocation, AReadOnlyHiveCanBeReadAndRefusesWrites) {
    TempFolder folder;
    std::string machine = folder.File("ro/machine.db").string();
    ConfigureHives(machine, folder.File("user.db").string());
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, u"Software\\Vendor", u"LangAbbrev", u"enu"),
              ERROR_SUCCESS);
    ConfigureHives(folder.File("none.db").string(), folder.File("user.db").string());  // closes it
    chmod(machine.c_str(), 0444);
    // Without write permission on the folder, SQLite cannot create a log or shared-memory file
    // beside the hive either.
    chmod(folder.File("ro").c_str(), 0555);
    // The other user needs search permission on the outer folder to reach the hive at all.
    chmod(folder.Path().c_str(), 0755);

    // A child process does the checks, so that giving up root and changing the hive paths leave
    // the test process as it was.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. When not
        // root, the tests keep their own user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        ConfigureHives(machine, "/nonexistent/user.db");
        // Test assertions in the child would not reach the parent, so the exit code tells which
        // check failed: 10 for the change of user, 11 for reading, 12 for writing, 13 for opening
        // with write access.
        int code = 0;
        if (ReadString(HKEY_LOCAL_MACHINE, u"Software\\Vendor", u"LangAbbrev") != u"enu")
            code = 11;
        else if (SetString(HKEY_LOCAL_MACHINE, u"Software\\Vendor", u"X", u"x") !=
                 ERROR_ACCESS_DENIED)
            code = 12;
        HKEY key = nullptr;
        if (code == 0 && RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_WRITE, &key) !=
                             ERROR_ACCESS_DENIED)
            code = 13;
        // Skips destructors and exit handlers, so the child does not clean up objects that the
        // parent still uses.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Write permission comes back so that the folder's contents can be deleted again.
    chmod(folder.File("ro").c_str(), 0755);
    chmod(folder.Path().c_str(), 0700);
}

}  // namespace
}  // namespace registry
