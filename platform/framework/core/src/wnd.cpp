/*
 * Ties window handles to CWnd objects and routes each message of such a window through its object.
 * AfxWndProc looks the handle up in the permanent map, or takes the object that CreateEx left
 * pending, records the message as the current one and calls WindowProc. WindowProc tries the
 * message map and passes what no handler took to the window's super procedure. Commands and
 * notifications from a control are offered to the control's own object first and to OnCmdMsg after
 * that. The handle maps, current message, pending creation and UpdateData lock are statics shared
 * by all windows, so code that changes one for a while has to put it back.
 */
#include "framework/wnd.h"

#include <unordered_map>

#include "base/error.h"

#include "framework/app.h"
#include "framework/data_exchange.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "framework/wait_cursor.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/surface_dc.h"
#include "win/window_pos.h"
#include "window_classes.h"

namespace {

// Allocated once and never deleted, so window objects destroyed during static destruction can
// still look up and erase their handles.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static auto* map = new std::unordered_map<HWND, CWnd*>();
    return *map;
}

// Clears the handle only: a temporary object borrows its window, so letting the object go must not
// destroy the window.
struct ReleaseTemporaryWnd {
    void operator()(CWnd* wnd) const { wnd->m_hWnd = nullptr; }
};

// Objects that FromHandle made for handles without a permanent object. Attach removes the entry of
// its handle, so a pointer to one of these is not for keeping.
framework::TempMap<CWnd, ReleaseTemporaryWnd>& TemporaryMap() {
    static framework::TempMap<CWnd, ReleaseTemporaryWnd> map;
    return map;
}

// The message each nesting level of the framework's window procedure is handling.
MSG& CurrentMessage() {
    static MSG message;
    return message;
}

// The object whose window is being created. The kind keeps a window procedure of another kind from
// taking it.
struct Pending {
    CWnd* wnd = nullptr;
    framework::PendingKind kind = framework::PendingKind::kWindow;
};
Pending& PendingCreation() {
    static Pending pending;
    return pending;
}

// While UpdateData runs, the notifications its controls send to the dialog are ignored.
HWND& LockedOutNotifyWindow() {
    static HWND hwnd = nullptr;
    return hwnd;
}

// Answers whether a command is enabled: what the update handlers set, TRUE when none ran.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        m_bEnabled = on;
    }
    // The probe has no menu item or button behind it, so check marks and text are dropped.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}
};

// The messages, besides WM_COMMAND and WM_NOTIFY, that ReflectChildNotify looks up among a
// control's reflected entries.
bool IsReflectedKind(UINT message) {
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_PARENTNOTIFY:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            return true;
        default:
            // The colour messages are numbered in one run, from WM_CTLCOLORMSGBOX (0x0132) to
            // WM_CTLCOLORSTATIC (0x0138), so a range test covers them.
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

}  // namespace

namespace framework {

// Hands the pending object out once. Clearing the slot keeps a child window created from the first
// window's WM_CREATE handler from taking the same object. A request of the wrong kind leaves the
// object waiting.
CWnd* TakePendingWindow(PendingKind kind) {
    Pending& pending = PendingCreation();
    if (!pending.wnd || pending.kind != kind) {
        return nullptr;
    }
    CWnd* wnd = pending.wnd;
    pending.wnd = nullptr;
    return wnd;
}

// The outer creation is saved before the body overwrites it, so creations can nest.
PendingScope::PendingScope(CWnd* wnd, PendingKind kind)
    : m_saved_wnd(PendingCreation().wnd), m_saved_kind(PendingCreation().kind), m_wnd(wnd) {
    PendingCreation() = Pending{wnd, kind};
}

// If the outer object was already taken, this puts null back, and the outer scope's Consumed still
// answers true.
PendingScope::~PendingScope() {
    PendingCreation() = Pending{m_saved_wnd, m_saved_kind};
}

// Ask this while the scope is alive: its destructor replaces the slot that is compared here.
bool PendingScope::Consumed() const {
    return PendingCreation().wnd != m_wnd;
}

// Null when the handle has no permanent object or the object is of another class.
CScrollBar* ScrollBarFromHandle(HWND hwnd) {
    return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hwnd));
}

}  // namespace framework

// The window procedure of the framework's windows. It may run again inside itself whenever a
// handler sends a message.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) {
        // The first message of a window that CreateEx is making arrives before CreateWindowExW
        // returns, so the object is bound here and not by the caller.
        wnd = framework::TakePendingWindow(framework::PendingKind::kWindow);
        if (!wnd) {
            // A window without an object, for example one already detached, still gets its class's
            // own behaviour.
            return CallWindowProcW(framework::OriginalProcedureOf(hwnd), hwnd, message, wp, lp);
        }
        // Attached before the hook runs, so PreSubclassWindow can already use m_hWnd.
        wnd->Attach(hwnd);
        wnd->PreSubclassWindow();
    }
    // Copied to a local because a handler may cause nested messages. If a WM_SIZE handler sends
    // WM_SETTEXT, the inner call restores WM_SIZE on return, and a later Default() in the outer
    // handler passes on the right message.
    MSG saved = CurrentMessage();
    MSG current;
    current.hwnd = hwnd;
    current.message = message;
    current.wParam = wp;
    current.lParam = lp;
    CurrentMessage() = current;
    LRESULT result = wnd->WindowProc(message, wp, lp);
    // WM_NCDESTROY is the last message a window gets. The map is asked before `wnd` is touched,
    // because the handler may have detached or deleted the object.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        wnd->NcDestroyCleanup(hwnd);
    }
    // From here on `wnd` must not be used: PostNcDestroy may have deleted it.
    CurrentMessage() = saved;
    return result;
}

CONTORA_IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
CONTORA_IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects hold the special values HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST. They are
// positions to pass to SetWindowPos, not windows to call.
const CWnd CWnd::wndBottom(reinterpret_cast<HWND>(1));
const CWnd CWnd::wndTopMost(reinterpret_cast<HWND>(-1));
const CWnd CWnd::wndNoTopMost(reinterpret_cast<HWND>(-2));

// The messages whose CWnd handlers try the sending control first. Without these entries they would
// go straight to DefWindowProc unless a derived class mapped them.
CONTORA_BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
CONTORA_ON_WM_DRAWITEM()
CONTORA_ON_WM_MEASUREITEM()
CONTORA_ON_WM_DELETEITEM()
CONTORA_ON_WM_COMPAREITEM()
CONTORA_ON_WM_CTLCOLOR()
CONTORA_ON_WM_HSCROLL()
CONTORA_ON_WM_VSCROLL()
CONTORA_END_MESSAGE_MAP()

CWnd::~CWnd() {
    // By now the derived parts of the object are gone, so messages sent during this destruction
    // reach CWnd's versions of the virtual methods. A class that needs its own handlers or
    // PostNcDestroy to run must destroy the window earlier.
    if (m_permanent && m_hWnd) {
        DestroyWindow();
    }
    // Still attached if the window could not be destroyed; the map must not keep a pointer to a
    // dead object.
    if (m_permanent) {
        Detach();
    }
}

// The handle map.

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!hwnd) {
        return nullptr;
    }
    auto it = PermanentMap().find(hwnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

// Prefers the permanent object, so callers reach the real class and its state. A null handle gives
// null, which lets callers wrap the result of a window function directly.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) {
        return nullptr;
    }
    if (CWnd* wnd = FromHandlePermanent(hwnd)) {
        return wnd;
    }
    return TemporaryMap().Get(hwnd, [hwnd] {
        auto wnd = std::make_unique<CWnd>();
        // Set directly and not through Attach, which would enter the borrowed handle in the
        // permanent map.
        wnd->m_hWnd = hwnd;
        return wnd;
    });
}

// Keeps the map one to one: refuses an object that already has a window, a null handle, and a
// handle that already has a permanent object.
BOOL CWnd::Attach(HWND hwnd) {
    if (m_hWnd || !hwnd || FromHandlePermanent(hwnd)) {
        return FALSE;
    }
    // From now on FromHandle must answer this object and not an earlier temporary one.
    TemporaryMap().Remove(hwnd);
    PermanentMap()[hwnd] = this;
    m_hWnd = hwnd;
    m_permanent = true;
    return TRUE;
}

// Separates object and window without destroying the window. The entry is erased only if it is
// this object's own; a second call returns null.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd && m_permanent) {
        auto it = PermanentMap().find(hwnd);
        if (it != PermanentMap().end() && it->second == this) {
            PermanentMap().erase(it);
        }
    }
    m_hWnd = nullptr;
    m_permanent = false;
    return hwnd;
}

// Attaches first, so the object is found as soon as messages start to arrive through AfxWndProc.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // No previous procedure means the exchange failed, so the attachment is undone.
    if (!previous) {
        Detach();
        return FALSE;
    }
    // A window that already runs AfxWndProc needs the procedure behind it: with AfxWndProc as its
    // super, DefWindowProc would call back into the object without end.
    m_pfnSuper = previous == &AfxWndProc ? framework::OriginalProcedureOf(hwnd) : previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

// The old procedure goes back in before Detach clears m_hWnd. The returned window lives on without
// the framework.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper && m_hWnd) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    return Detach();
}

// Detaches first, so an object that deletes itself in PostNcDestroy does not try to destroy the
// window again. PostNcDestroy comes last because no member may be touched after it.
void CWnd::NcDestroyCleanup(HWND hwnd) {
    Detach();
    m_pfnSuper = nullptr;
    // Losing the main window ends the application's message loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    PostNcDestroy();
}

// Creation.

BOOL CWnd::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param) {
    // WS_CHILD is forced, so the last handle argument is read as the child's id and not as a menu.
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

// Turns the rectangle into position and size: left 10 and right 110 give x 10 and width 100. The
// id travels in the menu argument.
BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// The other overloads end here. Except when the object already has a window, a failure leads to
// PostNcDestroy, so after FALSE a self-deleting object may be gone.
BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU id_or_menu, LPVOID param) {
    if (m_hWnd) {
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.dwExStyle = ex_style;
    cs.lpszClass = class_name;
    cs.lpszName = window_name;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = id_or_menu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // PreCreateWindow may change the fields, so the code below reads `cs` and not the parameters.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    framework::CreationClass creation;
    if (!framework::PrepareCreationClass(cs.lpszClass, &creation)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        PostNcDestroy();
        return FALSE;
    }
    // Set before the window exists, because the first messages arrive inside CreateWindowExW and
    // may already need the super procedure.
    m_pfnSuper = creation.super;
    HWND hwnd = nullptr;
    bool consumed = false;
    {
        framework::PendingScope pending(this, framework::PendingKind::kWindow);
        hwnd = CreateWindowExW(cs.dwExStyle, creation.class_name, cs.lpszName,
                               static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, creation.instance, cs.lpCreateParams);
        // Read inside the block, while the scope still holds the slot, and kept in a local because
        // `this` may be deleted.
        consumed = pending.Consumed();
    }
    if (!consumed) {
        // The window never ran its first message: there is nothing to detach.
        m_pfnSuper = nullptr;
        PostNcDestroy();
        return FALSE;
    }
    // A failed creation has destroyed the window, and the object may be gone with it.
    return hwnd != nullptr;
}

// An override can adjust the structure, or return FALSE to stop the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// Runs with the handle attached: before the first message is dispatched in a creation, and before
// the procedure is exchanged in SubclassWindow.
void CWnd::PreSubclassWindow() {}

// The last call on the object when its window goes. An override may `delete this`, since the
// callers use no member afterwards.
void CWnd::PostNcDestroy() {}

// ::DestroyWindow delivers WM_NCDESTROY before it returns, and that may delete this object. The
// handle and the ownership are therefore read into locals first.
BOOL CWnd::DestroyWindow() {
    HWND hwnd = m_hWnd;
    if (!hwnd) {
        return FALSE;
    }
    bool permanent = FromHandlePermanent(hwnd) == this;
    BOOL result = ::DestroyWindow(hwnd);
    if (!permanent) {
        m_hWnd = nullptr;
    } else if (!IsWindow(hwnd) && FromHandlePermanent(hwnd) == this) {
        // Attached without subclassing: the window never told this object it went away.
        Detach();
    }
    // Otherwise the object was detached after WM_NCDESTROY and may have deleted itself.
    return result;
}

// Dispatch.

LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wp, lp, &result)) {
        result = DefWindowProc(message, wp, lp);
    }
    return result;
}

// FALSE sends the message on to DefWindowProc. WM_COMMAND and WM_NOTIFY leave early and are not
// matched as plain messages below.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wp, lp)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        LRESULT answer = 0;
        // OnNotify reads the header and looks up its sender, so both must be present.
        if (header && header->hwndFrom && OnNotify(wp, lp, &answer)) {
            *result = answer;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_SETCURSOR && framework::WaitCursorCount() > 0) {
        // Keeps the wait cursor while the pointer moves over the framework's windows.
        framework::ShowWaitCursor();
        *result = TRUE;
        return TRUE;
    }
    framework::DispatchArgs args;
    args.message = message;
    args.wParam = wp;
    args.lParam = lp;
    const framework::MessageMapEntry* entry = framework::DispatchToMap(
        GetMessageMap(), this, args, [message](const framework::MessageMapEntry& e) {
            // A registered message gets its number at run time, so the entry points to it. The
            // test for 0 keeps an entry not yet registered from matching WM_NULL.
            return (e.kind == framework::EntryKind::kMessage && e.message == message) ||
                   (e.kind == framework::EntryKind::kRegisteredMessage && e.registered &&
                    *e.registered == message && message != 0);
        });
    if (!entry) {
        return FALSE;
    }
    *result = args.result;
    return TRUE;
}

// Without a super procedure the window gets DefWindowProcW.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp) {
    return CallWindowProcW(m_pfnSuper ? m_pfnSuper : DefWindowProcW, m_hWnd, message, wp, lp);
}

// Repeats the message as it arrived, so parameters a handler changed in its own arguments have no
// effect. Meaningful only while a message is being handled.
LRESULT CWnd::Default() {
    const MSG& current = CurrentMessage();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
    return &CurrentMessage();
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Asks the target window first, then each parent, up to and including `stop`. Windows without a
// permanent object are passed over, and a null `stop` means the walk ends at the top.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd)) {
            if (wnd->PreTranslateMessage(msg)) {
                return TRUE;
            }
        }
        if (hwnd == stop) {
            break;
        }
    }
    return FALSE;
}

// The low word of `wp` is the id and the high word the notification code; `lp` is the control, or
// null for menus and accelerators.
BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    auto control = reinterpret_cast<HWND>(lp);
    int code = HIWORD(wp);
    if (!control) {
        // A menu command (code 0) or an accelerator (code 1): refused while it is disabled.
        if (id == 0) {
            return FALSE;
        }
        // Runs the update handlers at the moment of use. A disabled command counts as handled, so
        // nothing else acts on it.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) {
            return TRUE;
        }
        // Menu and accelerator codes become one, so the same handler serves both.
        code = CN_COMMAND;
    } else {
        // Setting an edit control's text from UpdateData makes it send EN_CHANGE, which must not
        // look like user input.
        if (LockedOutNotifyWindow() == m_hWnd) {
            return TRUE;
        }
        LRESULT ignored = 0;
        // The control's own class comes first; what it takes, the parent's map does not see.
        if (SendChildNotify(control, WM_COMMAND, wp, lp, &ignored)) {
            return TRUE;
        }
        if (id == 0) {
            return FALSE;
        }
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Here the control is asked before the lock is tested, so its reflected handlers also run during
// UpdateData.
BOOL CWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (SendChildNotify(header->hwndFrom, WM_NOTIFY, wp, lp, result)) {
        return TRUE;
    }
    if (LockedOutNotifyWindow() == m_hWnd) {
        return TRUE;
    }
    UINT id = static_cast<UINT>(header->idFrom);
    AFX_NOTIFY notify{result, header};
    // WM_NOTIFY (0x004E) in the high word tells notifications from command codes, which fit in 16
    // bits. NM_CLICK, -2, becomes 0x004EFFFE.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    return ReflectChildNotify(message, wp, lp, result);
}

// Runs on the control's object with a message that was sent to its parent, and searches reflected
// entries only.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    using framework::EntryKind;
    framework::DispatchArgs args;
    args.message = message;
    args.wParam = wp;
    args.lParam = lp;
    // Gives a handler somewhere to write when the caller wants no result.
    LRESULT local = 0;
    args.notify_result = result ? result : &local;
    const framework::MessageMapEntry* entry = nullptr;
    if (message == WM_COMMAND) {
        UINT code = HIWORD(wp);
        args.id = LOWORD(wp);
        entry = framework::DispatchToMap(GetMessageMap(), this, args, [code](const auto& e) {
            return e.kind == EntryKind::kReflectedCommand && e.code == code;
        });
    } else if (message == WM_NOTIFY) {
        args.nmhdr = reinterpret_cast<NMHDR*>(lp);
        args.id = static_cast<UINT>(args.nmhdr->idFrom);
        UINT code = args.nmhdr->code;
        entry = framework::DispatchToMap(GetMessageMap(), this, args, [code](const auto& e) {
            return e.kind == EntryKind::kReflectedNotify && e.code == code;
        });
        return entry != nullptr;
    } else if (IsReflectedKind(message)) {
        entry = framework::DispatchToMap(GetMessageMap(), this, args, [message](const auto& e) {
            return e.kind == EntryKind::kReflectedMessage && e.message == message;
        });
        // The answer to these messages, such as a brush, comes back in args.result and is copied
        // only if an entry took the message.
        if (entry && result) {
            *result = args.result;
        }
    }
    return entry != nullptr;
}

// A control without a permanent object has no map to ask, so the parent handles the message.
BOOL CWnd::SendChildNotify(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    CWnd* wnd = FromHandlePermanent(child);
    return wnd ? wnd->OnChildNotify(message, wp, lp, result) : FALSE;
}

// Forwards the message being handled with its raw parameters, so the parent's handlers need not
// rebuild them.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    const MSG& current = CurrentMessage();
    return SendChildNotify(child, current.message, current.wParam, current.lParam, result);
}

// Data exchange.

BOOL CWnd::UpdateData(BOOL save_and_validate) {
    CDataExchange dx(this, save_and_validate);
    // Saved and restored so that a nested UpdateData does not lift the outer lock.
    HWND saved = LockedOutNotifyWindow();
    LockedOutNotifyWindow() = m_hWnd;
    DoDataExchange(&dx);
    LockedOutNotifyWindow() = saved;
    return !dx.Failed();
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Visits direct children only, with a fresh state for each, so one control's settings do not reach
// the next.
void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disable_if_no_handler) {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        state.m_pOther = FromHandle(child);
        if (state.m_nID != 0) {
            state.DoUpdate(target, disable_if_no_handler);
        }
    }
}
