/*
 * Shows, hides and lays out control bars through the frame that holds them. That frame is the
 * floating bar's mini frame, else the parent frame, else the main frame. A window that is no
 * control bar is shown or hidden directly.
 */
#include "vrelion/ui/dock_bar_host.h"

#include "vrelion/ui/dock_control_bar.h"

void CNwUiControlBarHost::ShowControlBar(HWND hwnd, bool show, bool delay) {
    auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hwnd));
    if (!bar) {
        ::ShowWindow(hwnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        return;
    }
    CFrameWnd* frame = nullptr;
    if (auto* dock_bar = dynamic_cast<CNwUiDockControlBar*>(bar)) {
        frame = dock_bar->GetFloatingFrame();
    }
    if (!frame) {
        frame = bar->GetParentFrame();
    }
    if (!frame) {
        frame = MainFrame();
    }
    if (frame) {
        frame->ShowControlBar(bar, show, delay);
    } else {
        ::ShowWindow(hwnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

void CNwUiControlBarHost::RecalcLayout() {
    if (CFrameWnd* frame = MainFrame()) {
        frame->RecalcLayout();
    }
}

CFrameWnd* CNwUiControlBarHost::MainFrame() const {
    // Kept as a handle, so a destroyed main frame reads as none here.
    if (!m_mainFrame || !::IsWindow(m_mainFrame)) {
        return nullptr;
    }
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_mainFrame));
}
