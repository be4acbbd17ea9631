// PlainApp.vrx: a module that starts and does nothing else: it stays locked and does not say
// that it works with several documents.
#include "vrelion/api.h"

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void*) {
    vrutPrintf(u"[PlainApp] message %d\n", static_cast<int>(message));
    return VrRx::kRetOK;
}
