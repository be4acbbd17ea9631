// The module's exports for the host's dynamic linker.
#include "host/start_up.h"

namespace {

// The host API the module is built for: major 19 in the high half, minor 0 in the low one.
constexpr unsigned kApiVersion = 0x130000;

}  // namespace

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return kApiVersion;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void* parameter) {
    switch (message) {
        case VrRx::kInitAppMsg:
            return contora::StartUp(parameter);
        case VrRx::kUnloadAppMsg:
            contora::ShutDown();
            contora::Unload();
            return VrRx::kRetOK;
        case VrRx::kQuitMsg:
            contora::ShutDown();
            return VrRx::kRetOK;
        case VrRx::kDependencyMsg:
            contora::DependencyAdded(parameter);
            return VrRx::kRetOK;
        case VrRx::kNoDependencyMsg:
            contora::DependencyRemoved(parameter);
            return VrRx::kRetOK;
        default:
            return VrRx::kRetOK;
    }
}
