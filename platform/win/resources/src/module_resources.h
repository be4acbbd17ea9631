// The resources of loaded modules: each module's blob, found through its one exported symbol,
// checked once and cached with what has been parsed from it. A cached module is recognised
// again by its blob's address, size and checksum, so that a module unloaded and another
// loaded under the same handle are never confused.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "fs/module.h"
#include "resource_blob.h"

namespace win {

struct DialogTemplate;

// A module's parsed objects that live as long as its resources.
struct ModuleCache {
    std::unique_ptr<ResourceBlob> blob;  // null: the module has no (usable) resources
    std::map<const ResourceEntry*, std::unique_ptr<DialogTemplate>> dialogs;
};

// The resources of a module (null: the executable). Null with ERROR_RESOURCE_DATA_NOT_FOUND
// when it has none or they are damaged (reported on stderr the first time), or
// ERROR_INVALID_HANDLE for a handle that is no module.
const ResourceBlob* ModuleResources(HMODULE module);

// Runs work on the module's cache under the cache's lock (for objects parsed on demand). Not
// run, and false, when the module has no resources.
bool WithModuleCache(HMODULE module, const std::function<void(ModuleCache&)>& work);

// FindResourceW's lookup, with its errors.
const ResourceEntry* FindModuleResource(HMODULE module, LPCWSTR type, LPCWSTR name);

}  // namespace win
