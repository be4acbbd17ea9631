// Icons and cursors: a colour image and an AND mask, with its own pixels (never shared with
// bitmaps, which the caller keeps).
#pragma once

#include <memory>
#include <vector>

#include "objects.h"
#include "pixels.h"
#include "win/cursor.h"

namespace gdi {

struct Dc;

struct Icon : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kIcon;
    Icon() : GdiObject(kKind) {}

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_color;  // plain ARGB, top-down; XOR image of a monochrome icon
    std::vector<BYTE> m_mask;    // 1 where the AND mask keeps the destination
    bool m_alpha = false;        // the colour's alpha says how to blend
    bool m_mono = false;         // made from a mask alone (no colour bitmap)
    bool m_is_icon = true;
    POINT m_hotspot;
    bool m_shared = false;  // system icons and cursors: DestroyIcon leaves them
    CursorShape m_shape = CursorShape::kCustom;
};

// Fills in m_alpha from the colour pixels and registers the icon.
HICON RegisterIcon(std::shared_ptr<Icon> icon);

// Draws the icon at logical (x, y) scaled to width × height with DI_* flags.
void DrawIconInto(const Dc& dc, const Icon& icon, int x, int y, int width, int height, UINT flags);

}  // namespace gdi
