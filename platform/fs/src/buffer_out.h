// The buffer contract of the Win32 calls that return text. Internal to platform/fs.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/types.h"

namespace fs::detail {

// Copies text and a null when it fits and returns its length; otherwise copies nothing and
// returns the size needed including the null.
inline DWORD CopyOut(std::u16string_view text, LPWSTR buffer, DWORD buffer_length) {
    if (!buffer || text.size() + 1 > buffer_length)
        return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<DWORD>(text.size());
}

}  // namespace fs::detail
