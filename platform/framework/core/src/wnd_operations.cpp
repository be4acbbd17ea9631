// CWnd's window calls: thin members over the window system's functions.
#include <algorithm>

#include "framework/app.h"
#include "framework/wnd.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/surface_dc.h"
#include "win/window_pos.h"

namespace {

// What stays the same through the recursion of SendToChildren.
struct DescendantMessage {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    BOOL only_permanent;
};

// Sends to each child before that child's own children. With only_permanent set, a window without
// an object gets no message, but a deep walk still enters it.
void SendToChildren(HWND parent, const DescendantMessage& m, BOOL deep) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!m.only_permanent || CWnd::FromHandlePermanent(child)) {
            ::SendMessageW(child, m.message, m.wp, m.lp);
        }
        // The message may have destroyed the child, so it is checked before the walk goes down.
        if (deep && ::IsWindow(child)) {
            SendToChildren(child, m, deep);
        }
    }
}

// Looks through all direct children before going deeper, so a direct child wins over a deeper
// window with the same id. After that each child's subtree is searched in turn.
HWND FindDescendant(HWND parent, int id, BOOL only_permanent) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id && (!only_permanent || CWnd::FromHandlePermanent(child))) {
            return child;
        }
    }
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (HWND found = FindDescendant(child, id, only_permanent)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// For an owned popup the system answers the owner here.
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
// A null parent makes the window a child of the desktop. The result is the former parent.
CWnd* CWnd::SetParent(CWnd* parent) {
    return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}
// An owner set in m_hWndOwner comes first, then the system's owner, then the parent.
CWnd* CWnd::GetOwner() const {
    if (m_hWndOwner) {
        return FromHandle(m_hWndOwner);
    }
    if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) {
        return FromHandle(owner);
    }
    return GetParent();
}
// Starts at the parent, so a frame does not find itself.
CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (CFrameWnd* frame = wnd->AsFrameWnd()) {
            return frame;
        }
    }
    return nullptr;
}
// Starts with this window if it is a frame and lets each frame further up replace it, so the
// outermost one wins. Null when there is none.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* top = const_cast<CWnd*>(this)->AsFrameWnd();
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (CFrameWnd* frame = wnd->AsFrameWnd()) {
            top = frame;
        }
    }
    return top;
}
CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}
CWnd* CWnd::GetWindow(UINT relation) const {
    return FromHandle(::GetWindow(m_hWnd, relation));
}
CWnd* CWnd::GetNextWindow(UINT relation) const {
    return GetWindow(relation);
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
// FindDescendant decides which window wins when an id occurs twice.
CWnd* CWnd::GetDescendantWindow(int id, BOOL only_permanent) const {
    return FromHandle(FindDescendant(m_hWnd, id, only_permanent));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Returns the former id.
int CWnd::SetDlgCtrlID(int id) {
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id));
}
BOOL CWnd::IsChild(const CWnd* wnd) const {
    return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}
CWnd* CWnd::ChildWindowFromPoint(POINT pt) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, pt));
}
CWnd* CWnd::WindowFromPoint(POINT pt) {
    return FromHandle(::WindowFromPoint(pt));
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}
CWnd* CWnd::FindWindow(LPCWSTR class_name, LPCWSTR window_name) {
    return FromHandle(::FindWindowW(class_name, window_name));
}
// Without `deep` only the direct children get the message.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wp, LPARAM lp, BOOL deep,
                                    BOOL only_permanent) {
    SendToChildren(m_hWnd, DescendantMessage{message, wp, lp, only_permanent}, deep);
}

void CWnd::SetWindowText(LPCWSTR text) {
    ::SetWindowTextW(m_hWnd, text);
}
int CWnd::GetWindowText(LPWSTR buffer, int max) const {
    return ::GetWindowTextW(m_hWnd, buffer, max);
}
void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0) {
        text.Empty();
        return;
    }
    // One more than the length makes room for the terminator: 5 characters need a buffer of 6. The
    // reported length may exceed the real text, so the string is cut to what was copied.
    int copied = ::GetWindowTextW(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer(copied);
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}
// A null font selects the system font. The window does not own the font, so the caller keeps it
// alive while it is in use.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr),
                   redraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}
// Returns the icon that was set before for that size.
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                                                  reinterpret_cast<LPARAM>(icon)));
}
HICON CWnd::GetIcon(BOOL big) const {
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Shared by the plain and the extended styles. FALSE means that nothing had to change, and then
// the window is not touched.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swp_flags) {
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, index));
    // Removes before it adds, so a bit in both masks ends up set: style 5, remove 4, add 2 gives
    // 3.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) {
        return FALSE;
    }
    ::SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(changed));
    // Some styles, such as borders, show only after SetWindowPos with SWP_FRAMECHANGED. The fixed
    // flags keep size, position, order and activation as they are.
    if (swp_flags) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swp_flags);
    }
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swp_flags) {
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swp_flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swp_flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insert_after equals HWND_TOP, so without SWP_NOZORDER the window moves to the top.
BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, cx, cy,
                          flags);
}
// Tells whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// Tells whether the window was disabled before, not whether the call worked.
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}
// Centres on `alternate` if given, else on the parent of a child window or the owner of a
// top-level one.
void CWnd::CenterWindow(CWnd* alternate) {
    HWND center_on = alternate ? alternate->m_hWnd : nullptr;
    DWORD style = GetStyle();
    if (!center_on) {
        center_on = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    CRect area;
    // A child is placed in its parent's client coordinates, so the area has to be in them too.
    // Another window's rectangle is in screen coordinates and is mapped first.
    if (style & WS_CHILD) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
        if (center_on && center_on != ::GetParent(m_hWnd)) {
            ::GetWindowRect(center_on, &area);
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&area), 2);
        }
    } else if (center_on && ::IsWindowVisible(center_on) && !::IsIconic(center_on)) {
        ::GetWindowRect(center_on, &area);
    } else {
        // With no window to centre on, or one hidden or minimised, the work area serves.
        area = gdi::GetWorkArea();
    }
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    // An area from 100 with width 400 and a window 200 wide give 100 + 200 / 2 = 200. A window
    // larger than the area sticks out on both sides.
    int x = area.left + (area.Width() - window.Width()) / 2;
    int y = area.top + (area.Height() - window.Height()) / 2;
    if (!(style & WS_CHILD)) {
        // Keep a top-level window on the work area.
        CRect work = gdi::GetWorkArea();
        // In a work area from 0 to 1000, a window 300 wide at 800 moves back to 700. The left
        // limit is applied last, so a window wider than the area starts at its left edge.
        x = std::max(work.left, std::min(x, work.right - window.Width()));
        y = std::max(work.top, std::min(y, work.bottom - window.Height()));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    return ::GetWindowPlacement(m_hWnd, placement);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    return ::SetWindowPlacement(m_hWnd, placement);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}
// The rectangle is treated as two points, top left and bottom right; the null window stands for
// the screen.
void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
// The reverse of the rectangle form of ClientToScreen, with the corners mapped as two points.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}
// A null `to` maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}

// Returns the window that had the focus before, or null.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
BOOL CWnd::ReleaseCapture() {
    return ::ReleaseCapture();
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

// A null rectangle marks the whole client area. Painting waits for WM_PAINT.
void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::InvalidateRgn(CRgn* region, BOOL erase) {
    ::InvalidateRgn(m_hWnd, region ? static_cast<HRGN>(*region) : nullptr, erase);
}
void CWnd::ValidateRect(LPCRECT rect) {
    ::ValidateRect(m_hWnd, rect);
}
// Paints now, without waiting for the queue, if part of the window is invalid.
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(*region) : nullptr, flags);
}
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) {
    return ::GetUpdateRect(m_hWnd, rect, erase);
}
// Turning drawing back on does not repaint what changed meanwhile, so the caller invalidates the
// window afterwards.
void CWnd::SetRedraw(BOOL redraw) {
    ::SendMessageW(m_hWnd, WM_SETREDRAW, redraw, 0);
}
// Give the context back with ReleaseDC on this same window when done.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
// A null `dc` releases nothing and gives 0.
int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

// Returns only after the window has handled the message.
LRESULT CWnd::SendMessage(UINT message, WPARAM wp, LPARAM lp) const {
    return ::SendMessageW(m_hWnd, message, wp, lp);
}
// Queues the message and returns at once, so `wp` and `lp` must not point to data that is gone by
// the time it is handled.
BOOL CWnd::PostMessage(UINT message, WPARAM wp, LPARAM lp) const {
    return ::PostMessageW(m_hWnd, message, wp, lp);
}
// Without a `proc` the timer arrives as WM_TIMER at this window.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse_ms, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}
