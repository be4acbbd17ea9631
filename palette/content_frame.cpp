#include "palette/content_frame.h"

#include "palette/registered_messages.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtContentFrame, CNwUiPalette)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtContentFrame, CNwUiPalette)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().enable_view_sizing, OnEnableViewSizing)
CONTORA_END_MESSAGE_MAP()

CVrCtContentFrame::CVrCtContentFrame() = default;

CVrCtContentFrame::~CVrCtContentFrame() = default;

BOOL CVrCtContentFrame::GoToPath(int view_index, const CString& path) {
    // There are no content views to select or to navigate yet.
    return FALSE;
}

BOOL CVrCtContentFrame::HasCustomTab() const {
    // Custom tabs come from the extension registry, which the frame does not load yet.
    return FALSE;
}

LRESULT CVrCtContentFrame::OnEnableViewSizing(WPARAM, LPARAM) {
    m_viewSizingEnabled = TRUE;
    return 0;
}
