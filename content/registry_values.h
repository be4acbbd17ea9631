// Reading and writing the palette's registry values the way its stored layout needs: any
// value type is read, strings need no terminator, numbers are the first four bytes of the
// data, and strings are written without a terminator (a data length of twice the character
// count), as the other programs that share these keys write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"
#include "registry/registry.h"

namespace content {

// Buffers of the stored layout: most strings fit 2048 bytes, property names 256.
inline constexpr DWORD kStringBufferBytes = 2048;
inline constexpr DWORD kPropertyBufferBytes = 256;

// The value as text, up to its first null or its end, whatever its type; nothing when it is
// missing or longer than buffer_bytes (a value of exactly buffer_bytes needs no terminator).
std::optional<std::u16string> ReadString(HKEY key, LPCWSTR name,
                                         DWORD buffer_bytes = kStringBufferBytes);
// The first four bytes of the value's data (little-endian), whatever its type; nothing when
// it is missing or shorter than four bytes.
std::optional<DWORD> ReadNumber(HKEY key, LPCWSTR name);
// The name of the subkey at index; false past the last one or when the key cannot be listed.
bool EnumKeyName(HKEY key, DWORD index, std::u16string* name);

// REG_SZ of 2 × length bytes (no terminator stored).
LONG WriteString(HKEY key, LPCWSTR name, std::u16string_view text);
LONG WriteNumber(HKEY key, LPCWSTR name, DWORD number);

// "%d %d %d %d" of left, top, width and height; numbers that are missing read as 0.
struct PositionText {
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
};
PositionText ParsePosition(std::u16string_view text);
std::u16string FormatPosition(const PositionText& position);

}  // namespace content
