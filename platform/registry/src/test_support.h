// Shared by the registry's tests: a temporary folder per test, hives of their own in it, and
// small helpers that read and write through the Reg* calls.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "testing/temp_folder.h"

namespace registry::testing {

using TempFolder = contora::testing::TempFolder;

// Every test of this fixture starts with two empty hives of its own.
class HiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion returns from SetUp, so the hives are never pointed at paths built from
        // a folder that was not made.
        ASSERT_FALSE(m_folder.Path().string().empty());
        ConfigureHives(MachinePath(), UserPath());
    }
    // Closes the hives before the folder goes.
    void TearDown() override { ConfigureHives(MachinePath(), UserPath()); }

    std::string MachinePath() const { return m_folder.File("machine.db").string(); }
    std::string UserPath() const { return m_folder.File("user.db").string(); }

    // Destroyed with the fixture object, which is after TearDown has run.
    TempFolder m_folder;
};

// Writes each unit low byte first whatever the host's byte order: u"A" gives 41 00, and 00 00
// follows when terminated. Pass false to store a string without its terminator.
inline std::vector<BYTE> Utf16Bytes(std::u16string_view text, bool terminated = true) {
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminated) {
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

// Creates the key and sets one value in it.
inline LONG SetValue(HKEY root, const char16_t* key, const char16_t* name, DWORD type,
                     const std::vector<BYTE>& data) {
    HKEY handle = nullptr;
    // An existing key is opened instead, so repeated calls can add several values to one key.
    LONG error = RegCreateKeyExW(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                 &handle, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    // The result is kept until the handle is closed, so a failed write does not leak the handle.
    error = RegSetValueExW(handle, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
    return error;
}

inline LONG SetString(HKEY root, const char16_t* key, const char16_t* name,
                      std::u16string_view text) {
    return SetValue(root, key, name, REG_SZ, Utf16Bytes(text));
}

inline LONG SetDword(HKEY root, const char16_t* key, const char16_t* name, DWORD value) {
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    return SetValue(root, key, name, REG_DWORD,
                    {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)});
}

// The type and data mean something only when error is ERROR_SUCCESS.
struct ReadResult {
    LONG error = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Opens the key, reads the value and closes the key again. A failure at any step ends up in the
// result's error, so a test can check for a missing key or value.
inline ReadResult ReadValue(HKEY root, const char16_t* key, const char16_t* name) {
    ReadResult result;
    HKEY handle = nullptr;
    result.error = RegOpenKeyExW(root, key, 0, KEY_READ, &handle);
    if (result.error != ERROR_SUCCESS)
        return result;
    DWORD size = 0;
    // With no data buffer the call only reports the type and the size in bytes, which sizes the
    // buffer for the second call.
    result.error = RegQueryValueExW(handle, name, nullptr, &result.type, nullptr, &size);
    if (result.error == ERROR_SUCCESS) {
        result.data.resize(size);
        result.error =
            RegQueryValueExW(handle, name, nullptr, &result.type, result.data.data(), &size);
    }
    RegCloseKey(handle);
    return result;
}

// The string a REG_SZ holds, without its terminator; "<error N>" when it cannot be read.
inline std::u16string ReadString(HKEY root, const char16_t* key, const char16_t* name) {
    ReadResult result = ReadValue(root, key, name);
    // The error becomes part of the text, so a failed comparison in a test shows the code.
    if (result.error != ERROR_SUCCESS)
        return u"<error " + base::Utf8ToUtf16(std::to_string(result.error)) + u">";
    std::u16string text;
    // Joins byte pairs low byte first, the reverse of Utf16Bytes. The bound i + 1 leaves out an
    // odd last byte: 5 bytes give 2 units.
    for (std::size_t i = 0; i + 1 < result.data.size(); i += 2)
        text.push_back(static_cast<char16_t>(result.data[i] | (result.data[i + 1] << 8)));
    // Drops every trailing null, so data stored with no terminator, one or several reads back the
    // same.
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

// Two lowercase digits per byte, high half first, with no separators: the bytes 0a ff give "0aff".
inline std::string Hex(const std::vector<BYTE>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : data) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// Every key below key (in enumeration order) with its values (in enumeration order), types
// and data, one per line: two trees are the same exactly when their dumps are.
inline void DumpInto(HKEY key, const std::string& path, std::string* out) {
    *out += "[" + path + "]\n";
    // This array is on the stack and DumpInto recurses, so each level of key depth takes another
    // 16384 characters of it.
    WCHAR name[16384];
    std::vector<BYTE> data(1 << 16);
    for (DWORD index = 0;; ++index) {
        // Both sizes go in as capacities and come back as lengths used, so they are set again for
        // every value.
        DWORD name_size = 16384, data_size = static_cast<DWORD>(data.size()), type = 0;
        LONG error =
            RegEnumValueW(key, index, name, &name_size, nullptr, &type, data.data(), &data_size);
        // Running out of items is the normal end. Another error is written into the dump, where a
        // comparison will show it, and ends the values; the subkeys are still listed.
        if (error != ERROR_SUCCESS) {
            if (error != ERROR_NO_MORE_ITEMS)
                *out += "<enum values failed " + std::to_string(error) + ">\n";
            break;
        }
        *out += "  \"" + base::Utf16ToUtf8(std::u16string_view(name, name_size)) + "\" " +
                std::to_string(type) + " " +
                Hex(std::vector<BYTE>(data.begin(), data.begin() + data_size)) + "\n";
    }
    for (DWORD index = 0;; ++index) {
        DWORD name_size = 16384;
        LONG error =
            RegEnumKeyExW(key, index, name, &name_size, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS) {
            if (error != ERROR_NO_MORE_ITEMS)
                *out += "<enum keys failed " + std::to_string(error) + ">\n";
            break;
        }
        // Copied out because the recursion needs a terminated string to open and the name again
        // for the path.
        std::u16string child(name, name_size);
        HKEY handle = nullptr;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
            *out += "<open failed>\n";
            // A child that cannot be opened leaves a mark, and its siblings are still dumped.
            continue;
        }
        // The handle stays open while everything below the child is dumped, so one handle is open
        // per level.
        DumpInto(handle, path + "\\" + base::Utf16ToUtf8(child), out);
        RegCloseKey(handle);
    }
}

// The header lines start with the key text as passed, so dumps meant to be compared should be
// taken with the same text. A key that cannot be opened, for whatever reason, gives "<missing>".
inline std::string Dump(HKEY root, const char16_t* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<missing>";
    std::string out;
    DumpInto(handle, base::Utf16ToUtf8(key), &out);
    RegCloseKey(handle);
    return out;
}

inline mode_t FileMode(const std::string& path) {
    struct stat st;
    // The mask removes the file type and keeps the permission, set-id and sticky bits: 0100600
    // becomes 0600. A failed stat gives 0, the same as a file with no permissions.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace registry::testing
