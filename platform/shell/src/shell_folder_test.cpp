/*
 * Checks the shell namespace through its COM interfaces: name text is parsed into an id list, and
 * that list is then named, asked for attributes or bound to a subfolder. The tests start from the
 * desktop folder, which the fixture acquires before a test and releases after it. An id list is
 * relative to the folder that parsed it, so it has to be handed back to that same folder. Expected
 * paths come from the helpers Win and Host, which give the shell's and the host's spelling of one
 * test file. Some tests change the drive map or a user setting before they ask again.
 */
#include "shell/shell_folder.h"

#include <filesystem>

#include "com/com_ptr.h"
#include "fs/files.h"
#include "shell/file_info.h"
#include "shell/special_folders.h"
#include "special_folders_test_support.h"

namespace shell::testing {
namespace {

class ShellFolderTest : public NamespaceTest {
protected:
    // The base fixture is set up first. A failed assertion here skips the test body, but TearDown
    // still runs, which is why it checks the pointer for null.
    void SetUp() override {
        NamespaceTest::SetUp();
        ASSERT_EQ(SHGetDesktopFolder(&m_desktop), S_OK);
    }
    void TearDown() override {
        if (m_desktop)
            m_desktop->Release();
        // The folder is released before the base fixture takes down its environment.
        NamespaceTest::TearDown();
    }

    // Fetches and converts a display name in one go. A refused name comes back as "<failed>",
    // which no file can be called on Windows, so the caller's comparison fails and shows the
    // reason.
    static std::u16string NameOf(IShellFolder* folder, PCUITEMID_CHILD pidl, SHGDNF flags) {
        STRRET strret{};
        if (folder->GetDisplayNameOf(pidl, flags, &strret) != S_OK)
            return u"<failed>";
        WCHAR text[MAX_PATH];
        // StrRetToBufW also frees the string when the folder returned an allocated one, so nothing
        // is left to release here.
        EXPECT_EQ(StrRetToBufW(&strret, pidl, text, MAX_PATH), S_OK);
        return text;
    }
    // The location is an absolute list, that is, one relative to the desktop, so the desktop
    // folder can name it.
    std::u16string RootName(int csidl) const {
        IdListPtr pidl;
        EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, pidl.Out()), S_OK);
        return NameOf(m_desktop, pidl.Get(), SHGDN_NORMAL);
    }
    // The name is taken by value because ParseDisplayName wants a writable buffer. Callers that
    // expect a failure pass result; the others look at the returned list.
    IdListPtr Parse(IShellFolder* folder, std::u16string name, HRESULT* result = nullptr) const {
        IdListPtr pidl;
        ULONG eaten = 0;
        const HRESULT hr =
            folder->ParseDisplayName(nullptr, nullptr, name.data(), &eaten, pidl.Out(), nullptr);
        if (result)
            *result = hr;
        // A successful parse must consume the whole text: "T:" has to report 2 characters eaten.
        if (hr == S_OK) {
            EXPECT_EQ(eaten, name.size());
        }
        return pidl;
    }

    // Owned reference, held from SetUp to TearDown.
    IShellFolder* m_desktop = nullptr;
};

TEST_F(ShellFolderTest, ParsesExistingPathsOnly) {
    MakeFile(u"Drawings\\Site\\plan.dxf");
    // A trailing backslash is dropped from a folder, while a drive root has one with or without it
    // being typed: both "t:\" and "T:" end as "T:\".
    const std::pair<std::u16string, std::u16string> cases[] = {
        {Win(u"Drawings\\Site\\plan.dxf"), Win(u"Drawings\\Site\\plan.dxf")},
        {Win(u"Drawings\\Site\\"), Win(u"Drawings\\Site")},
        {u"t:\\", u"T:\\"},
        {u"T:", u"T:\\"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(typed));
        // Starts as a failure, so the check below passes only if Parse stored a success.
        HRESULT hr = E_FAIL;
        IdListPtr pidl = Parse(m_desktop, typed, &hr);
        ASSERT_EQ(hr, S_OK);
        WCHAR path[MAX_PATH];
        ASSERT_TRUE(SHGetPathFromIDListW(pidl.Get(), path));
        EXPECT_EQ(std::u16string(path), expected);
    }
    // Parsing normalises: the drive letter and every name as the file system spells them.
    IdListPtr typed = Parse(m_desktop, u"t:\\DRAWINGS\\site\\\\Plan.DXF");
    WCHAR real[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(typed.Get(), real));
    // The doubled backslash in the typed path has collapsed to one as well.
    EXPECT_EQ(std::u16string(real), Win(u"Drawings\\Site\\plan.dxf"));

    HRESULT hr = S_OK;
    // The two codes tell which part is absent: in an existing folder the file is not found, under
    // a missing folder the path is not found.
    EXPECT_FALSE(Parse(m_desktop, Win(u"Drawings\\missing.dxf"), &hr));
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Parse(m_desktop, Win(u"nowhere\\missing.dxf"), &hr));
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    // Relative and server paths are refused as bad arguments, whatever exists on disk.
    EXPECT_FALSE(Parse(m_desktop, u"relative\\plan.dxf", &hr));
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_FALSE(Parse(m_desktop, u"\\\\server\\share\\plan.dxf", &hr));
    EXPECT_EQ(hr, E_INVALIDARG);
    // A ".." component gives no list, although this path would lead back to an existing folder.
    EXPECT_FALSE(Parse(m_desktop, Win(u"Drawings\\..\\Drawings"), &hr));
}

TEST_F(ShellFolderTest, BindsToSubFoldersAndNamesTheirItems) {
    MakeFile(u"Drawings\\Site\\plan.dxf");
    IdListPtr folder_pidl = Parse(m_desktop, Win(u"Drawings"));
    com::ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        m_desktop->BindToObject(folder_pidl.Get(), nullptr, IID_IShellFolder, folder.PutVoid()),
        S_OK);
    IdListPtr child = Parse(folder.Get(), u"Site\\plan.dxf");
    ASSERT_TRUE(child);
    EXPECT_EQ(IdListItemCount(child.Get()), 2u);  // relative to the folder
    EXPECT_EQ(NameOf(folder.Get(), child.Get(), SHGDN_FORPARSING),
              Win(u"Drawings\\Site\\plan.dxf"));
    // The flags pick the form: parsing alone gave the full path, the normal name is the last
    // component, and SHGDN_INFOLDER cuts the parsing name to that component too.
    EXPECT_EQ(NameOf(folder.Get(), child.Get(), SHGDN_NORMAL), u"plan.dxf");
    EXPECT_EQ(NameOf(folder.Get(), child.Get(), SHGDN_INFOLDER | SHGDN_FORPARSING), u"plan.dxf");

    // The mask goes in as the question and comes out as the answer. Three bits are asked, and
    // SFGAO_FOLDER is cleared because plan.dxf is a file.
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM;
    PCUITEMID_CHILD items[] = {child.Get()};
    ASSERT_EQ(folder->GetAttributesOf(1, items, &attributes), S_OK);
    EXPECT_EQ(attributes, SFGAO_FILESYSTEM | SFGAO_STREAM);

    // Dot-files are hidden.
    MakeFile(u"Drawings\\.draft.dxf");
    IdListPtr hidden = Parse(folder.Get(), u".draft.dxf");
    // SFGAO_READONLY is asked as well, to show that a bit which does not apply is cleared.
    SFGAOF hidden_attributes = SFGAO_HIDDEN | SFGAO_READONLY;
    PCUITEMID_CHILD hidden_items[] = {hidden.Get()};
    ASSERT_EQ(folder->GetAttributesOf(1, hidden_items, &hidden_attributes), S_OK);
    EXPECT_EQ(hidden_attributes, SFGAO_HIDDEN);

    // A file is no folder to bind to; a name with a drive is no child of a folder.
    com::ComPtr<IShellFolder> not_folder;
    EXPECT_EQ(folder->BindToObject(child.Get(), nullptr, IID_IShellFolder, not_folder.PutVoid()),
              E_FAIL);
    HRESULT hr = S_OK;
    Parse(folder.Get(), Win(u"Drawings"), &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
}

TEST_F(ShellFolderTest, AnItemThatVanishedKeepsItsNameButHasNoInformation) {
    MakeFile(u"Drawings\\plan.dxf");
    IdListPtr pidl = Parse(m_desktop, Win(u"Drawings\\plan.dxf"));
    ASSERT_TRUE(pidl);
    // Deleted through the host path, behind the shell's back; the id list already made is
    // unaffected.
    std::filesystem::remove(Host(u"Drawings\\plan.dxf"));
    EXPECT_EQ(NameOf(m_desktop, pidl.Get(), SHGDN_FORPARSING), Win(u"Drawings\\plan.dxf"));
    SHFILEINFOW info{};
    // With SHGFI_PIDL the path parameter carries an id list, hence the cast. A return of 0 means
    // failure, and the zeroed info keeps its null icon.
    EXPECT_EQ(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl.Get()), 0, &info, sizeof info,
                             SHGFI_PIDL | SHGFI_ICON | SHGFI_TYPENAME),
              0u);
    EXPECT_EQ(info.hIcon, nullptr);
    SFGAOF attributes = SFGAO_FILESYSTEM;
    PCUITEMID_CHILD items[] = {pidl.Get()};
    // The call itself succeeds for a vanished item; its absence shows only in the cleared
    // attribute bits.
    ASSERT_EQ(m_desktop->GetAttributesOf(1, items, &attributes), S_OK);
    EXPECT_EQ(attributes, 0u);
}

TEST_F(ShellFolderTest, RootsHaveTheirNames) {
    EXPECT_EQ(RootName(CSIDL_DESKTOP), u"Desktop");
    EXPECT_EQ(RootName(CSIDL_DRIVES), u"Computer");
    EXPECT_EQ(RootName(CSIDL_NETWORK), u"Network");

    // The computer parses by its class id, and binding to it parses drive paths.
    IdListPtr computer = Parse(m_desktop, u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    ASSERT_TRUE(computer);
    EXPECT_EQ(DescribeIdList(computer.Get()).kind, ItemKind::kComputer);
    com::ComPtr<IShellFolder> folder;
    ASSERT_EQ(m_desktop->BindToObject(computer.Get(), nullptr, IID_IShellFolder, folder.PutVoid()),
              S_OK);
    IdListPtr drive = Parse(folder.Get(), u"T:\\");
    ASSERT_TRUE(drive);
    // The drive's list is relative to the computer, so the computer's folder names it, not the
    // desktop.
    EXPECT_EQ(NameOf(folder.Get(), drive.Get(), SHGDN_NORMAL), u"Projects (T:)");
    EXPECT_EQ(NameOf(folder.Get(), drive.Get(), SHGDN_FORPARSING), u"T:\\");
}

TEST_F(ShellFolderTest, DrivesAreNamedByLabelOrType) {
    struct Case {
        char16_t letter;
        UINT type;
        const char16_t* label;
        const char16_t* expected;
    };
    // A label wins over the drive type, which only names drives without one. Labels all in
    // capitals are recased, "MY DISC" to "My disc" and "ÄRGER" to "Ärger", so the rule reaches
    // beyond ASCII; mixed case such as "Team Share" stays.
    const Case cases[] = {
        {u'D', DRIVE_CDROM, u"MY DISC", u"My disc (D:)"},
        {u'E', DRIVE_REMOVABLE, u"Data", u"Data (E:)"},
        {u'F', DRIVE_FIXED, u"", u"Local Disk (F:)"},
        {u'G', DRIVE_CDROM, u"", u"CD Drive (G:)"},
        {u'H', DRIVE_REMOTE, u"Team Share", u"Team Share (H:)"},
        {u'I', DRIVE_RAMDISK, u"RAM-2", u"Ram-2 (I:)"},
        {u'J', DRIVE_REMOVABLE, u"ÄRGER", u"Ärger (J:)"},
    };
    // Starts from the current map, so the drives already there stay in the list that is set below.
    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    for (const Case& c : cases) {
        const std::u16string folder = std::u16string(u"drive ") + c.letter;
        MakeFolder(folder);
        map.push_back({c.letter, Host(folder).string(), c.type, c.label});
    }
    fs::SetDriveMap(map);
    for (const Case& c : cases) {
        const std::u16string root{c.letter, u':', u'\\'};
        SCOPED_TRACE(base::Utf16ToUtf8(root));
        IdListPtr pidl = Parse(m_desktop, root);
        EXPECT_EQ(NameOf(m_desktop, pidl.Get(), SHGDN_NORMAL), c.expected);
        SHFILEINFOW info{};
        // The path route must give the same name as the id list route above.
        ASSERT_NE(SHGetFileInfoW(root.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
        EXPECT_EQ(std::u16string(info.szDisplayName), c.expected);
    }
}

TEST_F(ShellFolderTest, ShortcutsHaveTheLinkOverlay) {
    // The way the palette probes it: a new empty "temp0.lnk" in a folder, parsed through the
    // desktop, the folder bound, its overlay interface asked.
    MakeFolder(u"Temp");
    const std::u16string link = Win(u"Temp\\temp0.lnk");
    HANDLE file = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file was opened with share mode 0, so other opens would be refused until this handle is
    // closed.
    CloseHandle(file);
    MakeFile(u"Temp\\notes.txt");

    IdListPtr folder_pidl = Parse(m_desktop, Win(u"Temp\\"));
    com::ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        m_desktop->BindToObject(folder_pidl.Get(), nullptr, IID_IShellFolder, folder.PutVoid()),
        S_OK);
    com::ComPtr<IShellIconOverlay> overlay;
    ASSERT_EQ(folder->QueryInterface(IID_IShellIconOverlay, overlay.PutVoid()), S_OK);
    IdListPtr link_pidl = Parse(folder.Get(), u"temp0.lnk");
    int index = -1;
    EXPECT_EQ(overlay->GetOverlayIndex(link_pidl.Get(), &index), S_OK);
    EXPECT_EQ(index, kLinkOverlayNumber);
    SFGAOF attributes = SFGAO_LINK;
    PCUITEMID_CHILD items[] = {link_pidl.Get()};
    EXPECT_EQ(folder->GetAttributesOf(1, items, &attributes), S_OK);
    EXPECT_EQ(attributes, SFGAO_LINK);

    // The normal name drops ".lnk" although this test never turns on HideFileExt; the parsing name
    // keeps it.
    EXPECT_EQ(NameOf(folder.Get(), link_pidl.Get(), SHGDN_NORMAL), u"temp0");
    EXPECT_EQ(NameOf(folder.Get(), link_pidl.Get(), SHGDN_INFOLDER | SHGDN_FORPARSING),
              u"temp0.lnk");

    IdListPtr text_pidl = Parse(folder.Get(), u"notes.txt");
    // Reset because the link left its overlay number here; an item without an overlay must end
    // with -1.
    index = -1;
    EXPECT_EQ(overlay->GetOverlayIndex(text_pidl.Get(), &index), S_FALSE);
    EXPECT_EQ(index, -1);
}

TEST_F(ShellFolderTest, ExtensionsOfKnownTypesHideWhenTheUserSaysSo) {
    MakeFile(u"notes.txt");
    MakeFile(u"data.qqq");
    MakeFolder(u"v1.2");
    // The return value needs no check: a failed call leaves the zeroed info, whose empty name
    // fails the comparison.
    auto shown = [this](const char16_t* name) {
        SHFILEINFOW info{};
        SHGetFileInfoW(Win(name).c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME);
        return std::u16string(info.szDisplayName);
    };
    // Taken before the setting changes, so the next check proves that the change is picked up
    // within the running process.
    EXPECT_EQ(shown(u"notes.txt"), u"notes.txt");
    SetUserDword(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                 u"HideFileExt", 1);
    EXPECT_EQ(shown(u"notes.txt"), u"notes");
    EXPECT_EQ(shown(u"data.qqq"), u"data.qqq");  // a type nobody knows keeps it
    EXPECT_EQ(shown(u"v1.2"), u"v1.2");          // folders have no extension
}

TEST_F(ShellFolderTest, StrRetCopiesEveryKindAndCuts) {
    STRRET strret{};
    strret.uType = STRRET_CSTR;
    std::strcpy(strret.cStr, "narrow name");
    // Room for five characters and the terminator: "narrow name" is cut to "narro", and the result
    // is still S_OK.
    WCHAR text[6];
    EXPECT_EQ(StrRetToBufW(&strret, nullptr, text, 6), S_OK);
    EXPECT_EQ(std::u16string(text), u"narro");

    IdListPtr desktop;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, desktop.Out()), S_OK);
    ASSERT_EQ(m_desktop->GetDisplayNameOf(desktop.Get(), SHGDN_FORPARSING, &strret), S_OK);
    EXPECT_EQ(strret.uType, STRRET_WSTR);
    WCHAR path[MAX_PATH];
    // The null item is allowed because only the STRRET_OFFSET kind reads its text from the id
    // list.
    EXPECT_EQ(StrRetToBufW(&strret, nullptr, path, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(path), Win(u"home"));  // the desktop parses as its directory
    EXPECT_EQ(strret.pOleStr, nullptr);             // freed
}

}  // namespace
}  // namespace shell::testing
