// Appending a code point to UTF-16 text.
#pragma once

#include <unicode/utf16.h>

#include <string>

#include "base/types.h"

namespace locale {

inline void AppendCodePoint(std::u16string& text, UChar32 c) {
    if (c <= 0xFFFF) {
        text += static_cast<WCHAR>(c);
    } else {
        text += static_cast<WCHAR>(U16_LEAD(c));
        text += static_cast<WCHAR>(U16_TRAIL(c));
    }
}

}  // namespace locale
