// Drawings the benchmarks build in memory: an entity on a layer, and a block of 10,000 lines,
// circles and arcs that rendering and previews are timed on.
#pragma once

#include <string>
#include <utility>

#include "drawing/model.h"

namespace bench {

inline drawing::Entity MakeEntity(drawing::EntityKind kind, drawing::EntityData data,
                                  std::u16string layer) {
    drawing::Entity e;
    e.kind = kind;
    e.layer = std::move(layer);
    e.data = std::move(data);
    return e;
}

// Block "Big": a 100 x 100 grid of lines (layer "0"), circles (layer "Red") and arcs (layer
// "0") in turn.
inline drawing::Drawing BigBlockDrawing() {
    using namespace drawing;
    Drawing d;
    d.layers = {{u"0", {7, {}}}, {u"Red", {1, {}}}};
    Block b;
    b.name = u"Big";
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
        switch (i % 3) {
            case 0:
                b.entities.push_back(
                    MakeEntity(EntityKind::Line, Line{{x, y}, {x + 0.8, y + 0.6}}, u"0"));
                break;
            case 1:
                b.entities.push_back(MakeEntity(EntityKind::Circle, Circle{{x, y}, 0.4}, u"Red"));
                break;
            default:
                b.entities.push_back(MakeEntity(EntityKind::Arc, Arc{{x, y}, 0.3, 0, 180}, u"0"));
                break;
        }
    }
    d.blocks.push_back(std::move(b));
    return d;
}

}  // namespace bench
