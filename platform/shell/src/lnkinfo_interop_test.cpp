// Shortcuts written here, read by an independent reader of the format: lnkinfo, from
// Debian's liblnk-utils.
#include <cstdio>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "fs/drives.h"
#include "shell/shell_link.h"
#include "shell_test_support.h"

namespace shell {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// Searches the folders of PATH in order, as a shell would, and returns the first executable
// lnkinfo, or an empty path when there is none. Without PATH it tries "/usr/bin" and "/bin".
std::filesystem::path FindLnkinfo() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        std::size_t end = folders.find(':', at);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(at, end - at)) / "lnkinfo";
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Steps over the colon. After the last folder, at is one more than the size, which ends
        // the loop.
        at = end + 1;
    }
    return {};
}

// lnkinfo's report of a file; the host path holds no quote (it is our own test folder).
std::string RunLnkinfo(const std::filesystem::path& tool, const std::filesystem::path& file) {
    // The single quotes keep spaces in the paths together, and "2>&1" brings the tool's error
    // messages into the text that is returned and shown on failure.
    const std::string command = "'" + tool.string() + "' -v '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char chunk[4096];
    // fread returns 0 at the end of the output, which ends the loop; a short chunk is appended
    // with just its n bytes.
    while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    // pclose waits for the tool and gives its exit status, so a file that lnkinfo refuses fails
    // the test with the report as the message.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Fixture that saves shortcuts through the COM interfaces and hands back what lnkinfo says about
// them.
class LnkinfoInterop : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_tool = FindLnkinfo();
        // A skip in SetUp keeps the test body from running, so Save can rely on m_tool being set.
        if (m_tool.empty())
            GTEST_SKIP() << "lnkinfo is not installed (Debian package liblnk-utils): the "
                            "shortcut files are not checked by an independent reader";
    }
    // The file is written under its Windows path and read by the tool under its host path; both
    // come from the same name. Expectations are used here because an ASSERT cannot return from a
    // function with a result.
    std::string Save(com::ComPtr<IShellLinkW>& link, std::u16string_view name) {
        com::ComPtr<IPersistFile> file;
        EXPECT_EQ(link.As(&file), S_OK);
        EXPECT_EQ(file->Save(Win(name).c_str(), TRUE), S_OK);
        return RunLnkinfo(m_tool, Host(name));
    }
    com::ComPtr<IShellLinkW> NewLink() {
        com::ComPtr<IShellLinkW> link;
        EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(link.Put())),
                  S_OK);
        return link;
    }

    std::filesystem::path m_tool;
};

// Sets each string the link interface offers, saves once, and checks that lnkinfo finds every one
// of them along with the volume and the item list.
TEST_F(LnkinfoInterop, ReadsTheTargetStringsAndVolumeOfALocalShortcut) {
    // The content is 4321 bytes long, the figure expected in the "File size" line below.
    MakeFile(u"Données\\Plan général.dxf", std::string(4321, 'x'));
    auto link = NewLink();
    ASSERT_EQ(link->SetPath(Win(u"Données\\Plan général.dxf").c_str()), S_OK);
    ASSERT_EQ(link->SetDescription(u"Ground floor"), S_OK);
    ASSERT_EQ(link->SetArguments(u"/layer A-WALL"), S_OK);
    ASSERT_EQ(link->SetWorkingDirectory(Win(u"Données").c_str()), S_OK);
    ASSERT_EQ(link->SetIconLocation(Win(u"icons\\plan.ico").c_str(), 4), S_OK);
    const std::string report = Save(link, u"plan.lnk");

    DWORD serial = 0;
    // The serial is asked from the volume at run time, so the test does not depend on a fixed
    // number.
    ASSERT_TRUE(
        GetVolumeInformationW(Win(u"").c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    char serial_text[16];
    // Eight digits with leading zeros: a serial of 0x1a2b would be looked for as "0x00001a2b".
    std::snprintf(serial_text, sizeof serial_text, "0x%08x", serial);

    EXPECT_THAT(report, HasSubstr("Contains a link target identifier"));
    EXPECT_THAT(report, HasSubstr("Contains a description string"));
    EXPECT_THAT(report, HasSubstr("Contains a relative path string"));
    EXPECT_THAT(report, HasSubstr("Contains a working directory string"));
    EXPECT_THAT(report, HasSubstr("Contains a command line arguments string"));
    EXPECT_THAT(report, HasSubstr("Contains an icon location string"));
    // Four backslashes in the source are two in the regular expression, which match one in the
    // report.
    EXPECT_THAT(report, ContainsRegex("Local path[\t ]*: T:\\\\Données\\\\Plan général\\.dxf"));
    EXPECT_THAT(report, ContainsRegex("Drive type[\t ]*: Fixed"));
    EXPECT_THAT(report, ContainsRegex(std::string("Drive serial number[\t ]*: ") + serial_text));
    EXPECT_THAT(report, ContainsRegex("Volume label[\t ]*: Projects"));
    EXPECT_THAT(report, ContainsRegex("File size[\t ]*: 4321 bytes"));
    EXPECT_THAT(report, ContainsRegex("Description[\t ]*: Ground floor"));
    // The shortcut lies in the root of the drive, so there is no folder to climb out of and the
    // path starts with ".\".
    EXPECT_THAT(report, ContainsRegex("Relative path[\t ]*: \\.\\\\Données\\\\Plan général\\.dxf"));
    EXPECT_THAT(report, ContainsRegex("Working directory[\t ]*: T:\\\\Données"));
    EXPECT_THAT(report, ContainsRegex("Command line arguments[\t ]*: /layer A-WALL"));
    EXPECT_THAT(report, ContainsRegex("Icon location[\t ]*: T:\\\\icons\\\\plan\\.ico"));
    EXPECT_THAT(report, ContainsRegex("Icon index[\t ]*: 4"));
    // The item list: my computer, the drive, the folder and the file with their long names.
    EXPECT_THAT(report, ContainsRegex("Shell folder name[\t ]*: My Computer"));
    EXPECT_THAT(report, ContainsRegex("Volume name[\t ]*: T:\\\\"));
    EXPECT_THAT(report, ContainsRegex("Long name[\t ]*: Données"));
    EXPECT_THAT(report, ContainsRegex("Long name[\t ]*: Plan général\\.dxf"));
    EXPECT_THAT(report, HasSubstr("File entry: Directory"));
    EXPECT_THAT(report, HasSubstr("File entry: File"));
}

TEST_F(LnkinfoInterop, ReadsTheShareOfAUncShortcutAndUnicodeNames) {
    auto link = NewLink();
    // No file is made for this target: the share must be recorded from the path alone.
    ASSERT_EQ(link->SetPath(u"\\\\fileserver\\cad\\Library\\chairs.dwg"), S_OK);
    const std::string unc = Save(link, u"unc.lnk");
    EXPECT_THAT(
        unc,
        ContainsRegex("Network path[\t ]*: \\\\\\\\fileserver\\\\cad\\\\Library\\\\chairs\\.dwg"));
    // An item list is built for drive paths only, so a UNC shortcut must be saved without one.
    EXPECT_THAT(unc, ::testing::Not(HasSubstr("Contains a link target identifier")));

    // Names outside the ANSI code page: the Unicode local path and UTF-16 item names.
    MakeFile(u"図面\\平面図.dxf");
    // The same link object moves from a share to a drive path, so this save also shows that the
    // new target replaces the old one.
    ASSERT_EQ(link->SetPath(Win(u"図面\\平面図.dxf").c_str()), S_OK);
    const std::string wide = Save(link, u"wide.lnk");
    EXPECT_THAT(wide, ContainsRegex("Local path[\t ]*: T:\\\\図面\\\\平面図\\.dxf"));
    EXPECT_THAT(wide, ContainsRegex("Long name[\t ]*: 平面図\\.dxf"));
}

}  // namespace
}  // namespace shell
