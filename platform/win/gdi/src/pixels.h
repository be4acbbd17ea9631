// Pixel formats and their conversions, kept in one place.
//
// Bitmaps and window surfaces are cairo ARGB32 image surfaces: one 32-bit word per pixel,
// 0xAARRGGBB, so the bytes in memory are B, G, R, A — the layout of a 32-bit DIB on Windows.
// GDI drawing writes opaque pixels (alpha 255), for which cairo's premultiplied form and the
// plain form are the same. A bitmap that carries its own alpha (PNG, 32-bit BMP, DIB bits)
// keeps it in plain (not premultiplied) form, as Windows does; the calls that honour alpha
// (icons, image lists) premultiply on the way to cairo with ToPremultiplied.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace gdi {

using Pixel = std::uint32_t;

inline constexpr Pixel kAlphaMask = 0xFF000000u;
inline constexpr Pixel kRgbMask = 0x00FFFFFFu;
inline constexpr Pixel kOpaqueBlack = 0xFF000000u;
inline constexpr Pixel kOpaqueWhite = 0xFFFFFFFFu;

inline constexpr Pixel PixelFromColorRef(COLORREF c) {
    return kAlphaMask | (static_cast<Pixel>(GetRValue(c)) << 16) |
           (static_cast<Pixel>(GetGValue(c)) << 8) | GetBValue(c);
}
inline constexpr COLORREF ColorRefFromPixel(Pixel p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
inline constexpr BYTE AlphaOf(Pixel p) {
    return static_cast<BYTE>(p >> 24);
}
inline constexpr bool SameRgb(Pixel a, Pixel b) {
    return ((a ^ b) & kRgbMask) == 0;
}

// Monochrome bitmaps hold only black and white: a colour drawn into one becomes the nearer.
inline constexpr Pixel MonoPixelFor(COLORREF c) {
    int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    return sum >= 384 ? kOpaqueWhite : kOpaqueBlack;
}

// Plain alpha ↔ cairo's premultiplied alpha.
Pixel ToPremultiplied(Pixel plain);
Pixel ToPlain(Pixel premultiplied);

// From Windows DIB bytes (B, G, R, A/reserved) to a pixel: the alpha byte is kept as it is.
inline Pixel PixelFromBgra(const BYTE* p) {
    return static_cast<Pixel>(p[0]) | (static_cast<Pixel>(p[1]) << 8) |
           (static_cast<Pixel>(p[2]) << 16) | (static_cast<Pixel>(p[3]) << 24);
}
inline void PixelToBgra(Pixel px, BYTE* p) {
    p[0] = static_cast<BYTE>(px);
    p[1] = static_cast<BYTE>(px >> 8);
    p[2] = static_cast<BYTE>(px >> 16);
    p[3] = static_cast<BYTE>(px >> 24);
}

// Alpha is "used" when it says something: neither every pixel 0 (GDI never wrote it) nor
// every pixel 255 (fully opaque, the mask decides).
bool AlphaIsMeaningful(const Pixel* pixels, std::size_t count);

// The 16 colours of a 4-bit list and the 256 of the halftone palette of an 8-bit one.
Pixel QuantizeTo16Colors(Pixel p);
Pixel QuantizeToHalftone(Pixel p);

}  // namespace gdi
