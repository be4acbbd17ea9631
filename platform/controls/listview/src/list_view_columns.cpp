// The list view's columns. Each column has a header item; the header is where widths change
// (programmatically through HDM_SETITEMW, or by the user dragging a divider), and the list
// takes every new width from the header's HDN_ITEMCHANGEDW.
//
// Sub-item texts belong to column positions: inserting a column moves the sub-items at and
// after it along, deleting column k > 0 deletes sub-item k. Deleting column 0 removes the
// column but keeps every text, as Windows does. Column 0 is always drawn left-aligned.
#include <algorithm>

#include "controls/header_control.h"
#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

int HeaderFormat(int column, int fmt) {
    int justify = column == 0 ? HDF_LEFT : (fmt & LVCFMT_JUSTIFYMASK);
    return justify | HDF_STRING;
}

}  // namespace

void ListView::SyncHeaderItem(int column, UINT mask) {
    const ListColumn& c = m_columns[column];
    HDITEMW item;
    item.mask = mask;
    item.pszText = const_cast<LPWSTR>(c.text.c_str());
    item.cxy = c.width;
    item.fmt = HeaderFormat(column, c.fmt);
    SendMessageW(m_header, HDM_SETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
}

int ListView::InsertColumn(int index, const LVCOLUMNW* source) {
    if (!source || index < 0) {
        return -1;
    }
    index = std::min(index, ColumnCount());
    ListColumn column;
    if ((source->mask & LVCF_TEXT) && source->pszText && source->pszText != LPSTR_TEXTCALLBACKW) {
        column.text = source->pszText;
    }
    if (source->mask & LVCF_FMT) {
        column.fmt = source->fmt;
    }
    column.sub_item = (source->mask & LVCF_SUBITEM) ? source->iSubItem : index;
    if (source->mask & LVCF_IMAGE) {
        column.image = source->iImage;
    }
    if (source->mask & LVCF_WIDTH) {
        if (source->cx == LVSCW_AUTOSIZE_USEHEADER) {
            // Fills what the other columns leave of the client area.
            RECT client;
            GetClientRect(m_hwnd, &client);
            int used = 0;
            for (const ListColumn& c : m_columns) {
                used += c.width;
            }
            column.width = std::max(0, static_cast<int>(client.right) - used);
        } else {
            column.width = std::max(0, source->cx);
        }
    }
    HDITEMW header_item;
    header_item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    header_item.pszText = const_cast<LPWSTR>(column.text.c_str());
    header_item.cxy = column.width;
    header_item.fmt = HeaderFormat(index, column.fmt);
    if (SendMessageW(m_header, HDM_INSERTITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&header_item)) < 0) {
        return -1;
    }
    m_columns.insert(m_columns.begin() + index, std::move(column));
    std::size_t at = index == 0 ? 0 : static_cast<std::size_t>(index - 1);
    for (ListItem& item : m_items) {
        if (item.sub_items.size() > at) {
            item.sub_items.insert(item.sub_items.begin() + static_cast<std::ptrdiff_t>(at),
                                  SubItem{});
        }
    }
    if (index == 0 && ColumnCount() > 1) {
        SyncHeaderItem(1, HDI_FORMAT);  // the old column 0 may now show its own alignment
    }
    InvalidateLayout();
    InvalidateAll();
    return index;
}

BOOL ListView::SetColumn(int index, const LVCOLUMNW* source) {
    if (!source || index < 0 || index >= ColumnCount()) {
        return FALSE;
    }
    ListColumn& column = m_columns[index];
    UINT header_mask = 0;
    if (source->mask & LVCF_TEXT) {
        column.text = source->pszText && source->pszText != LPSTR_TEXTCALLBACKW
                          ? std::u16string(source->pszText)
                          : std::u16string();
        header_mask |= HDI_TEXT;
    }
    if (source->mask & LVCF_FMT) {
        column.fmt = source->fmt;
        header_mask |= HDI_FORMAT;
    }
    if (source->mask & LVCF_SUBITEM) {
        column.sub_item = source->iSubItem;
    }
    if (source->mask & LVCF_IMAGE) {
        column.image = source->iImage;
    }
    if (header_mask) {
        SyncHeaderItem(index, header_mask);
    }
    if (source->mask & LVCF_WIDTH) {
        SetColumnWidth(index, std::max(0, source->cx));
    }
    InvalidateAll();
    return TRUE;
}

BOOL ListView::GetColumn(int index, LVCOLUMNW* out) const {
    if (!out || index < 0 || index >= ColumnCount()) {
        return FALSE;
    }
    const ListColumn& column = m_columns[index];
    if (out->mask & LVCF_FMT) {
        out->fmt = index == 0 ? LVCFMT_LEFT : column.fmt;
    }
    if (out->mask & LVCF_WIDTH) {
        out->cx = column.width;
    }
    if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
        int n = std::min(static_cast<int>(column.text.size()), out->cchTextMax - 1);
        std::copy_n(column.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
    }
    if (out->mask & LVCF_SUBITEM) {
        out->iSubItem = column.sub_item;
    }
    if (out->mask & LVCF_IMAGE) {
        out->iImage = column.image;
    }
    if (out->mask & LVCF_ORDER) {
        out->iOrder = index;
    }
    return TRUE;
}

BOOL ListView::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount()) {
        return FALSE;
    }
    if (!SendMessageW(m_header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0)) {
        return FALSE;
    }
    m_columns.erase(m_columns.begin() + index);
    if (index > 0) {
        auto at = static_cast<std::size_t>(index - 1);
        for (ListItem& item : m_items) {
            if (item.sub_items.size() > at) {
                item.sub_items.erase(item.sub_items.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }
    if (index == 0 && ColumnCount() > 0) {
        SyncHeaderItem(0, HDI_FORMAT);
    }
    InvalidateLayout();
    InvalidateAll();
    return TRUE;
}

// In list view the width is the one of every column of items (index 0 only; 0 or a negative
// width follows the widest label again). In the other views it is a column's width, set
// through the header so that the header and the parent hear of it.
BOOL ListView::SetColumnWidth(int index, int width) {
    if (m_view == View::kList) {
        if (index != 0) {
            return FALSE;
        }
        m_list_column_width = std::max(0, width);
        InvalidateLayout();
        InvalidateAll();
        return TRUE;
    }
    if (index < 0 || index >= ColumnCount()) {
        return FALSE;
    }
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = 0;
        int lead = 0;  // column 0 also holds the state image and the icon
        if (index == 0 && Count() > 0) {
            ItemParts parts = Parts(0);
            lead = parts.label.left - parts.box.left;
        }
        for (int i = 0; i < Count() && !Dead(); ++i) {
            widest = std::max(widest, StringWidth(ItemText(i, index).c_str()));
        }
        if (Dead()) {
            return FALSE;
        }
        int fitted = lead + widest + 2 * kCellPad;
        if (width == LVSCW_AUTOSIZE_USEHEADER) {
            fitted = std::max(fitted, StringWidth(m_columns[index].text.c_str()) + 2 * kCellPad);
            if (index == ColumnCount() - 1) {
                // The last column fills what the others leave of the visible width.
                int others = 0;
                for (int c = 0; c < index; ++c) {
                    others += m_columns[c].width;
                }
                fitted = std::max(fitted, static_cast<int>(EnsureLayout().view.right) - others);
            }
        }
        width = fitted;
    }
    HDITEMW item;
    item.mask = HDI_WIDTH;
    item.cxy = std::max(0, width);
    SendMessageW(m_header, HDM_SETITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    return Dead() ? FALSE : TRUE;
}

int ListView::GetColumnWidth(int index) {
    if (m_view == View::kList) {
        return index == 0 ? EnsureLayout().cell.cx : 0;
    }
    if (index < 0 || index >= ColumnCount()) {
        return 0;
    }
    return m_columns[index].width;
}

int ListView::StringWidth(LPCWSTR text) {
    if (!text || text == LPSTR_TEXTCALLBACKW) {
        return 0;
    }
    SIZE size;
    std::u16string_view view(text);
    if (view.empty() ||
        !GetTextExtentPoint32W(m_measure_dc, text, static_cast<int>(view.size()), &size)) {
        return 0;
    }
    return size.cx;
}

// The header's notifications reach the list first (it is the header's parent). Each one goes
// on to the list's parent, whose non-zero answer refuses a track or a change; then the list
// takes the new width, or turns a click into LVN_COLUMNCLICK.
LRESULT ListView::OnHeaderNotify(NMHDR* header) {
    if (!header || header->hwndFrom != m_header) {
        return 0;
    }
    auto* info = reinterpret_cast<NMHEADERW*>(header);
    HWND parent = GetParent(m_hwnd);
    LRESULT answer =
        parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header))
               : 0;
    if (Dead()) {
        return answer;
    }
    UINT code = header->code;
    if (code == HDN_BEGINTRACKW || code == HDN_TRACKW || code == HDN_ITEMCHANGINGW) {
        return answer;
    }
    int column = info->iItem;
    if (column < 0 || column >= ColumnCount()) {
        return 0;
    }
    if (code == HDN_ITEMCHANGEDW) {
        HDITEMW item;
        item.mask = HDI_WIDTH;
        if (SendMessageW(m_header, HDM_GETITEMW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&item)) &&
            item.cxy != m_columns[column].width) {
            m_columns[column].width = item.cxy;
            InvalidateLayout();
            InvalidateAll();
        }
    } else if (code == HDN_ITEMCLICKW) {
        NotifyListView(LVN_COLUMNCLICK, -1, column, 0, 0, 0, POINT{}, 0);
    } else if (code == HDN_DIVIDERDBLCLICKW) {
        SetColumnWidth(column, LVSCW_AUTOSIZE);
    }
    return 0;
}

}  // namespace controls::detail
