// The eight content types of ".dwg" that the palette knows without any registration: their
// display names are strings of the resource module, their classes those of the drawing
// content extension.
#pragma once

#include <array>

#include "base/guid.h"
#include "base/types.h"

namespace content {

struct BuiltInContentType {
    UINT m_nameId;  // string id in the resource module
    CLSID m_class;
};

// In table order: blocks, xrefs, layers, linetypes, text styles, dimension styles, layouts,
// table styles. Blocks and xrefs share a class; the first entry's class is the file type's
// default class.
const std::array<BuiltInContentType, 8>& BuiltInContentTypes();

// The built-in default icon index of ".dwg".
inline constexpr LONG kBuiltInDefaultIconIndex = 0;

}  // namespace content
