// The application object and the message pump.
//
// A program makes one CWinApp (usually a global of a derived class); it becomes the current
// module state's application (AfxGetApp). Run() calls InitInstance, then pumps messages until
// WM_QUIT, calling OnIdle whenever the queue is empty. PumpMessage takes one message: it
// answers FALSE on WM_QUIT, otherwise offers the message to PreTranslateMessage (the walk of
// CWnd::WalkPreTranslateTree from the message's window up to the main window) and, when no
// window took it, translates and dispatches it. A plug-in whose module has no application
// object uses AfxPumpMessage and AfxPreTranslateMessage, which behave the same.
//
// Headless, GetMessageW does not block: with nothing to do it answers WM_NULL, so Run() only
// ends with WM_QUIT.
#pragma once

#include "controls/message_box.h"
#include "framework/cmd_target.h"
#include "framework/cstring.h"
#include "fs/module.h"
#include "win/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
    CONTORA_DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the current module state's application; the name defaults to "Contora".
    explicit CWinApp(LPCWSTR app_name = nullptr);
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CString m_strAppName;
    MSG m_msgCur;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // InitInstance, then the loop until WM_QUIT; answers ExitInstance's code (WM_QUIT's
    // wParam unless overridden). When InitInstance fails: ExitInstance at once.
    virtual int Run();
    // One message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle processing: count 0 updates the main window's command UI
    // (WM_IDLEUPDATECMDUI), count 1 deletes the temporary objects. TRUE while more idle time
    // is wanted.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Whether the message should start a new idle phase (not paint, timers, or a mouse move
    // that did not move).
    virtual BOOL IsIdleMessage(const MSG* msg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    // The wait cursor (framework/wait_cursor.h): 1 begin, -1 end, 0 restore.
    virtual void DoWaitCursor(int code);

    HCURSOR LoadStandardCursor(LPCWSTR id) const;
    HICON LoadStandardIcon(LPCWSTR id) const;
    // From the resource chain.
    HCURSOR LoadCursor(UINT id) const;
    HICON LoadIcon(UINT id) const;

    int m_exit_code = 0;

private:
    POINT m_last_mouse_move{-1, -1};
};

// The current module state's application, else the application's own module state's.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
LPCWSTR AfxGetAppName();

// The application's pump, or the same behaviour without an application.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* msg);

// Sent by OnIdle to the main window and its descendants: windows update their command UI.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// A message box owned by the main window (or the active window), captioned with the
// application's name. The id form takes the text from the resource chain.
int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT help_id = 0);
int AfxMessageBox(UINT text_id, UINT type = 0, UINT help_id = static_cast<UINT>(-1));
