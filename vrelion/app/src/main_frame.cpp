/*
 * Builds the main window's parts and routes its input. Creation runs from CreateFrame into
 * OnCreate, which makes the menu bar and the command line bar and joins the latter to the view
 * made in OnCreateClient. Menu choices arrive in OnCommand, where most become command names for
 * the command line, while PreTranslateMessage redirects some keys and wheel turns before they are
 * dispatched. Closing only asks the application to quit, so the window outlives the message loop.
 */
#include "main_frame.h"

#include "app_ids.h"
#include "application.h"
#include "base/text.h"
#include "command_line_bar.h"
#include "controls/message_box.h"
#include "drawing_view.h"
#include "options.h"
#include "vrelion/ap_document.h"
#include "vrelion/core/command_line.h"
#include "win/keys.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace vrelion::app {

namespace {

// An entry with id 0 becomes a separator; the other ids are the ones OnCommand switches on.
std::vector<CMenuBar::Menu> MainMenus() {
    return {
        {u"File",
         {{kCmdFileNew, u"&New"},
          {kCmdFileOpen, u"&Open..."},
          {kCmdFileSaveAs, u"Save &As..."},
          {kCmdFileClose, u"&Close"},
          {0, {}},
          {kCmdAppExit, u"E&xit"}}},
        {u"View", {{kCmdViewCommandLine, u"&Command Line"}}},
        {u"Help", {{kCmdAppAbout, u"&About"}}},
    };
}

}  // namespace

CONTORA_BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_CLOSE()
CONTORA_END_MESSAGE_MAP()

CMainFrame::CMainFrame(CommandLine* line)
    : m_line(line), m_command_line(std::make_unique<CCommandLineBar>()) {
    m_bAutoDelete = FALSE;  // the application owns the frame
}

CMainFrame::~CMainFrame() {
    if (m_hWnd) {
        // Destroyed here, while the bars held as members still exist; members go only after this
        // body ends.
        DestroyWindow();
    }
}

BOOL CMainFrame::CreateFrame(const RECT& rect) {
    return Create(nullptr, kAppTitle, WS_OVERLAPPEDWINDOW, rect, nullptr, 0, nullptr);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    if (!m_menu.Create(this, MainMenus()) || !m_command_line->Create(this, m_line)) {
        // Returning -1 from WM_CREATE makes the window's creation fail, and CreateFrame with it.
        return -1;
    }
    if (m_view) {
        m_view->SetCommandLineBar(m_command_line.get());
        SetActiveView(m_view, FALSE);
    }
    // The bars did not exist when the client area was made, so the space is divided again now.
    RecalcLayout();
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    auto* view = new CDrawingView;
    // No client edge: the dark view meets the bars' own lines.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                      kDrawingViewId)) {
        return FALSE;  // a view whose creation failed has deleted itself
    }
    // Set only after success, so m_view never points at a view that deleted itself.
    m_view = view;
    return TRUE;
}

void CMainFrame::UpdateTitle() {
    std::u16string title = kAppTitle;
    VrApDocManager* documents = vrDocManagerPtr();
    if (VrApDocument* document = documents ? documents->curDocument() : nullptr) {
        title += u" - ";
        title += document->docTitle();
    }
    SetWindowText(title.c_str());
}

void CMainFrame::RunCommand(const char16_t* name) {
    // A name submitted while a command waits for input could be taken as the answer to its prompt,
    // so that state is refused too.
    if (!m_line || m_line->IsCommandActive() || m_line->IsWaitingForInput()) {
        MessageBeep(0);
        return;
    }
    m_line->Submit(name);
}

void CMainFrame::ToggleCommandLine() {
    ShowControlBar(m_command_line.get(), !m_command_line->IsVisible(), FALSE);
}

BOOL CMainFrame::OnCommand(WPARAM wp, LPARAM lp) {
    // The low word holds the command id; the high word can carry a notification code.
    switch (LOWORD(wp)) {
        case kCmdFileNew:
            RunCommand(u"NEW");
            return TRUE;
        case kCmdFileOpen:
            RunCommand(u"OPEN");
            return TRUE;
        case kCmdFileSaveAs:
            RunCommand(u"SAVEAS");
            return TRUE;
        case kCmdFileClose:
            RunCommand(u"CLOSE");
            return TRUE;
        case kCmdAppExit:
            RunCommand(u"QUIT");
            return TRUE;
        case kCmdViewCommandLine:
            ToggleCommandLine();
            return TRUE;
        // Shown directly, not through the command line, so it also works while a command is
        // active.
        case kCmdAppAbout: {
            const std::u16string text = base::Utf8ToUtf16(VersionText());
            MessageBoxW(m_hWnd, text.c_str(), u"About Vrelion", MB_OK | MB_ICONINFORMATION);
            return TRUE;
        }
        default:
            return CFrameWnd::OnCommand(wp, lp);
    }
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // IsChild leaves Alt+F4 in other top-level windows to those windows; the frame's own is left
    // to default handling. SC_CLOSE then leads to OnClose.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4 && msg->hwnd != m_hWnd &&
        ::IsChild(m_hWnd, msg->hwnd)) {
        SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    // The wheel goes to the focus (usually the command line); over the drawing it zooms the
    // drawing, as CAD users expect.
    if (msg->message == WM_MOUSEWHEEL && m_view && msg->hwnd != m_view->GetSafeHwnd()) {
        // Wheel messages carry screen coordinates, as GetWindowRect returns, so no conversion is
        // needed; the signed macros keep positions left of or above the primary monitor right.
        const POINT screen{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        CRect view;
        m_view->GetWindowRect(view);
        if (view.PtInRect(screen)) {
            m_view->SendMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::OnClose() {
    // The loop ends; the host shuts down and the frame goes after it.
    Application::RequestQuit();
}

}  // namespace vrelion::app
