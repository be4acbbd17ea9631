// Turns the groups of one entity into the model's Entity.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "drawing/entity.h"
#include "group_reader.h"
#include "text_codec.h"

namespace drawing::detail {

struct ParseContext {
    GroupReader& in;
    const TextDecoder& text;
};

// groups[0] is the (0, TYPE) group. nullopt for a kind the library skips, and when the groups
// are damaged (then ctx.in has the error). paper_space tells whether group 67 put it there.
std::optional<Entity> ParseEntity(std::string_view type, const std::vector<Group>& groups,
                                  ParseContext& ctx, bool* paper_space = nullptr);

// A VERTEX of an old-style POLYLINE.
bool ParseVertex(const std::vector<Group>& groups, ParseContext& ctx, Vertex& vertex, int& flags);

// An ATTRIB following an INSERT.
bool ParseAttribute(const std::vector<Group>& groups, ParseContext& ctx, Text& text);

}  // namespace drawing::detail
