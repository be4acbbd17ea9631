/*
 * Ties the custom tab to the shared view helpers: AttachToFrame passes on its image ids, and
 * InitializeTab loads the images, then inserts the root node.
 */
#include "views/drawings/custom_view.h"

#include "views/view_root.h"

namespace {

constexpr UINT kRootText = 61235;

}  // namespace

VrCtCustomView::VrCtCustomView() {
    m_tabIndex = kCustomTab;
}

VrCtCustomView::~VrCtCustomView() = default;

BOOL VrCtCustomView::AttachToFrame(CVrCtContentFrame* frame) {
    return contora::views::AttachView(this, frame, kImageCount, kSmallBitmap, kLargeBitmap);
}

BOOL VrCtCustomView::InitializeTab() {
    if (!LoadSmallImages() || !LoadLargeImages())
        return FALSE;
    m_root = contora::views::InsertRootNode(m_tree, *this, kRootText, 0);
    // A root that could not be inserted makes the start fail.
    return m_root != nullptr;
}

BOOL VrCtCustomView::GoToPath(LPCWSTR) {
    return FALSE;
}
