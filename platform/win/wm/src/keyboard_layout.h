// The US keyboard layout, both ways.
#pragma once

#include <optional>

#include "win/types.h"

namespace win::detail {

struct KeyStroke {
    UINT vkey = 0;
    bool shift = false;
};

// The character a key makes with this keyboard state, if any.
std::optional<WCHAR> CharacterOfKey(UINT vkey, const BYTE* keys);
// The key (and whether Shift is needed) that types a character, if one does.
std::optional<KeyStroke> KeyOfCharacter(WCHAR ch);

}  // namespace win::detail
