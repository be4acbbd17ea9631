// Texts of the resource module, by id, and printing them on the host's command line.
#pragma once

#include <string>

#include "base/types.h"

namespace contora {

// The string of the resource module; empty when it is missing (or no resource module is
// loaded).
std::u16string ModuleString(UINT id);

// Prints the string as a format on the command line, with one text for its "%s" (when it has
// one).
void PrintModuleString(UINT id, const std::u16string& insertion = {});

}  // namespace contora
