// The Reg* calls against real hive files: the Windows behaviour callers rely on.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/time.h"
#include "registry/registry.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::Dump;
using testing::HiveTest;
using testing::ReadString;
using testing::ReadValue;
using testing::SetDword;
using testing::SetString;
using testing::SetValue;
using testing::Utf16Bytes;

// Pins down the results, sizes and error codes of the Reg* calls by making real calls on the two
// hives and comparing what comes back. The helpers create or open a key and hand over a handle
// that the test must close, or list names by raising an index until the items run out. Most steps
// build on the state left by the ones before, so their order matters within a test. Where one rule
// has several variants, a table of cases is run in a loop, and SCOPED_TRACE names the failing row.
class RegistryApi : public HiveTest {
protected:
    // A failure is recorded but does not stop the test, as gtest's ASSERT macros cannot be used in
    // a function that returns a value. The caller then gets a null handle.
    HKEY Create(HKEY root, const char16_t* path, REGSAM access = KEY_ALL_ACCESS,
                DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Checks success itself, so tests also call it merely to show that a path can be opened with
    // the given access.
    HKEY Open(HKEY root, const char16_t* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(root, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }
    // The key must not change during the listing, because an index names a position and not a
    // particular subkey.
    std::vector<std::u16string> SubkeyNames(HKEY key) {
        std::vector<std::u16string> names;
        // Room for the longest key name of 255 characters and its null.
        WCHAR name[256];
        for (DWORD index = 0;; ++index) {
            // Set again on each pass, since the call replaces it with the length of the name it
            // returned.
            DWORD size = 256;
            LONG error = RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (error != ERROR_SUCCESS) {
                // Running out of items is the only proper end. Another error fails the test but
                // still leaves the loop, so it cannot spin forever.
                EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
                break;
            }
            // The returned size leaves out the null, so it is exactly the length of the name.
            names.emplace_back(name, size);
        }
        return names;
    }
    // Value names may be far longer than this buffer. One of 256 characters or more would come
    // back as ERROR_MORE_DATA and fail the check below.
    std::vector<std::u16string> ValueNames(HKEY key) {
        std::vector<std::u16string> names;
        WCHAR name[256];
        for (DWORD index = 0;; ++index) {
            DWORD size = 256;
            LONG error = RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (error != ERROR_SUCCESS) {
                EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
                break;
            }
            // The default value shows up here as an empty string, with a size of 0.
            names.emplace_back(name, size);
        }
        return names;
    }
};

// The disposition speaks for the whole path: it says created if at least one key on the way had to
// be made.
TEST_F(RegistryApi, CreateMakesIntermediateKeysAndReportsTheDisposition) {
    DWORD disposition = 0;
    HKEY key =
        Create(HKEY_CURRENT_USER, u"Software\\Nordwick\\Vrelion\\R1", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    key =
        Create(HKEY_CURRENT_USER, u"Software\\Nordwick\\Vrelion\\R1", KEY_ALL_ACCESS, &disposition);
    // The second call finds the whole path in its first, reading pass and creates nothing.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    key = Open(HKEY_CURRENT_USER, u"Software\\Nordwick", KEY_READ);
    // The keys made on the way are ordinary ones, and the repeated create has not added a second
    // entry.
    EXPECT_EQ(SubkeyNames(key), std::vector<std::u16string>{u"Vrelion"});
    RegCloseKey(key);
    // The machine hive is another file: nothing of this is there.
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Nordwick", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(RegistryApi, QueryValueFollowsTheBufferRules) {
    // "abc" stored without a terminating null, as the palette writes its strings.
    ASSERT_EQ(
        SetValue(HKEY_CURRENT_USER, u"Software\\T", u"Text", REG_SZ, Utf16Bytes(u"abc", false)),
        ERROR_SUCCESS);
    // KEY_READ is enough for the whole test, as only queries follow.
    HKEY key = Open(HKEY_CURRENT_USER, u"Software\\T", KEY_READ);
    // The stored text is 3 characters of 2 bytes, so 6 is the size that must be reported in each
    // row, whether or not the data fitted.
    struct Case {
        const char* what;
        bool with_buffer;
        DWORD buffer_size;
        LONG error;
        DWORD size_after;
        bool data_written;
    } cases[] = {
        {"exact buffer", true, 6, ERROR_SUCCESS, 6, true},
        {"large buffer", true, 2048, ERROR_SUCCESS, 6, true},
        {"one byte short", true, 5, ERROR_MORE_DATA, 6, false},
        {"empty buffer", true, 0, ERROR_MORE_DATA, 6, false},
        {"size only", false, 0, ERROR_SUCCESS, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The filler makes stray writes visible: a byte still at 0xCC was not touched by the call.
        std::vector<BYTE> buffer(2048, 0xCC);
        DWORD size = c.buffer_size, type = 0;
        EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, &type,
                                   c.with_buffer ? buffer.data() : nullptr, &size),
                  c.error);
        EXPECT_EQ(size, c.size_after);
        // The type arrives even in the rows that end in ERROR_MORE_DATA.
        EXPECT_EQ(type, REG_SZ);
        if (c.data_written) {
            EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 6),
                      Utf16Bytes(u"abc", false));
            // No terminator was added: the bytes after the data are untouched.
            EXPECT_EQ(buffer[6], 0xCC);
            EXPECT_EQ(buffer[7], 0xCC);
        } else {
            // A buffer that is too small gets nothing at all, not a part of the data.
            EXPECT_EQ(buffer[0], 0xCC);
        }
    }
    BYTE byte = 0;
    // A buffer without a size is refused before the value is looked up, since its length is
    // unknown.
    EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, &byte, nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    // The key exists, so a miss is reported as a missing value and not as a deleted key.
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryApi, TheDefaultValueIsTheUnnamedOne) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{X}\\InprocServer32");
    DWORD size = 0;
    // A new key has no default value until one is set; asking for it is an ordinary miss.
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    std::vector<BYTE> path = Utf16Bytes(u"/opt/vrelion/VrCtDwg.vrx");
    // Written here under a null name and read back below under both an empty and a null one, which
    // must all reach the same value.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, path.data(), static_cast<DWORD>(path.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{X}\\InprocServer32", u""),
              u"/opt/vrelion/VrCtDwg.vrx");
    // HKEY_CLASSES_ROOT is the same key seen from another root.
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32", nullptr),
              u"/opt/vrelion/VrCtDwg.vrx");
    std::vector<std::u16string> names = ValueNames(key);
    // In a listing the default value takes a place like the others, under the empty name.
    EXPECT_EQ(names, std::vector<std::u16string>{u""});
    RegCloseKey(key);
}

TEST_F(RegistryApi, HandlesDoOnlyWhatTheirAccessAllows) {
    // The subkey gives the create and enumerate steps below something that already exists.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\A\\Sub"));
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\A", u"N", 1), ERROR_SUCCESS);
    const DWORD one = 1;
    const BYTE* data = reinterpret_cast<const BYTE*>(&one);
    // Each row holds the code that each kind of call must return for a handle opened with that
    // access.
    struct Case {
        const char* what;
        REGSAM access;
        LONG set, remove, create, query, enumerate;
    } cases[] = {
        {"KEY_READ", KEY_READ, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED,
         ERROR_SUCCESS, ERROR_SUCCESS},
        {"KEY_WRITE", KEY_WRITE, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED,
         ERROR_ACCESS_DENIED},
        {"KEY_QUERY_VALUE", KEY_QUERY_VALUE, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED,
         ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {"KEY_ALL_ACCESS", KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS,
         ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each row through another handle, because the rows that may delete it do
        // so.
        ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\A", u"Doomed", 1), ERROR_SUCCESS);
        HKEY key = Open(HKEY_CURRENT_USER, u"Software\\A", c.access);
        // Writes the number the value already has, so the check after the loop holds for the rows
        // that may write as well.
        EXPECT_EQ(RegSetValueExW(key, u"N", 0, REG_DWORD, data, 4), c.set);
        EXPECT_EQ(RegDeleteValueW(key, u"Doomed"), c.remove);
        HKEY created = nullptr;
        // The key does not exist at this point, so the call gets to the creating pass, where
        // KEY_CREATE_SUB_KEY is demanded.
        EXPECT_EQ(RegCreateKeyExW(key, u"New", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                                  nullptr, &created, nullptr),
                  c.create);
        // A refused create leaves the handle null, and then there is nothing to close.
        if (created)
            RegCloseKey(created);
        // Without this the next row would find the key there and succeed without the right to
        // create. The result is ignored, as refused rows have made no key.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\A\\New");
        // Opening an existing subkey needs nothing of the parent handle.
        HKEY existing = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key, u"Sub", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                                  nullptr, &existing, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(existing);
        DWORD size = 4;
        DWORD value = 0;
        // KEY_WRITE is the row that fails here, because it does not include the right to read
        // values.
        EXPECT_EQ(
            RegQueryValueExW(key, u"N", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            c.query);
        WCHAR name[16];
        DWORD name_size = 16;
        // KEY_QUERY_VALUE alone does not allow listing subkeys, though KEY_READ, which includes
        // both rights, does.
        EXPECT_EQ(RegEnumKeyExW(key, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
                  c.enumerate);
        RegCloseKey(key);
    }
    // The value a refused write tried to change is as it was.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\A", u"N").data,
              (std::vector<BYTE>{1, 0, 0, 0}));
}

// The subkeys are created out of order on purpose, so that the listing cannot be right by chance.
TEST_F(RegistryApi, SubkeysListInCaseInsensitiveNameOrder) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Today");
    for (const char16_t* name : {u"Entry2", u"entry10", u"ärger", u"B", u"Entry1", u"a"})
        RegCloseKey(Create(key, name));
    // Names compare character by character and not as numbers, so "entry10" comes before "Entry2".
    // The "ä" sorts behind the plain letters.
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::u16string>{u"a", u"B", u"Entry1", u"entry10",
                                                             u"Entry2", u"ärger"}));
    // A name buffer without room for the null is too small.
    WCHAR name[8];
    DWORD size = 6;  // "Entry1" has six characters
    // Index 2 is "Entry1" in the sorted list. Six characters and the null need 7, so a size of 6
    // falls one short.
    EXPECT_EQ(RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    size = 7;
    EXPECT_EQ(RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The size went in as 7 with the null and comes out as 6 without it.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::u16string(name), u"Entry1");
    size = 8;
    // Six subkeys have the indexes 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExW(key, 6, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

// Unlike subkeys, values are not sorted, and these names would come out differently in any
// alphabetical order.
TEST_F(RegistryApi, ValuesListInCreationOrderAndCanBeDeletedWhileListing) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\History");
    for (const char16_t* name : {u"Length", u"3", u"1", u"2", u"Zeta", u"alpha"})
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    // Overwriting keeps a value's place (and the case of its name).
    const BYTE data[2] = {'x', 0};
    // Matches the existing "Zeta" despite the capitals, so the listing must still show six values
    // with the first spelling.
    ASSERT_EQ(RegSetValueExW(key, u"ZETA", 0, REG_SZ, data, 2), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key),
              (std::vector<std::u16string>{u"Length", u"3", u"1", u"2", u"Zeta", u"alpha"}));

    // Clear everything but "Length", restarting at index 0 after each deletion.
    WCHAR name[64];
    DWORD index = 0;
    // "Length" at index 0 is passed over and the value at 1 is deleted, over and over, until index
    // 1 finds nothing and the loop ends.
    for (;;) {
        DWORD size = 64;
        LONG error = RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(error, ERROR_SUCCESS);
        if (std::u16string(name) == u"Length") {
            ++index;
            continue;
        }
        // The enumerated name goes straight back in as the name to delete, which works because the
        // buffer is null-terminated.
        ASSERT_EQ(RegDeleteValueW(key, name), ERROR_SUCCESS);
        // Deleting moves the later values down by one, so going on with a higher index would skip
        // some of them.
        index = 0;
    }
    EXPECT_EQ(ValueNames(key), std::vector<std::u16string>{u"Length"});

    // RegEnumValueW's own buffer rules: name first, then data.
    std::vector<BYTE> text = Utf16Bytes(u"0123456789");
    // Only "Length" is left before this, so the new value is at index 1.
    ASSERT_EQ(RegSetValueExW(key, u"Long", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())),
              ERROR_SUCCESS);
    DWORD name_size = 4, data_size = 4;
    BYTE buffer[64];
    // "Long" needs 5 with its null. With 4 the call already fails on the name, whatever the data
    // buffer holds.
    EXPECT_EQ(RegEnumValueW(key, 1, name, &name_size, nullptr, nullptr, buffer, &data_size),
              ERROR_MORE_DATA);
    name_size = 5;
    data_size = 4;
    DWORD type = 0;
    // Now the name fits but the data does not. Both report the same code, so the sizes have to
    // tell the two cases apart.
    EXPECT_EQ(RegEnumValueW(key, 1, name, &name_size, nullptr, &type, buffer, &data_size),
              ERROR_MORE_DATA);
    // Ten digits and the terminating null make 11 characters of 2 bytes.
    EXPECT_EQ(data_size, 22u);
    // The name was delivered before the data failed, so its size is already the length without the
    // null.
    EXPECT_EQ(name_size, 4u);
    // Both sizes were overwritten by the last call and have to be set again before the retry.
    name_size = 5;
    data_size = 64;
    EXPECT_EQ(RegEnumValueW(key, 1, name, &name_size, nullptr, &type, buffer, &data_size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + data_size), text);
    RegCloseKey(key);
}

TEST_F(RegistryApi, NamesIgnoreCaseAndKeepIt) {
    // The capital "Ä" shows that ignoring case goes beyond the ASCII letters.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Nordwick\\Ärger"));
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\Nordwick", u"LangAbbrev", u"enu"),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"SOFTWARE\\nordwick", u"langabbrev"), u"enu");
    // Opening is the whole check here; Open fails the test if the lowercase "ä" does not match.
    HKEY key = Open(HKEY_CURRENT_USER, u"software\\NORDWICK\\ärger", KEY_READ);
    RegCloseKey(key);
    key = Open(HKEY_CURRENT_USER, u"software\\NORDWICK", KEY_READ);
    // The listing gives back the spelling used at creation, not the one used to open the key.
    EXPECT_EQ(SubkeyNames(key), std::vector<std::u16string>{u"Ärger"});
    EXPECT_EQ(ValueNames(key), std::vector<std::u16string>{u"LangAbbrev"});
    RegCloseKey(key);
    // Creating it again in other letters finds the same key.
    DWORD disposition = 0;
    RegCloseKey(Create(HKEY_CURRENT_USER, u"SOFTWARE\\NORDWICK\\ÄRGER", KEY_READ, &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryApi, AHandleToADeletedKeyReportsKeyDeleted) {
    // Kept open while its key is deleted from above through another handle.
    HKEY stale = Create(HKEY_CURRENT_USER, u"Software\\Gone\\Child");
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\Gone\\Child", u"N", 7), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Gone"), ERROR_SUCCESS);
    // A new key of the same name is another key: the old handle stays dead.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Gone\\Child"));

    DWORD size = 4, value = 0, count = 0;
    WCHAR name[16];
    DWORD name_size = 16;
    HKEY sub = nullptr;
    const BYTE data[4] = {};
    // The lookup misses, and only then is the key itself checked. Without that second look the
    // answer would be ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(
        RegQueryValueExW(stale, u"N", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_KEY_DELETED);
    // A write checks the key before it does anything, so nothing is stored for a key that is gone.
    EXPECT_EQ(RegSetValueExW(stale, u"N", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyExW(stale, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueW(stale, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    // The reading pass must stop on the deleted parent. Taken for a plain miss, it would lead on
    // to creating a subkey below nothing.
    EXPECT_EQ(RegCreateKeyExW(stale, u"X", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                              &sub, nullptr),
              ERROR_KEY_DELETED);
    // With no subkey there is nothing to look up, so this succeeds wrongly unless the handle's own
    // key is checked first.
    EXPECT_EQ(RegOpenKeyExW(stale, nullptr, 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyW(stale, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueW(stale, u"N"), ERROR_KEY_DELETED);
    // The handle outlives its key: it still has to be closed, and that works once.
    EXPECT_EQ(RegCloseKey(stale), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(stale), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryApi, DeletingAKeyWithSubkeysNeedsDeleteTree) {
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\P\\History\\Deep"));
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\P", u"Keep", 1), ERROR_SUCCESS);
    // "Deep" is still below it, and this call deletes only keys without subkeys.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\P\\History"), ERROR_ACCESS_DENIED);
    // The refusal must leave the key and its subkey both in place.
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\P\\History"),
              "[Software\\P\\History]\n[Software\\P\\History\\Deep]\n");
    // Going from the bottom up works, as each key has no subkeys left by the time its turn comes.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\P\\History\\Deep"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\P\\History\\Deep"),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\P\\History"), ERROR_SUCCESS);

    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\P\\A\\B\\C"));
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\P\\A\\B", u"N", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\P\\A"), ERROR_SUCCESS);
    // Once the tree is gone, a second delete reports a missing key and does not pass as a success.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\P\\A"), ERROR_FILE_NOT_FOUND);
    // With no subkey, the tree below the handle goes and the key itself stays.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\P\\B\\C"));
    HKEY p = Open(HKEY_CURRENT_USER, u"Software\\P", KEY_ALL_ACCESS);
    // The value "Keep" has to go too, so the dump below shows nothing but the key's own line.
    EXPECT_EQ(RegDeleteTreeW(p, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\P"), "[Software\\P]\n");
    RegCloseKey(p);
    // The roots themselves cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryApi, QueryInfoCountsAndMeasures) {
    FILETIME before, after, written;
    // Taken before the first and after the last change, so the key's write time must lie between
    // the two.
    GetSystemTimeAsFileTime(&before);
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Info");
    RegCloseKey(Create(key, u"Short"));
    RegCloseKey(Create(key, u"ALongerName"));
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\Info", u"V", u"0123456789"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\Info", u"Value", 1), ERROR_SUCCESS);
    GetSystemTimeAsFileTime(&after);
    DWORD subkeys = 0, longest_subkey = 0, values = 0, longest_name = 0, longest_data = 0;
    // Filled beforehand, so the checks below show that the call really empties the class and its
    // size.
    WCHAR class_name[8] = u"x";
    DWORD class_size = 8;
    // The outputs passed as null are not wanted, and the call has to skip them.
    ASSERT_EQ(RegQueryInfoKeyW(key, class_name, &class_size, nullptr, &subkeys, &longest_subkey,
                               nullptr, &values, &longest_name, &longest_data, nullptr, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // The length of "ALongerName" in characters, without the null.
    EXPECT_EQ(longest_subkey, 11u);
    EXPECT_EQ(values, 2u);
    // The length of "Value", which is longer than "V". The longest data belongs to the other
    // value, so the two maxima are independent.
    EXPECT_EQ(longest_name, 5u);
    // Data is measured in bytes: 11 characters with the null, 2 bytes each.
    EXPECT_EQ(longest_data, 22u);
    EXPECT_EQ(class_size, 0u);
    EXPECT_EQ(class_name[0], u'\0');
    // CompareFileTime gives 0 or less when the first time is not later. Equality is allowed, as
    // the clock may not move between the calls.
    EXPECT_LE(CompareFileTime(&before, &written), 0);
    EXPECT_LE(CompareFileTime(&written, &after), 0);
    RegCloseKey(key);
}

TEST_F(RegistryApi, ValuesKeepTheirTypeAndBytes) {
    // Includes empty data, a type number without a name, and a multi-string whose length of 5 is
    // given outright so that its inner nulls are kept.
    struct Case {
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        {REG_NONE, {}},
        {REG_SZ, Utf16Bytes(u"plain")},
        {REG_EXPAND_SZ, Utf16Bytes(u"%TEMP%\\x")},
        {REG_BINARY, {0, 1, 2, 0xFF}},
        {REG_DWORD, {0x2A, 0, 0, 0}},
        {REG_DWORD, {1, 2}},  // a short dword is kept as it was written
        {REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0bc\0", 5))},
        {REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0x1234, {9, 9}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbers the values v0 to v8, so each case has its own value and cannot pass on data left
        // by another.
        std::u16string name = u"v" + base::Utf8ToUtf16(std::to_string(n++));
        ASSERT_EQ(SetValue(HKEY_LOCAL_MACHINE, u"Software\\Types", name.c_str(), c.type, c.data),
                  ERROR_SUCCESS);
        testing::ReadResult read = ReadValue(HKEY_LOCAL_MACHINE, u"Software\\Types", name.c_str());
        EXPECT_EQ(read.error, ERROR_SUCCESS);
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.data, c.data);
    }
}

TEST_F(RegistryApi, ClassesRootIsTheMachineHivesSoftwareClasses) {
    // Written through one root and looked for through the other below.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, u".dwg"));
    HKEY key = Open(HKEY_LOCAL_MACHINE, u"Software\\Classes", KEY_READ);
    EXPECT_EQ(SubkeyNames(key), std::vector<std::u16string>{u".dwg"});
    RegCloseKey(key);
    // Even after the whole Software tree is gone, a write through HKEY_CLASSES_ROOT works.
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software"), ERROR_SUCCESS);
    HKEY missing = nullptr;
    // A read does not put the missing keys back; it reports that the path is not there.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".dwg", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    // The write first recreates Software and Classes and then the path below them.
    ASSERT_EQ(SetString(HKEY_CLASSES_ROOT, u"CLSID\\{Y}", u"", u"y"), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{Y}", u""), u"y");
}

TEST_F(RegistryApi, BadHandlesPathsAndOptionsAreRefused) {
    HKEY key = nullptr;
    // A number that was never handed out as a handle.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
    EXPECT_EQ(RegOpenKeyExW(bogus, u"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    // The leading backslash makes the first name empty.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ, nullptr, &key, nullptr),
              ERROR_BAD_PATHNAME);
    // Escaped, this is a, two backslashes and b, which leaves an empty name in the middle.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\\\b", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ, nullptr, &key, nullptr),
              ERROR_BAD_PATHNAME);
    // Only non-volatile keys can be created, so the option is refused before the path is looked
    // at.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"v", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ,
                              nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    // One character over the limit of 255 for a single name.
    std::u16string too_long(256, u'k');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, too_long.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    // Each refused call left the handle null, so a caller cannot mistake an old value for an open
    // key.
    EXPECT_EQ(key, nullptr);
    // A trailing backslash is harmless.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Reconfiguring closes every handle.
    key = Open(HKEY_CURRENT_USER, u"Software", KEY_READ);
    // The paths are the same as before, which shows that it is the call itself that ends the
    // handles, not a change of file.
    ConfigureHives(MachinePath(), UserPath());
    DWORD count = 0;
    // The handle is unknown now, which differs from ERROR_KEY_DELETED, where the handle is good
    // but its key is gone. It needs no closing.
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace registry
