// NoEntry.vrx: reports its API version but has no entry point.
#include "vrelion/api.h"

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}
