// The preview image a DXF file embeds (THUMBNAILIMAGE): a device-independent bitmap without
// its file header.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "drawing/model.h"

namespace drawing {

// A 24-bit bitmap of an image surface (ARGB32 or RGB24).
std::vector<uint8_t> EncodeThumbnail(cairo_surface_t* surface);

// An RGB24 image surface of a bitmap of 1, 4, 8, 24 or 32 bits a pixel, or null when the
// data is not one. The caller destroys the surface.
cairo_surface_t* DecodeThumbnail(const std::vector<uint8_t>& bitmap);

// Renders the model space into a size by size thumbnail for the drawing.
std::vector<uint8_t> MakeThumbnail(const Drawing& drawing, int size);

}  // namespace drawing
