// CControlBar: a window docked along one side of a frame (toolbars, status bars, the host's
// palette sets). It keeps its bar styles (CBRS_*) apart from its window style, answers the
// frame's layout with CalcFixedLayout / CalcDynamicLayout, and is shown and hidden through
// the frame's ShowControlBar.
//
// Creating a bar with CWnd::Create (or CControlBar::Create) moves the CBRS_* bits of the style
// (CBRS_ALL, which overlaps window-class style bits) into m_dwStyle and off the window style,
// so that `Create(..., 0x50002810, ...)` makes a WS_CHILD | WS_VISIBLE window aligned top with
// a bottom border and tooltips.
//
// In a frame's layout (WM_SIZEPARENT) a visible bar with an alignment takes a strip off the
// side of its first alignment bit among top, bottom, left and right, as thick as its layout
// answer and (with stretching) as long as that side. The answer comes from
// CalcDynamicLayout(-1, mode): LM_HORZ | LM_HORZDOCK for a bar on the top or bottom,
// LM_VERTDOCK for one on the left or right, LM_STRETCH when the layout stretches. Floating
// bars (CBRS_FLOATING) take no part: they would live in frames of their own.
//
// Left out: docking into dock bars, floating in mini frames, dragging bars, grippers drawn and
// dock contexts (the host's UI library docks its palette sets itself); EnableDocking records
// the sides only.
#pragma once

#include "framework/frame_layout.h"
#include "framework/wnd.h"

class CFrameWnd;

// Bar styles (m_dwStyle), with the framework's values.
inline constexpr DWORD CBRS_NOALIGN = 0x00000000;
inline constexpr DWORD CBRS_FLOATING = 0x00000001;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
inline constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
inline constexpr DWORD CBRS_FLYBY = 0x00000020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
inline constexpr DWORD CBRS_BORDER_3D = 0x00000080;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Layout modes of CalcDynamicLayout.
inline constexpr DWORD LM_STRETCH = 0x01;   // stretch to the length of the side
inline constexpr DWORD LM_HORZ = 0x02;      // horizontal, else vertical
inline constexpr DWORD LM_MRUWIDTH = 0x04;  // the most recently used width
inline constexpr DWORD LM_HORZDOCK = 0x08;  // docked horizontally
inline constexpr DWORD LM_VERTDOCK = 0x10;  // docked vertically
inline constexpr DWORD LM_LENGTHY = 0x20;   // the length is a height, not a width
inline constexpr DWORD LM_COMMIT = 0x40;    // remember the answer as the MRU size

// The length of a stretched side: "as long as there is room".
inline constexpr int kControlBarStretchLength = 32767;

class CControlBar : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    // A child of `parent` with the framework's bar class (button-face background, arrow
    // cursor), `style` mixing WS_* and CBRS_* bits, an empty rectangle and control id `id`.
    BOOL Create(CWnd* parent, DWORD style, UINT id = AFX_IDW_CONTROLBAR_FIRST);

    // The size of the bar docked horizontally (bHorz) or vertically; with bStretch the length
    // along its side is kControlBarStretchLength. The base bar has no thickness of its own.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size in a layout mode (LM_*). length -1: "the docked length", used by the frame.
    // The base answers CalcFixedLayout: stretched by LM_STRETCH, horizontal by LM_HORZDOCK
    // for a docked query (length -1, neither LM_MRUWIDTH nor LM_COMMIT), else by LM_HORZ.
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Asked at idle time (WM_IDLEUPDATECMDUI) to update the state of the bar's items; the
    // base does nothing.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    DWORD GetBarStyle() const { return m_dwStyle; }
    // Sets the CBRS_* bits (others are ignored) and repaints the borders.
    void SetBarStyle(DWORD dwStyle);
    // The sides the bar may dock on (CBRS_ALIGN_* bits; CBRS_FLOAT_MULTI is kept too).
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    // Visible, counting a show or hide that the frame has delayed until its next layout.
    BOOL IsVisible() const;
    // The frame that lays the bar out: its parent frame.
    CFrameWnd* GetDockingFrame() const;

    // Shrinks a rectangle by the bar's borders (the CBRS_BORDER_* lines).
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // The frame's delayed ShowControlBar: recorded here, applied by the next layout.
    enum class DelayedShow { kNone, kShow, kHide };
    void DelayShow(BOOL show) { m_delayed = show ? DelayedShow::kShow : DelayedShow::kHide; }
    DelayedShow PendingShow() const { return m_delayed; }
    // Applies a delayed show or hide; answers whether the visibility changed.
    BOOL ApplyDelayedShow();

    DWORD m_dwStyle = 0;         // CBRS_* bar styles
    DWORD m_dwDockStyle = 0;     // sides allowed by EnableDocking
    BOOL m_bAutoDelete = FALSE;  // delete the object after its window is destroyed

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    // The frame's layout asks for the bar's place.
    LRESULT OnSizeParent(WPARAM wp, LPARAM lp);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    DelayedShow m_delayed = DelayedShow::kNone;
};
