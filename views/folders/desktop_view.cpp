#include "views/folders/desktop_view.h"

#include "views/view_root.h"

namespace {

constexpr UINT kDesktopText = 61204;
constexpr int kDesktopImage = 7;

}  // namespace

VrCtDesktopView::VrCtDesktopView() {
    m_tabIndex = kFoldersTab;
}

VrCtDesktopView::~VrCtDesktopView() = default;

BOOL VrCtDesktopView::AttachToFrame(CVrCtContentFrame* frame) {
    return contora::views::AttachView(this, frame, kImageCount, kSmallBitmap, kLargeBitmap);
}

BOOL VrCtDesktopView::InitializeTab() {
    if (!LoadSmallImages() || !LoadLargeImages())
        return FALSE;
    m_desktopNode = contora::views::InsertRootNode(m_tree, *this, kDesktopText, kDesktopImage);
    return m_desktopNode != nullptr;
}

BOOL VrCtDesktopView::GoToPath(LPCWSTR) {
    return FALSE;
}
