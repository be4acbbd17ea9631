// CoCreateInstance of a class served by a host plug-in module (".vrx") loads the module
// through the dynamic linker, so that it gets its entry-point messages like any module; a
// server named without a folder is looked for in the program folder first.
#include "base/text.h"
#include "com/activation.h"
#include "fs/attributes.h"
#include "host_state.h"

namespace vrelion {

namespace {

HMODULE LoadServerModule(LPCWSTR path) {
    Host::State* host = CurrentState();
    if (!host)
        return LoadLibraryExW(path, nullptr, 0);
    // A bare name is looked for in the program folder first, as the linker does: the host's
    // own servers and plug-ins live there.
    std::u16string resolved(path);
    if (resolved.find_first_of(u"\\/:") == std::u16string::npos) {
        const std::u16string local = host->program_folder + resolved;
        if (GetFileAttributesW(local.c_str()) != INVALID_FILE_ATTRIBUTES)
            resolved = local;
    }
    if (!base::EndsWithNoCase(resolved, u".vrx"))
        return LoadLibraryExW(resolved.c_str(), nullptr, 0);
    if (!host->linker.loadModule(resolved.c_str(), true, false))
        return nullptr;
    // COM frees its own reference when it lets the server go; the linker keeps its load.
    return LoadLibraryW(resolved.c_str());
}

}  // namespace

void InstallComModuleLoader(Host::State& host) {
    host.previous_loader = com::SetModuleLoader(LoadServerModule);
    host.loader_installed = true;
}

void RemoveComModuleLoader(Host::State& host) {
    if (host.loader_installed)
        com::SetModuleLoader(host.previous_loader);
    host.loader_installed = false;
}

}  // namespace vrelion
