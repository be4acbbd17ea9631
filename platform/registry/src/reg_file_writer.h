// The .reg text of a key and everything below it.
#pragma once

#include <string>
#include <string_view>

#include "registry/reg_file.h"

namespace registry::detail {

// With for_utf8, names and strings must also be well-formed UTF-16 (UTF-8 cannot hold a
// lone surrogate), else they go out as hex or the export fails.
RegFileStatus WriteRegText(HKEY root, std::u16string_view key, bool for_utf8, std::u16string* text);

// The system's text for a Win32 code, as one line of UTF-8.
std::string ErrorText(LONG error);

}  // namespace registry::detail
