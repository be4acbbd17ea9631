/*
 * Brings the module up inside its host and takes it down again in two stages. StartUp runs the
 * checks and loads that can refuse the start first, and only then fills the shared state. The
 * later calls depend on what it leaves in Pointers() and State(): the resource handle marks a
 * successful start, the counter limits ShutDown to one run, and the service is what the dependency
 * handlers compare with. ShutDown has to precede Unload, because it still deletes windows and
 * framework records that depend on the resource module.
 */
#include "host/start_up.h"

#include <string>

#include "framework/module_state.h"
#include "host/com_module.h"
#include "host/commands.h"
#include "host/module_state.h"
#include "host/palette_display.h"
#include "palette/module_pointers.h"
#include "vrelion/ed_functions.h"

namespace contora {
namespace {

constexpr const WCHAR* kModuleFileName = u"VrCtFrame.vrx";
constexpr const WCHAR* kResourceModuleName = u"VrCtFrameRes.dll";
constexpr const WCHAR* kUtilitiesModuleName = u"vrctutils.dll";
constexpr const WCHAR* kServiceName = u"Contora";

// The resource module from this module's own folder, where it is installed beside it (a bare
// name would be looked for beside the executable instead).
HINSTANCE LoadResourceModule(void* application_id) {
    WCHAR own_path[MAX_PATH] = {};
    const DWORD length =
        GetModuleFileNameW(static_cast<HMODULE>(application_id), own_path, MAX_PATH);
    // GetModuleFileNameW returns 0 on failure and the buffer size when the path was cut off, so a
    // length of MAX_PATH means an incomplete path.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::u16string path(own_path, length);
    const std::size_t slash = path.find_last_of(u'\\');
    // Keeping slash + 1 characters keeps the backslash: "C:\App\VrCtFrame.vrx" becomes
    // "C:\App\VrCtFrameRes.dll".
    path = (slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1)) +
           kResourceModuleName;
    return LoadLibraryW(path.c_str());
}

VrEdCommandStack* CommandStack() {
    return vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
}

VrRxDynamicLinker* DynamicLinker() {
    return vrrxSysRegistryLookup<VrRxDynamicLinker>(VRRX_DYNAMIC_LINKER);
}

}  // namespace

VrRx::AppRetCode StartUp(void* application_id) {
    ModulePointers& pointers = Pointers();
    ModuleState& state = State();
    if (pointers.resources)
        return VrRx::kRetError;
    // Without a command stack the module could register nothing; it refuses to start
    // rather than run without commands.
    if (!CommandStack())
        return VrRx::kRetError;
    const HINSTANCE resources = LoadResourceModule(application_id);
    if (!resources)
        return VrRx::kRetError;
    if (!vrrxLoadModule(kUtilitiesModuleName, false, false)) {
        // Not kept: the module is unloaded after a failed start and would leak it.
        FreeLibrary(resources);
        return VrRx::kRetError;
    }
    // Stored only after both loads succeeded, since Unload takes a set handle to mean that both
    // modules need releasing.
    pointers.resources = resources;

    state.application_id = application_id;
    state.shutdown_counter = 0;
    if (VrRxDynamicLinker* linker = DynamicLinker())
        linker->unlockApplication(application_id);
    state.service = vrrxRegisterService(kServiceName);

    AfxInitExtensionModule(state.extension_module, GetModuleHandleW(kModuleFileName));
    state.resource_chain_record = new CDynLinkLibrary(resources, resources);
    CTemporaryResourceOverride::SetDefaultResource(resources);
    state.host_main_window = vdsw_vrelMainWnd();
    Com().Init(ModuleClasses());

    RegisterCommands(*CommandStack());
    vrrxRegisterAppMDIAware(application_id);
    return VrRx::kRetOK;
}

void ShutDown() {
    ModuleState& state = State();
    // The old value is tested: the first call sees 0 and goes on, the second sees 1 and returns.
    if (state.shutdown_counter++ >= 1)
        return;
    Com().Term();
    if (VrEdCommandStack* stack = CommandStack())
        stack->removeGroup(kGroupName);
    // Deleting the set runs its window handlers, so it happens while the framework support and the
    // resource chain are still in place.
    DeletePalette();
    VCTSetState(0);

    delete state.resource_chain_record;
    state.resource_chain_record = nullptr;
    AfxTermExtensionModule(state.extension_module);
}

void Unload() {
    // Both modules were loaded by a successful start-up, which the resource module shows.
    ModulePointers& pointers = Pointers();
    if (!pointers.resources)
        return;
    vrrxUnloadModule(kUtilitiesModuleName, false);
    // The default is cleared before the library is freed, so that it does not name an unloaded
    // module.
    CTemporaryResourceOverride::SetDefaultResource(nullptr);
    FreeLibrary(pointers.resources);
    pointers.resources = nullptr;
}

void DependencyAdded(void* service) {
    ModuleState& state = State();
    // The null test matters when registration gave no service: a null argument would otherwise
    // equal the null state.service and lock the module.
    if (service && service == state.service) {
        if (VrRxDynamicLinker* linker = DynamicLinker())
            linker->lockApplication(state.application_id);
    }
}

void DependencyRemoved(void* service) {
    ModuleState& state = State();
    if (service && service == state.service) {
        if (VrRxDynamicLinker* linker = DynamicLinker())
            linker->unlockApplication(state.application_id);
    }
}

}  // namespace contora
