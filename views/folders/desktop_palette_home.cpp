// The folders tab's home location and favourites.
#include "content/palette_state.h"
#include "content/registry_info.h"
#include "palette/content_frame.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_view.h"

BOOL VrCtDesktopView::AddLocationToFavorites() {
    if (!contora::views::IsLiveWindow(m_tree))
        return FALSE;
    HTREEITEM node = m_tree->GetSelectedItem();
    // While a drawing's content is shown, the favourite is the drawing's folder.
    if (m_currentExtension && node && !RegisteredTypeOf(m_location))
        node = m_tree->GetParentItem(node);
    const CString path = node ? ItemPath(node) : CString();
    return !path.IsEmpty() && CreateFavorite(path);
}

BOOL VrCtDesktopView::AddItemToFavorites(LPCWSTR path) {
    if (!path || !*path || !contora::views::IsLiveWindow(m_tree))
        return FALSE;
    const CString name(path);
    if (m_tree->GetSelectedItem() == m_computerItem)
        return CreateFavorite(name);
    return CreateFavorite(contora::views::JoinPath(m_location, name));
}

void VrCtDesktopView::SetHome(const CString& home) {
    m_home = home;
    // The frame's Home command and the next start go to the frame's home location.
    VrCtRegistryInfo* registry = m_frame ? m_frame->State() : contora::views::Registry();
    if (registry)
        registry->PaletteState().m_home = home.str();
}
