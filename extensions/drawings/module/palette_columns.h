// The report-view columns the extension shows. The palette inserts the columns an extension
// asks for and never takes them out again, so the extension keeps track of the columns it
// put into each list (found by an item it added) and replaces them when another content type
// needs others, instead of adding a new set on every node.
#pragma once

#include <vector>

#include "content/contract/vrct_contract.h"
#include "listing.h"
#include "win/types.h"

namespace drawings {

// The list view among the frame window's descendants that holds an item with that data value;
// null when there is none.
HWND FindPaletteList(HWND frame, LONGLONG item_data);

// The one list among the frame window's descendants that holds columns this module
// inserted (how an empty listing finds the palette, having no item to find it by); null when
// there is none or more than one.
HWND FindTrackedPaletteList(HWND frame);

// The headings of the list's columns after the first (the name column).
std::vector<std::u16string> ColumnHeadings(HWND list);

// Makes columns 1... of the list the given ones: those this module inserted before are
// removed first, unless they are already the ones asked for. Without a list (not found), the
// columns are inserted through the browser without being tracked.
HRESULT ShowColumns(IVrCtContentBrowser* browser, HWND list,
                    const std::vector<ListColumn>& columns);

}  // namespace drawings
