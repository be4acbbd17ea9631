// Copies a block with everything it depends on (nested blocks, layers, linetypes, text and
// dimension styles) from one drawing into another, as inserting a block from the palette
// does. Definitions the target already has by name are kept: the target's own win. Lengths
// are converted from the source's units to the target's by $INSUNITS.
#pragma once

#include <string>
#include <string_view>

#include "drawing/model.h"

namespace drawing {

// The factor from one $INSUNITS unit to another; 1 when either is unitless or unknown.
double UnitsFactor(int from_insunits, int to_insunits);

struct CopyResult {
    bool ok = false;
    std::u16string error;
    double factor = 1;         // the unit conversion applied
    int blocks_copied = 0;     // the block and its nested blocks the target did not have
    int blocks_redefined = 0;  // those it had and that were replaced (redefine only)
};

// redefine: the definitions the target has of the block and of its nested blocks are
// replaced by the source's (keeping the target's spelling of their names, so its INSERTs show
// the new ones); the tables stay as the target has them either way.
CopyResult CopyBlock(const Drawing& source, std::u16string_view name, Drawing& target,
                     bool redefine = false);

}  // namespace drawing
