// The kinds of named content the drawing extension lists, and the reference to one item that
// the listing, the preview, the thumbnails and the commands share.
#pragma once

#include <string>

namespace drawings {

enum class ContentKind {
    kBlocks,
    kXrefs,
    kLayers,
    kLinetypes,
    kTextStyles,
    kDimensionStyles,
    kLayouts,
    kTableStyles,
};

// One named item of a drawing: the drawing's Windows path (as the palette gives it), the
// content type it is listed under and its name in the drawing's table.
struct ItemRef {
    std::u16string drawing_path;
    ContentKind kind = ContentKind::kBlocks;
    std::u16string name;
};

}  // namespace drawings
