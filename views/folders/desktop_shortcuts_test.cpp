// Shortcut files of the folders tab: real ".lnk" files resolved through the shell link
// object, real ".url" files read through the Internet shortcut object, and the rules for
// what an address names and which local name its fetched file may get.
#include "views/folders/desktop_shortcuts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "com/activation.h"
#include "com/com_ptr.h"
#include "fs/drive_map.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"
#include "testing/temp_folder.h"
#include "testing/text.h"

namespace contora::views {
namespace {

using contora::testing::U16;
using contora::testing::U8;

constexpr char16_t kDrive = u'T';

// Maps a temporary folder as drive T: for each test. The code under test sees Windows paths from
// Win(), while the test creates and removes the same files through Host().
class DesktopPaletteShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        m_savedMap = fs::CurrentDriveMap();
        std::vector<fs::DriveMapping> map = m_savedMap;
        // Drops an existing T: from the copy, so that the letter has one mapping. m_savedMap stays
        // whole for TearDown.
        std::erase_if(map, [](const fs::DriveMapping& m) { return m.letter == kDrive; });
        map.push_back({kDrive, m_folder.Path().string(), DRIVE_FIXED, u"Work"});
        fs::SetDriveMap(map);
        // CoInitialize answers S_FALSE when the thread is already initialized, so this also fails
        // if an earlier test left COM open.
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        fs::SetDriveMap(m_savedMap);
    }
    static CString Win(const char* relative) { return CString(u"T:\\" + U16(relative)); }
    // Takes the same relative text as Win() and turns its backslashes into slashes for the host's
    // file system.
    std::filesystem::path Host(const char* relative) const {
        std::string path = relative;
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        return m_folder.File(path);
    }
    // Writes a real ".lnk" file. A failed ASSERT here leaves only this helper, not the test that
    // called it; the test then goes on and fails at its own checks.
    static void SaveLink(const CString& target, const CString& link_path) {
        com::ComPtr<IShellLinkW> link;
        ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   link.PutVoid()),
                  S_OK);
        ASSERT_EQ(link->SetPath(target), S_OK);
        com::ComPtr<IPersistFile> file;
        ASSERT_EQ(link.As(&file), S_OK);
        ASSERT_EQ(file->Save(link_path, TRUE), S_OK);
    }

    // As a member it outlives TearDown, so the drive map is restored while the folder object still
    // exists.
    contora::testing::TempFolder m_folder{"contora-deskpal"};
    std::vector<fs::DriveMapping> m_savedMap;
};

TEST_F(DesktopPaletteShortcuts, LinksResolveToTheirTargetsAndGoneTargetsFail) {
    std::filesystem::create_directories(Host("Library\\Blocks"));
    // The unnamed stream closes at the end of the statement, so the file is complete before a link
    // to it is saved.
    std::ofstream(Host("Library\\plan.dxf")) << "0\nEOF\n";
    SaveLink(Win("Library\\Blocks"), Win("blocks.lnk"));
    SaveLink(Win("Library\\plan.dxf"), Win("plan.lnk"));
    // The targets exist, so both modes must give the same answer, with no window needed even when
    // the user may be asked.
    for (ResolveMode mode : {ResolveMode::kQuiet, ResolveMode::kWithUi}) {
        CString target;
        EXPECT_EQ(ResolveShortcut(Win("blocks.lnk"), mode, nullptr, &target), S_OK);
        EXPECT_EQ(U8(target.str()), U8(Win("Library\\Blocks").str()));
        EXPECT_EQ(ResolveShortcut(Win("plan.lnk"), mode, nullptr, &target), S_OK);
        EXPECT_EQ(U8(target.str()), U8(Win("Library\\plan.dxf").str()));
    }
    // The target is gone (and nothing of its name lies beside the link): no target.
    std::filesystem::remove(Host("Library\\plan.dxf"));
    // Starts with text, to prove that a failed call empties the output instead of leaving the old
    // value.
    CString target = u"stale";
    EXPECT_TRUE(FAILED(ResolveShortcut(Win("plan.lnk"), ResolveMode::kQuiet, nullptr, &target)));
    EXPECT_TRUE(target.IsEmpty());
    // Not a shortcut at all, and no file.
    std::ofstream(Host("broken.lnk")) << "not a shortcut";
    EXPECT_TRUE(FAILED(ResolveShortcut(Win("broken.lnk"), ResolveMode::kQuiet, nullptr, &target)));
    EXPECT_TRUE(FAILED(ResolveShortcut(Win("none.lnk"), ResolveMode::kQuiet, nullptr, &target)));
}

TEST_F(DesktopPaletteShortcuts, ATargetWithPercentSignsHasItsVariableReplaced) {
    // A folder literally named "%CONTORA_DESKPAL_DIR%" lets the link resolve; its target
    // then reads with the variable's value in place of the name.
    std::filesystem::create_directories(Host("%CONTORA_DESKPAL_DIR%\\Blocks"));
    // The percent signs are stored as ordinary characters of the path. Resolving finds the literal
    // folder, and only the text read back afterwards is expanded.
    SaveLink(Win("%CONTORA_DESKPAL_DIR%\\Blocks"), Win("var.lnk"));
    setenv("CONTORA_DESKPAL_DIR", "Shared", 1);
    CString target;
    EXPECT_EQ(ResolveShortcut(Win("var.lnk"), ResolveMode::kQuiet, nullptr, &target), S_OK);
    EXPECT_EQ(U8(target.str()), U8(Win("Shared\\Blocks").str()));
    unsetenv("CONTORA_DESKPAL_DIR");
    EXPECT_EQ(ResolveShortcut(Win("var.lnk"), ResolveMode::kQuiet, nullptr, &target), S_OK);
    // The unset variable leaves nothing between "T:\" and "\Blocks", so two backslashes meet.
    // Win() adds "T:\" to a text that already starts with one, which builds the same path.
    EXPECT_EQ(U8(target.str()), U8(Win("\\Blocks").str()));
}

TEST_F(DesktopPaletteShortcuts, InternetShortcutsGiveTheirAddress) {
    // Binary mode keeps the line ends exactly as written here.
    std::ofstream(Host("site.url"), std::ios::binary)
        << "[InternetShortcut]\r\nURL=https://example.com/parts/bolt.dxf\r\n";
    // A readable file without an address is no error: the call succeeds, and the address left by
    // the previous call must be gone.
    std::ofstream(Host("empty.url"), std::ios::binary) << "[Other]\r\nKey=1\r\n";
    CString address;
    EXPECT_EQ(ReadInternetShortcut(Win("site.url"), &address), S_OK);
    EXPECT_EQ(U8(address.str()), "https://example.com/parts/bolt.dxf");
    EXPECT_EQ(ReadInternetShortcut(Win("empty.url"), &address), S_OK);
    EXPECT_TRUE(address.IsEmpty());
    // Here the object is created but the file cannot be loaded, so the failure is passed on.
    EXPECT_TRUE(FAILED(ReadInternetShortcut(Win("missing.url"), &address)));
}

// Runs every address through all four functions, since they cut the same text by different rules.
// No file, drive or COM object is needed, hence a plain TEST without the fixture.
TEST(DesktopPaletteAddresses, WhatAnAddressNames) {
    struct Case {
        const char16_t* address;
        const char* extension;
        bool web_page;
        const char* file_type;
        const char* file_name;  // the local name a fetch may use; empty: refused
    };
    const Case cases[] = {
        {u"https://example.com/parts/bolt.dxf", ".dxf", false, ".dxf", "bolt.dxf"},
        {u"https://example.com/catalog", ".com/catalog", true, ".com/catalog", "catalog"},
        {u"http://example.com/index.HTML", ".HTML", true, ".HTML", "index.HTML"},
        {u"http://localhost/", "", false, "", ""},
        {u"ftp://files/Plans.DWG", ".DWG", false, ".DWG", "Plans.DWG"},
        {u"file:///C:\\Library\\plan.dxf", ".dxf", false, ".dxf", ""},
        {u"file://server/share.dir\\sub\\plan", ".dir\\sub\\plan", false, ".dir", ""},
        // Names that would leave the download folder are refused.
        {u"http://host/a\\..\\..\\evil.dxf", ".dxf", false, ".dxf", ""},
        {u"http://host/..%2f..evil.dxf", ".dxf", false, ".dxf", ""},
        {u"http://host/x/..", ".", false, ".", ""},
    };
    for (const Case& c : cases) {
        // Adds the address to a failure message, as the checks below are the same for each row.
        SCOPED_TRACE(U8(c.address));
        const CString address(c.address);
        EXPECT_EQ(U8(AddressExtension(address).str()), c.extension);
        EXPECT_EQ(IsWebPageAddress(address), c.web_page);
        EXPECT_EQ(U8(AddressFileType(address).str()), c.file_type);
        EXPECT_EQ(U8(FetchedFileName(address).str()), c.file_name);
    }
}

}  // namespace
}  // namespace contora::views
