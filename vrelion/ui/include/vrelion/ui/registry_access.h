// Registry access for the host's UI classes: one open key, read through CNwUiRegistryAccess,
// written through CNwUiRegistryWriteAccess, emptied of its subkeys through
// CNwUiRegistryDeleteAccess. Reads never fail loudly: a missing key or value reads as an empty
// string or 0, which is what the callers want for settings that may not have been written.
#pragma once

#include <string>

#include "base/types.h"
#include "registry/registry.h"

class CNwUiRegistryAccess {
public:
    CNwUiRegistryAccess() = default;
    // Opens root\path for reading; IsOpen tells whether it exists.
    CNwUiRegistryAccess(HKEY root, LPCWSTR path);
    virtual ~CNwUiRegistryAccess();
    CNwUiRegistryAccess(const CNwUiRegistryAccess&) = delete;
    CNwUiRegistryAccess& operator=(const CNwUiRegistryAccess&) = delete;

    // Closes any key already open, then opens an existing root\path with the given rights.
    // Answers whether it opened; the reason is in GetLastError.
    virtual bool Open(HKEY root, LPCWSTR path, REGSAM access = KEY_READ);
    bool IsOpen() const { return m_key != nullptr; }
    void Close();

    // The string value: REG_SZ or REG_EXPAND_SZ (unexpanded), read up to its first null or
    // its end, whichever comes first. Missing, or of another type: empty.
    std::u16string GetString(LPCWSTR name) const;
    // The number in the value's first four bytes (little-endian), whatever its type; missing
    // or shorter than four bytes: 0.
    DWORD GetDWord(LPCWSTR name) const;
    // The subkey at index in the registry's enumeration order (case-insensitive by name, so
    // "Entry10" comes before "Entry2"). False, and name untouched, past the last one.
    bool EnumKeyNames(DWORD index, std::u16string& name) const;

protected:
    // Opens root\path, creating it when create is set.
    bool OpenKey(HKEY root, LPCWSTR path, REGSAM access, bool create);
    HKEY Key() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

class CNwUiRegistryWriteAccess : public CNwUiRegistryAccess {
public:
    CNwUiRegistryWriteAccess() = default;
    // Opens root\path for reading and writing, creating it (and its parents) when missing.
    CNwUiRegistryWriteAccess(HKEY root, LPCWSTR path);

    bool Open(HKEY root, LPCWSTR path, REGSAM access = KEY_READ | KEY_WRITE) override;

    // Stores value as REG_SZ with its terminating null. False when the key is not open or
    // the handle has no right to write (GetLastError says why).
    bool SetString(LPCWSTR name, const std::u16string& value);
};

class CNwUiRegistryDeleteAccess : public CNwUiRegistryAccess {
public:
    CNwUiRegistryDeleteAccess() = default;
    // Opens an existing root\path with every right, deleting subkeys among them.
    CNwUiRegistryDeleteAccess(HKEY root, LPCWSTR path);

    bool Open(HKEY root, LPCWSTR path, REGSAM access = KEY_ALL_ACCESS) override;

    // Deletes every subkey of the open key with everything below them; the key and its own
    // values stay. False when the key is not open or a deletion failed.
    bool DeleteAllKeys();
};
