/*
 * Converts between palette paths and the drawing, content type and name they stand for. One table
 * serves both directions of the type names, so a path built by NodePath parses back to the same
 * kind. ParseItemPath splits off the item's name and leaves the rest to ParseNodePath.
 */
#include "item_path.h"

#include <array>

#include "base/text.h"

namespace drawings {
namespace {

struct KindName {
    ContentKind kind;
    std::u16string_view name;
};

constexpr std::array<KindName, 8> kKindNames = {{
    {ContentKind::kBlocks, u"Blocks"},
    {ContentKind::kXrefs, u"Xrefs"},
    {ContentKind::kLayers, u"Layers"},
    {ContentKind::kLinetypes, u"Linetypes"},
    {ContentKind::kTextStyles, u"Text Styles"},
    {ContentKind::kDimensionStyles, u"Dimension Styles"},
    {ContentKind::kLayouts, u"Layouts"},
    {ContentKind::kTableStyles, u"Table Styles"},
}};

}  // namespace

std::u16string_view ContentKindName(ContentKind kind) {
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind)
            return entry.name;
    // A value outside the table gives an empty view, which NodePath would turn into a path ending
    // in a backslash.
    return {};
}

std::optional<ContentKind> ContentKindOfName(std::u16string_view name) {
    for (const KindName& entry : kKindNames)
        if (base::EqualsNoCase(entry.name, name))
            return entry.kind;
    return std::nullopt;
}

std::optional<NodeRef> ParseNodePath(std::u16string_view path, ContentKind fallback) {
    const std::size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos || slash == 0 || slash + 1 == path.size())
        return std::nullopt;
    NodeRef node;
    node.drawing_path.assign(path.substr(0, slash));
    if (std::optional<ContentKind> named = ContentKindOfName(path.substr(slash + 1))) {
        node.kind = *named;
        return node;
    }
    constexpr std::u16string_view kDrawingTypes[] = {u".dwg", u".dxf", u".dwt", u".dws"};
    // With the path `C:\a.dwg\Parts`, "Parts" is no known type but `C:\a.dwg` ends in a drawing
    // type, so the fallback kind is used.
    for (std::u16string_view type : kDrawingTypes) {
        if (base::EndsWithNoCase(node.drawing_path, type)) {
            node.kind = fallback;
            return node;
        }
    }
    return std::nullopt;
}

std::optional<ItemRef> ParseItemPath(std::u16string_view path, std::u16string_view node_path,
                                     ContentKind fallback) {
    std::u16string_view node;
    std::u16string_view name;
    // The size test keeps the index in range and the name non-empty. For node `C:\a.dwg\Blocks`
    // (15 characters) and path `C:\a.dwg\Blocks\X\Y`, character 15 is the backslash and the name
    // becomes `X\Y`.
    if (!node_path.empty() && path.size() > node_path.size() + 1 &&
        path[node_path.size()] == u'\\' &&
        base::EqualsNoCase(path.substr(0, node_path.size()), node_path)) {
        node = path.substr(0, node_path.size());
        name = path.substr(node_path.size() + 1);
    } else {
        // Without a matching node the same path would split into name `Y` and node
        // `C:\a.dwg\Blocks\X`, which ParseNodePath rejects.
        const std::size_t slash = path.rfind(u'\\');
        if (slash == std::u16string_view::npos || slash + 1 == path.size())
            return std::nullopt;
        node = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    std::optional<NodeRef> parsed = ParseNodePath(node, fallback);
    if (!parsed)
        return std::nullopt;
    return ItemRef{std::move(parsed->drawing_path), parsed->kind, std::u16string(name)};
}

std::u16string NodePath(const std::u16string& drawing_path, ContentKind kind) {
    return drawing_path + u"\\" + std::u16string(ContentKindName(kind));
}

std::u16string ItemPath(const ItemRef& item) {
    return NodePath(item.drawing_path, item.kind) + u"\\" + item.name;
}

}  // namespace drawings
