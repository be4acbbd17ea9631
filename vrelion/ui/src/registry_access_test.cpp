/*
 * Checks the registry access classes against real hives kept in a temporary folder. Most cases
 * prepare their data with raw registry calls through Put and PutKey, so that reading is tested
 * apart from the classes' own writing. They then open an access on the same path under
 * HKEY_CURRENT_USER and compare what it returns. Damaged values, missing keys and refused writes
 * are covered along with the plain cases.
 */
#include "vrelion/ui/registry_access.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "registry/hives.h"
#include "testing/temp_folder.h"

namespace {

constexpr LPCWSTR kPath = u"Software\\Test\\Settings";

// Each case gets its own machine and user hives in a fresh temporary folder.
class RegistryAccessTest : public ::testing::Test {
protected:
    // The hives must be set before a test body touches the registry; without a folder there is
    // nowhere to put them, so the case ends here.
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder";
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }
    void TearDown() override { registry::ConfigureHives("", ""); }

    // Writes raw bytes of any type under HKCU\kPath\subkey, creating the key.
    static void Put(LPCWSTR subkey, LPCWSTR name, DWORD type, const void* data, DWORD size) {
        // An empty subkey means kPath itself, so no separator is added.
        std::u16string path = std::u16string(kPath) + (*subkey ? u"\\" : u"") + subkey;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // A failed ASSERT leaves only this helper; the calling test records the failure but runs
        // on.
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Creates a key along with any missing parents, giving it one value that the tests don't read.
    static void PutKey(LPCWSTR subkey) {
        DWORD one = 1;
        Put(subkey, u"Marker", REG_DWORD, &one, sizeof one);
    }
    static bool KeyExists(const std::u16string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    contora::testing::TempFolder m_folder{"vrelion-ui"};
};

TEST_F(RegistryAccessTest, MissingKeyIsNotOpenAndReadsEmpty) {
    CNwUiRegistryAccess access(HKEY_CURRENT_USER, kPath);
    EXPECT_FALSE(access.IsOpen());
    // Checked before any further registry call, since a later failure could replace the code.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(access.GetString(u"Name"), u"");
    EXPECT_EQ(access.GetDWord(u"Number"), 0u);
    std::u16string name = u"untouched";
    EXPECT_FALSE(access.EnumKeyNames(0, name));
    // EnumKeyNames assigns the name only on success.
    EXPECT_EQ(name, u"untouched");
    // A read access never creates the key.
    EXPECT_FALSE(KeyExists(kPath));
}

TEST_F(RegistryAccessTest, ReadsValuesAndMissingOnesAsEmpty) {
    DWORD number = 0x12345678;
    const char16_t text[] = u"Blocks";
    Put(u"", u"Number", REG_DWORD, &number, sizeof number);
    Put(u"", u"Text", REG_SZ, text, sizeof text);
    // GetString accepts both string types and returns the stored text; "Blocks" has no variables
    // to expand.
    Put(u"", u"Expand", REG_EXPAND_SZ, text, sizeof text);

    CNwUiRegistryAccess access;
    ASSERT_TRUE(access.Open(HKEY_CURRENT_USER, kPath));
    EXPECT_EQ(access.GetDWord(u"Number"), 0x12345678u);
    EXPECT_EQ(access.GetString(u"Text"), u"Blocks");
    EXPECT_EQ(access.GetString(u"Expand"), u"Blocks");
    EXPECT_EQ(access.GetString(u"Missing"), u"");
    EXPECT_EQ(access.GetDWord(u"Missing"), 0u);
    // A number is not a string.
    EXPECT_EQ(access.GetString(u"Number"), u"");
    access.Close();
    EXPECT_FALSE(access.IsOpen());
    // Number still exists in the registry, so the 0 comes from the closed handle.
    EXPECT_EQ(access.GetDWord(u"Number"), 0u);
}

TEST_F(RegistryAccessTest, DWordComesFromTheFirstFourBytesOfAnyType) {
    // One value is longer than a DWORD and one is shorter, to test both sides of the four-byte
    // limit.
    const BYTE eight[8] = {0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB, 0xCC, 0xDD};
    const BYTE three[3] = {0x01, 0x02, 0x03};
    Put(u"", u"Binary", REG_BINARY, eight, sizeof eight);
    Put(u"", u"Short", REG_BINARY, three, sizeof three);
    CNwUiRegistryAccess access(HKEY_CURRENT_USER, kPath);
    ASSERT_TRUE(access.IsOpen());
    // The first byte is the lowest, and the bytes from 0xAA on are ignored.
    EXPECT_EQ(access.GetDWord(u"Binary"), 0x04030201u);
    // Three bytes aren't padded to a number; the result is the same 0 as for a missing value.
    EXPECT_EQ(access.GetDWord(u"Short"), 0u);
}

TEST_F(RegistryAccessTest, StringWithoutTerminatorReadsWhole) {
    const char16_t text[] = u"Last Location";
    // Without the null, and with an odd trailing byte as a damaged value might have.
    std::vector<BYTE> odd(sizeof text - sizeof(char16_t) + 1, 0x41);
    // The text is 13 characters, or 26 bytes, in a 27-byte buffer, so the last 0x41 stays as the
    // odd byte.
    std::memcpy(odd.data(), text, sizeof text - sizeof(char16_t));
    Put(u"", u"Bare", REG_SZ, text, sizeof text - sizeof(char16_t));
    Put(u"", u"Odd", REG_SZ, odd.data(), static_cast<DWORD>(odd.size()));
    const char16_t two[] = u"First\0Second";
    // The size covers both words and both nulls, so the stored value really goes on past the first
    // null.
    Put(u"", u"Embedded", REG_SZ, two, sizeof two);
    CNwUiRegistryAccess access(HKEY_CURRENT_USER, kPath);
    EXPECT_EQ(access.GetString(u"Bare"), u"Last Location");
    EXPECT_EQ(access.GetString(u"Odd"), u"Last Location");
    EXPECT_EQ(access.GetString(u"Embedded"), u"First");
}

TEST_F(RegistryAccessTest, EnumeratesSubkeysInRegistryOrderUntilFalse) {
    for (LPCWSTR name : {u"Entry2", u"Entry10", u"entry1", u"Entry3"})
        PutKey(name);
    CNwUiRegistryAccess access(HKEY_CURRENT_USER, kPath);
    std::vector<std::u16string> names;
    std::u16string name;
    for (DWORD i = 0; access.EnumKeyNames(i, name); ++i)
        names.push_back(name);
    // The order ignores case and creation order and compares character by character: "Entry10"
    // precedes "Entry2" because '1' sorts before '2'.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"entry1", u"Entry10", u"Entry2", u"Entry3"}));
    EXPECT_FALSE(access.EnumKeyNames(4, name));
    // The failed call left the name from the loop's last successful one.
    EXPECT_EQ(name, u"Entry3");
}

TEST_F(RegistryAccessTest, WriteAccessCreatesKeyAndRoundTrips) {
    // Neither the entry nor its parent exists yet, so opening has to create the whole path.
    std::u16string path = std::u16string(kPath) + u"\\VCT Today\\Entry1";
    {
        // The inner block closes the writing handle before the key is opened again for reading.
        CNwUiRegistryWriteAccess write(HKEY_CURRENT_USER, path.c_str());
        ASSERT_TRUE(write.IsOpen());
        EXPECT_TRUE(write.SetString(u"Context Type", u"Blocks"));
        EXPECT_TRUE(write.SetString(u"Context Name", u""));
        // A write access can also read, through the getters it shares with the read access.
        EXPECT_EQ(write.GetString(u"Context Type"), u"Blocks");
    }
    CNwUiRegistryAccess read(HKEY_CURRENT_USER, path.c_str());
    ASSERT_TRUE(read.IsOpen());
    EXPECT_EQ(read.GetString(u"Context Type"), u"Blocks");
    // Stored as REG_SZ with its terminating null.
    DWORD type = 0, size = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueExW(key, u"Context Type", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, REG_SZ);
    // Six characters and the null make 14 bytes.
    EXPECT_EQ(size, sizeof(u"Blocks"));
}

TEST_F(RegistryAccessTest, ReadOnlyOpenedAccessRefusesSetString) {
    const char16_t text[] = u"Before";
    // The value must exist first: its unchanged text later proves that the refused write did
    // nothing.
    Put(u"", u"Text", REG_SZ, text, sizeof text);
    CNwUiRegistryWriteAccess write;
    // The access rights passed to Open replace the usual ones, so the key opens but can't be
    // written.
    ASSERT_TRUE(write.Open(HKEY_CURRENT_USER, kPath, KEY_READ));
    EXPECT_FALSE(write.SetString(u"Text", u"After"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(write.GetString(u"Text"), u"Before");

    // Never opened, so SetString must fail on its own check before it reaches the registry.
    CNwUiRegistryWriteAccess closed;
    EXPECT_FALSE(closed.SetString(u"Text", u"After"));
}

TEST_F(RegistryAccessTest, DeleteAllKeysKeepsTheKeyAndItsValues) {
    const char16_t text[] = u"Profile";
    Put(u"", u"Own", REG_SZ, text, sizeof text);
    // The last name also creates Deep in between, giving Entry2 a nested tree to remove.
    for (LPCWSTR name : {u"Entry1", u"Entry2", u"Entry10", u"Entry2\\Deep\\Deeper"})
        PutKey(name);

    // Opening for deletion must not create the key, and deleting through the closed access must
    // report failure.
    CNwUiRegistryDeleteAccess missing(HKEY_CURRENT_USER, u"Software\\Nothing");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.DeleteAllKeys());

    CNwUiRegistryDeleteAccess remove(HKEY_CURRENT_USER, kPath);
    ASSERT_TRUE(remove.IsOpen());
    EXPECT_TRUE(remove.DeleteAllKeys());
    std::u16string name;
    // No subkey is left at index 0, while the key itself and its own value survive below.
    EXPECT_FALSE(remove.EnumKeyNames(0, name));
    EXPECT_TRUE(KeyExists(kPath));
    EXPECT_FALSE(KeyExists(std::u16string(kPath) + u"\\Entry2\\Deep"));
    EXPECT_EQ(remove.GetString(u"Own"), u"Profile");
    // Nothing left to delete is still success.
    EXPECT_TRUE(remove.DeleteAllKeys());
}

}  // namespace
