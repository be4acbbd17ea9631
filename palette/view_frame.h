// CVrCtViewFrame: one tab's pane group, a frame window (no client edge) made by its content
// view as a child of the content frame. Its only child is the splitter frame that holds the
// navigator, the item palette, the preview and the description.
#pragma once

#include "framework/frame_wnd.h"

class CVrCtSplitterFrame;
class IVrCtPaneHost;
class VrCtContentView;

class CVrCtViewFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNAMIC(CVrCtViewFrame)
public:
    CVrCtViewFrame();
    ~CVrCtViewFrame() override;

    // Makes the pane group as a child of parent covering rect.
    BOOL CreatePaneGroup(CWnd* parent, const RECT& rect);

    // Fits the optional panes to a client height h (the "ResizeOptViews" handler): preview
    // and description 20 % each, the palette 60 % with both shown, 80 % with one.
    void FitOptionalPanes(int height);
    // The item list's view: 0 large icons, 1 small icons, 2 list, 3 details.
    void SetViewMode(int mode);

    CVrCtSplitterFrame* GetSplitterFrame() const { return m_splitterFrame; }
    VrCtContentView* GetContentView() const { return m_view; }
    void SetContentView(VrCtContentView* view) { m_view = view; }
    // The window holding the pane groups when it implements IVrCtPaneHost, else null.
    IVrCtPaneHost* GetPaneHost() const;

    // The host's requests with their fallbacks (see IVrCtPaneHost).
    void PaneFocused(CWnd* pane) const;
    void FocusTabStrip() const;
    bool OnlineTabTakesFocus() const;
    void RefreshFromPane() const;
    void TogglePane(UINT command) const;
    bool PaneKeyDown(const MSG& msg) const;

    // The pane group a pane window belongs to: its nearest CVrCtViewFrame ancestor.
    static CVrCtViewFrame* FromPane(const CWnd* pane);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void PostNcDestroy() override;

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    CVrCtSplitterFrame* m_splitterFrame;
    VrCtContentView* m_view = nullptr;
};
