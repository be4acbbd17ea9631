/*
 * Turns a tab's own image number into its index in the shared lists and gives that to the new root
 * node.
 */
#include "views/view_root.h"

#include "framework/cstring.h"
#include "framework/module_state.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"

namespace contora::views {

int SharedImageOf(const VrCtContentView& view, int image) {
    for (const auto& entry : view.GetImageMap()) {
        // The map can hold one entry per strip for the same image number; the first match wins.
        if (entry->image == image)
            return entry->shared_index;
    }
    return -1;
}

HTREEITEM InsertRootNode(CTreeCtrl* tree, const VrCtContentView& view, UINT text_id, int image) {
    if (!tree || !tree->GetSafeHwnd())
        return nullptr;
    const int shared = SharedImageOf(view, image);
    if (shared < 0)
        return nullptr;
    // Redirects LoadString to the resource module until the function returns.
    CTemporaryResourceOverride resources(contora::Pointers().resources);
    CString text;
    if (!text.LoadString(text_id))
        return nullptr;
    // The same index serves as normal and selected image, so selecting the root does not change
    // its icon.
    return tree->InsertItem(text, shared, shared, TVI_ROOT, TVI_LAST);
}

BOOL AttachView(VrCtContentView* view, CVrCtContentFrame* frame, int image_count, int small_id,
                int large_id) {
    if (!frame || !frame->GetSafeHwnd())
        return FALSE;
    return view->CreatePanes(frame, image_count, small_id, large_id);
}

}  // namespace contora::views
