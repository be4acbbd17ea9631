// The content frame's dealings with its four views and their pane groups.
#include "palette/content_frame.h"

#include "content/registry_info.h"
#include "palette/coolbar.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"

VrCtContentView* CVrCtContentFrame::View(int index) const {
    if (index < 0 || index >= kViewCount)
        return nullptr;
    return m_views[static_cast<std::size_t>(index)];
}

VrCtContentView* CVrCtContentFrame::MakeView(int) {
    return nullptr;
}

BOOL CVrCtContentFrame::CreateView(int index) {
    m_views[static_cast<std::size_t>(index)] = MakeView(index);
    if (index == m_state->PaletteState().m_activeTab)
        m_currentTab = index;
    return TRUE;
}

CVrCtViewFrame* CVrCtContentFrame::PaneGroupOf(int) const {
    return nullptr;
}

void CVrCtContentFrame::PlacePaneGroup(int, const CRect&, bool) {}

void CVrCtContentFrame::FitPaneHeights() {
    m_noStoredSizes = false;
    Invalidate();
}

std::u16string CVrCtContentFrame::CurrentLocation() const {
    return {};
}

CWnd* CVrCtContentFrame::CurrentTree() const {
    return nullptr;
}

CWnd* CVrCtContentFrame::CurrentList() const {
    return nullptr;
}

void CVrCtContentFrame::GoToFirstLocation() {}

BOOL CVrCtContentFrame::SelectView(int index) {
    if (m_onlineActive || index < 0 || index >= kViewCount)
        return FALSE;
    m_currentTab = index;
    if (m_tabStrip)
        m_tabStrip->SelectTabById(index);
    if (m_mainToolbar)
        m_mainToolbar->PushLocation(index, CurrentLocation());
    UpdateStatusText();
    return TRUE;
}

BOOL CVrCtContentFrame::GoToPath(int view_index, const CString&) {
    return View(view_index) != nullptr;
}

BOOL CVrCtContentFrame::SetViewModeCommand(UINT command) {
    if (m_onlineActive || command < kFirstViewModeCommand || command > kLastViewModeCommand)
        return FALSE;
    return m_currentView != nullptr;
}

void CVrCtContentFrame::UpdateStatusText() {
    SetStatusText(CString(), CString(CurrentLocation().c_str()));
}

void CVrCtContentFrame::SavePaneSizes() {}

void CVrCtContentFrame::WriteFinalState() {
    VrCtPaletteState& state = m_state->PaletteState();
    state.m_activeTab = m_currentTab == kOnlineTab ? kFoldersView : m_currentTab;
    state.m_selectedItem = CurrentLocation();
    state.m_navigatorShown = m_treeShown;
    state.m_previewShown = m_previewShown;
    state.m_descriptionShown = m_descriptionShown;
}

void CVrCtContentFrame::DeleteViews() {
    for (int index = kViewCount - 1; index >= 0; --index)
        m_views[static_cast<std::size_t>(index)] = nullptr;
}

LRESULT CVrCtContentFrame::OnResizeOptViews(WPARAM, LPARAM) {
    return 0;
}

LRESULT CVrCtContentFrame::OnHideDescPane(WPARAM, LPARAM) {
    return 0;
}
