/*
 * Runs the application's message loop and gives the rest of the program free functions that reach
 * the current application. Run alternates between OnIdle, while the queue is empty, and
 * PumpMessage, which fetches one message into m_msgCur, offers it for pre-translation and
 * dispatches it only if it was not consumed. The constructor registers the object in the module
 * state and the destructor removes it, so AfxGetApp and the functions built on it depend on that
 * registration. Without an application they still work, with no main window and a default name.
 */
#include "framework/app.h"

#include "controls/message_box.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "framework/wait_cursor.h"
#include "framework/wnd.h"
#include "win/focus.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/resource.h"

namespace {

BOOL PumpOne(MSG* msg, int* exit_code) {
    if (!::GetMessageW(msg, nullptr, 0, 0)) {
        *exit_code = static_cast<int>(msg->wParam);
        return FALSE;
    }
    // This goes through the global function so that the current application's PreTranslateMessage
    // override is asked. TRUE means the message was consumed; dispatching it as well would handle
    // it twice.
    if (!AfxPreTranslateMessage(msg)) {
        ::TranslateMessage(msg);
        ::DispatchMessageW(msg);
    }
    return TRUE;
}

BOOL WalkToMainWindow(CWnd* main, MSG* msg) {
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) {
        return TRUE;
    }
    // A message for a window outside the main window (a modeless dialog, a floating tool
    // window) gets the main window's pre-translation too.
    if (main && msg->hwnd) {
        HWND top = ::GetAncestor(msg->hwnd, GA_ROOT);
        // Only a top-level window owned directly by the main window qualifies; a dialog owned by
        // another dialog does not.
        if (top != main->m_hWnd && ::GetWindow(top, GW_OWNER) == main->m_hWnd) {
            return main->PreTranslateMessage(msg);
        }
    }
    return FALSE;
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCWSTR app_name) : m_strAppName(app_name ? app_name : u"Contora") {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    m_hInstance = state->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp() {
    // The module state current now may differ from the one current at construction, so both
    // candidates are checked. The comparison spares an entry that another application has since
    // taken.
    for (AFX_MODULE_STATE* state : {AfxGetModuleState(), AfxGetAppModuleState()}) {
        if (state->m_pCurrentWinApp == this) {
            state->m_pCurrentWinApp = nullptr;
        }
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return m_exit_code;
}

int CWinApp::Run() {
    if (!InitInstance()) {
        return ExitInstance();
    }
    bool idle = true;
    LONG idle_count = 0;
    for (;;) {
        MSG peek;
        // PM_NOREMOVE leaves the message for PumpMessage to fetch. With the base OnIdle, count 0
        // returns TRUE and count 1 returns FALSE, so two calls end the phase and the loop then
        // blocks in PumpMessage instead of spinning.
        while (idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle_count++)) {
                idle = false;
            }
        }
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idle_count = 0;
            }
        } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage() {
    return PumpOne(&m_msgCur, &m_exit_code);
}

BOOL CWinApp::OnIdle(LONG count) {
    if (count <= 0) {
        if (CWnd* main = GetMainWnd(); main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // Count 1 is reached even when the main window is hidden or missing, because count 0 returns
    // TRUE regardless.
    AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    return WalkToMainWindow(GetMainWnd(), msg);
}

// A mouse move counts as activity only if the pointer really moved: two moves at (5,5) after one
// elsewhere answer TRUE, then FALSE. The call records the position, so ask once per message.
BOOL CWinApp::IsIdleMessage(const MSG* msg) {
    if (msg->message == WM_PAINT || msg->message == WM_TIMER || msg->message == WM_NULL) {
        return FALSE;
    }
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->pt == m_last_mouse_move) {
            return FALSE;
        }
        m_last_mouse_move = msg->pt;
    }
    return TRUE;
}

void CWinApp::DoWaitCursor(int code) {
    framework::DoWaitCursor(code);
}

HCURSOR CWinApp::LoadStandardCursor(LPCWSTR id) const {
    return ::LoadCursorW(nullptr, id);
}
HICON CWinApp::LoadStandardIcon(LPCWSTR id) const {
    return ::LoadIconW(nullptr, id);
}
HCURSOR CWinApp::LoadCursor(UINT id) const {
    LPCWSTR name = MAKEINTRESOURCEW(id);
    return ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}
HICON CWinApp::LoadIcon(UINT id) const {
    LPCWSTR name = MAKEINTRESOURCEW(id);
    return ::LoadIconW(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
}

// A module without an application of its own falls back to the one registered in the application's
// module state.
CWinApp* AfxGetApp() {
    if (CWinApp* app = AfxGetModuleState()->m_pCurrentWinApp) {
        return app;
    }
    return AfxGetAppModuleState()->m_pCurrentWinApp;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

LPCWSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_strAppName.GetString() : u"Contora";
}

BOOL AfxPumpMessage() {
    if (CWinApp* app = AfxGetApp()) {
        return app->PumpMessage();
    }
    MSG msg;
    int exit_code = 0;
    return PumpOne(&msg, &exit_code);
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    if (CWinApp* app = AfxGetApp()) {
        return app->PreTranslateMessage(msg);
    }
    return WalkToMainWindow(nullptr, msg);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    // An icon chosen by the caller is kept. Otherwise MB_YESNO gains the question mark, while a
    // type not listed, such as MB_RETRYCANCEL, stays without an icon.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
            case MB_OK:
            case MB_OKCANCEL:
                type |= MB_ICONEXCLAMATION;
                break;
            case MB_YESNO:
            case MB_YESNOCANCEL:
                type |= MB_ICONQUESTION;
                break;
            default:
                break;
        }
    }
    HWND owner = nullptr;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
        owner = main->m_hWnd;
    } else {
        owner = ::GetActiveWindow();
    }
    int result = ::MessageBoxW(owner, text, AfxGetAppName(), type);
    // The box may have changed the cursor, so a wait still in progress shows its cursor again.
    if (framework::WaitCursorCount() > 0) {
        framework::ShowWaitCursor();
    }
    return result;
}

int AfxMessageBox(UINT text_id, UINT type, UINT help_id) {
    CString text;
    text.LoadString(text_id);
    return AfxMessageBox(text, type, help_id == static_cast<UINT>(-1) ? text_id : help_id);
}
