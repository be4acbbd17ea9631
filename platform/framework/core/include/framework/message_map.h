// Message maps: a static table per class of the messages, commands and notifications it
// handles, each mapped to a typed handler, chained to the base class's table.
//
//   class CMyWnd : public CWnd {
//       ...
//   protected:
//       int OnCreate(LPCREATESTRUCT cs);
//       void OnSize(UINT type, int cx, int cy);
//       void OnOpen();
//       LRESULT OnRefresh(WPARAM wp, LPARAM lp);
//       CONTORA_DECLARE_MESSAGE_MAP()
//   };
//
//   CONTORA_BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       CONTORA_ON_WM_CREATE()
//       CONTORA_ON_WM_SIZE()
//       CONTORA_ON_COMMAND(ID_OPEN, OnOpen)
//       CONTORA_ON_REGISTERED_MESSAGE(g_refresh_message, OnRefresh)
//   CONTORA_END_MESSAGE_MAP()
//
// Each entry's handler is a small function made in place that decodes the message's
// parameters once and calls the member by name, so a handler with the wrong parameters does
// not compile. The table of a class is searched first, then its base's; the first entry that
// matches and handles wins. Handlers may be protected or private members.
//
// The window-message entries (CONTORA_ON_WM_*) name the handler the framework's way:
// CONTORA_ON_WM_SIZE calls OnSize(UINT type, int cx, int cy), CONTORA_ON_WM_LBUTTONDOWN calls
// OnLButtonDown(UINT flags, CPoint point) and so on; CWnd has a version of each that does the
// default processing, so a handler passes a message on by calling its base's.
//
// Commands and notifications:
//   CONTORA_ON_COMMAND(id, fn)                  void fn()
//   CONTORA_ON_COMMAND_EX(id, fn)               BOOL fn(UINT id): FALSE routes it further
//   CONTORA_ON_COMMAND_RANGE(first, last, fn)   void fn(UINT id)
//   CONTORA_ON_UPDATE_COMMAND_UI(id, fn)        void fn(CCmdUI*)
//   CONTORA_ON_UPDATE_COMMAND_UI_RANGE(f, l, fn)
//   CONTORA_ON_CONTROL(code, id, fn)            void fn()       (WM_COMMAND from a control)
//   CONTORA_ON_CONTROL_RANGE(code, f, l, fn)    void fn(UINT id)
//   CONTORA_ON_NOTIFY(code, id, fn)             void fn(NMHDR*, LRESULT*)
//   CONTORA_ON_NOTIFY_RANGE(code, f, l, fn)     void fn(UINT id, NMHDR*, LRESULT*)
//   CONTORA_ON_NOTIFY_EX(code, id, fn)          BOOL fn(UINT id, NMHDR*, LRESULT*)
//   CONTORA_ON_MESSAGE(msg, fn)                 LRESULT fn(WPARAM, LPARAM)  (WM_USER + n...)
//   CONTORA_ON_REGISTERED_MESSAGE(var, fn)      LRESULT fn(WPARAM, LPARAM); var is read at
//                                               dispatch time, so it may be registered later
// Reflected notifications, handled by the control that sent them (see CWnd::OnChildNotify):
//   CONTORA_ON_CONTROL_REFLECT(code, fn)        void fn()
//   CONTORA_ON_CONTROL_REFLECT_EX(code, fn)     BOOL fn(): FALSE lets the parent have it too
//   CONTORA_ON_NOTIFY_REFLECT(code, fn)         void fn(NMHDR*, LRESULT*)
//   CONTORA_ON_NOTIFY_REFLECT_EX(code, fn)      BOOL fn(NMHDR*, LRESULT*)
//   CONTORA_ON_WM_DRAWITEM_REFLECT()            void DrawItem(LPDRAWITEMSTRUCT)
//   CONTORA_ON_WM_MEASUREITEM_REFLECT()         void MeasureItem(LPMEASUREITEMSTRUCT)
//   CONTORA_ON_WM_DELETEITEM_REFLECT()          void DeleteItem(LPDELETEITEMSTRUCT)
//   CONTORA_ON_WM_COMPAREITEM_REFLECT()         int CompareItem(LPCOMPAREITEMSTRUCT)
//   CONTORA_ON_WM_CTLCOLOR_REFLECT()            HBRUSH CtlColor(CDC*, UINT ctl_color)
//   CONTORA_ON_WM_HSCROLL_REFLECT()             void HScroll(UINT code, UINT pos)
//   CONTORA_ON_WM_VSCROLL_REFLECT()             void VScroll(UINT code, UINT pos)
//
// The ON_BN_*, ON_EN_*, ON_CBN_*, ON_LBN_* shorthands live with their control classes.
#pragma once

#include "framework/cmd_target.h"
#include "framework/message_map_types.h"

// In the class body.
#define CONTORA_DECLARE_MESSAGE_MAP()                          \
protected:                                                     \
    static const ::framework::MessageMap* GetThisMessageMap(); \
    const ::framework::MessageMap* GetMessageMap() const override;

// Opens two definitions and leaves the second one's array initializer unfinished, so the entry
// macros that follow become its elements and CONTORA_END_MESSAGE_MAP must close it. GetMessageMap
// is the virtual way in and yields the most derived class's table, while the static
// GetThisMessageMap names one class's table and is what a derived map chains to. The entries'
// lambdas lie inside a member function, which gives them access to protected and private handlers.
// ThisClass and TheBaseClass are the names the entry and end macros rely on.
#define CONTORA_BEGIN_MESSAGE_MAP(the_class, base_class)              \
    const ::framework::MessageMap* the_class::GetMessageMap() const { \
        return GetThisMessageMap();                                   \
    }                                                                 \
    const ::framework::MessageMap* the_class::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = the_class;                 \
        using TheBaseClass = base_class;                              \
        static const ::framework::MessageMapEntry contora_entries[] = {
// The empty entry has the default kind kEnd, the only thing that stops the loops of DispatchToMap
// and FindInMap; without it they would run past the array. It also keeps the array from being
// empty when a class lists no entries. The base is stored as a function, not as a table address,
// so the base's table is asked for only when a search gets that far.
#define CONTORA_END_MESSAGE_MAP()                                                      \
    ::framework::MessageMapEntry {}                                                    \
    }                                                                                  \
    ;                                                                                  \
    static const ::framework::MessageMap contora_map{&TheBaseClass::GetThisMessageMap, \
                                                     contora_entries};                 \
    return &contora_map;                                                               \
    }

namespace framework {

// Being constexpr, it lets a table whose arguments are constants be built without run-time work.
// The parameters are positional and several are UINTs side by side, so a swapped code and id would
// still compile; the macros below fix the order.
constexpr MessageMapEntry MakeEntry(EntryKind kind, UINT message, const UINT* registered, UINT code,
                                    UINT first_id, UINT last_id, EntryHandler handler) {
    // The members' default initializers make this declaration legal in a constexpr function and
    // leave no field unset.
    MessageMapEntry e;
    e.kind = kind;
    e.message = message;
    // The address is kept, not the number, because RegisterWindowMessage yields its number only at
    // run time. The variable must therefore outlive the table, which is static. Null for the other
    // kinds.
    e.registered = registered;
    e.code = code;
    // A single id is stored as a range with equal ends: CONTORA_ON_COMMAND(100, fn) gives first_id
    // 100 and last_id 100.
    e.first_id = first_id;
    e.last_id = last_id;
    e.handler = handler;
    return e;
}

// The colour kinds of WM_CTLCOLOR* (the message less WM_CTLCOLORMSGBOX).
inline constexpr UINT CtlColorOf(UINT message) {
    // The WM_CTLCOLOR* numbers are consecutive from WM_CTLCOLORMSGBOX (0x0132), so the difference
    // is a small index: WM_CTLCOLOREDIT (0x0133) gives 1 and WM_CTLCOLORSTATIC (0x0138) gives 6. A
    // message below WM_CTLCOLORMSGBOX would wrap round to a huge UINT.
    return message - WM_CTLCOLORMSGBOX;
}

}  // namespace framework

// An entry whose handler runs `...` with `self` (the object as ThisClass) and `a` (the
// DispatchArgs) in scope and answers TRUE.
#define CONTORA_ENTRY_(kind, message, registered, code, first, last, ...)               \
    ::framework::MakeEntry(                                                             \
        kind, message, registered, code, first, last,                                   \
        +[](CCmdTarget* contora_target, ::framework::DispatchArgs& a) -> BOOL {         \
            [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(contora_target); \
            __VA_ARGS__;                                                                \
            return TRUE;                                                                \
        }),

// The same, but the body answers the BOOL itself.
#define CONTORA_ENTRY_EX_(kind, message, registered, code, first, last, ...)            \
    ::framework::MakeEntry(                                                             \
        kind, message, registered, code, first, last,                                   \
        +[](CCmdTarget* contora_target, ::framework::DispatchArgs& a) -> BOOL {         \
            [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(contora_target); \
            __VA_ARGS__;                                                                \
        }),

// Built on CONTORA_ENTRY_, so a window message counts as handled whatever the member returns: a
// FALSE from OnEraseBkgnd becomes the message's result and does not continue the search. Entries
// that do not assign a.result leave it as the caller set it, 0 by default. The body is variadic so
// that commas in it do not split it into more macro arguments.
#define CONTORA_MSG_(message, ...) \
    CONTORA_ENTRY_(::framework::EntryKind::kMessage, message, nullptr, 0, 0, 0, __VA_ARGS__)

// Window messages.
#define CONTORA_ON_WM_CREATE() \
    CONTORA_MSG_(WM_CREATE, a.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(a.lParam)))
#define CONTORA_ON_WM_DESTROY() CONTORA_MSG_(WM_DESTROY, self->OnDestroy())
// WM_NCDESTROY is the last message a window receives. The entry does not touch self after the
// call, so nothing here needs the object once the handler has returned.
#define CONTORA_ON_WM_NCDESTROY() CONTORA_MSG_(WM_NCDESTROY, self->OnNcDestroy())
// Because the entry ends the search, the window stays open unless the handler destroys it or calls
// its base's OnClose for the default processing.
#define CONTORA_ON_WM_CLOSE() CONTORA_MSG_(WM_CLOSE, self->OnClose())
// The client size is unsigned 16-bit halves of lParam: 0x02580320 gives cx 800 (0x0320) and cy 600
// (0x0258). wParam is the SIZE_* kind, and a minimized window reports a size of 0 by 0.
#define CONTORA_ON_WM_SIZE() \
    CONTORA_MSG_(WM_SIZE,    \
                 self->OnSize(static_cast<UINT>(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
// Unlike a size, a position can be negative, for example on a monitor left of the primary one.
// GET_X_LPARAM and GET_Y_LPARAM keep the sign, where LOWORD would turn -10 into 65526.
#define CONTORA_ON_WM_MOVE() \
    CONTORA_MSG_(WM_MOVE, self->OnMove(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)))
// The handler must validate the update region, usually through BeginPaint or its base's handler;
// otherwise Windows keeps sending WM_PAINT.
#define CONTORA_ON_WM_PAINT() CONTORA_MSG_(WM_PAINT, self->OnPaint())
// The update region in wParam is not handed on, so the handler cannot tell from its arguments
// which part of the frame needs painting.
#define CONTORA_ON_WM_NCPAINT() CONTORA_MSG_(WM_NCPAINT, self->OnNcPaint())
// lParam points to an NCCALCSIZE_PARAMS only when wParam is TRUE. When it is FALSE it points to a
// single RECT, which shares its address with rgrc[0], so the handler must check the flag before it
// reads anything beyond that first rectangle.
#define CONTORA_ON_WM_NCCALCSIZE()                               \
    CONTORA_MSG_(WM_NCCALCSIZE,                                  \
                 self->OnNcCalcSize(static_cast<BOOL>(a.wParam), \
                                    reinterpret_cast<NCCALCSIZE_PARAMS*>(a.lParam)))
// The member's answer is the message's result: nonzero tells Windows that the background is
// erased, and zero leaves it marked for erasing in the next paint.
#define CONTORA_ON_WM_ERASEBKGND() \
    CONTORA_MSG_(WM_ERASEBKGND,    \
                 a.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam))))
// The id stays pointer-sized, since a timer id may be wider than 32 bits on 64-bit Windows.
#define CONTORA_ON_WM_TIMER() CONTORA_MSG_(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(a.wParam)))
// Splits lParam into the repeat count and the upper word of key flags, so bit numbers documented
// for lParam drop by 16: the extended-key bit 24 becomes 0x0100. For example, 0x01480001 is one
// press with flags 0x0148, the extended bit plus scan code 0x48. The first argument is a
// virtual-key code for the key messages and a character code for WM_CHAR and WM_SYSCHAR.
#define CONTORA_KEY_MSG_(message, handler) \
    CONTORA_MSG_(message,                  \
                 self->handler(static_cast<UINT>(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define CONTORA_ON_WM_KEYDOWN() CONTORA_KEY_MSG_(WM_KEYDOWN, OnKeyDown)
#define CONTORA_ON_WM_KEYUP() CONTORA_KEY_MSG_(WM_KEYUP, OnKeyUp)
#define CONTORA_ON_WM_CHAR() CONTORA_KEY_MSG_(WM_CHAR, OnChar)
// Alt combinations come here, and default processing is what turns Alt+F4 into a close. A handler
// that does not pass the key on to its base disables such shortcuts.
#define CONTORA_ON_WM_SYSKEYDOWN() CONTORA_KEY_MSG_(WM_SYSKEYDOWN, OnSysKeyDown)
#define CONTORA_ON_WM_SYSKEYUP() CONTORA_KEY_MSG_(WM_SYSKEYUP, OnSysKeyUp)
#define CONTORA_ON_WM_SYSCHAR() CONTORA_KEY_MSG_(WM_SYSCHAR, OnSysChar)
// wParam is the window that lost the focus, not the one that got it, and the handle can be null.
#define CONTORA_ON_WM_SETFOCUS() \
    CONTORA_MSG_(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))))
// Here wParam is the window about to receive the focus, and it can be null as well.
#define CONTORA_ON_WM_KILLFOCUS() \
    CONTORA_MSG_(WM_KILLFOCUS,    \
                 self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))))
// Decodes the mouse messages that hold a plain value in wParam and a packed point in lParam. For
// the client-area messages these are MK_* flags and client coordinates; for the WM_NC* ones, a
// hit-test code and screen coordinates. The same first parameter thus changes meaning with the
// entry, and a handler shared between both groups would misread it.
#define CONTORA_MOUSE_MSG_(message, handler) \
    CONTORA_MSG_(message, self->handler(static_cast<UINT>(a.wParam), CPoint(a.lParam)))
#define CONTORA_ON_WM_MOUSEMOVE() CONTORA_MOUSE_MSG_(WM_MOUSEMOVE, OnMouseMove)
#define CONTORA_ON_WM_LBUTTONDOWN() CONTORA_MOUSE_MSG_(WM_LBUTTONDOWN, OnLButtonDown)
#define CONTORA_ON_WM_LBUTTONUP() CONTORA_MOUSE_MSG_(WM_LBUTTONUP, OnLButtonUp)
// Double-click messages are sent only to windows whose class has CS_DBLCLKS. They replace the
// second button-down, so the order is down, up, double-click, up, and a handler that counts
// presses must treat this one as a press too.
#define CONTORA_ON_WM_LBUTTONDBLCLK() CONTORA_MOUSE_MSG_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define CONTORA_ON_WM_RBUTTONDOWN() CONTORA_MOUSE_MSG_(WM_RBUTTONDOWN, OnRButtonDown)
#define CONTORA_ON_WM_RBUTTONUP() CONTORA_MOUSE_MSG_(WM_RBUTTONUP, OnRButtonUp)
#define CONTORA_ON_WM_RBUTTONDBLCLK() CONTORA_MOUSE_MSG_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define CONTORA_ON_WM_MBUTTONDOWN() CONTORA_MOUSE_MSG_(WM_MBUTTONDOWN, OnMButtonDown)
#define CONTORA_ON_WM_MBUTTONUP() CONTORA_MOUSE_MSG_(WM_MBUTTONUP, OnMButtonUp)
// The first handler argument is an HT* code and the point is in screen coordinates, so it must be
// converted before it is compared with client rectangles.
#define CONTORA_ON_WM_NCMOUSEMOVE() CONTORA_MOUSE_MSG_(WM_NCMOUSEMOVE, OnNcMouseMove)
#define CONTORA_ON_WM_NCLBUTTONDOWN() CONTORA_MOUSE_MSG_(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define CONTORA_ON_WM_NCLBUTTONUP() CONTORA_MOUSE_MSG_(WM_NCLBUTTONUP, OnNcLButtonUp)
#define CONTORA_ON_WM_NCLBUTTONDBLCLK() CONTORA_MOUSE_MSG_(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define CONTORA_ON_WM_NCRBUTTONDOWN() CONTORA_MOUSE_MSG_(WM_NCRBUTTONDOWN, OnNcRButtonDown)
// Cannot use CONTORA_MOUSE_MSG_, since wParam packs two values: the MK_* flags below and a signed
// wheel distance above. A wParam of 0xFF880008 gives flags 0x0008 (MK_CONTROL) and a distance of
// -120, one notch towards the user. The point is in screen coordinates.
#define CONTORA_ON_WM_MOUSEWHEEL()                                                                 \
    CONTORA_MSG_(WM_MOUSEWHEEL,                                                                    \
                 a.result = self->OnMouseWheel(LOWORD(a.wParam), GET_WHEEL_DELTA_WPARAM(a.wParam), \
                                               CPoint(a.lParam)))
// lParam holds the hit-test code in its low word and the triggering mouse message in its high
// word. A TRUE result stops further processing, so a handler that has set a cursor must answer
// TRUE or the cursor may be replaced.
#define CONTORA_ON_WM_SETCURSOR()                                                                 \
    CONTORA_MSG_(WM_SETCURSOR,                                                                    \
                 a.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                              LOWORD(a.lParam), HIWORD(a.lParam)))
// wParam is the top-level parent of the window being activated, not the window clicked. The result
// is an MA_* value that decides both whether the window activates and whether the click is
// discarded.
#define CONTORA_ON_WM_MOUSEACTIVATE()                                                      \
    CONTORA_MSG_(WM_MOUSEACTIVATE, a.result = self->OnMouseActivate(                       \
                                       CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                       LOWORD(a.lParam), HIWORD(a.lParam)))
// The point is in screen coordinates. When the menu is asked for from the keyboard, lParam is -1
// and gives no mouse position, so the handler has to choose a place itself.
#define CONTORA_ON_WM_CONTEXTMENU() \
    CONTORA_MSG_(                   \
        WM_CONTEXTMENU,             \
        self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), CPoint(a.lParam)))
// The point is in screen coordinates, and the HT* result steers later mouse handling: answering
// HTCAPTION for a client area, for example, lets the user drag the window by it.
#define CONTORA_ON_WM_NCHITTEST() \
    CONTORA_MSG_(WM_NCHITTEST, a.result = self->OnNcHitTest(CPoint(a.lParam)))
// wParam is the control's id, or 0 when the item belongs to a menu. The reflected form further
// down carries no id, because there the control itself is the object called.
#define CONTORA_ON_WM_DRAWITEM()                                           \
    CONTORA_MSG_(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(a.wParam), \
                                               reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)))
// For some owner-drawn controls this arrives while the control is still being created, before a
// dialog's WM_INITDIALOG, so the handler must not depend on set-up done there.
#define CONTORA_ON_WM_MEASUREITEM()                              \
    CONTORA_MSG_(WM_MEASUREITEM,                                 \
                 self->OnMeasureItem(static_cast<int>(a.wParam), \
                                     reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)))
#define CONTORA_ON_WM_DELETEITEM()                                             \
    CONTORA_MSG_(WM_DELETEITEM, self->OnDeleteItem(static_cast<int>(a.wParam), \
                                                   reinterpret_cast<DELETEITEMSTRUCT*>(a.lParam)))
// The result is the sort order, -1, 0 or 1 for an item that goes before, equals or goes after the
// other, so it must be assigned rather than left at 0.
#define CONTORA_ON_WM_COMPAREITEM()                                         \
    CONTORA_MSG_(WM_COMPAREITEM,                                            \
                 a.result = self->OnCompareItem(static_cast<int>(a.wParam), \
                                                reinterpret_cast<COMPAREITEMSTRUCT*>(a.lParam)))
// The message is a constant in each expansion, so CtlColorOf gives every entry its own fixed kind.
// This parent-side entry always counts as handled: a null brush becomes a result of 0 and the base
// tables are not searched, unlike the reflected form, which declines on null.
#define CONTORA_CTLCOLOR_MSG_(message)                                                             \
    CONTORA_MSG_(message, a.result = reinterpret_cast<LRESULT>(                                    \
                              self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)),   \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), \
                                               ::framework::CtlColorOf(message))))
// One entry for each WM_CTLCOLOR* message: HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctl_color).
#define CONTORA_ON_WM_CTLCOLOR()                \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORMSGBOX)    \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLOREDIT)      \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORLISTBOX)   \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORBTN)       \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORDLG)       \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORSCROLLBAR) \
    CONTORA_CTLCOLOR_MSG_(WM_CTLCOLORSTATIC)
// The second argument is 0 when the change comes from a ShowWindow call; otherwise it is one of
// the SW_* reasons, such as the owner being minimized.
#define CONTORA_ON_WM_SHOWWINDOW() \
    CONTORA_MSG_(WM_SHOWWINDOW,    \
                 self->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam)))
// The structure is Windows' own and may be edited in place: changing x, y, cx, cy or the flags
// here changes the move before it takes place.
#define CONTORA_ON_WM_WINDOWPOSCHANGING() \
    CONTORA_MSG_(WM_WINDOWPOSCHANGING,    \
                 self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a.lParam)))
// WM_SIZE and WM_MOVE are produced by the default processing of this message. A handler that does
// not call its base's version keeps OnSize and OnMove from being called.
#define CONTORA_ON_WM_WINDOWPOSCHANGED() \
    CONTORA_MSG_(WM_WINDOWPOSCHANGED,    \
                 self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a.lParam)))
// The handler answers by writing into the structure, which Windows has already filled with
// defaults. An overlapped window can get this before WM_CREATE, so the handler must not rely on
// anything OnCreate sets up.
#define CONTORA_ON_WM_GETMINMAXINFO() \
    CONTORA_MSG_(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam)))
#define CONTORA_ON_WM_SYSCOLORCHANGE() CONTORA_MSG_(WM_SYSCOLORCHANGE, self->OnSysColorChange())
// The handle is in lParam, not wParam, and names the window gaining the capture; it is null when
// ReleaseCapture ended it.
#define CONTORA_ON_WM_CAPTURECHANGED() \
    CONTORA_MSG_(WM_CAPTURECHANGED,    \
                 self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam))))
#define CONTORA_ON_WM_HELPINFO() \
    CONTORA_MSG_(WM_HELP, a.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(a.lParam)))
// wParam carries the WA_* state in its low word and the minimized flag in its high word. The other
// window, from lParam, is the one losing or gaining activation depending on that state, and its
// handle is often null.
#define CONTORA_ON_WM_ACTIVATE()                                                                   \
    CONTORA_MSG_(WM_ACTIVATE, self->OnActivate(LOWORD(a.wParam),                                   \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), \
                                               static_cast<BOOL>(HIWORD(a.wParam))))
// The result matters when wParam is FALSE: answering FALSE then prevents the deactivation, so a
// handler should normally answer TRUE.
#define CONTORA_ON_WM_NCACTIVATE() \
    CONTORA_MSG_(WM_NCACTIVATE, a.result = self->OnNcActivate(static_cast<BOOL>(a.wParam)))
#define CONTORA_ON_WM_ENABLE() CONTORA_MSG_(WM_ENABLE, self->OnEnable(static_cast<BOOL>(a.wParam)))
#define CONTORA_ON_WM_GETDLGCODE() CONTORA_MSG_(WM_GETDLGCODE, a.result = self->OnGetDlgCode())
#define CONTORA_ON_WM_CANCELMODE() CONTORA_MSG_(WM_CANCELMODE, self->OnCancelMode())
// The position is only 16 bits and has meaning only for SB_THUMBPOSITION and SB_THUMBTRACK; for
// longer ranges a handler should ask GetScrollInfo. lParam is null when the message comes from the
// window's own scroll bar rather than a scroll bar control.
#define CONTORA_SCROLL_MSG_(message, handler)                     \
    CONTORA_MSG_(message, self->handler(                          \
                              LOWORD(a.wParam), HIWORD(a.wParam), \
                              ::framework::ScrollBarFromHandle(reinterpret_cast<HWND>(a.lParam))))
#define CONTORA_ON_WM_HSCROLL() CONTORA_SCROLL_MSG_(WM_HSCROLL, OnHScroll)
#define CONTORA_ON_WM_VSCROLL() CONTORA_SCROLL_MSG_(WM_VSCROLL, OnVScroll)
// The CMenu is a temporary wrapper, so the handler may use the pointer during the call but must
// not keep it. The low word of lParam is the submenu's position in its parent, and the high word
// is nonzero for the window menu.
#define CONTORA_ON_WM_INITMENUPOPUP()                                                        \
    CONTORA_MSG_(WM_INITMENUPOPUP,                                                           \
                 self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)), \
                                       LOWORD(a.lParam), static_cast<BOOL>(HIWORD(a.lParam))))
// The first argument is a command id, or a position when the flags contain MF_POPUP. Flags of
// 0xFFFF with a null menu mean that the menu has closed, so the handler must test for that before
// using the handle.
#define CONTORA_ON_WM_MENUSELECT()                                                     \
    CONTORA_MSG_(WM_MENUSELECT, self->OnMenuSelect(LOWORD(a.wParam), HIWORD(a.wParam), \
                                                   reinterpret_cast<HMENU>(a.lParam)))
#define CONTORA_ON_WM_ENTERMENULOOP() \
    CONTORA_MSG_(WM_ENTERMENULOOP, self->OnEnterMenuLoop(static_cast<BOOL>(a.wParam)))
#define CONTORA_ON_WM_EXITMENULOOP() \
    CONTORA_MSG_(WM_EXITMENULOOP, self->OnExitMenuLoop(static_cast<BOOL>(a.wParam)))
// lParam is passed on undecoded because its meaning depends on the event in the low word: a child
// window's handle for WM_CREATE and WM_DESTROY, cursor coordinates for button presses.
#define CONTORA_ON_WM_PARENTNOTIFY() \
    CONTORA_MSG_(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(a.wParam), a.lParam))
// The cast to int restores the sign of GWL_STYLE (-16) or GWL_EXSTYLE (-20), so the handler can
// compare its argument with those constants.
#define CONTORA_ON_WM_STYLECHANGED()                                               \
    CONTORA_MSG_(WM_STYLECHANGED, self->OnStyleChanged(static_cast<int>(a.wParam), \
                                                       reinterpret_cast<STYLESTRUCT*>(a.lParam)))
// Windows uses the low four bits of wParam internally, and they are not removed here. A handler
// must compare (id & 0xFFF0) with the SC_* values.
#define CONTORA_ON_WM_SYSCOMMAND() \
    CONTORA_MSG_(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(a.wParam), a.lParam))
// The string names the changed section in some cases and is null in others, so the handler must
// check it first.
#define CONTORA_ON_WM_SETTINGCHANGE()                                                 \
    CONTORA_MSG_(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(a.wParam), \
                                                         reinterpret_cast<LPCWSTR>(a.lParam)))

// Any message by number (WM_USER + n, WM_APP + n, or one of the above with raw parameters).
#define CONTORA_ON_MESSAGE(message, fn) \
    CONTORA_MSG_(message, a.result = self->fn(a.wParam, a.lParam))
// The message field is 0 because the number is not yet known, and the address of the variable
// stands in for it. The argument must be a UINT variable with static storage, not an expression or
// a local.
#define CONTORA_ON_REGISTERED_MESSAGE(variable, fn)                                     \
    CONTORA_ENTRY_(::framework::EntryKind::kRegisteredMessage, 0, &(variable), 0, 0, 0, \
                   a.result = self->fn(a.wParam, a.lParam))

// Commands.
#define CONTORA_ON_COMMAND(cmd_id, fn) \
    CONTORA_ENTRY_(::framework::EntryKind::kCommand, 0, nullptr, 0, cmd_id, cmd_id, self->fn())
// Uses the EX form of the entry, which adds no return of its own, so the member's BOOL goes
// straight to DispatchToMap. On FALSE the loop continues with the next matching entry, first in
// this table and then in the base's.
#define CONTORA_ON_COMMAND_EX(cmd_id, fn)                                              \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kCommand, 0, nullptr, 0, cmd_id, cmd_id, \
                      return self->fn(a.id))
// One member serves the whole range and is told which id arrived. With a range of 100 to 109, (id
// - 100) gives an index from 0 to 9.
#define CONTORA_ON_COMMAND_RANGE(first, last, fn) \
    CONTORA_ENTRY_(::framework::EntryKind::kCommand, 0, nullptr, 0, first, last, self->fn(a.id))
#define CONTORA_ON_COMMAND_EX_RANGE(first, last, fn)                                \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kCommand, 0, nullptr, 0, first, last, \
                      return self->fn(a.id))
// Shares the id fields with the command entries but differs in kind, so one id can have both. The
// entry counts as handled, so a base class's update handler for the same id is not called as well.
#define CONTORA_ON_UPDATE_COMMAND_UI(cmd_id, fn)                                            \
    CONTORA_ENTRY_(::framework::EntryKind::kUpdateCommandUI, 0, nullptr, 0, cmd_id, cmd_id, \
                   self->fn(a.cmd_ui))
#define CONTORA_ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                              \
    CONTORA_ENTRY_(::framework::EntryKind::kUpdateCommandUI, 0, nullptr, 0, first, last, \
                   self->fn(a.cmd_ui))
// The same kind as CONTORA_ON_COMMAND, with the notification code filled in. As BN_CLICKED is 0,
// CONTORA_ON_CONTROL(BN_CLICKED, id, fn) and CONTORA_ON_COMMAND(id, fn) make entries that match
// alike, and the earlier one in the table wins.
#define CONTORA_ON_CONTROL(code, cmd_id, fn) \
    CONTORA_ENTRY_(::framework::EntryKind::kCommand, 0, nullptr, code, cmd_id, cmd_id, self->fn())
#define CONTORA_ON_CONTROL_RANGE(code, first, last, fn) \
    CONTORA_ENTRY_(::framework::EntryKind::kCommand, 0, nullptr, code, first, last, self->fn(a.id))
// The answer goes through the notify_result pointer, not a.result, so the handler must write to it
// when the notification expects a reply. Common codes are negative numbers held as UINT: NM_CLICK,
// defined as 0U - 2U, is stored as 0xFFFFFFFE.
#define CONTORA_ON_NOTIFY(code, cmd_id, fn)                                           \
    CONTORA_ENTRY_(::framework::EntryKind::kNotify, 0, nullptr, code, cmd_id, cmd_id, \
                   self->fn(a.nmhdr, a.notify_result))
#define CONTORA_ON_NOTIFY_RANGE(code, first, last, fn)                             \
    CONTORA_ENTRY_(::framework::EntryKind::kNotify, 0, nullptr, code, first, last, \
                   self->fn(a.id, a.nmhdr, a.notify_result))
// The member's BOOL says only whether the search ends. The reply to the control is still the value
// written through the LRESULT pointer, so the two must be set independently.
#define CONTORA_ON_NOTIFY_EX(code, cmd_id, fn)                                           \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kNotify, 0, nullptr, code, cmd_id, cmd_id, \
                      return self->fn(a.id, a.nmhdr, a.notify_result))
#define CONTORA_ON_NOTIFY_EX_RANGE(code, first, last, fn)                             \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kNotify, 0, nullptr, code, first, last, \
                      return self->fn(a.id, a.nmhdr, a.notify_result))

// Reflected notifications and messages.
#define CONTORA_ON_CONTROL_REFLECT(code, fn) \
    CONTORA_ENTRY_(::framework::EntryKind::kReflectedCommand, 0, nullptr, code, 0, 0, self->fn())
// The ids are 0 because the entry belongs to the control's own class, which does not choose the id
// a parent gives it. The member's FALSE is passed on as a declined entry.
#define CONTORA_ON_CONTROL_REFLECT_EX(code, fn)                                          \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kReflectedCommand, 0, nullptr, code, 0, 0, \
                      return self->fn())
#define CONTORA_ON_NOTIFY_REFLECT(code, fn)                                          \
    CONTORA_ENTRY_(::framework::EntryKind::kReflectedNotify, 0, nullptr, code, 0, 0, \
                   self->fn(a.nmhdr, a.notify_result))
#define CONTORA_ON_NOTIFY_REFLECT_EX(code, fn)                                          \
    CONTORA_ENTRY_EX_(::framework::EntryKind::kReflectedNotify, 0, nullptr, code, 0, 0, \
                      return self->fn(a.nmhdr, a.notify_result))
// Has the shape of CONTORA_MSG_ but a different kind, which keeps a message handed back by the
// parent apart from the same message sent to this window by its own children. One class can
// therefore have both entries for WM_DRAWITEM.
#define CONTORA_REFLECTED_MSG_(message, ...)                                             \
    CONTORA_ENTRY_(::framework::EntryKind::kReflectedMessage, message, nullptr, 0, 0, 0, \
                   __VA_ARGS__)
// DrawItem returns nothing, so the entry itself sets the TRUE that reports the item as drawn. The
// semicolon between the two statements is harmless, since the whole body is pasted into the lambda
// as it stands.
#define CONTORA_ON_WM_DRAWITEM_REFLECT()                                                 \
    CONTORA_REFLECTED_MSG_(WM_DRAWITEM,                                                  \
                           self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); \
                           a.result = TRUE)
#define CONTORA_ON_WM_MEASUREITEM_REFLECT()                                                    \
    CONTORA_REFLECTED_MSG_(WM_MEASUREITEM,                                                     \
                           self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)); \
                           a.result = TRUE)
#define CONTORA_ON_WM_DELETEITEM_REFLECT()                                                  \
    CONTORA_REFLECTED_MSG_(WM_DELETEITEM,                                                   \
                           self->DeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(a.lParam)); \
                           a.result = TRUE)
// CompareItem's own value is the result here; a fixed TRUE as in the entries above would report
// every pair as 1, that is, out of order.
#define CONTORA_ON_WM_COMPAREITEM_REFLECT()                              \
    CONTORA_REFLECTED_MSG_(WM_COMPAREITEM, a.result = self->CompareItem( \
                                               reinterpret_cast<COMPAREITEMSTRUCT*>(a.lParam)))
// No window is passed, since the control being coloured is self. With a null brush a.result is set
// to 0 and the entry returns FALSE, so DispatchToMap goes on to a base class's matching entry
// before the request counts as unanswered.
#define CONTORA_CTLCOLOR_REFLECT_(message)                                              \
    CONTORA_ENTRY_EX_(                                                                  \
        ::framework::EntryKind::kReflectedMessage, message, nullptr, 0, 0, 0,           \
        HBRUSH brush = self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), \
                                      ::framework::CtlColorOf(message));                \
        a.result = reinterpret_cast<LRESULT>(brush); return brush != nullptr)
// A null brush from CtlColor leaves the message to the parent.
#define CONTORA_ON_WM_CTLCOLOR_REFLECT()            \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORMSGBOX)    \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLOREDIT)      \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORLISTBOX)   \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORBTN)       \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORDLG)       \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORSCROLLBAR) \
    CONTORA_CTLCOLOR_REFLECT_(WM_CTLCOLORSTATIC)
// No scroll bar is passed, because self is the control that sent the message. The position has the
// same 16-bit limit as in CONTORA_SCROLL_MSG_.
#define CONTORA_ON_WM_HSCROLL_REFLECT() \
    CONTORA_REFLECTED_MSG_(WM_HSCROLL, self->HScroll(LOWORD(a.wParam), HIWORD(a.wParam)))
#define CONTORA_ON_WM_VSCROLL_REFLECT() \
    CONTORA_REFLECTED_MSG_(WM_VSCROLL, self->VScroll(LOWORD(a.wParam), HIWORD(a.wParam)))
