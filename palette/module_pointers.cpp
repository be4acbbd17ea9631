/*
 * Keeps one shared set of pointers, created on first use.
 */
#include "palette/module_pointers.h"

namespace contora {

ModulePointers& Pointers() {
    static ModulePointers pointers;
    return pointers;
}

}  // namespace contora
