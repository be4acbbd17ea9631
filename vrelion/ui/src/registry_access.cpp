/*
 * Opens registry keys and reads, writes or clears what lies under them, through a handle that the
 * access object owns. The Open variants all end in OpenKey, and only the write variant has it
 * create a missing key. The getters share ReadValue and give an empty string or 0 when there is
 * nothing usable to read. Failed opens, writes and deletes return false and leave the reason in
 * GetLastError.
 */
#include "vrelion/ui/registry_access.h"

#include <cstring>
#include <vector>

#include "base/error.h"

namespace {

// The value's type and raw bytes; false when it cannot be read.
bool ReadValue(HKEY key, LPCWSTR name, DWORD* type, std::vector<BYTE>* data) {
    // A closed access passes its null key here, so the getters give their empty results without a
    // registry call.
    if (!key)
        return false;
    // The value may grow between asking its size and reading it: ask again then.
    for (;;) {
        DWORD size = 0;
        if (RegQueryValueExW(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data->resize(size);
        // On input size is the buffer's capacity, on output the number of bytes read.
        LSTATUS status = RegQueryValueExW(key, name, nullptr, type, data->data(), &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return false;
        // The value may also have shrunk since its size was asked; this drops the unused tail.
        data->resize(size);
        return true;
    }
}

}  // namespace

CNwUiRegistryAccess::CNwUiRegistryAccess(HKEY root, LPCWSTR path) {
    // A constructor can't return the failure, so callers check IsOpen.
    CNwUiRegistryAccess::Open(root, path);
}

CNwUiRegistryAccess::~CNwUiRegistryAccess() {
    Close();
}

bool CNwUiRegistryAccess::Open(HKEY root, LPCWSTR path, REGSAM access) {
    return OpenKey(root, path, access, false);
}

bool CNwUiRegistryAccess::OpenKey(HKEY root, LPCWSTR path, REGSAM access, bool create) {
    // Closing first means a failed open leaves the object closed, not still on its earlier key.
    Close();
    HKEY key = nullptr;
    LSTATUS status = create ? RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                              access, nullptr, &key, nullptr)
                            : RegOpenKeyExW(root, path, 0, access, &key);
    if (status != ERROR_SUCCESS) {
        // Registry calls return their error code and don't set the last error, so it is copied
        // there.
        SetLastError(static_cast<DWORD>(status));
        return false;
    }
    m_key = key;
    return true;
}

void CNwUiRegistryAccess::Close() {
    if (m_key)
        RegCloseKey(m_key);
    // A null key makes a second Close, such as the destructor's, do nothing.
    m_key = nullptr;
}

std::u16string CNwUiRegistryAccess::GetString(LPCWSTR name) const {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadValue(m_key, name, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    // Stored strings need not end in a null (nor hold a whole number of characters).
    std::u16string text(data.size() / sizeof(char16_t), u'\0');
    // The division drops an odd byte: 27 bytes give 13 characters.
    std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
    // Cuts at the first null, so a stored terminator doesn't count as text.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

DWORD CNwUiRegistryAccess::GetDWord(LPCWSTR name) const {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadValue(m_key, name, &type, &data) || data.size() < 4)
        return 0;
    // Lowest byte first, whatever the value's type: 01 02 03 04 gives 0x04030201.
    return static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
           static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
}

bool CNwUiRegistryAccess::EnumKeyNames(DWORD index, std::u16string& name) const {
    if (!m_key)
        return false;
    // Key names are at most 255 characters.
    WCHAR buffer[256];
    // Going in, the length includes room for the null; coming out, it excludes it.
    DWORD length = 256;
    if (RegEnumKeyExW(m_key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return false;
    name.assign(buffer, length);
    return true;
}

CNwUiRegistryWriteAccess::CNwUiRegistryWriteAccess(HKEY root, LPCWSTR path) {
    CNwUiRegistryWriteAccess::Open(root, path);
}

bool CNwUiRegistryWriteAccess::Open(HKEY root, LPCWSTR path, REGSAM access) {
    return OpenKey(root, path, access, true);
}

bool CNwUiRegistryWriteAccess::SetString(LPCWSTR name, const std::u16string& value) {
    if (!IsOpen()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Registry sizes are in bytes and include the null: "Blocks" takes (6 + 1) * 2 = 14.
    DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
    LSTATUS status =
        RegSetValueExW(Key(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size);
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return false;
    }
    return true;
}

CNwUiRegistryDeleteAccess::CNwUiRegistryDeleteAccess(HKEY root, LPCWSTR path) {
    CNwUiRegistryDeleteAccess::Open(root, path);
}

bool CNwUiRegistryDeleteAccess::Open(HKEY root, LPCWSTR path, REGSAM access) {
    // No creation here: a missing key stays missing and the access stays closed.
    return OpenKey(root, path, access, false);
}

bool CNwUiRegistryDeleteAccess::DeleteAllKeys() {
    if (!IsOpen()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Always the first subkey: deleting one moves the next to index 0. RegDeleteTreeW with
    // no subkey would take the key's values too, so each subkey goes by name.
    for (;;) {
        WCHAR name[256];
        DWORD length = 256;
        LSTATUS status = RegEnumKeyExW(Key(), 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            status = RegDeleteTreeW(Key(), name);
        // Subkeys deleted before a failure stay deleted.
        if (status != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(status));
            return false;
        }
    }
    return true;
}
