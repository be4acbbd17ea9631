// Icons of the shell: theme icons rendered into 32-bit icons, the shortcut overlay, the
// system image lists and ExtractIconExW.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

// Icons from a module's icon groups. index >= 0 counts groups in the module's order (by id);
// a negative index other than -1 names the group whose id is -index. With index -1 and both
// arrays null the answer is the number of groups. Otherwise up to count icons from index on
// go into large (32 pixels) and small (16 pixels), either may be null; the answer is the number
// of icons placed in the arrays (large and small counted once per group), 0 when the module
// cannot be loaded or holds no such group. The caller destroys the icons.
UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count);

namespace shell {

// Pixels of a square icon, 0xAARRGGBB with straight (not premultiplied) alpha, row by row.
struct IconPixels {
    int size = 0;
    std::vector<std::uint32_t> argb;
};

// An SVG or PNG file drawn into size × size pixels (scaled to fit, centred); nullopt when it
// cannot be read.
std::optional<IconPixels> RenderIconFile(const std::string& path, int size);

class IconTheme;

// The first of names the theme has whose file can be drawn, rendered at size (a damaged file
// passes to the next name); when none is left, a plain page drawn here, so that every item
// has an icon. Without a theme: the user's (IconTheme::User).
IconPixels RenderThemedIcon(const IconTheme& theme, std::span<const std::string> names, int size);
IconPixels RenderThemedIcon(std::span<const std::string> names, int size);

// The shortcut arrow (a white square with a curved black arrow) drawn over the bottom left
// corner, about a third of the icon.
void DrawLinkOverlay(IconPixels& icon);
// Only the arrow, on transparent pixels: the overlay image of the system image lists.
IconPixels LinkOverlayImage(int size);

// A new icon (32-bit colour with alpha and a matching mask) of the pixels; null on failure.
HICON CreateIconFromPixels(const IconPixels& pixels);

// What an icon shows, the key under which the system image lists keep it.
struct IconKey {
    std::vector<std::string> names;  // icon theme names, most specific first
    bool link_overlay = false;
    auto operator<=>(const IconKey&) const = default;
};

// The process-wide system image lists: 32 × 32 (large) and 16 × 16 (small), 32-bit colour
// with mask. Images are only appended, to both lists at once, so an index means the same
// icon in either list. The lists live as long as the process.
HIMAGELIST SystemImageList(bool small);
// The index of the icon in both lists, added on first use; -1 when the lists cannot grow.
int SystemImageIndex(const IconKey& key);
// The overlay number (for INDEXTOOVERLAYMASK) of the shortcut arrow in the system lists.
inline constexpr int kLinkOverlayNumber = 2;

}  // namespace shell
