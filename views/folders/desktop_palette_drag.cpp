// Dragging palette items out of the folders tab: the extension that knows the items runs the
// drag and drop itself (onto the host's drawing view, for instance); afterwards the host's
// command line takes the focus back, as after any insertion.
#include "com/bstr.h"
#include "com/variant.h"
#include "content/contract/vrct_contract.h"
#include "framework/list_ctrl.h"
#include "palette/list_ctrl.h"
#include "palette/preview.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_view.h"
#include "vrelion/ed_functions.h"

using contora::views::IsLiveWindow;
using contora::views::PathSelection;

void VrCtDesktopView::OnPaletteBeginDrag(NMHDR* header, LRESULT*) {
    const auto* drag = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!drag || !IsLiveWindow(m_list))
        return;
    IVrCtContentView* extension = m_currentExtension;
    if (!extension) {
        bool plain = false;
        extension =
            drag->iItem >= 0 ? FileExtension(PaletteItemPath(drag->iItem), &plain) : nullptr;
        if (!extension)
            return;
    }
    CStringArray paths;
    for (int item = m_list->GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = m_list->GetNextItem(item, LVNI_SELECTED))
        paths.Add(PaletteItemPath(item));
    if (paths.GetSize() == 0)
        return;
    com::Variant selection = PathSelection(paths);
    if (selection.Type() != VT_ARRAY)
        return;
    // The dragged item is the one the preview and the description show during the drag.
    if (paths[0].CompareNoCase(m_currentItemName) != 0) {
        if (m_preview && IsLiveWindow(m_preview))
            m_preview->Invalidate();
        com::Bstr first(paths[0].str());
        extension->PaletteItemSelected(first.Get());
    }
    const HRESULT hr =
        extension->PaletteBeginDrag(*selection.Get(), *com::Variant::I4(drag->ptAction.x).Get(),
                                    *com::Variant::I4(drag->ptAction.y).Get());
    if (const HWND command_line = vredGetVrelDockCmdLine();
        command_line && ::IsWindow(command_line))
        ::PostMessageW(command_line, WM_SETFOCUS, 0, 0);
    if (FAILED(hr) && hr != E_NOTIMPL)
        ReportExtensionFailure(hr, extension);
}

void VrCtDesktopView::OnPaletteBeginRightDrag(NMHDR* header, LRESULT* result) {
    OnPaletteBeginDrag(header, result);
}
