/*
 * Ties the open drawings tab to the shared view helper with its own image ids; InitializeTab
 * succeeds only if both image sizes load.
 */
#include "views/drawings/open_dwg_view.h"

#include "views/view_root.h"

VrCtOpenDwgView::VrCtOpenDwgView() {
    m_tabIndex = kOpenDrawingsTab;
}

VrCtOpenDwgView::~VrCtOpenDwgView() = default;

BOOL VrCtOpenDwgView::AttachToFrame(CVrCtContentFrame* frame) {
    return contora::views::AttachView(this, frame, kImageCount, kSmallBitmap, kLargeBitmap);
}

BOOL VrCtOpenDwgView::InitializeTab() {
    return LoadSmallImages() && LoadLargeImages();
}
