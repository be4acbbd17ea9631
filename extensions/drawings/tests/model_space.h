// What the extension's tests look for in a drawing the host changed: the block references in
// its model space.
#pragma once

#include <vector>

#include "drawing/model.h"

namespace drawings::testing {

// The INSERT entities of the drawing's model space, in drawing order.
inline std::vector<drawing::Insert> ModelSpaceInserts(const drawing::Drawing& d) {
    std::vector<drawing::Insert> inserts;
    if (const drawing::Block* model = d.FindBlock(drawing::kModelSpace)) {
        for (const drawing::Entity& e : model->entities) {
            if (e.kind == drawing::EntityKind::Insert)
                inserts.push_back(e.As<drawing::Insert>());
        }
    }
    return inserts;
}

}  // namespace drawings::testing
