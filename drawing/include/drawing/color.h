// Colours as drawings store them: an AutoCAD Color Index with its two logical values, or a
// true colour, and the standard index palette.
#pragma once

#include <cstdint>
#include <optional>

namespace drawing {

inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;

struct Color {
    int index = kColorByLayer;    // 0 BYBLOCK, 1-255, 256 BYLAYER
    std::optional<uint32_t> rgb;  // 0xRRGGBB, takes precedence over the index
    friend bool operator==(const Color&, const Color&) = default;
};

// 0xRRGGBB of index 1-255; index 7 is white here and drawn black on light backgrounds.
// Out-of-range indices answer white.
uint32_t AciToRgb(int index);

}  // namespace drawing
