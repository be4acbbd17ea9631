// CWnd's default message handlers: the default processing of the message being handled,
// and for the owner-draw, colour and control scroll messages the reflection to the control
// that sent them first.
#include "framework/wnd.h"

// Default() resends the recorded message, so the arguments go unused here and in the handlers
// below: an override that passes changed values to the base changes nothing. An answer of -1 makes
// the creation fail.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
// The object is detached by AfxWndProc after this handler returns, so m_hWnd is still valid here.
void CWnd::OnNcDestroy() {
    Default();
}
// The default processing destroys the window; an override that skips it keeps the window open.
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
// The default processing validates the update region. An override that neither does so nor calls
// this keeps getting WM_PAINT.
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint) {
    Default();
}
// The default processing hands the wheel on to the parent window.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
// Not reached while a wait cursor is up: OnWndMsg answers WM_SETCURSOR before it looks at the map.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}

// For a menu, hwndItem holds a menu handle and not a window, so there is no control to ask.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (dis->CtlType != ODT_MENU && ReflectLastMsg(dis->hwndItem)) {
        return;
    }
    Default();
}
// This structure carries no window handle, so the control is found by its id. Id 0 is what menus
// send.
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT) {
    if (id != 0) {
        if (HWND control = ::GetDlgItem(m_hWnd, id); control && ReflectLastMsg(control)) {
            return;
        }
    }
    Default();
}
void CWnd::OnDeleteItem(int, DELETEITEMSTRUCT* dis) {
    if (ReflectLastMsg(dis->hwndItem)) {
        return;
    }
    Default();
}
// The control's order, -1, 0 or 1, goes back to the list that is sorting.
int CWnd::OnCompareItem(int, COMPAREITEMSTRUCT* cis) {
    LRESULT result = 0;
    if (ReflectLastMsg(cis->hwndItem, &result)) {
        return static_cast<int>(result);
    }
    return static_cast<int>(Default());
}
// Once the control's map takes the message, its brush is the answer and the default is not asked.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT result = 0;
    if (wnd && ReflectLastMsg(wnd->m_hWnd, &result)) {
        return reinterpret_cast<HBRUSH>(result);
    }
    return reinterpret_cast<HBRUSH>(Default());
}
// The handle comes from the raw message, because a sender such as a slider need not be a scroll
// bar. It is null for the window's own scroll bar, which goes to the default.
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    if (HWND bar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam);
        bar && ReflectLastMsg(bar)) {
        return;
    }
    Default();
}
// The vertical counterpart of OnHScroll, with the same rule for the sender.
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    if (HWND bar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam);
        bar && ReflectLastMsg(bar)) {
        return;
    }
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
// The default processing is what sends WM_SIZE and WM_MOVE, so an override that skips it also
// silences OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnEnable(BOOL) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
void CWnd::OnEnterMenuLoop(BOOL) {
    Default();
}
void CWnd::OnExitMenuLoop(BOOL) {
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}
void CWnd::OnStyleChanged(int, STYLESTRUCT*) {
    Default();
}
// The default processing carries the command out; SC_CLOSE, for instance, leads to WM_CLOSE.
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnSettingChange(UINT, LPCWSTR) {
    Default();
}
