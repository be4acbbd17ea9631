// What the palette shows of a drawing's content type: the report-view columns of each kind,
// one row per item with the texts of those columns (and numbers where a column sorts by
// value), and the description of one item.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "content_item.h"
#include "drawing/model.h"

namespace drawings {

struct ListColumn {
    std::u16string heading;
    ULONG format = 0;  // 0 left, 1 right (the browser's InsertPaletteColumn)
};

struct ListCell {
    std::u16string text;
    std::optional<double> number;  // set where the column is numeric
};

struct ListRow {
    std::u16string name;
    std::vector<ListCell> cells;  // one per column after the name
};

// The columns after the name column.
std::vector<ListColumn> ColumnsOf(ContentKind kind);

// The items of a kind in the drawing, in the drawing's order. Blocks leave out anonymous
// blocks ("*U2", "*D5"), layout blocks and blocks that belong to an external reference;
// xrefs are the blocks with the external-reference flag.
std::vector<ListRow> RowsOf(const drawing::Drawing& drawing, ContentKind kind);

// Whether the drawing has an item of that kind and name.
bool HasItem(const drawing::Drawing& drawing, ContentKind kind, std::u16string_view name);

// A few lines about the item for the description pane; nothing when the drawing has no such
// item.
std::optional<std::u16string> DescribeItem(const drawing::Drawing& drawing, const ItemRef& item);

// "Red", "Color 30", "10,120,200" for a layer's colour.
std::u16string ColorText(const drawing::Color& color);
// "Millimeters" for $INSUNITS 4.
std::u16string UnitsText(int insunits);

}  // namespace drawings
