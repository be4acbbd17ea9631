/*
 * Asks the dynamic loader which loaded object holds an address, null meaning none.
 */
#include "module_address.h"

#include <dlfcn.h>

namespace vrelion {

const void* ModuleBaseOf(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

}  // namespace vrelion
