// Plug-in modules and the dynamic linker that loads them.
//
// A module is a shared object (a ".vrx", or any name) that exports, by plain name:
//
//     VRRX_EXPORT unsigned vrrxGetApiVersion() { return VRRX_API_VERSION; }
//     VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void* parameter);
//
// The linker checks the API version (same major version, a minor version not above the
// host's), then sends kInitAppMsg with the module's application id (its module handle, the
// value every lock and registration call takes). A module starts locked: it stays loaded
// until it unlocks itself (unlockApplication), typically during kInitAppMsg. See
// docs/host-core.md for the messages and their order.
#pragma once

#include "fs/module.h"
#include "vrelion/rx_dictionary.h"

#define VRRX_EXPORT extern "C" __attribute__((visibility("default")))

// The host API version in the high (major) and low (minor) 16-bit halves: 19.0.
inline constexpr unsigned VRRX_API_VERSION = 0x130000;

namespace VrRx {

enum AppMsgCode : int {
    kNullMsg = 0,
    kInitAppMsg = 1,        // parameter: the application id
    kUnloadAppMsg = 2,      // the module is about to be unloaded
    kQuitMsg = 8,           // the host is quitting
    kDependencyMsg = 10,    // parameter: the module's service, which gained its first dependent
    kNoDependencyMsg = 11,  // parameter: the module's service, which lost its last dependent
};

enum AppRetCode : int {
    kRetOK = 0,
    kRetError = 3,
};

}  // namespace VrRx

using VrrxGetApiVersionFunction = unsigned (*)();
using VrrxEntryPointFunction = VrRx::AppRetCode (*)(VrRx::AppMsgCode message, void* parameter);

// Events of the dynamic linker. Names are the module names as the load call gave them.
class VrRxDLinkerReactor : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrRxDLinkerReactor);
    virtual void rxAppWillBeLoaded(const WCHAR* moduleName) {}
    virtual void rxAppLoaded(const WCHAR* moduleName) {}
    virtual void rxAppLoadAborted(const WCHAR* moduleName) {}
    virtual void rxAppWillBeUnloaded(const WCHAR* moduleName) {}
    virtual void rxAppUnloaded(const WCHAR* moduleName) {}
    virtual void rxAppUnloadAborted(const WCHAR* moduleName) {}
};

class VrRxDynamicLinker : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrRxDynamicLinker);

    // Loads a module by file name: a name without a folder is looked for in the program
    // folder first, then along the module search path (LoadLibraryW's). Loading a module that
    // is already loaded counts one more load and answers true; each load needs an unload.
    // printit prints failures on the command line (the reason is also the last error).
    virtual bool loadModule(const WCHAR* fileName, bool printit, bool asCmd = false) = 0;
    // Takes one load back; the last one unloads, unless the module is locked, one of its
    // services has dependents, or its entry point refuses kUnloadAppMsg.
    virtual bool unloadModule(const WCHAR* fileName, bool asCmd = false) = 0;
    virtual bool isModuleLoaded(const WCHAR* fileName) const = 0;

    virtual bool lockApplication(void* appId) = 0;
    virtual bool unlockApplication(void* appId) = 0;
    virtual bool isApplicationLocked(void* appId) const = 0;
    // Declares that the module works with several open documents. While a module that has
    // not said so is loaded, the host keeps at most one document open.
    virtual bool registerAppMDIAware(void* appId) = 0;
    virtual bool isAppMDIAware(void* appId) const = 0;

    // An export of a loaded module, by its name (as loadModule matches it); null otherwise.
    virtual void* getSymbolAddress(const WCHAR* moduleName, const char* symbol) const = 0;

    virtual void addReactor(VrRxDLinkerReactor* reactor) = 0;
    virtual void removeReactor(VrRxDLinkerReactor* reactor) = 0;
};

// A named service of a module. Other modules depend on it through addDependency; the first
// dependency sends kDependencyMsg to the owning module, the removal of the last one
// kNoDependencyMsg, each with the service as the parameter.
class VrRxService : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrRxService);
    virtual const WCHAR* name() const = 0;
    virtual int dependencyCount() const = 0;
    virtual void addDependency() = 0;
    virtual void removeDependency() = 0;  // nothing below 0
};

VrRxDynamicLinker* vrrxDynamicLinker();
bool vrrxLoadModule(const WCHAR* fileName, bool printit, bool asCmd = false);
bool vrrxUnloadModule(const WCHAR* fileName, bool asCmd = false);
// Registers a service of the calling module (found from the caller's address) under name.
// A name another module already registered answers null; the caller's own answers its
// service. The service goes when its module unloads.
VrRxService* vrrxRegisterService(const WCHAR* name);
bool vrrxServiceIsRegistered(const WCHAR* name);
// The service under name, or null.
VrRxService* vrrxLookupService(const WCHAR* name);
bool vrrxRegisterAppMDIAware(void* appId);
