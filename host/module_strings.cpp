/*
 * Reads texts from the resource module that Pointers() holds and prints them as formats; a missing
 * text comes back empty, and then nothing is printed.
 */
#include "host/module_strings.h"

#include "palette/module_pointers.h"
#include "vrelion/ed_functions.h"
#include "win/resource.h"

namespace contora {

std::u16string ModuleString(UINT id) {
    const HINSTANCE resources = Pointers().resources;
    if (!resources)
        return {};
    return win::LoadResourceString(resources, id).value_or(u"");
}

void PrintModuleString(UINT id, const std::u16string& insertion) {
    const std::u16string format = ModuleString(id);
    if (!format.empty())
        vrutPrintf(format.c_str(), insertion.c_str());
}

}  // namespace contora
