/*
 * Implements a docking and floating tool window that shows one of several palettes at a time
 * beside a vertical title bar with buttons, and a column of tabs. The rectangle methods work
 * everything out from the client area, and Relayout applies the result after a change of size,
 * palettes or docking. Buttons, tabs and the context menu share the same operations, the menu by
 * way of WM_COMMAND. With auto roll-up on, a timer polls the pointer to fold a floating frame to
 * its title bar and open it again. Palettes are held by plain pointer, so either side clears the
 * link when it goes away.
 */
#include "vrelion/ui/palette_set.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "controls/menu_track.h"
#include "vrelion/ui/palette.h"
#include "win/clock.h"
#include "win/cursor_pos.h"
#include "win/message_queue.h"

namespace {

constexpr int kBorder = 1;
constexpr int kButtonGap = 2;

bool IsBlank(LPCWSTR name) {
    if (!name) {
        return true;
    }
    for (LPCWSTR c = name; *c; ++c) {
        if (*c != u' ' && *c != u'\t') {
            return false;
        }
    }
    return true;
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CNwUiPaletteSet, CNwUiDockControlBar)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiPaletteSet, CNwUiDockControlBar)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_LBUTTONDBLCLK()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_RBUTTONUP()
CONTORA_ON_WM_CONTEXTMENU()
CONTORA_ON_WM_TIMER()
CONTORA_ON_WM_SHOWWINDOW()
CONTORA_ON_WM_WINDOWPOSCHANGING()
CONTORA_ON_WM_WINDOWPOSCHANGED()
CONTORA_ON_WM_CLOSE()
CONTORA_ON_MESSAGE(CNwUiPaletteSet::kRenameDoneMessage, OnRenameDone)
CONTORA_END_MESSAGE_MAP()

CNwUiPaletteSet::CNwUiPaletteSet() = default;

CNwUiPaletteSet::~CNwUiPaletteSet() {
    // Destroyed here, while the set's own handlers can still run.
    if (m_hWnd) {
        DestroyWindow();
    }
    // The palettes are not deleted here. Clearing the back pointer keeps a palette that outlives
    // the set from calling RemovePalette on it in its destructor.
    for (CNwUiPalette* palette : m_palettes) {
        palette->m_set = nullptr;
    }
    if (m_theme) {
        NwUiGetThemeManager()->ReleaseTheme(m_theme);
    }
}

BOOL CNwUiPaletteSet::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent,
                             DWORD flags) {
    if (!parent || !parent->GetSafeHwnd()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_name = name ? name : u"";
    m_flags = flags;
    return CWnd::CreateEx(0, nullptr, m_name, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent,
                          AFX_IDW_CONTROLBAR_FIRST + 0x80);
}

int CNwUiPaletteSet::OnCreate(LPCREATESTRUCT lpcs) {
    if (CNwUiDockControlBar::OnCreate(lpcs) == -1) {
        return -1;
    }
    // A theme chosen before the window existed is kept. GetTheme hands over a reference, which the
    // destructor or the next SetTheme releases.
    if (!m_theme) {
        m_theme = NwUiGetThemeManager()->GetTheme(u"Default");
    }
    return 0;
}

void CNwUiPaletteSet::OnDestroy() {
    // Saved before the base class handles the destruction, so that the placement still describes
    // the live window.
    Save(CurrentPlacement());
    KillTimer(kRollupTimerId);
    KillTimer(kHotTimerId);
    if (m_renameEdit && m_renameEdit->GetSafeHwnd()) {
        m_renameEdit->DestroyWindow();
    }
    CNwUiDockControlBar::OnDestroy();
}

void CNwUiPaletteSet::SetName(LPCWSTR name) {
    m_name = name ? name : u"";
    if (m_hWnd) {
        SetWindowText(m_name);
        Invalidate();
    }
    if (CNwUiMiniDockFrame* frame = GetFloatingFrame()) {
        frame->SetWindowText(m_name);
    }
}

// --- palettes

int CNwUiPaletteSet::AddPalette(CNwUiPalette* palette) {
    // Returns the new index, or -1 for null, for a palette already in this set, and while the set
    // has no window. A palette that belongs to another set is removed there first, so that it is
    // not listed in both.
    if (!palette || GetPaletteIndex(palette) >= 0 || !m_hWnd) {
        return -1;
    }
    if (palette->m_set && palette->m_set != this) {
        palette->m_set->RemovePalette(palette);
    }
    palette->m_set = this;
    if (palette->GetSafeHwnd() && palette->GetParent() != this) {
        palette->SetParent(this);
    }
    m_palettes.push_back(palette);
    int index = GetPaletteCount() - 1;
    // The first palette becomes active at once; later ones stay hidden until they are chosen.
    if (m_active < 0) {
        m_active = index;
        palette->OnSetActive();
    } else if (palette->GetSafeHwnd()) {
        palette->ShowWindow(SW_HIDE);
    }
    Relayout();
    return index;
}

BOOL CNwUiPaletteSet::RemovePalette(CNwUiPalette* palette) {
    return RemovePalette(GetPaletteIndex(palette));
}

// The other overload passes -1 for a palette that is not in the set, which is refused here.
BOOL CNwUiPaletteSet::RemovePalette(int index) {
    if (index < 0 || index >= GetPaletteCount()) {
        return FALSE;
    }
    CNwUiPalette* palette = m_palettes[index];
    if (index == m_active) {
        palette->OnKillActive();
    }
    if (palette->GetSafeHwnd()) {
        palette->ShowWindow(SW_HIDE);
    }
    palette->m_set = nullptr;
    m_palettes.erase(m_palettes.begin() + index);
    if (m_palettes.empty()) {
        m_active = -1;
    } else if (index == m_active) {
        // The following palette has moved into the freed index and becomes active, or the new last
        // one if the end was removed: taking 2 out of three palettes activates 1. Removing an
        // earlier palette shifts the active index so that it still names the same palette; with 3
        // active, removing 1 leaves 2.
        m_active = std::min(index, GetPaletteCount() - 1);
        m_palettes[m_active]->OnSetActive();
    } else if (index < m_active) {
        --m_active;
    }
    if (m_hWnd) {
        Relayout();
    }
    return TRUE;
}

CNwUiPalette* CNwUiPaletteSet::GetPalette(int index) const {
    return index >= 0 && index < GetPaletteCount() ? m_palettes[index] : nullptr;
}

int CNwUiPaletteSet::GetPaletteIndex(const CNwUiPalette* palette) const {
    auto it = std::find(m_palettes.begin(), m_palettes.end(), palette);
    return it == m_palettes.end() ? -1 : static_cast<int>(it - m_palettes.begin());
}

CNwUiPalette* CNwUiPaletteSet::GetActivePalette() const {
    return GetPalette(m_active);
}

// Either palette can refuse the switch: first the old one in OnKillActive, then the new one in
// OnSetActive. If the second refuses, the old palette is told that it is active again; m_active
// has not changed by then. Choosing the palette that is already active succeeds without calling
// the hooks.
BOOL CNwUiPaletteSet::SetActivePalette(int index) {
    if (index < 0 || index >= GetPaletteCount()) {
        return FALSE;
    }
    if (index == m_active) {
        return TRUE;
    }
    CNwUiPalette* old = GetActivePalette();
    if (old && !old->OnKillActive()) {
        return FALSE;
    }
    if (!m_palettes[index]->OnSetActive()) {
        if (old) {
            old->OnSetActive();
        }
        return FALSE;
    }
    m_active = index;
    if (old && old->GetSafeHwnd()) {
        old->ShowWindow(SW_HIDE);
    }
    // Sizes and shows the new palette, unless the set is rolled up; then Rollup does it on
    // opening.
    Relayout();
    return TRUE;
}

// --- layout

namespace {

// The client area less the docked splitter edge and the border: where the title bar and the
// palettes go.
CRect InsideBorders(const CNwUiPaletteSet& set) {
    CRect client;
    set.GetClientRect(&client);
    // A set docked left has its splitter on the right edge, and one docked right on the left.
    // Otherwise the border alone is taken off.
    switch (set.GetDockedSide()) {
        case CBRS_ALIGN_LEFT:
            client.right -= CNwUiDockControlBar::kSplitterWidth;
            break;
        case CBRS_ALIGN_RIGHT:
            client.left += CNwUiDockControlBar::kSplitterWidth;
            break;
        default:
            break;
    }
    client.DeflateRect(kBorder, kBorder);
    return client;
}

}  // namespace

CRect CNwUiPaletteSet::TitleBarRect() const {
    CRect client = InsideBorders(*this);
    // When the client area is narrower than kTitleBarWidth, the clamp makes the bar just as wide
    // as the area.
    if (m_titleBar == kNwUiTitleBarRight) {
        return CRect(std::max(client.left, client.right - kTitleBarWidth), client.top, client.right,
                     client.bottom);
    }
    return CRect(client.left, client.top, std::min(client.right, client.left + kTitleBarWidth),
                 client.bottom);
}

namespace {

// The buttons from the top of the title bar in this order: close, roll-up, menu.
CRect ButtonSlot(const CRect& title, int slot) {
    int x = title.left + (title.Width() - CNwUiPaletteSet::kButtonSize) / 2;
    int y = title.top + kButtonGap + 1 + slot * (CNwUiPaletteSet::kButtonSize + kButtonGap);
    return CRect(x, y, x + CNwUiPaletteSet::kButtonSize, y + CNwUiPaletteSet::kButtonSize);
}

}  // namespace

// A button switched off in the flags gets an empty rectangle, which contains no point, so ButtonAt
// cannot return it.
CRect CNwUiPaletteSet::CloseButtonRect() const {
    if (!(m_flags & NWUI_PSS_CLOSE_BUTTON)) {
        return CRect();
    }
    return ButtonSlot(TitleBarRect(), 0);
}

CRect CNwUiPaletteSet::RollupButtonRect() const {
    if (!(m_flags & NWUI_PSS_ROLLUP_BUTTON)) {
        return CRect();
    }
    return ButtonSlot(TitleBarRect(), (m_flags & NWUI_PSS_CLOSE_BUTTON) ? 1 : 0);
}

CRect CNwUiPaletteSet::MenuButtonRect() const {
    if (!(m_flags & NWUI_PSS_MENU_BUTTON)) {
        return CRect();
    }
    // Missing buttons leave no hole: with the close button off and roll-up on, the menu button is
    // in slot 1, and with both off in slot 0.
    int slot =
        ((m_flags & NWUI_PSS_CLOSE_BUTTON) ? 1 : 0) + ((m_flags & NWUI_PSS_ROLLUP_BUTTON) ? 1 : 0);
    return ButtonSlot(TitleBarRect(), slot);
}

CRect CNwUiPaletteSet::PaletteAreaRect() const {
    CRect client = InsideBorders(*this);
    CRect title = TitleBarRect();
    if (m_titleBar == kNwUiTitleBarRight) {
        client.right = title.left;
    } else {
        client.left = title.right;
    }
    // The tab column lies on the side away from the title bar and takes space from two palettes
    // on, the same limit as in TabRect.
    if (GetPaletteCount() > 1) {
        if (m_titleBar == kNwUiTitleBarRight) {
            client.left += kTabWidth;
        } else {
            client.right -= kTabWidth;
        }
    }
    // The cast is needed because the reserve methods are not const. Negative reserves count as 0,
    // and a window too small for its bars gives a zero width or height instead of an inverted
    // rectangle.
    auto* self = const_cast<CNwUiPaletteSet*>(this);
    client.top += std::max(0, self->GetTopReservedHeight());
    client.bottom -= std::max(0, self->GetBottomReservedHeight());
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

CRect CNwUiPaletteSet::TabRect(int index) const {
    if (GetPaletteCount() < 2 || index < 0 || index >= GetPaletteCount()) {
        return CRect();
    }
    CRect area = PaletteAreaRect();
    CRect title = TitleBarRect();
    int left = m_titleBar == kNwUiTitleBarRight ? area.left - kTabWidth : area.right;
    // Tabs share the height of the column, each at most 120 pixels tall.
    int column = title.Height();
    // In a 500-pixel column three palettes get 120 each, at offsets 0, 120 and 240; six get 83
    // each, with 2 pixels left over.
    int height = std::min(120, column / GetPaletteCount());
    int top = title.top + index * height;
    return CRect(left, top, left + kTabWidth, top + height);
}

// Does nothing until there is a window. While rolled up, the palettes are left alone, because the
// frame is just wide enough for the title bar and the layout would show the active palette again;
// the set is merely repainted.
void CNwUiPaletteSet::Relayout() {
    if (!m_hWnd) {
        return;
    }
    if (!m_rolledUp) {
        CRect area = PaletteAreaRect();
        if (area != m_paletteArea) {
            m_paletteArea = area;
        }
        OnClientAreaResized(area);
    }
    Invalidate();
}

// Gives the whole area to the active palette. SWP_SHOWWINDOW is what makes a newly chosen palette
// visible. Palettes without a window are skipped.
void CNwUiPaletteSet::OnClientAreaResized(const CRect& rect) {
    for (int i = 0; i < GetPaletteCount(); ++i) {
        CNwUiPalette* palette = m_palettes[i];
        if (!palette->GetSafeHwnd()) {
            continue;
        }
        if (i == m_active) {
            palette->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            palette->ShowWindow(SW_HIDE);
        }
    }
}

void CNwUiPaletteSet::OnSize(UINT type, int cx, int cy) {
    CNwUiDockControlBar::OnSize(type, cx, cy);
    Relayout();
}

// Opens a rolled-up set before its placement changes, so that the narrow rectangle is not taken
// for its real size.
void CNwUiPaletteSet::OnPlacementChanging() {
    if (m_rolledUp) {
        Rollup(FALSE);
    }
}

void CNwUiPaletteSet::OnDockStateChanged() {
    UpdateRollupTimer();
    Relayout();
}

// Asks the active palette alone, then adds the title bar, the tab column and both borders. The
// height leaves room for three buttons even when some are switched off.
void CNwUiPaletteSet::GetMinimumSize(CSize& size) {
    CSize palette_min(0, 0);
    if (CNwUiPalette* palette = GetActivePalette()) {
        palette->GetMinimumSize(palette_min);
    }
    int tabs = GetPaletteCount() > 1 ? kTabWidth : 0;
    size = CSize(palette_min.cx + kTitleBarWidth + tabs + 2 * kBorder,
                 std::max<int>(palette_min.cy + GetTopReservedHeight() + GetBottomReservedHeight(),
                               3 * (kButtonSize + kButtonGap)) +
                     2 * kBorder);
}

void CNwUiPaletteSet::GetMaximumSize(CSize& size) {
    size = CSize(32767, 32767);
    if (CNwUiPalette* palette = GetActivePalette()) {
        CSize palette_max(32767, 32767);
        palette->GetMaximumSize(palette_max);
        int tabs = GetPaletteCount() > 1 ? kTabWidth : 0;
        // Clamped because a palette's default maximum is already 32767, and the title bar would
        // push the sum past it.
        size.cx = std::min<int>(32767, palette_max.cx + kTitleBarWidth + tabs + 2 * kBorder);
        size.cy = std::min<int>(32767, palette_max.cy + GetTopReservedHeight() +
                                           GetBottomReservedHeight() + 2 * kBorder);
    }
}

int CNwUiPaletteSet::GetTopReservedHeight() {
    return 0;
}

int CNwUiPaletteSet::GetBottomReservedHeight() {
    return 0;
}

void CNwUiPaletteSet::SetTitleBarLocation(NwUiTitleBarLocation location) {
    if (location != kNwUiTitleBarLeft && location != kNwUiTitleBarRight) {
        return;
    }
    m_titleBar = location;
    Relayout();
}

// --- placement

void CNwUiPaletteSet::GetFullRect(CRect& rect) const {
    rect = GetFullRect();
}

CRect CNwUiPaletteSet::GetFullRect() const {
    // While rolled up, the frame on screen is just the title bar, so the rectangle it had before
    // is reported.
    if (m_rolledUp) {
        return m_expandedRect;
    }
    CRect rect;
    if (CNwUiMiniDockFrame* frame = GetFloatingFrame()) {
        frame->GetWindowRect(&rect);
    } else if (m_hWnd) {
        GetWindowRect(&rect);
    }
    return rect;
}

NwUiPaletteSetPlacement CNwUiPaletteSet::CurrentPlacement() const {
    NwUiPaletteSetPlacement placement;
    placement.docked = GetDockedSide() != 0;
    placement.dock_side = placement.docked ? GetDockedSide() : CBRS_ALIGN_LEFT;
    placement.docked_width = GetDockedWidth();
    // Going through GetFullRect keeps a rolled-up set from being saved at its narrow width.
    placement.floating_rect = GetFloatingFrame() ? GetFullRect() : GetFloatingRect();
    placement.auto_rollup = m_autoRollup;
    placement.title_bar = m_titleBar;
    return placement;
}

// FALSE means nothing is stored, and RestoreControlBar then falls back on the base class.
BOOL CNwUiPaletteSet::Load(NwUiPaletteSetPlacement&) {
    return FALSE;
}

BOOL CNwUiPaletteSet::Save(const NwUiPaletteSetPlacement&) {
    return TRUE;
}

// Load is consulted for an id of -1; other ids go straight to the base class. The title bar side
// and the docked width are set before the set is placed, and auto roll-up comes last, when
// UpdateRollupTimer can tell whether the set floats.
BOOL CNwUiPaletteSet::RestoreControlBar(int dock_bar_id, const RECT& rect) {
    if (dock_bar_id != -1) {
        return CNwUiDockControlBar::RestoreControlBar(dock_bar_id, rect);
    }
    NwUiPaletteSetPlacement placement;
    if (!Load(placement)) {
        return CNwUiDockControlBar::RestoreControlBar(-1, rect);
    }
    SetTitleBarLocation(placement.title_bar);
    BOOL placed = FALSE;
    // A stored side that the docking style does not allow is ignored and the set floats, as it
    // also does when docking fails. An empty stored rectangle gives way to the caller's.
    if (placement.docked && (m_dwDockStyle & placement.dock_side)) {
        SetDockedWidth(placement.docked_width);
        placed = DockControlBar(placement.dock_side);
    }
    if (!placed) {
        CRect target =
            placement.floating_rect.IsRectEmpty() ? CRect(rect) : placement.floating_rect;
        placed = FloatControlBar(target);
    }
    SetAutoRollup(placement.auto_rollup);
    return placed;
}

// --- roll-up

void CNwUiPaletteSet::SetAutoRollup(BOOL on) {
    // Turning the setting off opens a rolled-up set at once, since the timer that would reopen it
    // is about to stop. A wait already running for the pointer starts afresh.
    m_autoRollup = on ? TRUE : FALSE;
    if (!m_autoRollup && m_rolledUp) {
        Rollup(FALSE);
    }
    m_pointerAway = false;
    UpdateRollupTimer();
    if (m_hWnd) {
        InvalidateRect(RollupButtonRect());
    }
}

void CNwUiPaletteSet::UpdateRollupTimer() {
    if (!m_hWnd) {
        return;
    }
    // Polling is needed just while the set floats, as Rollup does nothing without a floating
    // frame.
    if (m_autoRollup && IsFloating()) {
        SetTimer(kRollupTimerId, kRollupPollMs);
    } else {
        KillTimer(kRollupTimerId);
    }
}

void CNwUiPaletteSet::Rollup(BOOL up) {
    CNwUiMiniDockFrame* frame = GetFloatingFrame();
    // Both flags are compared with FALSE, so any nonzero argument counts as up. A repeated call
    // must stop here, or rolling up twice would store the narrow rectangle as the expanded one.
    if (!frame || (up != FALSE) == (m_rolledUp != FALSE)) {
        return;
    }
    if (up) {
        frame->GetWindowRect(&m_expandedRect);
        CRect window_rect = m_expandedRect;
        CRect client;
        // Window width less client width is what the frame's own edges take. A 300-pixel frame
        // with a 284-pixel client has 16, so the rolled-up width is 16 + kTitleBarWidth + 2.
        frame->GetClientRect(&client);
        // The frame keeps only the title bar: the edge with the title bar stays in place.
        int width = m_expandedRect.Width() - client.Width() + kTitleBarWidth + 2 * kBorder;
        if (m_titleBar == kNwUiTitleBarRight) {
            window_rect.left = window_rect.right - width;
        } else {
            window_rect.right = window_rect.left + width;
        }
        // Set before the resize, because an OnSize it causes ends in Relayout, which must not lay
        // the palettes out in the narrow frame.
        m_rolledUp = TRUE;
        // The palette would cover the title bar of the narrow frame.
        if (CNwUiPalette* palette = GetActivePalette(); palette && palette->GetSafeHwnd()) {
            palette->ShowWindow(SW_HIDE);
        }
        frame->SetWindowPos(nullptr, window_rect.left, window_rect.top, window_rect.Width(),
                            window_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Cleared before the resize so that Relayout places the palettes again and GetFullRect
        // goes back to asking the frame.
        m_rolledUp = FALSE;
        m_pointerAway = false;
        frame->SetWindowPos(nullptr, m_expandedRect.left, m_expandedRect.top,
                            m_expandedRect.Width(), m_expandedRect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        if (CNwUiPalette* palette = GetActivePalette(); palette && palette->GetSafeHwnd()) {
            palette->ShowWindow(SW_SHOWNA);
        }
    }
    Relayout();
}

// Runs on each tick of the roll-up timer. It stands aside during a drag, while a window has the
// mouse captured, and while the frame is hidden, so that the set does not fold up in the middle of
// an action.
void CNwUiPaletteSet::CheckPointer() {
    CNwUiMiniDockFrame* frame = GetFloatingFrame();
    if (!frame || !m_autoRollup || IsTracking() || GetCapture() || !frame->IsWindowVisible()) {
        return;
    }
    CPoint pointer;
    GetCursorPos(&pointer);
    CRect window_rect;
    frame->GetWindowRect(&window_rect);
    bool inside = window_rect.PtInRect(pointer) != FALSE;
    if (m_rolledUp) {
        if (inside) {
            Rollup(FALSE);
        }
        return;
    }
    if (inside) {
        m_pointerAway = false;
        return;
    }
    ULONGLONG now = win::NowMs();
    // The first tick outside just notes the time; a later one rolls the set up once kRollupDelayMs
    // has passed. One tick back inside clears the flag and restarts the count.
    if (!m_pointerAway) {
        m_pointerAway = true;
        m_pointerLeftAt = now;
    } else if (now - m_pointerLeftAt >= kRollupDelayMs) {
        Rollup(TRUE);
    }
}

void CNwUiPaletteSet::OnTimer(UINT_PTR id) {
    if (id == kRollupTimerId) {
        CheckPointer();
        return;
    }
    if (id == kHotTimerId) {
        CPoint pointer;
        GetCursorPos(&pointer);
        ScreenToClient(&pointer);
        CRect client;
        GetClientRect(&client);
        // A pointer outside the client area gives kNone, and SetHotButton then stops this timer.
        SetHotButton(client.PtInRect(pointer) ? ButtonAt(pointer) : Button::kNone);
        return;
    }
    CNwUiDockControlBar::OnTimer(id);
}

// --- mouse

CNwUiPaletteSet::Button CNwUiPaletteSet::ButtonAt(CPoint client) const {
    if (CloseButtonRect().PtInRect(client)) {
        return Button::kClose;
    }
    if (RollupButtonRect().PtInRect(client)) {
        return Button::kRollup;
    }
    if (MenuButtonRect().PtInRect(client)) {
        return Button::kMenu;
    }
    return Button::kNone;
}

void CNwUiPaletteSet::OnLButtonDown(UINT flags, CPoint point) {
    // Buttons lie inside the title bar, so they are tested first; otherwise a press on one would
    // begin a drag.
    if (Button button = ButtonAt(point); button != Button::kNone) {
        m_pressed = button;
        // The capture brings the release back to OnLButtonUp even when it happens outside the
        // window.
        SetCapture();
        return;
    }
    if (TitleBarRect().PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        BeginTitleDrag(screen);
        return;
    }
    for (int i = 0; i < GetPaletteCount(); ++i) {
        if (TabRect(i).PtInRect(point)) {
            // The tab is chosen on the press already. m_tabDrag remembers it until the release,
            // which decides whether it was dragged.
            SetActivePalette(i);
            m_tabDrag = i;
            return;
        }
    }
    CNwUiDockControlBar::OnLButtonDown(flags, point);
}

void CNwUiPaletteSet::OnLButtonDblClk(UINT flags, CPoint point) {
    // The second press of a quick pair arrives as this message; treating it as a plain press keeps
    // fast clicks on a button from being lost.
    OnLButtonDown(flags, point);
}

void CNwUiPaletteSet::OnMouseMove(UINT flags, CPoint point) {
    // Opens the narrow bar as soon as the pointer moves over it, without waiting for the next
    // timer tick.
    if (m_rolledUp && m_autoRollup) {
        Rollup(FALSE);
    }
    if (!IsTracking()) {
        SetHotButton(ButtonAt(point));
    }
    CNwUiDockControlBar::OnMouseMove(flags, point);
}

CRect CNwUiPaletteSet::ButtonRect(Button button) const {
    switch (button) {
        case Button::kClose:
            return CloseButtonRect();
        case Button::kRollup:
            return RollupButtonRect();
        case Button::kMenu:
            return MenuButtonRect();
        case Button::kNone:
            break;
    }
    return CRect();
}

void CNwUiPaletteSet::SetHotButton(Button button) {
    if (button == m_hot) {
        return;
    }
    InvalidateRect(ButtonRect(m_hot), FALSE);
    m_hot = button;
    InvalidateRect(ButtonRect(m_hot), FALSE);
    // There is no mouse-leave message: a timer notices the pointer going away.
    if (m_hot != Button::kNone) {
        SetTimer(kHotTimerId, kRollupPollMs);
    } else {
        KillTimer(kHotTimerId);
    }
}

void CNwUiPaletteSet::OnLButtonUp(UINT flags, CPoint point) {
    if (m_pressed != Button::kNone) {
        // Copied and cleared before PressButton, which may run a menu or hide the set, so that no
        // old press is left behind.
        Button pressed = m_pressed;
        m_pressed = Button::kNone;
        ReleaseCapture();
        // A button acts when the release is still over it.
        if (ButtonAt(point) == pressed) {
            PressButton(pressed);
        }
        return;
    }
    if (m_tabDrag >= 0) {
        int index = m_tabDrag;
        m_tabDrag = -1;
        // A release still on the tab was a plain click, which the press has dealt with. A release
        // elsewhere is a drag, passed on in screen coordinates as OnTabDrag expects.
        if (!TabRect(index).PtInRect(point)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            OnTabDrag(index, screen);
        }
        return;
    }
    CNwUiDockControlBar::OnLButtonUp(flags, point);
}

void CNwUiPaletteSet::OnRButtonUp(UINT flags, CPoint point) {
    if (TitleBarRect().PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        ShowContextMenu(screen);
        return;
    }
    CNwUiDockControlBar::OnRButtonUp(flags, point);
}

void CNwUiPaletteSet::OnContextMenu(CWnd* wnd, CPoint point) {
    CNwUiDockControlBar::OnContextMenu(wnd, point);
}

void CNwUiPaletteSet::PressButton(Button button) {
    switch (button) {
        case Button::kClose:
            Close();
            break;
        case Button::kRollup:
            // The button switches the setting and does not itself roll the set up; that follows
            // once the pointer stays away.
            SetAutoRollup(!m_autoRollup);
            break;
        case Button::kMenu: {
            CRect rect = MenuButtonRect();
            CPoint screen(rect.left, rect.bottom);
            ClientToScreen(&screen);
            ShowContextMenu(screen);
            break;
        }
        case Button::kNone:
            break;
    }
}

// Hides the set without destroying it, after OnClosing has run. The request goes to the floating
// frame if there is one, else to the main frame, and the window is hidden directly when neither
// exists.
void CNwUiPaletteSet::Close() {
    OnClosing();
    if (CNwUiMiniDockFrame* frame = GetFloatingFrame()) {
        frame->ShowControlBar(this, FALSE, FALSE);
    } else if (CFrameWnd* main = GetMainFrame(); main && main->GetSafeHwnd()) {
        main->ShowControlBar(this, FALSE, FALSE);
    } else {
        ShowWindow(SW_HIDE);
    }
}

void CNwUiPaletteSet::OnClosing() {}

void CNwUiPaletteSet::OnClose() {
    Close();
}

UINT CNwUiPaletteSet::ShowContextMenu(CPoint screen) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        return 0;
    }
    // Auto roll-up is a setting a docked set keeps for when it floats, as the button is.
    menu.AppendMenu(MF_STRING | (m_autoRollup ? MF_CHECKED : 0), ID_NWUI_PS_AUTOROLLUP,
                    u"Auto-hide");
    auto dock_item = [&](DWORD side) {
        bool possible = (m_dwDockStyle & side) && GetDockedSide() != side;
        return MF_STRING | (possible ? 0 : MF_GRAYED);
    };
    menu.AppendMenu(dock_item(CBRS_ALIGN_LEFT), ID_NWUI_PS_DOCK_LEFT, u"Dock left");
    menu.AppendMenu(dock_item(CBRS_ALIGN_RIGHT), ID_NWUI_PS_DOCK_RIGHT, u"Dock right");
    menu.AppendMenu(MF_STRING | (IsFloating() ? MF_GRAYED : 0), ID_NWUI_PS_FLOAT, u"Float");
    if (m_flags & NWUI_PSS_EDIT_NAME) {
        menu.AppendMenu(MF_STRING, ID_NWUI_PS_RENAME, u"Rename");
    }
    if (GetPaletteCount() > 1) {
        menu.AppendMenu(MF_SEPARATOR);
        // Ids count up from ID_NWUI_PS_PALETTE_FIRST in index order, and OnCommand subtracts it
        // again to get the index. Palettes past the last id get no entry.
        for (int i = 0;
             i < GetPaletteCount() && ID_NWUI_PS_PALETTE_FIRST + i <= ID_NWUI_PS_PALETTE_LAST;
             ++i) {
            menu.AppendMenu(MF_STRING | (i == m_active ? MF_CHECKED : 0),
                            ID_NWUI_PS_PALETTE_FIRST + i, m_palettes[i]->GetName());
        }
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | ((m_flags & NWUI_PSS_CLOSE_BUTTON) ? 0 : MF_GRAYED),
                    ID_NWUI_PS_CLOSE, u"Close");
    // Counted so that a separator goes in front of the added items, and just when there are some.
    int own_items = menu.GetMenuItemCount();
    AddContextMenuItems(&menu);
    if (menu.GetMenuItemCount() > own_items) {
        menu.InsertMenu(own_items, MF_BYPOSITION | MF_SEPARATOR);
    }
    // TPM_RETURNCMD hands the choice back instead of posting it, so the command is sent by hand
    // below. SendMessage runs it before this method returns; 0 means that nothing was chosen.
    UINT command = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, this));
    if (command) {
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return command;
}

void CNwUiPaletteSet::AddContextMenuItems(CMenu*) {}

BOOL CNwUiPaletteSet::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    switch (id) {
        case ID_NWUI_PS_AUTOROLLUP:
            SetAutoRollup(!m_autoRollup);
            return TRUE;
        case ID_NWUI_PS_DOCK_LEFT:
            DockControlBar(CBRS_ALIGN_LEFT);
            return TRUE;
        case ID_NWUI_PS_DOCK_RIGHT:
            DockControlBar(CBRS_ALIGN_RIGHT);
            return TRUE;
        case ID_NWUI_PS_FLOAT: {
            CRect rect = GetFloatingRect();
            // Without an earlier floating rectangle, the set floats at its present place, moved 40
            // pixels right and down.
            if (rect.IsRectEmpty()) {
                GetWindowRect(&rect);
                rect.OffsetRect(40, 40);
            }
            FloatControlBar(rect);
            return TRUE;
        }
        case ID_NWUI_PS_CLOSE:
            Close();
            return TRUE;
        case ID_NWUI_PS_RENAME:
            BeginRename();
            return TRUE;
        default:
            break;
    }
    if (id >= ID_NWUI_PS_PALETTE_FIRST && id <= ID_NWUI_PS_PALETTE_LAST) {
        SetActivePalette(static_cast<int>(id - ID_NWUI_PS_PALETTE_FIRST));
        return TRUE;
    }
    return CNwUiDockControlBar::OnCommand(wp, lp);
}

// Moves a tab to the place of the tab at the release height. Only y is compared, so a release
// beside the column still counts. FALSE means that no other tab was at that height.
BOOL CNwUiPaletteSet::OnTabDrag(int index, CPoint screen) {
    CPoint point = screen;
    ScreenToClient(&point);
    for (int i = 0; i < GetPaletteCount(); ++i) {
        CRect tab = TabRect(i);
        if (i != index && point.y >= tab.top && point.y < tab.bottom) {
            CNwUiPalette* active = GetActivePalette();
            CNwUiPalette* moved = m_palettes[index];
            // With tabs A, B and C, dragging A onto C erases it and inserts it at 2, giving B, C,
            // A. The active palette is looked up again by pointer, since its index may have moved.
            m_palettes.erase(m_palettes.begin() + index);
            m_palettes.insert(m_palettes.begin() + i, moved);
            m_active = GetPaletteIndex(active);
            Invalidate();
            return TRUE;
        }
    }
    return FALSE;
}

// --- names, focus, theme, fonts

BOOL CNwUiPaletteSet::NameEditValidation(LPCWSTR name) {
    return !IsBlank(name);
}

BOOL CNwUiPaletteSet::EditName(LPCWSTR name) {
    if (!NameEditValidation(name)) {
        return FALSE;
    }
    SetName(name);
    return TRUE;
}

BOOL CNwUiPaletteSet::CanFrameworkTakeFocus() {
    CNwUiPalette* palette = GetActivePalette();
    return palette && palette->CanFrameworkTakeFocus();
}

BOOL CNwUiPaletteSet::PreTranslateMessage(MSG* msg) {
    // A second press in time is a double click, which must give the focus as well.
    bool press = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK ||
                 msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONDBLCLK ||
                 msg->message == WM_MBUTTONDOWN;
    if (press) {
        CNwUiPalette* palette = GetActivePalette();
        // A press inside the active palette gives it the focus, unless the focus is already there,
        // so that a child control which has it does not lose it. The message goes on to the base
        // class either way.
        if (palette && palette->GetSafeHwnd() &&
            (msg->hwnd == palette->m_hWnd || ::IsChild(palette->m_hWnd, msg->hwnd)) &&
            !::IsChild(palette->m_hWnd, ::GetFocus()) && ::GetFocus() != palette->m_hWnd &&
            CanFrameworkTakeFocus()) {
            palette->SetFocus();
        }
    }
    return CNwUiDockControlBar::PreTranslateMessage(msg);
}

BOOL CNwUiPaletteSet::SetTheme(LPCWSTR name) {
    if (!name || !*name) {
        return FALSE;
    }
    CNwUiTheme* theme = NwUiGetThemeManager()->GetTheme(name);
    BOOL set = SetTheme(theme);
    // SetTheme has taken its own reference by now, so the one from GetTheme is given back, also
    // when the theme was refused.
    NwUiGetThemeManager()->ReleaseTheme(theme);
    return set;
}

BOOL CNwUiPaletteSet::SetTheme(CNwUiTheme* theme) {
    CNwUiThemeManager* manager = NwUiGetThemeManager();
    if (!theme || manager->ReferenceCount(theme) == 0) {
        return FALSE;
    }
    // The new reference is taken before the old one is released. If both are the same theme with a
    // count of 1, the other order would drop it to 0 in between.
    manager->AddRefTheme(theme);
    if (m_theme) {
        manager->ReleaseTheme(m_theme);
    }
    m_theme = theme;
    if (m_hWnd) {
        Invalidate();
    }
    return TRUE;
}

CFont* CNwUiPaletteSet::GetWindowFont() const {
    if (CFont* font = m_hWnd ? GetFont() : nullptr) {
        return font;
    }
    return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

void CNwUiPaletteSet::SetAllowTransparency(LPCWSTR module_name, BOOL allow) {
    std::u16string module = module_name ? module_name : u"";
    // Names are compared without regard to case, so a second call for a module replaces its entry.
    // A null name counts as the empty one, here and in GetAllowTransparency, which answers FALSE
    // for a module that has no entry.
    for (auto& [name, allowed] : m_transparency) {
        if (base::EqualsNoCase(name, module)) {
            allowed = allow;
            return;
        }
    }
    m_transparency.emplace_back(std::move(module), allow);
}

BOOL CNwUiPaletteSet::GetAllowTransparency(LPCWSTR module_name) const {
    std::u16string_view module = module_name ? module_name : u"";
    for (const auto& [name, allowed] : m_transparency) {
        if (base::EqualsNoCase(name, module)) {
            return allowed;
        }
    }
    return FALSE;
}

// --- showing

void CNwUiPaletteSet::OnShowWindow(BOOL show, UINT status) {
    CNwUiDockControlBar::OnShowWindow(show, status);
    // A floating set shows and hides with its frame.
    if (CNwUiMiniDockFrame* frame = GetFloatingFrame(); frame && status == 0) {
        // Status 0 means that a ShowWindow call caused the message. With other values, such as
        // when a parent window is minimized, the frame is left alone.
        frame->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    }
    UpdateRollupTimer();
}

void CNwUiPaletteSet::OnWindowPosChanging(WINDOWPOS* pos) {
    CNwUiDockControlBar::OnWindowPosChanging(pos);
}

void CNwUiPaletteSet::OnWindowPosChanged(WINDOWPOS* pos) {
    CNwUiDockControlBar::OnWindowPosChanged(pos);
}
