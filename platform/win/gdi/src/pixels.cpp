/*
 * Converts pixels between plain and premultiplied alpha, decides whether a bitmap's alpha carries
 * information, and snaps colours to two fixed palettes. The alpha conversions round each channel
 * to 8 bits, so a round trip through them can lose colour at low alpha. Both quantizers share one
 * nearest-colour search and keep the input's alpha; only the table they hand to it differs.
 */
#include "pixels.h"

#include <array>
#include <climits>

namespace gdi {

Pixel ToPremultiplied(Pixel plain) {
    unsigned a = AlphaOf(plain);
    if (a == 255) {
        return plain;
    }
    // Adding 127 rounds to nearest: c = 200 at a = 128 gives 25727 / 255 = 100. The result cannot
    // exceed a, so it stays within its byte.
    auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((plain >> 16) & 0xFF) << 16) | (scale((plain >> 8) & 0xFF) << 8) |
           scale(plain & 0xFF);
}

Pixel ToPlain(Pixel premultiplied) {
    unsigned a = AlphaOf(premultiplied);
    // Alpha 0 must leave here, as scale divides by a; its colour is gone, so the whole pixel
    // becomes 0.
    if (a == 255 || a == 0) {
        return a == 0 ? 0 : premultiplied;
    }
    auto scale = [a](unsigned c) {
        // The inverse is approximate: 100 at alpha 128 comes back as 199, not 200. A channel
        // larger than alpha would pass 255 and spill into the next byte, hence the cap.
        unsigned v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (scale((premultiplied >> 16) & 0xFF) << 16) |
           (scale((premultiplied >> 8) & 0xFF) << 8) | scale(premultiplied & 0xFF);
}

bool AlphaIsMeaningful(const Pixel* pixels, std::size_t count) {
    bool any_non_zero = false;
    bool any_non_opaque = false;
    for (std::size_t i = 0; i < count; ++i) {
        BYTE a = AlphaOf(pixels[i]);
        any_non_zero |= a != 0;
        any_non_opaque |= a != 255;
        if (any_non_zero && any_non_opaque) {
            return true;
        }
    }
    return false;
}

namespace {

Pixel Nearest(Pixel p, const Pixel* palette, std::size_t size) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    int best = INT_MAX;
    // Reads entry 0 before the loop, so the palette must not be empty. On equal distances the
    // earlier entry wins.
    Pixel chosen = palette[0];
    for (std::size_t i = 0; i < size; ++i) {
        int dr = r - static_cast<int>((palette[i] >> 16) & 0xFF);
        int dg = g - static_cast<int>((palette[i] >> 8) & 0xFF);
        int db = b - static_cast<int>(palette[i] & 0xFF);
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            chosen = palette[i];
        }
    }
    return (p & kAlphaMask) | (chosen & kRgbMask);
}

// The standard VGA colours.
constexpr std::array<Pixel, 16> kVga = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The halftone palette: the 16 VGA colours, a 6×6×6 colour cube and a ramp of greys.
std::array<Pixel, 256> MakeHalftone() {
    std::array<Pixel, 256> palette{};
    std::size_t n = 0;
    for (Pixel c : kVga) {
        palette[n++] = c;
    }
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette[n++] = static_cast<Pixel>((r * 51) << 16 | (g * 51) << 8 | (b * 51));
            }
        }
    }
    // 16 + 216 entries are filled by now, which leaves 24 greys from 8 to 238.
    for (int i = 0; n < palette.size(); ++i) {
        int v = 8 + i * 10;
        palette[n++] = static_cast<Pixel>(v << 16 | v << 8 | v);
    }
    return palette;
}

}  // namespace

Pixel QuantizeTo16Colors(Pixel p) {
    return Nearest(p, kVga.data(), kVga.size());
}

Pixel QuantizeToHalftone(Pixel p) {
    static const std::array<Pixel, 256> palette = MakeHalftone();
    return Nearest(p, palette.data(), palette.size());
}

}  // namespace gdi
