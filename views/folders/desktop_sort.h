// The order of the folders tab's palette: by name, size, type or date, in either direction,
// folders and files kept apart as the columns ask.
#pragma once

#include "content/content_view.h"

namespace contora::views {

// What one side of a comparison is: its record and the whole size of its file.
struct SortEntry {
    const _ItemInfo* record = nullptr;
    ULONGLONG size = 0;
};

// Negative when a goes before b. Column 0 name: folders (kind 3) before files (kind 4), two
// of one kind by name, other kinds by kind; 1 size: larger first, equal folders by name;
// 2 type: folders first, folders by name, the rest by type name; 3 date: newer first; any
// other column by kind, higher first. The flag reverses every rule, except the name order of
// equal-sized folders. Names and types are compared in the user's collation, ignoring case.
// A missing record or descriptor compares equal.
int CompareSortEntries(const SortEntry& a, const SortEntry& b, const VrCtSortInfo* sort);

}  // namespace contora::views
