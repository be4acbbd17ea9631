// FindResourceW and the calls that read what it found. An HRSRC is the address of the
// resource's entry in its module's cached directory.

#include <algorithm>

#include "base/error.h"
#include "module_resources.h"
#include "win/resource.h"

namespace {

// The entry of an HRSRC, when it is one of the module's.
const win::ResourceEntry* EntryOf(HMODULE module, HRSRC resource) {
    const win::ResourceBlob* blob = win::ModuleResources(module);
    if (!blob || !resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const auto entries = blob->Entries();
    const auto* entry = reinterpret_cast<const win::ResourceEntry*>(resource);
    if (entry < entries.data() || entry >= entries.data() + entries.size()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return reinterpret_cast<HRSRC>(
        const_cast<win::ResourceEntry*>(win::FindModuleResource(module, type, name)));
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    return FindResourceW(module, name, type);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const win::ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        return nullptr;
    }
    // An empty resource still has an address: the end of the data before it.
    return const_cast<BYTE*>(entry->data.data());
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const win::ResourceEntry* entry = EntryOf(module, resource);
    return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

BOOL FreeResource(HGLOBAL data) {
    return FALSE;
}

namespace win {

std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name) {
    const ResourceEntry* entry = FindModuleResource(module, type, name);
    if (!entry) {
        return std::nullopt;
    }
    return entry->data;
}

}  // namespace win
