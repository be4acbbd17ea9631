// Draws a block, a layout or the model space of a drawing onto a cairo context, fitted to a
// rectangle with a margin. Colours resolve by index, layer and block; lineweights, linetypes,
// text styles and hatch patterns are drawn; frozen and off layers are not.
//
// Left out: paper space viewports do not show the model (a layout draws its own entities),
// 3D entities are drawn in plan, and SHX fonts are stood in for by fontconfig families.
#pragma once

#include <cairo.h>

#include <optional>
#include <string_view>

#include "drawing/geometry.h"
#include "drawing/model.h"

namespace drawing {

enum class Background { Light, Dark };

struct RenderOptions {
    // The rectangle in the context's user space.
    double x = 0, y = 0, width = 256, height = 256;
    double margin = 4;
    Background background = Background::Light;
    bool fill_background = true;
};

struct Extents {
    Point3 min, max;
};

// The extents of what would be drawn; nullopt when nothing would be.
std::optional<Extents> BlockExtents(const Drawing& drawing, std::u16string_view block);

// The transform that fits extents into the options' rectangle inside its margin, drawing units
// to user space, y up: the extents run from the first pixel's centre to the last one's,
// centred. Every rendering uses it, and so does whatever maps the drawn pixels back to the
// drawing (a view's pointer). Nullopt when no finite scale fits.
std::optional<Transform> FitTransform(const Extents& extents, const RenderOptions& options);

// What a view of the model space shows at its extents: what the model space draws; for an
// empty one the extents stored in the header when they are a finite, non-empty box, else a
// default window from the origin in the drawing's units (12 × 9 units unless the drawing is
// metric, then 420 × 297 mm in its units), so that a new drawing still maps its view to
// drawing coordinates.
Extents ModelSpaceViewExtents(const Drawing& drawing);

// False when the block or layout does not exist or draws nothing; the background is filled
// either way.
bool RenderBlock(cairo_t* cr, const Drawing& drawing, std::u16string_view block,
                 const RenderOptions& options);
bool RenderLayout(cairo_t* cr, const Drawing& drawing, std::u16string_view layout,
                  const RenderOptions& options);
bool RenderModelSpace(cairo_t* cr, const Drawing& drawing, const RenderOptions& options);

// The background colour of a style, 0xRRGGBB, and the colour index 7 drawn on it.
uint32_t BackgroundColor(Background background);
uint32_t ForegroundColor(Background background);

}  // namespace drawing
