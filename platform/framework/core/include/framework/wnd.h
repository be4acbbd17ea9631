// CWnd: a window object attached to an HWND, with the handle map, creation, subclassing,
// message dispatch through message maps, command routing, reflection of control
// notifications, PreTranslateMessage and data exchange, and the window calls as members.
//
// Handle map. A CWnd attached to a window (Create, CreateEx, Attach, SubclassWindow) is the
// window's permanent object: FromHandlePermanent and FromHandle answer it. FromHandle answers
// a temporary CWnd for a window without one (framework/temp_maps.h). A window created or
// subclassed by a CWnd is detached when it is destroyed (after WM_NCDESTROY), and then
// PostNcDestroy runs: a window object that deletes itself does so there.
//
// Creation. Windows are created with a class the framework registers (AfxRegisterWndClass, or
// its default class when none is named) or with any other class: a control class ("Button",
// "SysTreeView32"...) is superclassed under the same name in a module of the framework's own,
// so that the object gets every message from the first one on (WM_NCCREATE, WM_CREATE) while
// the class name stays what the controls and the dialog manager expect.
//
// Dispatch. WindowProc → OnWndMsg → the message map chain, else DefWindowProc (the class's
// own or the subclassed window's previous procedure). WM_COMMAND goes to OnCommand and
// WM_NOTIFY to OnNotify, which first reflect a control's notification to the control's own
// object (OnChildNotify: its CONTORA_ON_*_REFLECT entries) and then route it through OnCmdMsg.
// A reflected entry takes the notification: the parent's entry for it is not called, unless
// the reflected handler is an _EX one that answered FALSE. WM_DRAWITEM, WM_MEASUREITEM,
// WM_DELETEITEM, WM_COMPAREITEM, WM_CTLCOLOR* and control scroll messages are reflected by
// CWnd's own handlers for them (OnDrawItem...), so a parent that handles one itself decides
// whether to call the base handler and let the control see it.
//
// Left out: the accessibility hooks, OLE control containment, tooltips managed by CWnd
// (EnableToolTips), and scroll bar calls (the window system has no scroll bar API).
#pragma once

#include "framework/cmd_target.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/geometry.h"
#include "framework/menu.h"
#include "framework/message_map.h"
#include "win/messages.h"
#include "win/owner_draw.h"
#include "win/styles.h"
#include "win/user.h"

using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = LPCREATESTRUCTW;
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

class CDataExchange;
class CFrameWnd;
class CScrollBar;

class CWnd : public CCmdTarget {
    CONTORA_DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Destroys the window when this is its permanent object.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The insert-after values of SetWindowPos as objects.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    operator HWND() const { return m_hWnd; }  // NOLINT
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The handle map.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Attach makes this the permanent object of a window whose procedure stays as it is (it
    // hears nothing); SubclassWindow also routes the window's messages here.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation. Create makes a child (WS_CHILD is added). Null class: the framework's default
    // class (double clicks, arrow cursor, window-colour background).
    virtual BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU id_or_menu,
                          LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // May change the creation parameters; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called just before a window is subclassed (also for windows created here).
    virtual void PreSubclassWindow();
    // The last call of a window object's life with its window: after WM_NCDESTROY.
    virtual void PostNcDestroy();

    // Dispatch.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    // The default processing of the message being handled now.
    LRESULT Default();
    // The message being handled now (the innermost one).
    static const MSG* GetCurrentMessage();

    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to the PreTranslateMessage of the window it is for and of each
    // parent up to `stop` (or the top). TRUE when one of them took it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // A control's own notification handed back to it by its parent. TRUE when taken.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    // Hands the message being handled now to the child's object. TRUE when it took it.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    static BOOL SendChildNotify(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);

    // Frames answer themselves (CFrameWnd overrides it).
    virtual CFrameWnd* AsFrameWnd() { return nullptr; }
    virtual BOOL IsFrameWnd() const { return FALSE; }

    // Data exchange: DoDataExchange with the direction; FALSE when a check failed (the
    // control at fault then has the focus). Control notifications to this window are ignored
    // while it runs.
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);
    // Runs the update-command-UI handlers of `target` for every child control.
    void UpdateDialogControls(CCmdTarget* target, BOOL disable_if_no_handler);

    // The tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetDlgItem(int id) const;
    // Searched among all descendants, not only the children.
    CWnd* GetDescendantWindow(int id, BOOL only_permanent = FALSE) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* ChildWindowFromPoint(POINT pt) const;
    static CWnd* WindowFromPoint(POINT pt);
    static CWnd* GetDesktopWindow();
    static CWnd* FindWindow(LPCWSTR class_name, LPCWSTR window_name);
    void SendMessageToDescendants(UINT message, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE,
                                  BOOL only_permanent = FALSE);

    // Text and font.
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int max) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;

    // Styles.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // swp_flags non-zero: SetWindowPos(no move, size, z-order, activation | swp_flags) after.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swp_flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags = 0);

    // Size, position, state.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void BringWindowToTop();
    // Centres the window over `alternate`, else its owner (parent for a child), else the
    // work area.
    void CenterWindow(CWnd* alternate = nullptr);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;

    // Focus, capture, activation.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static BOOL ReleaseCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE);
    void SetRedraw(BOOL redraw = TRUE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Messages and timers.
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
    BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Dialog items (the controls layer's dialog calls with this window as the dialog).
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
    void SetDlgItemText(int id, LPCWSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;

    // A message box owned by this window; a null caption shows the application's name.
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = 0);

    // The default handlers of the message map entries: each does the default processing
    // (Default()), except where noted.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    void OnNcPaint();
    void OnNcCalcSize(BOOL calc_valid_rects, NCCALCSIZE_PARAMS* params);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnSysChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old_focus);
    void OnKillFocus(CWnd* new_focus);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnNcMouseMove(UINT hit, CPoint point);
    void OnNcLButtonDown(UINT hit, CPoint point);
    void OnNcLButtonUp(UINT hit, CPoint point);
    void OnNcLButtonDblClk(UINT hit, CPoint point);
    void OnNcRButtonDown(UINT hit, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    int OnMouseActivate(CWnd* top, UINT hit, UINT message);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    // These five hand the message to the control first (ReflectLastMsg).
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    void OnDeleteItem(int id, DELETEITEMSTRUCT* dis);
    int OnCompareItem(int id, COMPAREITEMSTRUCT* cis);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl_color);
    // These two reflect the messages of scroll bar controls.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnShowWindow(BOOL show, UINT status);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSysColorChange();
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    BOOL OnNcActivate(BOOL active);
    void OnEnable(BOOL enable);
    UINT OnGetDlgCode();
    void OnCancelMode();
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL system_menu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnEnterMenuLoop(BOOL track_popup);
    void OnExitMenuLoop(BOOL track_popup);
    void OnParentNotify(UINT message, LPARAM lp);
    void OnStyleChanged(int type, STYLESTRUCT* style);
    void OnSysCommand(UINT id, LPARAM lp);
    void OnSettingChange(UINT flags, LPCWSTR section);

protected:
    // The previous window procedure of a subclassed window, or the class's own procedure for
    // a superclassed one; DefWindowProcW for the framework's classes.
    WNDPROC m_pfnSuper = nullptr;
    HWND m_hWndOwner = nullptr;

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct WindowProcedureAccess;
    // The insert-after objects.
    explicit CWnd(HWND hwnd) : m_hWnd(hwnd) {}
    void NcDestroyCleanup(HWND hwnd);

    bool m_permanent = false;
};

// A scroll bar control (only as the third parameter of OnHScroll/OnVScroll: the window
// system has no scroll bar class of its own).
class CScrollBar : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CScrollBar)
};

// The framework's own window procedure: every window created or subclassed by a CWnd runs it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

// Registers (once) a window class of the current module with the framework's window
// procedure and answers its name, which stays valid for the life of the process.
LPCWSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

namespace framework {

// The permanent CScrollBar of a window, or null (scroll bars of windows have none).
CScrollBar* ScrollBarFromHandle(HWND hwnd);

// The window being created or the dialog being built by the framework, which its window
// procedure (kWindow) or dialog procedure (kDialog) attaches to the first window it hears
// from. A scope sets it and restores the outer one when it ends.
enum class PendingKind { kWindow, kDialog };
CWnd* TakePendingWindow(PendingKind kind);

class PendingScope {
public:
    PendingScope(CWnd* wnd, PendingKind kind);
    ~PendingScope();
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;
    // Whether the window procedure took the object.
    bool Consumed() const;

private:
    CWnd* m_saved_wnd;
    PendingKind m_saved_kind;
    CWnd* m_wnd;
};

}  // namespace framework
