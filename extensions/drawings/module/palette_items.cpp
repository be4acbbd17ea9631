/*
 * Owns the records behind palette items and orders them for sorting. A process-wide map holds each
 * record under its own address, and that address, as an integer, is the item's data value. Reading
 * and freeing look the value up in the map and never cast it back to a pointer. Sorting gets two
 * such values plus a packed column and direction.
 */
#include "palette_items.h"

#include <iterator>
#include <memory>
#include <unordered_map>

#include "locale/collation.h"

namespace drawings {
namespace {

std::unordered_map<LONGLONG, std::unique_ptr<ListedItem>>& LiveItems() {
    static std::unordered_map<LONGLONG, std::unique_ptr<ListedItem>> items;
    return items;
}

int CompareText(const std::u16string& first, const std::u16string& second) {
    // The result is 1, 2 or 3 for less, equal and greater, so subtracting CSTR_EQUAL (2) gives -1,
    // 0 or 1. A failed call returns 0 and is treated as equal.
    const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, first.c_str(),
                                     static_cast<int>(first.size()), second.c_str(),
                                     static_cast<int>(second.size()));
    return order == 0 ? 0 : order - CSTR_EQUAL;
}

int CompareColumn(const ListedItem& first, const ListedItem& second, int column) {
    if (column <= 0)
        return CompareText(first.row.name, second.row.name);
    const std::size_t cell = static_cast<std::size_t>(column - 1);
    const bool has_first = cell < first.row.cells.size();
    const bool has_second = cell < second.row.cells.size();
    // A row too short to have this cell goes after one that has it.
    if (!has_first || !has_second)
        return has_first ? -1 : (has_second ? 1 : 0);
    const ListCell& a = first.row.cells[cell];
    const ListCell& b = second.row.cells[cell];
    // With numbers on both sides 9 comes before 10; otherwise the texts are compared.
    if (a.number && b.number)
        return *a.number < *b.number ? -1 : (*a.number > *b.number ? 1 : 0);
    return CompareText(a.text, b.text);
}

}  // namespace

LONGLONG NewListedItem(ContentKind kind, ListRow row, const void* owner) {
    auto item = std::make_unique<ListedItem>(ListedItem{kind, std::move(row), owner});
    // Taken before the move. Moving the unique_ptr leaves the record where it is, so the key stays
    // right.
    const LONGLONG data = static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(item.get()));
    LiveItems().emplace(data, std::move(item));
    return data;
}

const ListedItem* FindListedItem(LONGLONG data) {
    auto found = LiveItems().find(data);
    return found == LiveItems().end() ? nullptr : found->second.get();
}

bool FreeListedItem(LONGLONG data) {
    return LiveItems().erase(data) == 1;
}

int FreeListedItemsOf(const void* owner) {
    int freed = 0;
    auto& items = LiveItems();
    for (auto it = items.begin(); it != items.end();) {
        if (it->second->owner == owner) {
            it = items.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

int LiveListedItemCount() {
    return static_cast<int>(LiveItems().size());
}

LPARAM SortParameter(int column, bool descending) {
    // Column 3 descending packs to 7, which unpacks as 7 / 2 = 3 with the low bit set.
    return static_cast<LPARAM>(column) * 2 + (descending ? 1 : 0);
}

int CompareListedItems(LPARAM first, LPARAM second, LPARAM sort_parameter) {
    const ListedItem* a = FindListedItem(static_cast<LONGLONG>(first));
    const ListedItem* b = FindListedItem(static_cast<LONGLONG>(second));
    // Decided before the direction is applied, so dead values stay last in a descending sort too.
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    const int column = static_cast<int>(sort_parameter / 2);
    const bool descending = (sort_parameter & 1) != 0;
    int order = CompareColumn(*a, *b, column);
    if (order == 0 && column != 0)
        order = CompareColumn(*a, *b, 0);
    return descending ? -order : order;
}

}  // namespace drawings
