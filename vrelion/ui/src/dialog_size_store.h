// The remembered size of a named dialog: two REG_DWORD values, "Width" and "Height", the
// window's size in pixels, under a key of HKEY_CURRENT_USER.
#pragma once

#include <optional>
#include <string>

#include "win/types.h"

namespace vrui {

// Sizes outside 1..kMaxRememberedExtent are damage, not a size.
inline constexpr int kMaxRememberedExtent = 32767;

// The stored size, or nothing when the key or a value is missing, a value is not a REG_DWORD
// of four bytes, or it lies outside 1..kMaxRememberedExtent: a size is applied whole or not.
std::optional<SIZE> ReadRememberedSize(const std::u16string& key);
// Creates the key when needed. False when the registry refused.
bool WriteRememberedSize(const std::u16string& key, SIZE size);

}  // namespace vrui
