/*
 * Orders two palette entries for a sort. The size column is settled in CompareSortEntries, because
 * the full size lies in the entry and not in its record; other columns go to CompareAscending,
 * whose answer is negated when descending. Zero leaves a tie to the caller's sort, so a stable one
 * keeps such entries in place.
 */
#include "views/folders/desktop_sort.h"

#include "locale/collation.h"

namespace contora::views {

namespace {

constexpr DWORD kFolder = 3;  // folders (the tab's record kinds)
constexpr DWORD kFile = 4;    // files, drawings and shortcuts

constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

int Sign(int value) {
    return (value > 0) - (value < 0);
}

template <typename T>
int Order(T a, T b) {
    // Comparing instead of subtracting keeps 64-bit sizes and times from wrapping or being cut to
    // int.
    return (a > b) - (a < b);
}

int CompareNames(const CString& a, const CString& b) {
    return Sign(lstrcmpiW(a, b));
}

// The rules with the flag clear; the flag negates what they answer.
int CompareAscending(const _ItemInfo& a, const _ItemInfo& b, int column) {
    switch (column) {
        case kNameColumn:
            if (a.kind == b.kind && (a.kind == kFolder || a.kind == kFile))
                return CompareNames(a.name, b.name);
            if (a.kind == kFolder && b.kind == kFile)
                return -1;
            if (a.kind == kFile && b.kind == kFolder)
                return 1;
            return Order(a.kind, b.kind);
        case kTypeColumn:
            if (a.kind == kFolder && b.kind == kFolder)
                return CompareNames(a.name, b.name);
            if (a.kind == kFolder && b.kind == kFile)
                return -1;
            if (a.kind == kFile && b.kind == kFolder)
                return 1;
            return CompareNames(a.second_name, b.second_name);
        case kDateColumn:
            // The arguments are swapped for newest first: times 400 and 300 give Order(300, 400),
            // which is -1.
            return Order(b.extra, a.extra);
        default:
            return Order(b.kind, a.kind);
    }
}

}  // namespace

int CompareSortEntries(const SortEntry& a, const SortEntry& b, const VrCtSortInfo* sort) {
    if (!a.record || !b.record || !sort)
        return 0;
    if (sort->column == kSizeColumn) {
        if (a.size != b.size)
            return sort->descending ? Order(a.size, b.size) : Order(b.size, a.size);
        // Returns before the flag is applied, so equal-sized folders run from A to Z in both
        // directions.
        if (a.record->kind == kFolder && b.record->kind == kFolder)
            return CompareNames(a.record->name, b.record->name);
        return 0;
    }
    const int order = CompareAscending(*a.record, *b.record, sort->column);
    return sort->descending ? -order : order;
}

}  // namespace contora::views
