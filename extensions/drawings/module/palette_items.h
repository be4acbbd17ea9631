// The records behind the palette items the extension adds: each item's data value is the
// address of one, which the palette gives back for sorting and releasing. Only addresses this
// module handed out are ever freed or read, so a stray value is ignored.
#pragma once

#include <cstdint>

#include "content_item.h"
#include "listing.h"
#include "win/types.h"

namespace drawings {

struct ListedItem {
    ContentKind kind = ContentKind::kBlocks;
    ListRow row;
    const void* owner = nullptr;  // the extension object that listed it
};

// A new record; its address is the item's data value.
LONGLONG NewListedItem(ContentKind kind, ListRow row, const void* owner);
// The record of a data value this module handed out and has not freed; else null.
const ListedItem* FindListedItem(LONGLONG data);
// Frees the record; false for a value that is none of the live ones.
bool FreeListedItem(LONGLONG data);
// Frees every record of an owner (the object is going); answers how many.
int FreeListedItemsOf(const void* owner);
int LiveListedItemCount();

// The sort parameter of a column (0 the name, 1... the listing's columns) and direction.
LPARAM SortParameter(int column, bool descending);
// The list's compare callback: names in the user's locale order, numeric columns by value,
// ties by name. Values that are no live record sort last.
int CompareListedItems(LPARAM first, LPARAM second, LPARAM sort_parameter);

}  // namespace drawings
