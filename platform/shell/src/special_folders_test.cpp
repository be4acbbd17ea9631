/*
 * Checks the special folder calls against a temporary tree mapped to T:, with home, config and
 * data folders inside it. The fixture's helpers reduce each call to one string, a path or a marker
 * in angle brackets, so that the direct path and the one reached through an ID list can be
 * compared. The tests cover the choice of desktop directory, the creation and registry record of
 * Favorites, the virtual folders, and a home that no drive holds.
 */
#include "shell/special_folders.h"

#include <filesystem>
#include <fstream>

#include "shell/item_ids.h"
#include "special_folders_test_support.h"

namespace shell::testing {
namespace {

class SpecialFoldersTest : public NamespaceTest {
protected:
    // Replaces the whole file. The temporary stream closes at the end of its statement, so the
    // text is on disk before the next lookup reads it.
    void WriteUserDirs(const std::string& text) {
        std::filesystem::create_directories(Host(u"config"));
        std::ofstream(Host(u"config\\user-dirs.dirs")) << text;
    }
    // The buffer starts as "x", so a call that reported success without writing a path would not
    // pass for an empty one.
    static std::u16string FolderPath(int csidl) {
        WCHAR path[MAX_PATH] = {u'x'};
        const HRESULT hr = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
        return hr == S_OK ? std::u16string(path) : u"<failed>";
    }
    // Goes from number to ID list and back to a path. The list is freed before the result is
    // examined, so neither outcome leaks it.
    static std::u16string PathOfLocation(int csidl) {
        PIDLIST_ABSOLUTE pidl = nullptr;
        if (SHGetSpecialFolderLocation(nullptr, csidl, &pidl) != S_OK)
            return u"<no location>";
        WCHAR path[MAX_PATH];
        const BOOL ok = SHGetPathFromIDListW(pidl, path);
        ILFree(pidl);
        return ok ? std::u16string(path) : u"<no path>";
    }
};

TEST_F(SpecialFoldersTest, DesktopDirectoryComesFromUserDirsOrHome) {
    struct Case {
        const char* user_dirs;  // null: no file
        const char16_t* make;   // folder to create first, or null
        const char16_t* expected;
    };
    // In the third case $HOME/ expands to home with a trailing slash, yet the expected path has
    // none. In the fifth the unquoted line is skipped and the next one decides. Folders made by
    // earlier cases stay, so each case that makes one uses its own name.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         u"home\\Schreibtisch", u"home\\Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"/nowhere/Desktop\"\n", nullptr, u"home"},  // missing folder
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", nullptr, u"home"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", u"home\\Downloads", u"home"},
        {"XDG_DESKTOP_DIR=relative\nXDG_DESKTOP_DIR=\"$HOME/Later\"\n", u"home\\Later",
         u"home\\Later"},
        {nullptr, nullptr, u"home"},
    };
    for (const Case& c : cases) {
        // Without this the last case, which writes no file, would read the one left by the case
        // before it.
        std::filesystem::remove(Host(u"config\\user-dirs.dirs"));
        if (c.user_dirs)
            WriteUserDirs(c.user_dirs);
        if (c.make)
            MakeFolder(c.make);
        SCOPED_TRACE(c.user_dirs ? c.user_dirs : "no user-dirs.dirs");
        EXPECT_EQ(FolderPath(CSIDL_DESKTOPDIRECTORY), Win(c.expected));
        EXPECT_EQ(PathOfLocation(CSIDL_DESKTOPDIRECTORY), Win(c.expected));
    }
    // An absolute path in the file counts as well.
    MakeFolder(u"elsewhere\\Desk");
    // This desktop lies outside home, so only the file can have led to it.
    WriteUserDirs("XDG_DESKTOP_DIR=\"" + Host(u"elsewhere\\Desk").string() + "\"\n");
    EXPECT_EQ(FolderPath(CSIDL_DESKTOPDIRECTORY), Win(u"elsewhere\\Desk"));
}

TEST_F(SpecialFoldersTest, FavoritesIsCreatedAndRecordedInShellFolders) {
    // The folder must be missing beforehand, or the test could not show that the lookup creates
    // it.
    ASSERT_FALSE(std::filesystem::exists(Host(u"data\\vrelion\\Favorites")));
    EXPECT_EQ(PathOfLocation(CSIDL_FAVORITES), Win(u"data\\vrelion\\Favorites"));
    EXPECT_TRUE(std::filesystem::is_directory(Host(u"data\\vrelion\\Favorites")));

    HKEY key = nullptr;
    // The key is opened in capitals although it was written in mixed case, so this also relies on
    // key names ignoring case.
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS", 0,
                      KEY_READ, &key),
        ERROR_SUCCESS);
    WCHAR value[MAX_PATH] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExW(key, u"Favorites", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::u16string(value), Win(u"data\\vrelion\\Favorites"));

    // A value another program changed is put right on the next request.
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_WRITE, &key),
        ERROR_SUCCESS);
    const char16_t stale[] = u"C:\\Old Favorites";
    // sizeof covers the terminator too: 17 characters of 2 bytes, 34 in all.
    RegSetValueExW(key, u"Favorites", 0, REG_SZ, reinterpret_cast<const BYTE*>(stale),
                   sizeof stale);
    RegCloseKey(key);
    // This lookup is what rewrites the stale value. It takes the direct route where the first one
    // went through an ID list, so recording is seen on both.
    EXPECT_EQ(FolderPath(CSIDL_FAVORITES), Win(u"data\\vrelion\\Favorites"));
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key),
        ERROR_SUCCESS);
    // The earlier query replaced the size with the length of its data, so the full capacity is set
    // again.
    size = sizeof value;
    EXPECT_EQ(
        RegQueryValueExW(key, u"Favorites", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::u16string(value), Win(u"data\\vrelion\\Favorites"));

    EXPECT_EQ(FolderPath(CSIDL_WINDOWS), Win(u"data\\vrelion\\Windows"));
    EXPECT_TRUE(std::filesystem::is_directory(Host(u"data\\vrelion\\Windows")));
}

TEST_F(SpecialFoldersTest, VirtualFoldersHaveLocationsButNoPaths) {
    for (int csidl : {CSIDL_DESKTOP, CSIDL_DRIVES, CSIDL_NETWORK}) {
        SCOPED_TRACE(csidl);
        PIDLIST_ABSOLUTE pidl = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &pidl), S_OK);
        ASSERT_NE(pidl, nullptr);
        // The leading x shows that a refused call empties the buffer and does not merely leave it
        // alone.
        WCHAR path[MAX_PATH] = {u'x', 0};
        EXPECT_FALSE(SHGetPathFromIDListW(pidl, path));
        EXPECT_EQ(path[0], 0);
        ILFree(pidl);
    }
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_DRIVES, nullptr, 0, path), E_INVALIDARG);
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_NETWORK, FALSE));
    // The desktop's path is its directory.
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE));
    EXPECT_EQ(std::u16string(path), Win(u"home"));

    // A non-null start value, never dereferenced, proves that the call itself nulls the output
    // when it rejects the number.
    PIDLIST_ABSOLUTE pidl = reinterpret_cast<PIDLIST_ABSOLUTE>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0005 /* CSIDL_PERSONAL */, &pidl),
              E_INVALIDARG);
    EXPECT_EQ(pidl, nullptr);
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
}

// Here the folder exists on the host but has no Windows name, so the failure comes from the
// translation and not from the search for the directory.
TEST_F(SpecialFoldersTest, AFolderNoDriveHoldsHasNoPath) {
    // With only T: mapped, a home outside it cannot be named.
    fs::SetDriveMap({{kTestDrive, Folder().string(), DRIVE_FIXED, kTestLabel}});
    // The root is an absolute path, so it is accepted as home, but it lies above the folder that
    // T: maps.
    SetVariable("HOME", "/");
    EXPECT_EQ(FolderPath(CSIDL_DESKTOPDIRECTORY), u"<failed>");
    PIDLIST_ABSOLUTE pidl = nullptr;
    // E_FAIL, not E_INVALIDARG: the number is supported and only its path is missing.
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &pidl), E_FAIL);
    EXPECT_EQ(pidl, nullptr);
}

}  // namespace
}  // namespace shell::testing
