/*
 * Leaves attaching and root creation to the shared view helpers and supplies the history tab's own
 * ids and the order of loading.
 */
#include "views/folders/history_view.h"

#include "views/view_root.h"

namespace {

constexpr UINT kHistoryText = 6140;

}  // namespace

VrCtHistoryView::VrCtHistoryView() {
    m_tabIndex = kHistoryTab;
}

VrCtHistoryView::~VrCtHistoryView() = default;

BOOL VrCtHistoryView::AttachToFrame(CVrCtContentFrame* frame) {
    return contora::views::AttachView(this, frame, kImageCount, kSmallBitmap, kLargeBitmap);
}

BOOL VrCtHistoryView::InitializeTab() {
    // Images first: InsertRootNode returns null for an image without a shared index.
    if (!LoadSmallImages() || !LoadLargeImages())
        return FALSE;
    m_root = contora::views::InsertRootNode(m_tree, *this, kHistoryText, 0);
    return m_root != nullptr;
}
