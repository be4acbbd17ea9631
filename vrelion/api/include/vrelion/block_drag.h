// The data of a block dragged onto the host's drawing view, for content extensions that run
// such drags (DoDragDrop with the data object MakeBlockDragData makes).
//
// Format: the registered clipboard format "Vrelion Block Reference" (BlockDragFormat), as
// HGLOBAL content (DVASPECT_CONTENT, lindex -1). The block of global memory holds UTF-16
// text: the full Windows path of the DXF drawing, a null, the block's name, a null. Anything
// after the second null is ignored, so that later releases can add fields.
//
// The drawing view's drop target (vrelion/core/ui_hooks.h, RegisterDrawingViewDropTarget)
// takes this format and inserts the block at the drop point (vrelion/block_insert.h).
#pragma once

#include <optional>
#include <string>

#include "com/com_ptr.h"
#include "ole/data_object.h"

inline constexpr WCHAR kBlockDragFormatName[] = u"Vrelion Block Reference";

namespace vrelion {

// RegisterClipboardFormatW(kBlockDragFormatName).
CLIPFORMAT BlockDragFormat();

// A data object holding the block reference; source_path is made a full path. Null for a
// null or empty argument (ERROR_INVALID_PARAMETER as the last error) or when memory runs
// out.
com::ComPtr<IDataObject> MakeBlockDragData(const WCHAR* source_path, const WCHAR* block_name);

struct BlockDragData {
    std::u16string source_path;
    std::u16string block_name;
};
// The block reference a data object holds; nothing when it holds none, or when the block of
// memory is not two non-empty null-terminated texts.
std::optional<BlockDragData> ReadBlockDragData(IDataObject* data);

}  // namespace vrelion
