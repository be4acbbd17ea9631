// VrCtDesktopView::FillItemColumns: the date, size and type columns of one palette item, and
// what its record keeps of them.
#include "base/error.h"
#include "fs/attributes.h"
#include "fs/find.h"
#include "palette/list_ctrl.h"
#include "palette/tree_ctrl.h"
#include "shell/file_info.h"
#include "views/folders/desktop_columns.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_view.h"

namespace {

constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
constexpr UINT kSizeUnitText = 40041;

}  // namespace

BOOL VrCtDesktopView::FillItemColumns(int item) {
    using namespace contora::views;
    // Columns are filled only where they are shown and only for the tab's own records: the
    // items of an extension carry the extension's values, not records.
    if (m_paletteViewMode != kDetails || m_currentExtension || !IsLiveWindow(m_list) ||
        !IsLiveWindow(m_tree))
        return TRUE;
    const CString& location = m_location;
    if (RegisteredTypeOf(location))
        return TRUE;
    const HTREEITEM selected = m_tree->GetSelectedItem();
    if (!IsFolderItem(selected) || location.Left(2) == CString(u"\\\\"))
        return TRUE;
    const HTREEITEM parent = m_tree->GetParentItem(selected);
    if (m_entireNetworkItem && parent &&
        (parent == m_entireNetworkItem || m_tree->GetParentItem(parent) == m_entireNetworkItem))
        return TRUE;

    _ItemInfo* record = PaletteRecord(item);
    const CString path = PaletteItemPath(item);
    WIN32_FIND_DATAW found{};
    if (const WIN32_FIND_DATAW* listed =
            ListedEntry(location, path.Mid(path.ReverseFind(u'\\') + 1))) {
        found = *listed;
    } else {
        HANDLE search = FindFirstFileW(path, &found);
        if (search == INVALID_HANDLE_VALUE) {
            ReportError(GetLastError());
            return FALSE;
        }
        FindClose(search);
    }

    if (!m_timeTexts)
        m_timeTexts = std::make_unique<FileTimeFormatter>();
    SetPaletteItemText(item, kDateColumn, m_timeTexts->Format(found.ftLastWriteTime));
    if (record)
        record->extra = RecordTimeOf(found.ftLastWriteTime);

    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const ULONGLONG size =
            (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if (m_sizeUnit.IsEmpty())
            m_sizeUnit = PaletteString(kSizeUnitText);
        SetPaletteItemText(item, kSizeColumn, FormatFileSize(size, m_sizeUnit));
        if (record) {
            record->reserved = found.nFileSizeLow;
            m_fileSizes[record] = size;
        }
    }

    const CString type_name = TypeNameOf(path, found);
    if (type_name.IsEmpty()) {
        ReportError(0);
        return FALSE;
    }
    SetPaletteItemText(item, kTypeColumn, type_name);
    if (record)
        record->second_name = type_name;
    // The switch to details fills the items in order: after the last, the columns fit.
    if (!m_filling && item == m_list->GetItemCount() - 1)
        FitDetailColumns();
    return TRUE;
}
