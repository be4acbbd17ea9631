// OldApi.vrx: built for host API 18.0.
#include "vrelion/api.h"

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return 0x120000;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode, void*) {
    vrutPrintf(u"[OldApi] must not run\n");
    return VrRx::kRetOK;
}
