/*
 * Checks SHGetSettings against registry values written by each test: the defaults, the type check,
 * the mask, and the lookup by name in the shared library.
 */
#include "shell/settings.h"

#include "fs/module.h"

#include "special_folders_test_support.h"

namespace shell::testing {
namespace {

constexpr char16_t kAdvanced[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

class SettingsTest : public NamespaceTest {
protected:
    // The two fields start as TRUE, so a FALSE in a result proves that the call wrote it.
    static SHELLFLAGSTATE Read(DWORD mask) {
        SHELLFLAGSTATE state{};
        state.fShowSysFiles = TRUE;  // must be overwritten when asked for
        state.fShowAllObjects = TRUE;
        SHGetSettings(&state, mask);
        return state;
    }
};

// Both fields follow the one value "Hidden": 1 shows, while 2 and a missing value hide.
TEST_F(SettingsTest, HiddenFilesFollowTheUsersChoice) {
    EXPECT_FALSE(Read(SSF_SHOWSYSFILES).fShowSysFiles);  // nothing set: hidden
    SetUserDword(kAdvanced, u"Hidden", 1);
    EXPECT_TRUE(Read(SSF_SHOWSYSFILES).fShowSysFiles);
    EXPECT_TRUE(Read(SSF_SHOWALLOBJECTS).fShowAllObjects);
    SetUserDword(kAdvanced, u"Hidden", 2);
    EXPECT_FALSE(Read(SSF_SHOWSYSFILES).fShowSysFiles);
    EXPECT_FALSE(Read(SSF_SHOWALLOBJECTS).fShowAllObjects);
}

TEST_F(SettingsTest, AValueOfAnotherTypeHidesAndUnaskedFieldsStay) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kAdvanced, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The digit and its terminator take 4 bytes, the same size as a DWORD. The read therefore
    // succeeds with a matching size, and only the type check can reject the value.
    const char16_t text[] = u"1";
    RegSetValueExW(key, u"Hidden", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    EXPECT_FALSE(Read(SSF_SHOWSYSFILES).fShowSysFiles);

    SetUserDword(kAdvanced, u"Hidden", 1);
    SetUserDword(kAdvanced, u"HideFileExt", 1);
    const SHELLFLAGSTATE state = Read(SSF_SHOWEXTENSIONS);
    EXPECT_FALSE(state.fShowExtensions);
    EXPECT_TRUE(state.fShowSysFiles);  // not asked for: left as it was
    // The value is an order to hide, so 0 means that extensions are shown.
    SetUserDword(kAdvanced, u"HideFileExt", 0);
    EXPECT_TRUE(Read(SSF_SHOWEXTENSIONS).fShowExtensions);
}

TEST_F(SettingsTest, TheCallIsFoundAtRunTimeInShell32) {
    // How the palette finds it: by name in "shell32.dll".
    const auto path = fs::HostPathToWindows(SHELL_TEST_SHELL32);
    // LoadLibraryW takes a Windows path, so the host path of the built library is converted first.
    ASSERT_TRUE(path);
    HMODULE shell32 = LoadLibraryW(path->c_str());
    ASSERT_NE(shell32, nullptr);
    using GetSettings = void (*)(SHELLFLAGSTATE*, DWORD);
    const auto get_settings =
        reinterpret_cast<GetSettings>(GetProcAddress(shell32, "SHGetSettings"));
    ASSERT_NE(get_settings, nullptr);
    EXPECT_EQ(get_settings, &SHGetSettings);  // the very call, not a copy
    SetUserDword(kAdvanced, u"Hidden", 1);
    // Starts at FALSE here, unlike in Read, so the TRUE below must come from the call made through
    // the pointer.
    SHELLFLAGSTATE state{};
    get_settings(&state, SSF_SHOWSYSFILES);
    EXPECT_TRUE(state.fShowSysFiles);
    FreeLibrary(shell32);
}

}  // namespace
}  // namespace shell::testing
