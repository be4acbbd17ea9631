// CNwUiPaletteSet: the host's palette set, a dock control bar that hosts palettes
// (CNwUiPalette) under a title bar of its own and rolls up while floating.
//
// The title bar's buttons light up under the pointer.
//
// Layout of the set's client area: the title bar, a vertical strip kTitleBarWidth wide on the
// left or the right (SetTitleBarLocation), with the close, roll-up and menu buttons at its top
// and the set's name written downwards below them; the splitter edge on the inner side while
// docked; with several palettes a column of tabs on the side away from the title bar; the
// rest, less the derived class's reserved top and bottom heights, is the palette area, whose
// rectangle OnClientAreaResized receives whenever it changes. The base places the active
// palette over the whole palette area.
//
// Roll-up: with auto roll-up on, a floating set collapses to its title bar when the pointer
// has been away from it for kRollupDelayMs, and expands when the pointer comes back over the
// title bar. The set watches the pointer with a window-manager timer (kRollupTimerId) every
// kRollupPollMs, so the window system's clock drives it. The roll-up button turns auto roll-up
// on and off. GetFullRect answers the expanded rectangle either way.
//
// The close button calls OnClosing and then hides the set through the docking frame's
// ShowControlBar. The menu button and a right click on the title bar show a context menu:
// the set's own items (auto roll-up, dock left, dock right, float, close, one item per
// palette when there are several) followed by the derived class's AddContextMenuItems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/guid.h"
#include "framework/gdi_objects.h"
#include "vrelion/ui/dock_control_bar.h"
#include "vrelion/ui/theme.h"

class CNwUiPalette;

// Palette-set flags (the last argument of Create).
inline constexpr DWORD NWUI_PSS_ROLLUP_BUTTON = 0x02;  // a roll-up button on the title bar
inline constexpr DWORD NWUI_PSS_MENU_BUTTON = 0x04;    // a menu button on the title bar
inline constexpr DWORD NWUI_PSS_CLOSE_BUTTON = 0x08;   // a close button on the title bar
inline constexpr DWORD NWUI_PSS_EDIT_NAME = 0x20;      // the menu offers renaming the set

enum NwUiTitleBarLocation : int {
    kNwUiTitleBarLeft = 0,
    kNwUiTitleBarRight = 1,
};

// Commands of the set's context menu.
inline constexpr UINT ID_NWUI_PS_AUTOROLLUP = 0xE700;
inline constexpr UINT ID_NWUI_PS_DOCK_LEFT = 0xE701;
inline constexpr UINT ID_NWUI_PS_DOCK_RIGHT = 0xE702;
inline constexpr UINT ID_NWUI_PS_FLOAT = 0xE703;
inline constexpr UINT ID_NWUI_PS_CLOSE = 0xE704;
inline constexpr UINT ID_NWUI_PS_RENAME = 0xE705;
inline constexpr UINT ID_NWUI_PS_PALETTE_FIRST = 0xE710;  // + palette index
inline constexpr UINT ID_NWUI_PS_PALETTE_LAST = 0xE73F;

// Where the set was, as the derived class stores it (Load fills it, Save receives it).
struct NwUiPaletteSetPlacement {
    BOOL docked = FALSE;
    DWORD dock_side = CBRS_ALIGN_LEFT;  // CBRS_ALIGN_LEFT or CBRS_ALIGN_RIGHT
    int docked_width = CNwUiDockControlBar::kDefaultDockedWidth;
    CRect floating_rect;  // window rectangle of the floating set, screen coordinates
    BOOL auto_rollup = FALSE;
    NwUiTitleBarLocation title_bar = kNwUiTitleBarLeft;
};

class CNwUiPaletteSet : public CNwUiDockControlBar {
    CONTORA_DECLARE_DYNAMIC(CNwUiPaletteSet)
public:
    static constexpr int kTitleBarWidth = 22;
    static constexpr int kButtonSize = 16;
    static constexpr int kTabWidth = 22;
    static constexpr UINT_PTR kRollupTimerId = 0x4E57;
    // Clears the highlight of a title bar button once the pointer has left it.
    static constexpr UINT_PTR kHotTimerId = 0x4E58;
    static constexpr UINT kRollupPollMs = 100;
    static constexpr UINT kRollupDelayMs = 500;
    // Posted to the set when the rename edit has finished, to delete it outside its own
    // handlers.
    static constexpr UINT kRenameDoneMessage = WM_USER + 0x4E0;
    static constexpr UINT kRenameEditId = 0xE7F0;

    CNwUiPaletteSet();
    ~CNwUiPaletteSet() override;

    // The set's window as a child of `parent` (the host's main frame, or any window inside a
    // CFrameWnd), with `style` (WS_* and CBRS_* bits; WS_CHILD and WS_CLIPCHILDREN are added),
    // at `rect` (parent client coordinates), with palette-set flags NWUI_PSS_*. A set created
    // without an alignment bar style floats (docking later through EnableDocking and
    // DockControlBar or RestoreControlBar).
    virtual BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, DWORD flags = 0);

    void SetName(LPCWSTR name);
    CString GetName() const { return m_name; }
    DWORD GetPaletteSetFlags() const { return m_flags; }

    // Palettes. AddPalette reparents the palette's window into the set (creating it is the
    // palette's Create) and makes the first palette active; it answers the palette's index,
    // or -1 for null or a palette already in the set. RemovePalette takes the palette out
    // (its window stays, hidden, as a child of the set) and activates a neighbour.
    int AddPalette(CNwUiPalette* palette);
    BOOL RemovePalette(CNwUiPalette* palette);
    BOOL RemovePalette(int index);
    int GetPaletteCount() const { return static_cast<int>(m_palettes.size()); }
    CNwUiPalette* GetPalette(int index) const;
    int GetPaletteIndex(const CNwUiPalette* palette) const;
    CNwUiPalette* GetActivePalette() const;
    // The old palette's OnKillActive and the new one's OnSetActive may refuse.
    BOOL SetActivePalette(int index);

    // The tool identifier the set is registered under (NwUiRegisterTool).
    void SetToolID(const GUID& id) { m_toolId = id; }
    virtual GUID GetToolID() const { return m_toolId; }

    void SetAutoRollup(BOOL on);
    BOOL GetAutoRollup() const { return m_autoRollup; }
    // Collapsed to the title bar now.
    BOOL IsRolledUp() const { return m_rolledUp; }
    // Rolls a floating set up or out at once (auto roll-up or not).
    void Rollup(BOOL up);

    void SetTitleBarLocation(NwUiTitleBarLocation location);
    NwUiTitleBarLocation TitleBarLocation() const { return m_titleBar; }

    // The theme the set paints with: the manager's theme of that name, or the object given
    // (the set keeps its own reference). FALSE for an empty name or null.
    BOOL SetTheme(LPCWSTR name);
    BOOL SetTheme(CNwUiTheme* theme);
    CNwUiTheme* GetTheme() const { return m_theme; }

    // The set's window rectangle (the mini frame's while floating) in screen coordinates, as
    // it is when not rolled up.
    void GetFullRect(CRect& rect) const;
    CRect GetFullRect() const;
    // The set's font: the one set with SetFont, else the default GUI font.
    CFont* GetWindowFont() const;

    // Translucency is not available here; the wish is recorded per module.
    void SetAllowTransparency(LPCWSTR module_name, BOOL allow);
    BOOL GetAllowTransparency(LPCWSTR module_name) const;

    // Called when the close button (or the menu's Close) is used, before the set hides.
    virtual void OnClosing();

    // A press inside the active palette gives it the focus when CanFrameworkTakeFocus
    // allows; everything else goes on as usual.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Renaming in place (the menu's Rename): a one-line edit over the top of the palette area
    // with the name selected. Enter applies it through EditName (a name it refuses keeps the
    // edit open), Escape or the focus going elsewhere cancels.
    BOOL BeginRename();
    CWnd* GetRenameEdit() const;

    // Rectangles in client coordinates, for drawing and for tests.
    CRect TitleBarRect() const;
    CRect CloseButtonRect() const;
    CRect RollupButtonRect() const;
    CRect MenuButtonRect() const;
    CRect PaletteAreaRect() const;
    CRect TabRect(int index) const;

    // The minimum size: the active palette's minimum plus the title bar, tabs and borders.
    void GetMinimumSize(CSize& size) override;
    void GetMaximumSize(CSize& size) override;

    // Overridables.
    // The stored placement for RestoreControlBar(-1, ...); FALSE when nothing is stored.
    virtual BOOL Load(NwUiPaletteSetPlacement& placement);
    // The current placement, for the derived class to store, called when the set's window is
    // destroyed; the base stores nothing.
    virtual BOOL Save(const NwUiPaletteSetPlacement& placement);
    // The placement the set has now.
    NwUiPaletteSetPlacement CurrentPlacement() const;
    // -1 applies Load's placement (docked on its side with its width, else floating at its
    // rectangle or, without one, at `rect`), with its auto roll-up and title bar side; with
    // nothing stored the set floats at `rect`. Other identifiers as the dock control bar.
    BOOL RestoreControlBar(int dock_bar_id, const RECT& rect) override;
    // Appends items to the context menu after the set's own.
    virtual void AddContextMenuItems(CMenu* menu);
    // Heights kept free above and below the palette area.
    virtual int GetTopReservedHeight();
    virtual int GetBottomReservedHeight();
    // A tab dragged to `screen`; answers whether the derived class took the drag. The base
    // moves the tab to the position under the pointer.
    virtual BOOL OnTabDrag(int index, CPoint screen);
    // Renaming: EditName applies a new name when NameEditValidation accepts it (the base
    // accepts any name that is not empty or blank).
    virtual BOOL NameEditValidation(LPCWSTR name);
    virtual BOOL EditName(LPCWSTR name);
    // Whether a press in the set may take the focus; the base asks the active palette.
    virtual BOOL CanFrameworkTakeFocus();
    // The palette area (client coordinates) changed; the base places the active palette
    // over it and hides the others.
    virtual void OnClientAreaResized(const CRect& rect);

    // Message handlers a derived class calls from its own.
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnWindowPosChanging(WINDOWPOS* pos);

    // Shows the context menu at `screen` and runs the chosen command; answers the command.
    UINT ShowContextMenu(CPoint screen);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // A quick second press on a button or the title bar acts as a press.
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnShowWindow(BOOL show, UINT status);
    void OnWindowPosChanged(WINDOWPOS* pos);
    // A close request hides the set as the close button does; the window stays.
    void OnClose();
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnDockStateChanged() override;
    // A rolled-up set expands before it is placed anew.
    void OnPlacementChanging() override;
    BOOL IsSizingCollapsed() const override { return m_rolledUp; }

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CNwUiRenameEdit;
    enum class Button { kNone, kClose, kRollup, kMenu };
    void EndRename(bool apply);
    LRESULT OnRenameDone(WPARAM wp, LPARAM lp);
    Button ButtonAt(CPoint client) const;
    CRect ButtonRect(Button button) const;
    void SetHotButton(Button button);
    void Relayout();
    void PressButton(Button button);
    void Close();
    void UpdateRollupTimer();
    void CheckPointer();

    CString m_name;
    DWORD m_flags = 0;
    GUID m_toolId{};
    std::vector<CNwUiPalette*> m_palettes;
    int m_active = -1;
    BOOL m_autoRollup = FALSE;
    BOOL m_rolledUp = FALSE;
    CRect m_expandedRect;  // the mini frame's rectangle while rolled up
    ULONGLONG m_pointerLeftAt = 0;
    bool m_pointerAway = false;
    NwUiTitleBarLocation m_titleBar = kNwUiTitleBarLeft;
    CNwUiTheme* m_theme = nullptr;
    CRect m_paletteArea;
    Button m_pressed = Button::kNone;
    Button m_hot = Button::kNone;  // under the pointer
    int m_tabDrag = -1;
    std::vector<std::pair<std::u16string, BOOL>> m_transparency;
    std::unique_ptr<CWnd> m_renameEdit;
};
