// VrCtDesktopView's palette sort: the tab's comparison over its records and the whole sizes
// of their files.
#include "palette/list_ctrl.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_sort.h"
#include "views/folders/desktop_view.h"

namespace {

// The sizes of the sort running now: the list's callback gets only the records and the
// descriptor, and the whole size of a file over 4 GB does not fit its record's size field.
const std::map<const _ItemInfo*, ULONGLONG>* g_sortSizes = nullptr;

contora::views::SortEntry EntryOf(LPARAM data) {
    contora::views::SortEntry entry;
    entry.record = reinterpret_cast<const _ItemInfo*>(data);
    if (!entry.record)
        return entry;
    entry.size = entry.record->reserved;
    if (g_sortSizes) {
        const auto found = g_sortSizes->find(entry.record);
        if (found != g_sortSizes->end())
            entry.size = found->second;
    }
    return entry;
}

int CompareDesktopItems(LPARAM first, LPARAM second, LPARAM sort_info) {
    return contora::views::CompareSortEntries(EntryOf(first), EntryOf(second),
                                              reinterpret_cast<const VrCtSortInfo*>(sort_info));
}

}  // namespace

PFNLVCOMPARE VrCtDesktopView::GetCompareFunction() {
    return &CompareDesktopItems;
}

void VrCtDesktopView::SortPalette(VrCtSortInfo* sort) {
    if (!contora::views::IsLiveWindow(m_list) || m_currentExtension)
        return;
    g_sortSizes = &m_fileSizes;
    m_list->SortItems(GetCompareFunction(), reinterpret_cast<DWORD_PTR>(sort));
    g_sortSizes = nullptr;
}
