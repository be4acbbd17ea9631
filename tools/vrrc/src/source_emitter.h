// Writes the C++ source that embeds a resource blob in a module and exports the one lookup
// function the loader asks for (win::resource_format::kBlobSymbol).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrrc {

std::string EmbeddingSource(const std::vector<std::uint8_t>& blob, const std::string& script_name);

}  // namespace vrrc
