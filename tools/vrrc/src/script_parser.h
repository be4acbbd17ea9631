// Reads a resource script and compiles each statement into a resource. docs/resources.md
// describes the language.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "resource_set.h"

namespace vrrc {

struct CompiledScript {
    ResourceSet resources;
    std::vector<std::filesystem::path> inputs;  // the script and every file it names
};

// Throws CompileError ("file:line: message") at the first error.
CompiledScript CompileScript(const std::filesystem::path& script);

}  // namespace vrrc
