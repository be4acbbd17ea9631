// The host's main frame: the menu bar along the top, the docked command line along the
// bottom, palette sets docked left or right (any CControlBar the UI library makes in this
// frame), and the drawing view in the rest. Its title is "Vrelion - <current drawing>". Menu
// items run host commands by submitting them on the command line, so that they echo like
// typed ones. Closing the frame ends the message loop; the host shuts down after it.
#pragma once

#include <memory>

#include "framework/frame_wnd.h"
#include "menu_bar.h"

namespace vrelion {
class CommandLine;
}

namespace vrelion::app {

class CCommandLineBar;
class CDrawingView;

class CMainFrame : public CFrameWnd {
public:
    static constexpr const char16_t* kAppTitle = u"Vrelion";

    explicit CMainFrame(CommandLine* line);
    ~CMainFrame() override;

    // The frame window with its bars and view; hidden until shown.
    BOOL CreateFrame(const RECT& rect);

    CDrawingView* DrawingView() const { return m_view; }
    CCommandLineBar* CommandLineBar() const { return m_command_line.get(); }
    CMenuBar& MenuBar() { return m_menu; }
    // "Vrelion - <title of the current document>", or "Vrelion" when none is open.
    void UpdateTitle();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    // Alt+F4 closes the frame from any of its windows (the window system's default handles
    // it only in the top-level window itself); the wheel over the drawing view zooms it
    // wherever the focus is.
    BOOL PreTranslateMessage(MSG* msg) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    // Submits a host command as if typed; refused (with a beep) while a command runs.
    void RunCommand(const char16_t* name);
    void ToggleCommandLine();

    CommandLine* m_line;
    CMenuBar m_menu;
    std::unique_ptr<CCommandLineBar> m_command_line;
    CDrawingView* m_view = nullptr;  // deletes itself with its window
};

}  // namespace vrelion::app
