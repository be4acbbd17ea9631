// Copies named table entries (layers, linetypes, text styles, dimension styles, table styles)
// from one drawing into another with what they depend on: a layer brings its linetype, a
// dimension style its text style. Entries the target already has by name are kept as the
// target has them, and their dependencies are not brought. Lengths (linetype patterns, fixed
// text heights, dimension sizes) are multiplied by the unit factor given.
//
// CopyBlock uses this for the tables a block's entities refer to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing/model.h"

namespace drawing {

enum class TableKind { kLayer, kLinetype, kTextStyle, kDimStyle, kTableStyle };

struct TableEntryName {
    TableKind kind = TableKind::kLayer;
    std::u16string name;
    friend bool operator==(const TableEntryName&, const TableEntryName&) = default;
};

struct TableCopyResult {
    // Entries the target did not have, dependencies included, table by table (layers,
    // dimension styles, text styles, linetypes, table styles), names sorted within a table.
    std::vector<TableEntryName> copied;
    // Requested entries (not dependencies) the target already had: its own definitions stay.
    std::vector<TableEntryName> kept;
    // Requested entries the source does not have (letter case is ignored).
    std::vector<TableEntryName> missing;
};

// Whether the drawing's table of that kind has an entry of that name (letter case ignored).
bool HasTableEntry(const Drawing& drawing, TableKind kind, std::u16string_view name);

// Copies the requested entries; a name requested twice is copied once. Dependencies the
// source does not define are left out silently: the target resolves them as it would any
// reference to a missing entry.
TableCopyResult CopyTableEntries(const Drawing& source, const std::vector<TableEntryName>& entries,
                                 Drawing& target, double unit_factor = 1);

}  // namespace drawing
