/*
 * Serves the built-in content types from one compile-time table, returned by reference so that a
 * call copies nothing; the order of its rows is part of the contract stated in the header.
 */
#include "content/builtin_content_types.h"

#include "drawings/content_classes.h"

namespace content {

const std::array<BuiltInContentType, 8>& BuiltInContentTypes() {
    static constexpr std::array<BuiltInContentType, 8> kTable{{
        {57350, CLSID_VrCtDrawingBlocks},
        {57348, CLSID_VrCtDrawingBlocks},
        {61258, CLSID_VrCtDrawingLayers},
        {61259, CLSID_VrCtDrawingLinetypes},
        {61250, CLSID_VrCtDrawingTextStyles},
        {61260, CLSID_VrCtDrawingDimensionStyles},
        {61251, CLSID_VrCtDrawingLayouts},
        {61321, CLSID_VrCtDrawingTableStyles},
    }};
    return kTable;
}

}  // namespace content
