// Dragging drawing content out of the palette: a block goes onto the host's drawing view,
// whose drop target inserts it at the drop point (vrelion/block_drag.h).
#pragma once

#include <vector>

#include "content_item.h"
#include "win/types.h"

namespace drawings {

// Runs a real drag and drop of the selected blocks (DoDragDrop with the "Vrelion Block
// Reference" data of vrelion/block_drag.h, plus CF_HDROP of the drawing); answers the
// DoDragDrop result; E_NOTIMPL for a selection that holds no block.
//
// The block reference holds one block: the first block of the selection is the one dragged.
// The drag allows copying only. It drops when the mouse buttons held at its start (the left
// one when none is) are all up, and is cancelled by Esc.
HRESULT BeginItemDrag(const std::vector<ItemRef>& selection);

}  // namespace drawings
