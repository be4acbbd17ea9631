// The main frame's control bar layout as the host core sees it: vredShowControlBar and
// vredRecalcFrameLayout reach the frame's ShowControlBar and RecalcLayout through it. A
// floating dock control bar is shown and hidden through its mini frame.
#pragma once

#include "framework/frame_wnd.h"
#include "vrelion/core/ui_hooks.h"

class CNwUiControlBarHost : public vrelion::ControlBarHost {
public:
    explicit CNwUiControlBarHost(CFrameWnd* main_frame)
        : m_mainFrame(main_frame ? main_frame->GetSafeHwnd() : nullptr) {}

    // A window that is no control bar is shown or hidden directly (delay or not).
    void ShowControlBar(HWND bar, bool show, bool delay) override;
    void RecalcLayout() override;

private:
    CFrameWnd* MainFrame() const;
    HWND m_mainFrame;  // looked up each time: the frame may be gone
};
