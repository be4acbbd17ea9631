// Writes the entities of the model as R2000-and-later DXF groups.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/entity.h"
#include "drawing/model.h"
#include "dxf_output.h"

namespace drawing::detail {

struct EntityWriter {
    DxfOutput& out;
    uint64_t& next_handle;
    DxfVersion version;

    // owner: the handle of the block record the entity belongs to.
    void Write(const Entity& e, uint64_t owner, bool paper_space);

private:
    // The group 0 and the groups every entity starts with, up to its layer; the new handle.
    uint64_t Header(const Entity& e, std::string_view type, uint64_t owner, bool paper_space);
    // Header and the entity's own style (linetype, colour, lineweight…).
    uint64_t Common(const Entity& e, std::string_view type, uint64_t owner, bool paper_space);
    void WriteText(const Text& t, std::string_view subclass, bool attribute);
    void WriteHatch(const Hatch& h);
    void WriteSplineData(const Spline& s);
    void WriteWidthsAndBulge(const Vertex& v);
    void WriteCorners(const std::array<Point3, 4>& corners);
};

}  // namespace drawing::detail
