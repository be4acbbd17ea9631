// CNwUiDockControlBar: a control bar that docks on the left or right side of the host's main
// frame (a CFrameWnd) or floats in a small frame of its own.
//
// Docked, the bar is a child of the main frame with the bar style CBRS_ALIGN_LEFT or
// CBRS_ALIGN_RIGHT and takes its docked width off the frame's client area in the frame's
// RecalcLayout. A splitter edge on its inner side (the side facing the drawing) resizes that
// width by dragging.
//
// Floating, the bar itself is reparented into a CNwUiMiniDockFrame: a WS_POPUP |
// WS_THICKFRAME window with WS_EX_TOOLWINDOW, owned by the main frame, whose client area the
// bar fills. The frame's edges resize it within the bar's minimum and maximum sizes; it has
// no caption of its own because the bar draws its title bar (CNwUiPaletteSet).
//
// The sides the bar may dock on are those of EnableDocking (CBRS_ALIGN_* bits); the bar
// docks nowhere else. A bar created without an alignment is an unplaced child of the frame
// (it takes no room) until DockControlBar, FloatControlBar or RestoreControlBar places it.
#pragma once

#include "framework/control_bar.h"
#include "framework/frame_wnd.h"

class CNwUiMiniDockFrame;

// Dock bar identifiers of RestoreControlBar, with the framework's values.
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

class CNwUiDockControlBar : public CControlBar {
    CONTORA_DECLARE_DYNAMIC(CNwUiDockControlBar)
public:
    CNwUiDockControlBar();
    ~CNwUiDockControlBar() override;

    // The width of the splitter edge on the inner side of a docked bar.
    static constexpr int kSplitterWidth = 4;
    // The docked width before anything sets one.
    static constexpr int kDefaultDockedWidth = 250;

    // Docks the bar on the main frame's left (CBRS_ALIGN_LEFT) or right (CBRS_ALIGN_RIGHT)
    // side and lays the frame out. FALSE for a side EnableDocking does not allow, or when the
    // bar has no window or no frame to dock in.
    BOOL DockControlBar(DWORD side);
    // Floats the bar in its mini frame at `window_rect` (screen coordinates of the frame's
    // window rectangle), bounded by the minimum and maximum sizes; lays the main frame out.
    BOOL FloatControlBar(const CRect& window_rect);
    // CBRS_ALIGN_LEFT or CBRS_ALIGN_RIGHT while docked, 0 while floating.
    DWORD GetDockedSide() const;
    BOOL IsDocked() const { return !IsFloating(); }

    // The width the bar takes off the frame while docked (the splitter edge included).
    int GetDockedWidth() const { return m_dockedWidth; }
    void SetDockedWidth(int width);
    // The window rectangle (screen) of the mini frame while floating, or the one it had when
    // last floating.
    CRect GetFloatingRect() const { return m_floatingRect; }
    // The mini frame while floating, else null.
    CNwUiMiniDockFrame* GetFloatingFrame() const;
    // The main frame the bar docks in: the frame that was its parent when it was created;
    // null once that frame's window is gone (a floating bar may outlive it).
    CFrameWnd* GetMainFrame() const;

    // Puts the bar where `dock_bar_id` says: AFX_IDW_DOCKBAR_LEFT or _RIGHT docks it there
    // with the rectangle's width, AFX_IDW_DOCKBAR_FLOAT floats it at the rectangle (screen),
    // and -1 asks the derived class's stored placement (CNwUiPaletteSet::Load), falling back
    // to floating at the rectangle. FALSE for other identifiers or an empty rectangle.
    virtual BOOL RestoreControlBar(int dock_bar_id, const RECT& rect);

    // Sizing bounds of the bar's own window (the title bar and borders included). The
    // defaults are 0 by 0 and no limit (a huge size).
    virtual void GetMinimumSize(CSize& size);
    virtual void GetMaximumSize(CSize& size);
    // The smallest client area of the mini frame while floating; the base answers the
    // minimum size.
    virtual void GetFloatingMinSize(CSize& size);
    // The minimum and maximum sizes of the bar combined (minimum wins where they cross).
    CSize EffectiveMinimumSize();
    CSize EffectiveMaximumSize();

    // The frame's layout: docked left or right the bar is GetDockedWidth() wide and
    // stretches along the side.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    // A floating bar is destroyed with its mini frame.
    BOOL DestroyWindow() override;

    // Message handlers a derived class calls from its own.
    void OnWindowPosChanging(WINDOWPOS* pos);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    // Called after the bar docked, floated or changed side (the base does nothing).
    virtual void OnDockStateChanged();
    // Called before the bar is docked or floated somewhere (the base does nothing).
    virtual void OnPlacementChanging();
    // While TRUE (a rolled-up set) the mini frame may be narrower than the minimum size.
    virtual BOOL IsSizingCollapsed() const { return FALSE; }
    // The rectangle of the splitter edge in client coordinates (empty while floating).
    CRect SplitterRect() const;
    // Title bar dragging, run by the derived class from a press on its title bar. A docked
    // bar stays until the pointer leaves its docking zone, then floats and follows the
    // pointer; on release the bar docks when the pointer is within the docking zone of an
    // allowed side of the main frame, else it floats where it was dropped. Escape puts it
    // back where the drag found it.
    void BeginTitleDrag(CPoint screen_press);
    BOOL IsTracking() const { return m_track != Track::kNone; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* wnd, UINT hit_test, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CNwUiMiniDockFrame;
    enum class Track { kNone, kSplitter, kTitle };
    void EndTrack(bool apply, CPoint screen);
    // Where a title drag released at `screen` would put the bar: a side or 0 for floating.
    DWORD DropSide(CPoint screen) const;
    // The floating rectangle of a bar torn off by a title drag moved by `delta`.
    CRect TornOffRect(CSize delta) const;
    void RecalcMainFrame();

    HWND m_mainFrame = nullptr;  // looked up each time: the frame may be gone
    CNwUiMiniDockFrame* m_floatFrame = nullptr;
    int m_dockedWidth = kDefaultDockedWidth;
    CRect m_floatingRect;

    Track m_track = Track::kNone;
    CPoint m_trackStart;     // screen point of the press
    CRect m_trackStartRect;  // the bar's (or mini frame's) window rectangle at the press
    int m_trackStartWidth = 0;
    bool m_trackMoved = false;
    DWORD m_trackStartSide = 0;         // the side a title drag started docked on, 0 floating
    bool m_tearingOff = false;          // floating the bar in the middle of a title drag
    HWND m_focusBeforeTrack = nullptr;  // given back when tracking ends
};

// The floating frame of a dock control bar. It lays the bar over its whole client area,
// resizes by its edges (a drag on the thick frame, bounded by the bar's sizes) and hides or
// shows with the bar. It deletes itself when its window is destroyed.
class CNwUiMiniDockFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNAMIC(CNwUiMiniDockFrame)
public:
    CNwUiMiniDockFrame() = default;

    // A popup owned by `owner` with the window rectangle `window_rect` (screen).
    BOOL CreateFor(CNwUiDockControlBar* bar, CWnd* owner, const CRect& window_rect);
    CNwUiDockControlBar* GetBar() const { return m_bar; }

    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnNcLButtonDown(UINT hit_test, CPoint point);
    void OnNcLButtonDblClk(UINT hit_test, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnSetCursor(CWnd* wnd, UINT hit_test, UINT message);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CNwUiDockControlBar;
    CNwUiDockControlBar* m_bar = nullptr;
    UINT m_sizingEdge = 0;  // HTLEFT...HTBOTTOMRIGHT while an edge is dragged
    CPoint m_sizingStart;
    CRect m_sizingStartRect;
};
