// The symbolic names of window, dialog and control styles that scripts may use, with their
// Win32 values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vrrc {

// The value of a style name (case matters, as for the C macros); nothing for an unknown name.
std::optional<std::uint32_t> StyleValue(std::string_view name);

}  // namespace vrrc
