// The content frame's dealings with its four views and their pane groups.
#include <memory>

#include "content/content_view.h"
#include "content/registry_info.h"
#include "palette/content_frame.h"
#include "palette/coolbar.h"
#include "palette/list_ctrl.h"
#include "palette/navigator_view.h"
#include "palette/registered_messages.h"
#include "palette/splitter_frame.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "views/drawings/custom_view.h"
#include "views/drawings/open_dwg_view.h"
#include "views/folders/desktop_view.h"
#include "views/folders/history_view.h"

namespace {

// Null for a null group as well as for one without a splitter, so callers need only one test.
CVrCtSplitterFrame* SplitterOf(CVrCtViewFrame* group) {
    return group ? group->GetSplitterFrame() : nullptr;
}

// The history tab: the navigator column takes the whole width, without its header bar.
void ApplyHistoryLayout(CVrCtViewFrame* group) {
    CVrCtSplitterFrame* splitter = SplitterOf(group);
    if (!splitter)
        return;
    splitter->HistoryLayout();
    if (CVrCtNavigatorView* navigator = splitter->NavigatorPane())
        navigator->ShowHeader(FALSE);
}

// Undoes the header hiding of ApplyHistoryLayout; the column widths stay as they are.
void ShowNavigatorHeader(CVrCtViewFrame* group) {
    CVrCtSplitterFrame* splitter = SplitterOf(group);
    if (CVrCtNavigatorView* navigator = splitter ? splitter->NavigatorPane() : nullptr)
        navigator->ShowHeader(TRUE);
}

int ClientHeight(CWnd* window) {
    CRect client;
    window->GetClientRect(&client);
    return client.Height();
}

}  // namespace

// Callers pass tab ids unchecked: one outside 0 to kViewCount - 1 gives null instead of reading
// past the array.
VrCtContentView* CVrCtContentFrame::View(int index) const {
    if (index < 0 || index >= kViewCount)
        return nullptr;
    return m_views[static_cast<std::size_t>(index)];
}

// The caller owns the new view; an index without a view class gives null, which CreateView reports
// as failure.
VrCtContentView* CVrCtContentFrame::MakeView(int index) {
    switch (index) {
        case kFoldersView:
            return new VrCtDesktopView;
        case kOpenDrawingsView:
            return new VrCtOpenDwgView;
        case kCustomView:
            return new VrCtCustomView;
        case kHistoryView:
            return new VrCtHistoryView;
        default:
            return nullptr;
    }
}

// Makes one view and gives its pane group the stored sizes. The view stays in the unique_ptr until
// InitializeTab succeeds, so either early return deletes it and leaves its slot in m_views
// untouched.
BOOL CVrCtContentFrame::CreateView(int index) {
    std::unique_ptr<VrCtContentView> view(MakeView(index));
    if (!view || !view->AttachToFrame(this))
        return FALSE;
    const VrCtPaletteState& state = m_state->PaletteState();
    const bool current = state.m_activeTab == index;
    // The stored active tab becomes current before InitializeTab, so code reached from there
    // already finds it through m_currentView. On failure both pointers are taken back, because the
    // view they lead to is about to be deleted.
    if (current) {
        m_currentView = view.get();
        m_currentTab = index;
        m_currentPaneGroup = view->GetPaneGroup();
    }
    if (!view->InitializeTab()) {
        if (current) {
            m_currentView = nullptr;
            m_currentPaneGroup = nullptr;
        }
        return FALSE;
    }
    if (index == kFoldersView)
        static_cast<VrCtDesktopView*>(view.get())->SetHome(CString(state.m_home.c_str()));
    // From here m_views owns the view, and DeleteViews deletes it.
    VrCtContentView* made = view.release();
    m_views[static_cast<std::size_t>(index)] = made;

    CVrCtViewFrame* group = made->GetPaneGroup();
    if (CVrCtSplitterFrame* splitter = SplitterOf(group)) {
        // A hidden pane gets the hidden size while its stored size stays in the palette state, so
        // showing it later can still use the user's value.
        splitter->m_previewHeight = m_previewShown ? state.m_previewHeight : kHiddenPaneHeight;
        splitter->m_descriptionHeight =
            m_descriptionShown ? state.m_descriptionHeight : kHiddenPaneHeight;
        splitter->m_paletteHeight = state.m_paletteHeight;
        splitter->m_navigatorWidth = m_treeShown ? state.m_navigatorWidth : kHiddenNavigatorWidth;
        splitter->m_initialNavigatorWidth = splitter->m_navigatorWidth;
        splitter->m_previewShown = m_previewShown ? 1 : 0;
        splitter->m_descriptionShown = m_descriptionShown ? 1 : 0;
        splitter->m_treeShown = m_treeShown ? 1 : 0;
        splitter->ApplyLayout();
        // Posted, so it is handled only when messages are next dispatched. It goes out even with
        // the description shown, since OnHideDescPane checks m_descriptionShown itself.
        PostMessage(contora::Messages().on_hide_desc_pane, 0, reinterpret_cast<LPARAM>(group));
        if (CVrCtNavigatorView* navigator = splitter->NavigatorPane())
            navigator->SetTitleForTab(index);
        // The history tab skips ShowTree: its navigator column fills the width whatever
        // m_treeShown says.
        if (index == kHistoryView)
            ApplyHistoryLayout(group);
        else
            splitter->ShowTree(m_treeShown ? 1 : 0);
    }
    // One view mode is stored for the whole palette, taken from the view current at the end
    // (WriteFinalState), so only the current view gets it back.
    if (current)
        made->SetPaletteViewMode(static_cast<int>(state.m_paletteViewMode));
    // Only the current group is shown; the layout places them all.
    if (group && group->GetSafeHwnd())
        group->ShowWindow(current ? SW_SHOW : SW_HIDE);
    return TRUE;
}

CVrCtViewFrame* CVrCtContentFrame::PaneGroupOf(int index) const {
    VrCtContentView* view = View(index);
    return view ? view->GetPaneGroup() : nullptr;
}

// Moves a pane group and refits its optional panes only if its height changed. A group 300 high
// placed at 300 keeps its panes as they are; placed at 420 it is fitted to 420.
void CVrCtContentFrame::PlacePaneGroup(int index, const CRect& rect, bool show) {
    CVrCtViewFrame* group = PaneGroupOf(index);
    if (!group || !group->GetSafeHwnd())
        return;
    // Must be read before SetWindowPos, which changes the height it is compared with.
    const int old_height = ClientHeight(group);
    group->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (index == kHistoryView)
        ApplyHistoryLayout(group);
    const int height = rect.Height();
    if (!m_viewSizingEnabled || old_height == height)
        return;
    // While the frame is still being created the fitting is posted to OnResizeOptViews instead of
    // run at once. A rectangle without height sends the frame's m_clientHeight in its place.
    if (!m_created)
        PostMessage(contora::Messages().resize_opt_views,
                    static_cast<WPARAM>(height < 1 ? m_clientHeight : height),
                    reinterpret_cast<LPARAM>(group));
    else
        group->FitOptionalPanes(height);
}

// Runs only while m_noStoredSizes is set and clears it, so later calls return at once and sizes
// the user has since chosen are not overwritten.
void CVrCtContentFrame::FitPaneHeights() {
    if (!m_noStoredSizes)
        return;
    for (int index = 0; index < kViewCount; ++index) {
        if (CVrCtViewFrame* group = PaneGroupOf(index); group && group->GetSafeHwnd())
            group->FitOptionalPanes(ClientHeight(group));
    }
    m_noStoredSizes = false;
    ++m_fittingPasses;
    Invalidate();
}

// Empty both without a current view and when the view has no location to give.
std::u16string CVrCtContentFrame::CurrentLocation() const {
    CString location;
    if (!m_currentView || !m_currentView->GetLocation(location))
        return {};
    return location.GetString();
}

CWnd* CVrCtContentFrame::CurrentTree() const {
    return m_currentView ? m_currentView->GetTree() : nullptr;
}

CWnd* CVrCtContentFrame::CurrentList() const {
    return m_currentView ? m_currentView->GetList() : nullptr;
}

// Tries the last selected item, then the home folder, then the program folder, and stops at the
// first that opens. Empty paths are skipped; if none opens, the view stays where it is.
void CVrCtContentFrame::GoToFirstLocation() {
    auto* folders = static_cast<VrCtDesktopView*>(View(kFoldersView));
    if (!folders)
        return;
    const VrCtPaletteState& state = m_state->PaletteState();
    const CString candidates[] = {CString(state.m_selectedItem.c_str()), folders->GetHome(),
                                  CString(ProgramFolder().c_str())};
    for (const CString& path : candidates) {
        if (!path.IsEmpty() && folders->GoToPath(path))
            return;
    }
}

// Makes a view current and brings the pane group, tab strip, toolbar and status text into line. It
// fails before changing anything while the online tab is active or when the view does not exist.
BOOL CVrCtContentFrame::SelectView(int index) {
    if (m_onlineActive)
        return FALSE;
    VrCtContentView* view = View(index);
    if (!view)
        return FALSE;
    m_currentView = view;
    CVrCtViewFrame* group = view->GetPaneGroup();
    // Reselecting the same group neither hides nor shows it, which avoids a needless repaint.
    if (group != m_currentPaneGroup) {
        if (m_currentPaneGroup && m_currentPaneGroup->GetSafeHwnd())
            m_currentPaneGroup->ShowWindow(SW_HIDE);
        if (group && group->GetSafeHwnd())
            group->ShowWindow(SW_SHOW);
        m_currentPaneGroup = group;
    }
    if (index == kHistoryView)
        ApplyHistoryLayout(group);
    m_currentTab = index;
    if (m_tabStrip)
        m_tabStrip->SelectTabById(index);
    if (m_mainToolbar) {
        // m_currentView is already the new view here, so CurrentLocation gives the new place.
        // PushLocation ignores a repeat of the same tab and location, so reselecting a tab adds no
        // back entry.
        m_mainToolbar->PushLocation(index, CurrentLocation());
        m_mainToolbar->Invalidate();
    }
    UpdateStatusText();
    return TRUE;
}

// Leaves m_currentPaneGroup set when hiding, so a later call can show the same group again.
void CVrCtContentFrame::ShowCurrentPaneGroup(bool show) {
    if (m_currentPaneGroup && m_currentPaneGroup->GetSafeHwnd())
        m_currentPaneGroup->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CVrCtContentFrame::AfterTabSwitch(int id) {
    CVrCtViewFrame* group = PaneGroupOf(id);
    if (id == kFoldersView || id == kOpenDrawingsView) {
        ShowNavigatorHeader(group);
        if (VrCtContentView* view = View(id))
            view->ReactivateExtension();
    } else if (id == kHistoryView) {
        ApplyHistoryLayout(group);
    }
}

BOOL CVrCtContentFrame::GoToPath(int view_index, const CString& path) {
    VrCtContentView* view = View(view_index);
    if (!view)
        return FALSE;
    // The view is selected first, so a path that fails to open still leaves the palette switched
    // to that view.
    if (view != m_currentView && !SelectView(view_index))
        return FALSE;
    return view->GoToPath(path);
}

BOOL CVrCtContentFrame::SetViewModeCommand(UINT command) {
    if (m_onlineActive || command < kFirstViewModeCommand || command > kLastViewModeCommand ||
        !m_currentView)
        return FALSE;
    // The mode is the command's offset in its range: kFirstViewModeCommand gives mode 0 and the
    // command two above it gives mode 2.
    m_currentView->SetPaletteViewMode(static_cast<int>(command - kFirstViewModeCommand));
    SetFocus();
    return TRUE;
}

void CVrCtContentFrame::UpdateStatusText() {
    // A failure text holds only while the view and node it belongs to are both still current.
    // Moving to another view or node empties it below, so coming back to that node shows the
    // normal text.
    if (!m_failureText.IsEmpty() && m_currentView && m_currentView == m_failureView &&
        m_currentView->GetCurrentNode() == m_failureNode) {
        SetStatusText(CString(), m_failureText);
        return;
    }
    m_failureText.Empty();
    CString text;
    if (m_currentView)
        m_currentView->GetStatusText(text);
    SetStatusText(CString(), text);
}

// Copies the splitter sizes into the palette state. Optional panes are read only while shown,
// otherwise their hidden size would replace the height the user chose.
void CVrCtContentFrame::SavePaneSizes() {
    CVrCtSplitterFrame* splitter = SplitterOf(m_currentPaneGroup);
    if (!splitter || !splitter->GetSafeHwnd())
        return;
    VrCtPaletteState& state = m_state->PaletteState();
    // On the history tab column 0 spans the whole width, which is not the user's navigator width
    // and must not be stored.
    if (m_treeShown && m_currentTab != kHistoryView)
        state.m_navigatorWidth = splitter->OuterSplitter().ColumnWidth(0);
    state.m_paletteHeight = splitter->InnerSplitter().RowHeight(0);
    if (m_previewShown)
        state.m_previewHeight = splitter->InnerSplitter().RowHeight(1);
    if (m_descriptionShown)
        state.m_descriptionHeight = splitter->InnerSplitter().RowHeight(2);
}

void CVrCtContentFrame::WriteFinalState() {
    VrCtPaletteState& state = m_state->PaletteState();
    // The online tab has no view to start with, so the folders tab is stored in its place;
    // CreateView compares this value with the view indexes.
    state.m_activeTab = m_currentTab == kOnlineTab ? kFoldersView : m_currentTab;
    state.m_selectedItem = CurrentLocation();
    state.m_navigatorShown = m_treeShown;
    state.m_previewShown = m_previewShown;
    state.m_descriptionShown = m_descriptionShown;
    if (m_currentView)
        state.m_paletteViewMode = m_currentView->GetPaletteViewMode();
}

// The current pointers go first, so nothing that runs during the deletions reaches a deleted view
// through them. Emptied slots make View return null and a second call do nothing.
void CVrCtContentFrame::DeleteViews() {
    m_currentView = nullptr;
    m_currentPaneGroup = nullptr;
    for (int index = kViewCount - 1; index >= 0; --index) {
        delete m_views[static_cast<std::size_t>(index)];
        m_views[static_cast<std::size_t>(index)] = nullptr;
    }
}

// The message was posted, so the group may have been deleted before it arrives. The pointer is
// therefore compared with the groups of the existing views before it is used.
LRESULT CVrCtContentFrame::OnResizeOptViews(WPARAM wp, LPARAM lp) {
    auto* group = reinterpret_cast<CVrCtViewFrame*>(lp);
    for (int index = 0; index < kViewCount; ++index) {
        if (PaneGroupOf(index) == group && group->GetSafeHwnd())
            group->FitOptionalPanes(static_cast<int>(wp));
    }
    return 0;
}

// Looks the group up as OnResizeOptViews does. The flag is read on arrival, so a description shown
// since the posting stays shown.
LRESULT CVrCtContentFrame::OnHideDescPane(WPARAM, LPARAM lp) {
    auto* group = reinterpret_cast<CVrCtViewFrame*>(lp);
    if (m_descriptionShown)
        return 0;
    for (int index = 0; index < kViewCount; ++index) {
        if (PaneGroupOf(index) == group && group->GetSafeHwnd()) {
            if (CVrCtSplitterFrame* splitter = SplitterOf(group))
                splitter->ShowDescription(0);
        }
    }
    return 0;
}

void CVrCtContentFrame::PaneFocused(CWnd* pane) {
    m_focusPane = pane;
}

void CVrCtContentFrame::FocusTabStrip() {
    if (m_tabStrip && m_tabStrip->GetSafeHwnd())
        m_tabStrip->SetFocus();
}

bool CVrCtContentFrame::OnlineTabTakesFocus() {
    // There is no online view to take it yet.
    return false;
}

void CVrCtContentFrame::RefreshFromPane() {
    Refresh();
}

void CVrCtContentFrame::TogglePane(UINT command) {
    // The command goes where a button's would.
    SendMessage(WM_COMMAND, command);
}

LRESULT CVrCtContentFrame::OnLoadSelNodeInHistory(WPARAM, LPARAM lp) {
    // The point comes by value: x in the low word, y in the high word (signed).
    if (VrCtContentView* history = View(kHistoryView))
        history->SelectNodeAtPoint(
            CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))));
    return 0;
}
