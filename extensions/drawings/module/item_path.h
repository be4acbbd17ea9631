// The palette's paths of the drawing extension's nodes and items, taken apart: a content-type
// node is "<drawing path>\<content type>", an item is that path, a backslash and the item's
// name. The content types are known by their names (any letter case).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content_item.h"

namespace drawings {

// The content type's name as the registration and the palette show it ("Blocks", "Xrefs",
// "Text Styles"...).
std::u16string_view ContentKindName(ContentKind kind);
// The kind of a content type name; nothing for a name that is none of the eight.
std::optional<ContentKind> ContentKindOfName(std::u16string_view name);

// The drawing and the content type of a node path. A last part that names no known content
// type is taken as `fallback` (an extension class registered under a name of its own) when
// the rest is a drawing's path (".dwg", ".dxf", ".dwt", ".dws"). Nothing when the path has no
// backslash, an empty part, or an unknown content type below something that is no drawing.
struct NodeRef {
    std::u16string drawing_path;
    ContentKind kind = ContentKind::kBlocks;
};
std::optional<NodeRef> ParseNodePath(std::u16string_view path, ContentKind fallback);

// An item path. When it starts with `node_path` and a backslash (the node whose items are
// shown), the rest is the name, so a name holding backslashes stays whole; otherwise the
// name is the last part and the node is the rest.
std::optional<ItemRef> ParseItemPath(std::u16string_view path, std::u16string_view node_path,
                                     ContentKind fallback);

// The node path of a drawing's content type, and the item path of an item.
std::u16string NodePath(const std::u16string& drawing_path, ContentKind kind);
std::u16string ItemPath(const ItemRef& item);

}  // namespace drawings
