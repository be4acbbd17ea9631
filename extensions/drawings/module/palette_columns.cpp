/*
 * Keeps the extra columns of a palette list in step with the listing it shows. A process-wide map
 * records, for a list window, the headings that were inserted into it. ShowColumns compares that
 * record with the list's present headings, deletes the recorded set when another is wanted, and
 * has the browser insert the new one. Callers get the list window from one of the two finders: by
 * the data value of an item, or through the map when there is no item to look for.
 */
#include "palette_columns.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "com/variant.h"
#include "controls/list_view.h"
#include "win/message_queue.h"
#include "win/window.h"
#include "win/window_class.h"

namespace drawings {
namespace {

// The headings this module put at columns 1... of each list.
std::map<HWND, std::vector<std::u16string>>& InsertedColumns() {
    static std::map<HWND, std::vector<std::u16string>> inserted;
    return inserted;
}

struct ListSearch {
    LONGLONG data = 0;
    HWND found = nullptr;
};

// EnumChildWindows calls this for nested descendants too. TRUE moves on to the next window; FALSE
// ends the walk once the list holding the item is found.
BOOL CheckList(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ListSearch*>(parameter);
    WCHAR name[32] = {};
    if (GetClassNameW(window, name, 32) == 0 || std::u16string_view(name) != u"SysListView32")
        return TRUE;
    LVFINDINFOW find;
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(search->data);
    if (SendMessageW(window, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&find)) < 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND FindPaletteList(HWND frame, LONGLONG item_data) {
    if (!frame || !IsWindow(frame))
        return nullptr;
    ListSearch search;
    search.data = item_data;
    EnumChildWindows(frame, CheckList, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTrackedPaletteList(HWND frame) {
    if (!frame || !IsWindow(frame))
        return nullptr;
    HWND found = nullptr;
    for (const auto& [list, headings] : InsertedColumns()) {
        if (!IsWindow(list) || !IsChild(frame, list))
            continue;
        // A second tracked list makes the answer ambiguous, so the result is null and not
        // whichever comes first in the map.
        if (found)
            return nullptr;
        found = list;
    }
    return found;
}

std::vector<std::u16string> ColumnHeadings(HWND list) {
    std::vector<std::u16string> headings;
    // Column 0 is the name column. The loop ends at the first index for which the list reports no
    // column.
    for (int column = 1;; ++column) {
        WCHAR text[256] = {};
        LVCOLUMNW info;
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 256;
        if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                          reinterpret_cast<LPARAM>(&info)))
            break;
        headings.emplace_back(text);
    }
    return headings;
}

HRESULT ShowColumns(IVrCtContentBrowser* browser, HWND list,
                    const std::vector<ListColumn>& columns) {
    if (!browser)
        return E_FAIL;
    std::vector<std::u16string> wanted;
    for (const ListColumn& column : columns)
        wanted.push_back(column.heading);
    auto& inserted = InsertedColumns();
    if (list) {
        // Forget lists that are gone (their handles may come back for other windows).
        for (auto it = inserted.begin(); it != inserted.end();)
            it = IsWindow(it->first) ? std::next(it) : inserted.erase(it);
        auto mine = inserted.find(list);
        if (mine != inserted.end()) {
            const std::vector<std::u16string> shown = ColumnHeadings(list);
            const std::vector<std::u16string>& ours = mine->second;
            // Only the leading headings have to match: with A and B recorded, a list showing A, B,
            // C still counts. On a mismatch nothing is deleted and the record is just dropped.
            const bool still_ours =
                shown.size() >= ours.size() && std::equal(ours.begin(), ours.end(), shown.begin());
            if (still_ours && ours == wanted)
                return S_OK;
            // Each deletion moves the later columns down by one, so index 1 is the next of ours
            // every time.
            if (still_ours)
                for (std::size_t i = 0; i < ours.size(); ++i)
                    SendMessageW(list, LVM_DELETECOLUMN, 1, 0);
            inserted.erase(mine);
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        com::Variant index = com::Variant::I4(static_cast<LONG>(i + 1));
        if (const HRESULT hr = browser->InsertPaletteColumn(
                *index.Get(), columns[i].heading.c_str(), columns[i].format);
            FAILED(hr))
            return hr;
    }
    if (list)
        inserted[list] = std::move(wanted);
    return S_OK;
}

}  // namespace drawings
