// Short names for the UTF-8 and UTF-16 conversions test expectations use (needs platform_base).
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace contora::testing {

inline std::string U8(std::u16string_view text) {
    return base::Utf16ToUtf8(text);
}

inline std::u16string U16(std::string_view text) {
    return base::Utf8ToUtf16(text);
}

}  // namespace contora::testing
