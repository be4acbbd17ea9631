// The buffer contract of the locale calls: size 0 asks for the length needed (with the
// null), a small buffer fails with ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/error.h"

namespace locale {

inline int FailWith(DWORD error) {
    SetLastError(error);
    return 0;
}

inline bool IsValidBuffer(const void* buffer, int size) {
    return size == 0 || (size > 0 && buffer != nullptr);
}

// Writes the characters of `text` and, when `terminate`, a null; returns how many.
inline int ReturnText(std::u16string_view text, LPWSTR buffer, int size, bool terminate = true) {
    if (!IsValidBuffer(buffer, size)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const auto needed = static_cast<int>(text.size() + (terminate ? 1 : 0));
    if (size == 0) {
        return needed;
    }
    if (size < needed) {
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(text.begin(), text.end(), buffer);
    if (terminate) {
        buffer[text.size()] = 0;
    }
    return needed;
}

}  // namespace locale
