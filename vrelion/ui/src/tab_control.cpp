/*
 * Runs a tab control whose pages are child dialogs of the tab's parent, so they are siblings of
 * the tab and not its children. m_pages runs parallel to the control's items, and m_active is the
 * index of the shown page, or -1 for none. A click or SwitchTab goes through OnSelChanging, which
 * may refuse, and then OnSelChange, which calls SetActiveTab to swap the pages. Direct calls to
 * SetActiveTab skip that check.
 */
#include <algorithm>

#include "controls/tab_control.h"
#include "vrelion/ui/tab_dialog.h"
#include "win/focus.h"

CONTORA_IMPLEMENT_DYNAMIC(CNwUiTab, CTabCtrl)
CONTORA_IMPLEMENT_DYNAMIC(CVrUiTab, CNwUiTab)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiTab, CTabCtrl)
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_MOVE()
CONTORA_ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
CONTORA_ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
CONTORA_END_MESSAGE_MAP()

namespace {

bool HasFocusInside(HWND window) {
    HWND focus = ::GetFocus();
    return focus && (focus == window || ::IsChild(window, focus));
}

}  // namespace

// Any index out of range gives null, including the -1 that m_active holds when no page is active.
CNwUiTabChildDialog* CNwUiTab::GetTabChild(int index) const {
    if (index < 0 || index >= GetTabCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

BOOL CNwUiTab::AddTab(int index, LPCWSTR caption, UINT template_id, CNwUiTabChildDialog* child) {
    CWnd* main_dialog = m_hWnd ? GetParent() : nullptr;
    // Refuses a dialog that already has a window or is already a page, since each page belongs to
    // one tab.
    if (!child || !main_dialog || child->m_hWnd ||
        std::find(m_pages.begin(), m_pages.end(), child) != m_pages.end()) {
        return FALSE;
    }
    // The page is created before its item, so a failure here leaves the control unchanged.
    if (!child->CreatePage(template_id, m_resources, main_dialog)) {
        return FALSE;
    }
    index = std::clamp(index, 0, GetTabCount());
    if (InsertItem(index, caption ? caption : u"") < 0) {
        child->DestroyWindow();
        return FALSE;
    }
    m_pages.insert(m_pages.begin() + index, child);
    // Inserting at or before the active tab shifts it: with tab 1 active, an insert at 0 makes it
    // 2.
    if (m_active >= index) {
        ++m_active;
        SetCurSel(m_active);
    }
    // Just above the tab in the z-order: the page paints over the tab's display area.
    HWND above = ::GetWindow(m_hWnd, GW_HWNDPREV);
    ::SetWindowPos(child->m_hWnd, above ? above : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowPage(index, false);
    LayoutPages();
    if (m_active < 0) {
        SetActiveTab(index);
    }
    return TRUE;
}

BOOL CNwUiTab::DestroyTab(int index) {
    CNwUiTabChildDialog* page = GetTabChild(index);
    if (!page) {
        return FALSE;
    }
    const bool was_active = index == m_active;
    // Must be asked now, because destroying the page loses the focus.
    const bool had_focus = page->m_hWnd && HasFocusInside(page->m_hWnd);
    DeleteItem(index);
    m_pages.erase(m_pages.begin() + index);
    page->DestroyWindow();
    if (was_active) {
        // With no active page, SetActiveTab won't take the page that moved into this index for the
        // one being left.
        m_active = -1;
        if (!m_pages.empty()) {
            // The next tab takes over, or the new last one: destroying index 2 of three gives
            // min(2, 1) = 1.
            SetActiveTab(std::min(index, GetTabCount() - 1));
            if (had_focus) {
                SetChildFocus();
            }
        }
    } else if (index < m_active) {
        --m_active;
        SetCurSel(m_active);
    }
    return TRUE;
}

void CNwUiTab::ShowPage(int index, bool show) {
    if (CNwUiTabChildDialog* page = GetTabChild(index)) {
        page->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
        page->EnableWindow(show ? TRUE : FALSE);
    }
}

BOOL CNwUiTab::SetActiveTab(int index) {
    if (!GetTabChild(index)) {
        return FALSE;
    }
    const CNwUiTabChildDialog* leaving = GetTabChild(m_active);
    // Asked before the old page is hidden, as hiding it can take the focus away.
    const bool had_focus = leaving && leaving->m_hWnd && HasFocusInside(leaving->m_hWnd);
    if (m_active != index) {
        ShowPage(m_active, false);
    }
    m_active = index;
    // After a click the control has already moved its selection, so this is skipped.
    if (GetCurSel() != index) {
        SetCurSel(index);
    }
    // Placed before it is shown, so the page doesn't appear at an old position.
    LayoutPages();
    ShowPage(index, true);
    if (had_focus && index >= 0) {
        SetChildFocus();
    }
    return TRUE;
}

BOOL CNwUiTab::SetChildFocus() {
    CNwUiTabChildDialog* page = GetTabChild(m_active);
    if (!page || !page->m_hWnd) {
        return FALSE;
    }
    if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE)) {
        // The main dialog moves the focus itself, which keeps its default button up to date; a
        // bare SetFocus would not.
        GetParent()->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    } else {
        page->SetFocus();
    }
    return TRUE;
}

BOOL CNwUiTab::ValidateActivePage() {
    CNwUiTabChildDialog* page = GetTabChild(m_active);
    // Without an active page there is nothing to check, so the change may go on.
    return page ? page->UpdateData(TRUE) : TRUE;
}

BOOL CNwUiTab::SwitchTab(bool forward) {
    const int count = GetTabCount();
    if (count < 2) {
        return FALSE;
    }
    const int from = m_active < 0 ? 0 : m_active;
    // Wraps both ways: with three tabs, going back from 0 gives (0 + 2) % 3 = 2.
    const int next = (from + (forward ? 1 : count - 1)) % count;
    // The control asks TCN_SELCHANGING (the check) and sends TCN_SELCHANGE, as for a click.
    SetCurFocus(next);
    // OnSelChange has already run by now, so m_active shows whether the page's check let the
    // change through.
    return m_active == next;
}

void CNwUiTab::LayoutPages() {
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent) {
        return;
    }
    CRect area;
    GetWindowRect(&area);
    parent->ScreenToClient(&area);
    // Shrinks the tab's window rectangle to its display area, in the parent's coordinates that the
    // pages use.
    AdjustRect(FALSE, &area);
    // Hidden pages are placed too.
    for (CNwUiTabChildDialog* page : m_pages) {
        if (page->m_hWnd) {
            page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void CNwUiTab::OnSize(UINT type, int cx, int cy) {
    CTabCtrl::OnSize(type, cx, cy);
    LayoutPages();
}

void CNwUiTab::OnMove(int x, int y) {
    CTabCtrl::OnMove(x, y);
    // The pages are not children of the tab, so they don't move along with it.
    LayoutPages();
}

BOOL CNwUiTab::OnSelChanging(NMHDR*, LRESULT* result) {
    if (!ValidateActivePage()) {
        *result = TRUE;  // the tab stays; the page's check put the focus on the bad field
        // TRUE ends the routing here, so the dialog doesn't hear of a refused change.
        return TRUE;
    }
    *result = FALSE;
    return FALSE;  // the dialog hears it too
}

BOOL CNwUiTab::OnSelChange(NMHDR*, LRESULT*) {
    // The control's selection has already changed; this brings the pages and m_active into line
    // with it.
    SetActiveTab(GetCurSel());
    return FALSE;
}
