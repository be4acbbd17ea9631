// Helpers shared by the drawing library's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/text.h"

namespace drawing::testing {

inline std::string U8(std::u16string_view s) {
    return base::Utf16ToUtf8(s);
}

}  // namespace drawing::testing
