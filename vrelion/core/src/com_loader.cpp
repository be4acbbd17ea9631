// CoCreateInstance of a class served by a host plug-in module (".vrx") loads the module
// through the dynamic linker, so that it gets its entry-point messages like any module.
#include "base/text.h"
#include "com/activation.h"
#include "host_state.h"

namespace vrelion {

namespace {

HMODULE LoadServerModule(LPCWSTR path) {
    Host::State* host = CurrentState();
    if (!host || !base::EndsWithNoCase(path, u".vrx"))
        return LoadLibraryExW(path, nullptr, 0);
    if (!host->linker.loadModule(path, true, false))
        return nullptr;
    // COM frees its own reference when it lets the server go; the linker keeps its load.
    return LoadLibraryW(path);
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
