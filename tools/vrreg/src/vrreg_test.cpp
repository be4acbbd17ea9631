// Runs the built vrreg as an administrator would, on hives in a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/text.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "testing/temp_folder.h"

namespace {

// A file that cannot be opened reads as an empty string, so callers see missing output as no
// output.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the bytes as given, including the \r\n line ends of .reg text.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The code stays -1 when the program could not be started or did not exit by itself, which matches
// no exit code a test expects.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the real program as a child process, once for each command, with hive files in the test's
// own folder. Nothing passes from one run to the next but those files, so a value that a later
// query finds must have been written to disk.
class Vrreg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder"; }
    void TearDown() override { registry::ConfigureHives(File("machine.db"), File("user.db")); }

    std::string File(const std::string& name) const { return m_folder.File(name).string(); }

    // Runs vrreg on this test's hives with the given arguments.
    Outcome Run(std::vector<std::string> args, bool with_hives = true) {
        // The hive options go in front of the command, as the usage line has them. This has to
        // happen before argv is built, because inserting moves the strings.
        if (with_hives) {
            args.insert(args.begin(),
                        {"--machine-hive", File("machine.db"), "--user-hive", File("user.db")});
        }
        // argv points into the strings of args, which is this call's own copy; args must not
        // change from here until the child has started. execv needs the null pointer at the end.
        std::vector<char*> argv = {const_cast<char*>(VRREG_PATH)};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Output goes to files rather than pipes, so the child cannot block on a full pipe while
        // the parent waits for it. The paths are built before the fork, which leaves the child
        // little to do but open them.
        std::string out = File("stdout"), err = File("stderr");
        pid_t child = fork();
        if (child == 0) {
            int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Leaves with _exit, not exit, so the child does not flush the parent's copied output
            // buffers or run its exit handlers.
            if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0)
                _exit(127);
            // Returns only if the program could not be started; 127 then reaches the test as the
            // exit code.
            execv(VRREG_PATH, argv.data());
            _exit(127);
        }
        Outcome outcome;
        int status = 0;
        // A failed fork gives -1 and a child ended by a signal fails WIFEXITED; either way the
        // code stays -1.
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            outcome.code = WEXITSTATUS(status);
        outcome.out = ReadFile(out);
        outcome.err = ReadFile(err);
        return outcome;
    }

    contora::testing::TempFolder m_folder{"vrreg"};
};

// Covers the way from typed text to hive and back twice: first through the program's own query,
// then by reading the stored bytes directly, so that matching mistakes in parsing and printing
// cannot hide each other.
TEST_F(Vrreg, SetsValuesOfEveryTypeAndQueriesThem) {
    struct Step {
        std::vector<std::string> args;
    } steps[] = {
        {{"set", "HKCU\\Software\\T", "Name", "REG_SZ", "hello wörld"}},
        {{"set", "HKCU\\Software\\T", "", "reg_sz", "the default"}},
        {{"set", "HKCU\\Software\\T", "Path", "REG_EXPAND_SZ", "%HOME%/x"}},
        {{"set", "HKCU\\Software\\T", "Count", "REG_DWORD", "0x2a"}},
        {{"set", "HKCU\\Software\\T", "Big", "REG_QWORD", "4294967296"}},
        {{"set", "HKCU\\Software\\T", "Blob", "REG_BINARY", "01,02,ff"}},
        {{"set", "HKCU\\Software\\T", "List", "REG_MULTI_SZ", "one\\0two 📐"}},
        {{"set", "HKEY_CURRENT_USER\\Software\\T\\Sub", "X", "REG_SZ", "y"}},
    };
    // Stops at the first failed step, as the query below needs all of them. The steps include an
    // empty value name, which is the key's default value, and a type name in lower case.
    for (Step& step : steps) {
        Outcome outcome = Run(step.args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // The key is asked for in another letter case. The output repeats the path as typed, with its
    // root written out, but value names as they were set. Subkeys are listed by path only, so the
    // value X of Sub is missing from the text.
    Outcome query = Run({"query", "hkcu\\software\\t"});
    ASSERT_EQ(query.code, 0) << query.err;
    EXPECT_EQ(query.out,
              "HKEY_CURRENT_USER\\software\\t\n"
              "    Name    REG_SZ    hello wörld\n"
              "    (Default)    REG_SZ    the default\n"
              "    Path    REG_EXPAND_SZ    %HOME%/x\n"
              "    Count    REG_DWORD    0x2a\n"
              "    Big    REG_QWORD    0x100000000\n"
              "    Blob    REG_BINARY    0102FF\n"
              "    List    REG_MULTI_SZ    one\\0two 📐\n"
              "\n"
              "HKEY_CURRENT_USER\\software\\t\\Sub\n");
    // Asking for one value repeats the name as typed, hence count and not Count.
    Outcome one = Run({"query", "HKCU\\Software\\T", "count"});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(one.out, "HKEY_CURRENT_USER\\Software\\T\n    count    REG_DWORD    0x2a\n");

    // The bytes in the hive are what the types mean.
    registry::ConfigureHives(File("machine.db"), File("user.db"));
    registry::ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\T", 0, KEY_READ, key.Receive()),
              ERROR_SUCCESS);
    BYTE data[64];
    DWORD size = sizeof data, type = 0;
    ASSERT_EQ(RegQueryValueExW(key.get(), u"List", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_MULTI_SZ);
    // The length is given because the text holds nulls and would otherwise end after "one". It
    // counts 3 + 1 for "one" and its null, 4 for "two ", 2 for the surrogate pair, and 2 nulls, 12
    // units in all.
    std::u16string expected(u"one\0two 📐\0\0", 12);
    ASSERT_EQ(size, expected.size() * 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(data), expected.size()), expected);
    // The call before replaced size with the length of List, 24 bytes, so the buffer's full size
    // is set again.
    size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key.get(), u"Big", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_QWORD);
    EXPECT_EQ(size, 8u);
    // 4294967296 is 2 to the 32nd, so with the lowest byte first the single 1 is in byte 4.
    EXPECT_EQ(data[4], 1);
}

TEST_F(Vrreg, ImportsExportsAndDeletes) {
    WriteFile(File("in.reg"),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product]\r\n"
              "\"LangAbbrev\"=\"enu\"\r\n"
              "\"Level\"=dword:00000003\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product\\Child]\r\n");
    Outcome imported = Run({"import", File("in.reg")});
    ASSERT_EQ(imported.code, 0) << imported.err;

    Outcome to_stdout = Run({"export", "HKLM\\Software\\Vendor"});
    ASSERT_EQ(to_stdout.code, 0) << to_stdout.err;
    // Vendor has a section of its own although in.reg never names it: importing Product created it
    // as a parent. Parents come before children, and each section ends with a blank line.
    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product]\r\n"
        "\"LangAbbrev\"=\"enu\"\r\n"
        "\"Level\"=dword:00000003\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product\\Child]\r\n\r\n";
    EXPECT_EQ(to_stdout.out, expected);

    ASSERT_EQ(Run({"export", "HKLM\\Software\\Vendor", File("out8.reg"), "--utf8"}).code, 0);
    // With --utf8 the file holds the same bytes as standard output, with no byte order mark.
    EXPECT_EQ(ReadFile(File("out8.reg")), expected);
    ASSERT_EQ(Run({"export", "HKLM\\Software\\Vendor", File("out16.reg")}).code, 0);
    std::string utf16 = ReadFile(File("out16.reg"));
    ASSERT_GE(utf16.size(), 2u);
    // Without the option the file is UTF-16, low byte first, and starts with its mark.
    EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    // The expected text is plain ASCII, so each of its bytes becomes one two-byte unit, after the
    // two bytes of the mark.
    EXPECT_EQ(utf16.size(), 2 + 2 * expected.size());

    ASSERT_EQ(Run({"delete", "HKLM\\Software\\Vendor\\Product", "LangAbbrev"}).code, 0);
    Outcome gone = Run({"query", "HKLM\\Software\\Vendor\\Product", "LangAbbrev"});
    // The command is well formed and only the value is missing, so the code is 1 and not 2.
    EXPECT_EQ(gone.code, 1);
    EXPECT_EQ(
        gone.err,
        "vrreg: cannot read value LangAbbrev of HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product: "
        "The system cannot find the file specified.\n");
    // Product and Child still exist here, so this also checks that a key is deleted together with
    // its subkeys.
    ASSERT_EQ(Run({"delete", "HKLM\\Software\\Vendor"}).code, 0);
    EXPECT_EQ(Run({"query", "HKLM\\Software\\Vendor"}).code, 1);
    // The UTF-16 export, made before the deletions, brings everything back.
    ASSERT_EQ(Run({"import", File("out16.reg")}).code, 0);
    // Comparing the whole export shows that LangAbbrev, deleted on its own earlier, is back too.
    EXPECT_EQ(Run({"export", "HKLM\\Software\\Vendor"}).out, expected);
}

// Separates the two failure codes: 2 for a command line that is wrong in itself, 1 for a sound
// command that the registry or a file fails. Messages are matched in part, so a case may give just
// the telling words.
TEST_F(Vrreg, WrongCommandsFailClearly) {
    WriteFile(File("bad.reg"), "Windows Registry Editor Version 5.00\n\"a\"=\"b\"\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{}, 2, "vrreg: no command given\n"},
        {{"list"}, 2, "vrreg: unknown command \"list\"\n"},
        {{"query", "HKEY_USERS\\x"}, 2, "\"HKEY_USERS\\x\" is not a key"},
        {{"set", "HKCU\\Software\\T", "N", "REG_DWORD", "12x"}, 2, "\"12x\" is not a 32-bit"},
        {{"set", "HKCU\\Software\\T", "N", "REG_DWORD", "4294967296"}, 2, "is not a 32-bit"},
        {{"set", "HKCU\\Software\\T", "N", "REG_BINARY", "0g"}, 2, "is not hexadecimal bytes"},
        {{"set", "HKCU\\Software\\T", "N", "REG_LINK", "x"}, 2, "\"REG_LINK\" is not a type"},
        {{"set", "HKCU\\Software\\T", "N"}, 2, "set needs a key, a value name"},
        {{"query", "HKCU\\Software\\Missing"},
         1,
         "vrreg: cannot open HKEY_CURRENT_USER\\Software\\Missing: The system cannot find the "
         "file specified.\n"},
        {{"delete", "HKCU\\Software\\Missing"},
         1,
         "cannot delete HKEY_CURRENT_USER\\Software\\Missing"},
        {{"delete", "HKLM"}, 2, "a root key cannot be deleted"},
        {{"import", File("missing.reg")}, 1, File("missing.reg")},
        {{"import", File("bad.reg")}, 1, "line 2: a value before the first key section"},
        {{"export"}, 2, "export needs a key"},
    };
    // The checks inside do not stop the loop, so one run reports every failing case, and the trace
    // shows which arguments each belongs to. 4294967296 is one more than a REG_DWORD can hold.
    for (Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += arg + " ";
        SCOPED_TRACE(shown);
        Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // Run without the usual hive options so that --user-hive is the last argument and has no file
    // name after it. main refuses this before any command is looked at.
    Outcome no_file = Run({"--user-hive"}, false);
    EXPECT_EQ(no_file.code, 2);
    EXPECT_NE(no_file.err.find("--user-hive needs a file name"), std::string::npos);
}

}  // namespace
