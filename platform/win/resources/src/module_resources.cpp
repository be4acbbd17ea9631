/*
 * Finds the resource blob a loaded module exports and keeps the opened form, with what is derived
 * from it, in one cache entry per module. A lookup turns type and name into keys, gets the blob
 * through CachedModuleLocked, then searches it; failures are reported through the last error. The
 * cache is guarded by g_lock, which the public functions take and CachedModuleLocked expects to be
 * held.
 */
#include "module_resources.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "base/error.h"
#include "base/text.h"
#include "win/dialog_template.h"
#include "win/resource_format.h"

namespace win {
namespace {

namespace fmt = resource_format;

struct CachedModule {
    const BYTE* bytes = nullptr;
    std::size_t size = 0;
    DWORD hash = 0;
    ModuleCache cache;
};

std::mutex g_lock;
std::unordered_map<HMODULE, CachedModule>& Cached() {
    static auto* cached = new std::unordered_map<HMODULE, CachedModule>;
    return *cached;
}

// Reads the DWORD at offset 16, low byte first: bytes 78 56 34 12 give 0x12345678. A blob too
// short for a header yields 0.
DWORD HeaderHash(const BYTE* bytes, std::size_t size) {
    if (size < fmt::kHeaderSize) {
        return 0;
    }
    return static_cast<DWORD>(bytes[16]) | (static_cast<DWORD>(bytes[17]) << 8) |
           (static_cast<DWORD>(bytes[18]) << 16) | (static_cast<DWORD>(bytes[19]) << 24);
}

// The executable's global scope also holds the libraries it was linked with: its blob must
// be its own.
bool BelongsToExecutable(const void* symbol) {
    Dl_info info;
    link_map* owner = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || !owner) {
        return false;
    }
    void* main_program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    link_map* main_map = nullptr;
    const bool ok = main_program && dlinfo(main_program, RTLD_DI_LINKMAP, &main_map) == 0;
    if (main_program) {
        // Only drops the reference taken by dlopen; the main program stays loaded, so main_map can
        // still be compared.
        dlclose(main_program);
    }
    return ok && owner == main_map;
}

std::string ModuleName(HMODULE module) {
    WCHAR path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(module, path, static_cast<DWORD>(std::size(path)));
    return length ? base::Utf16ToUtf8(std::u16string_view(path, length)) : "a module";
}

// Finds the module's blob and brings its cache entry up to date. Under the lock.
CachedModule* CachedModuleLocked(HMODULE module) {
    if (!module) {
        module = GetModuleHandleW(nullptr);
    }
    const bool executable = module == GetModuleHandleW(nullptr);
    const FARPROC symbol = GetProcAddress(module, fmt::kBlobSymbol);
    if (!symbol) {
        // A bad module handle keeps its own error; any other failure means a module without
        // resources.
        if (GetLastError() != ERROR_INVALID_HANDLE) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        }
        return nullptr;
    }
    if (executable && !BelongsToExecutable(reinterpret_cast<const void*>(symbol))) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::size_t size = 0;
    const BYTE* bytes = reinterpret_cast<fmt::BlobFunction>(symbol)(&size);
    // A handle can come to stand for another module after an unload, so the entry is reused only
    // if address, size and header hash still match.
    CachedModule& entry = Cached()[module];
    if (entry.bytes == bytes && entry.size == size && entry.hash == HeaderHash(bytes, size) &&
        (entry.cache.blob || entry.bytes)) {
        return &entry;
    }
    // Clearing the whole entry also drops the objects derived from the old blob.
    entry = CachedModule{};
    entry.bytes = bytes;
    entry.size = size;
    entry.hash = HeaderHash(bytes, size);
    std::string problem;
    entry.cache.blob = ResourceBlob::Open(std::span<const BYTE>(bytes, bytes ? size : 0), &problem);
    // The entry stays without a blob, so later calls for the same bytes match above and the
    // message is not repeated.
    if (!entry.cache.blob) {
        std::fprintf(stderr,
                     "The resources of %s are damaged (%s); the module is used as one without "
                     "resources.\n",
                     ModuleName(module).c_str(), problem.c_str());
    }
    return &entry;
}

}  // namespace

const ResourceBlob* ModuleResources(HMODULE module) {
    std::lock_guard lock(g_lock);
    const CachedModule* entry = CachedModuleLocked(module);
    if (!entry) {
        return nullptr;
    }
    if (!entry->cache.blob) {
        // Damaged resources look to the caller like none at all.
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return entry->cache.blob.get();
}

bool WithModuleCache(HMODULE module, const std::function<void(ModuleCache&)>& work) {
    std::lock_guard lock(g_lock);
    CachedModule* entry = CachedModuleLocked(module);
    if (!entry || !entry->cache.blob) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    // Runs under g_lock, so work must not call back into ModuleResources or FindModuleResource,
    // which would lock it again.
    work(entry->cache);
    return true;
}

const ResourceEntry* FindModuleResource(HMODULE module, LPCWSTR type, LPCWSTR name) {
    const auto type_key = ResourceKeyFromName(type);
    const auto name_key = ResourceKeyFromName(name);
    // Both keys are checked before the module, so a bad type or name is reported even when the
    // module has no resources.
    if (!type_key) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!name_key) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const ResourceBlob* blob = ModuleResources(module);
    // The last error is already set by ModuleResources.
    if (!blob) {
        return nullptr;
    }
    ResourceBlob::Miss miss = ResourceBlob::Miss::kNone;
    const ResourceEntry* entry = blob->Find(*type_key, *name_key, &miss);
    if (!entry) {
        // The miss tells an absent type from a type that lacks this name.
        SetLastError(miss == ResourceBlob::Miss::kNoType ? ERROR_RESOURCE_TYPE_NOT_FOUND
                                                         : ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    return entry;
}

}  // namespace win
