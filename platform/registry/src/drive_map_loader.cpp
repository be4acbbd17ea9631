/*
 * Builds a drive map from the subkeys of one key in the machine hive. The loader opens that key,
 * walks its subkeys and passes each name to ReadEntry, which fetches raw values through Read,
 * checks them and either fills one mapping or gives the reason through Skip. A wrong entry costs
 * only itself. The collected mappings replace the current map in a single call at the end, so a
 * run that finds nothing valid changes nothing.
 */
#include "registry/drive_map_loader.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "fs/drive_map.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"

namespace registry {

namespace {

constexpr char16_t kDriveMapKey[] = u"System\\Vrelion\\DriveMap";

struct RawValue {
    LONG error = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Asks for the size first, then reads into a buffer of that size. If the value grew in between,
// ERROR_MORE_DATA comes back with the new size and the loop tries again; any other error ends it
// and stays in the result.
RawValue Read(HKEY key, const char16_t* name) {
    RawValue value;
    DWORD size = 0;
    value.error = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    while (value.error == ERROR_SUCCESS || value.error == ERROR_MORE_DATA) {
        value.data.resize(size);
        value.error = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
        if (value.error == ERROR_SUCCESS) {
            value.data.resize(size);
            break;
        }
    }
    return value;
}

// String data, with or without its terminating null.
std::u16string AsString(const RawValue& value) {
    std::u16string text;
    // Joins byte pairs low byte first, so 43 00 3A 00 becomes "C:"; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2)
        text.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

void Skip(std::u16string_view name, const std::string& why) {
    std::fprintf(stderr, "registry: drive map entry HKEY_LOCAL_MACHINE\\%s\\%s skipped: %s\n",
                 base::Utf16ToUtf8(kDriveMapKey).c_str(), base::Utf16ToUtf8(name).c_str(),
                 why.c_str());
}

// One entry; answers false (after saying why) for a wrong one.
bool ReadEntry(HKEY drives, const std::u16string& name, fs::DriveMapping* mapping) {
    if (name.size() != 1 ||
        !((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'))) {
        Skip(name, "the key name is not a drive letter");
        return false;
    }
    ScopedKey drive;
    if (LONG error = RegOpenKeyExW(drives, name.c_str(), 0, KEY_READ, drive.Receive());
        error != ERROR_SUCCESS) {
        Skip(name, "the key cannot be opened");
        return false;
    }
    mapping->letter = name[0] >= u'a' ? static_cast<WCHAR>(name[0] - u'a' + u'A') : name[0];

    RawValue root = Read(drive.get(), u"Root");
    if (root.error != ERROR_SUCCESS || root.type != REG_SZ) {
        Skip(name, "\"Root\" is missing or not a REG_SZ string");
        return false;
    }
    std::string host_root = base::Utf16ToUtf8(AsString(root));
    if (host_root.empty() || host_root[0] != '/') {
        Skip(name, "\"Root\" (\"" + host_root + "\") is not an absolute path");
        return false;
    }
    // "/srv/share/" becomes "/srv/share", while the root folder "/" keeps its only slash because
    // of the size check.
    while (host_root.size() > 1 && host_root.back() == '/')
        host_root.pop_back();
    mapping->host_root = host_root;

    RawValue type = Read(drive.get(), u"Type");
    if (type.error == ERROR_SUCCESS) {
        if (type.type != REG_DWORD || type.data.size() != 4) {
            Skip(name, "\"Type\" is not a REG_DWORD");
            return false;
        }
        // Little-endian: 04 00 00 00 gives 4. The top byte is widened to DWORD before the shift,
        // since as an int it could reach the sign bit.
        DWORD value = type.data[0] | (type.data[1] << 8) | (type.data[2] << 16) |
                      (static_cast<DWORD>(type.data[3]) << 24);
        if (value < DRIVE_REMOVABLE || value > DRIVE_RAMDISK) {
            Skip(name, "\"Type\" " + std::to_string(value) +
                           " is not a drive type (2 removable .. 6 RAM disk)");
            return false;
        }
        mapping->type = value;
    } else {
        mapping->type = DRIVE_FIXED;
    }

    // The label is optional: one that is missing or of another type leaves the field untouched and
    // does not reject the entry.
    RawValue label = Read(drive.get(), u"Label");
    if (label.error == ERROR_SUCCESS && label.type == REG_SZ)
        mapping->label = AsString(label);
    return true;
}

}  // namespace

bool LoadDriveMapFromMachineHive() {
    ScopedKey drives;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDriveMapKey, 0, KEY_READ, drives.Receive()) !=
        ERROR_SUCCESS)
        return false;
    std::vector<fs::DriveMapping> map;
    WCHAR name[256];
    for (DWORD index = 0;; ++index) {
        // The call overwrites size with the name's length, so the full buffer size is set again
        // for each index.
        DWORD size = 256;
        if (RegEnumKeyExW(drives.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        fs::DriveMapping mapping;
        if (ReadEntry(drives.get(), std::u16string(name, size), &mapping))
            map.push_back(std::move(mapping));
    }
    if (map.empty())
        return false;
    fs::SetDriveMap(std::move(map));
    return true;
}

}  // namespace registry
