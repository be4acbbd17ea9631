// "vrctutils.dll", the host's utilities module: the palette loads it and tells it when a
// refresh runs; the host keeps that state (vrelion::IsRefreshInProgress).
#include "vrelion/api.h"
#include "vrelion/core/ui_hooks.h"

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void* appId) {
    switch (message) {
        case VrRx::kInitAppMsg:
            vrrxDynamicLinker()->unlockApplication(appId);
            vrrxRegisterAppMDIAware(appId);
            break;
        case VrRx::kUnloadAppMsg:
            // The state does not outlive the module that records it.
            vrelion::SetRefreshInProgress(false);
            break;
        default:
            break;
    }
    return VrRx::kRetOK;
}

VRRX_EXPORT void setIsRefresh(bool refreshing) {
    vrelion::SetRefreshInProgress(refreshing);
}
