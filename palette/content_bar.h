// CVrCtContentBar: the palette set of the module, a dockable bar of the host's main frame that
// holds one palette, the content frame (CVrCtContentFrame).
//
// The set reports its shown state to the host (VCTSetState) whenever it is shown or hidden,
// and is only hidden when closed; the show command makes it once and shut-down deletes it.
//
// Its placement comes from the persisted state that the frame's creation loads: auto roll-up,
// title bar side, the stored rectangle, and docked with its side and width when it was docked;
// the frame saves the current placement back before the set removes it. Once placed, the set
// has the frame fit its pane heights when none were stored.
//
// Left out for now: hiding the search window when the set closes (there is none yet).
#pragma once

#include "base/guid.h"
#include "framework/geometry.h"
#include "vrelion/ui/palette_set.h"

class CVrCtContentFrame;

class CVrCtContentBar : public CNwUiPaletteSet {
    CONTORA_DECLARE_DYNAMIC(CVrCtContentBar)
public:
    // The palette's fixed tool identifier, as registered with NwUiRegisterTool.
    static constexpr GUID kToolId = base::MakeGuid("{6D2E4A1B-93C7-4F58-B0A6-3E1C7D9F2A45}");
    // Window style and palette-set flags the set is created with.
    static constexpr DWORD kWindowStyle = 0x400000;
    static constexpr DWORD kPaletteSetFlags = 0x2E;
    // The sides it docks on: CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT.
    static constexpr DWORD kDockingSides = 0x5000;
    // The frame is placed in the palette area shrunk by this much on every side.
    static constexpr int kFrameInset = 6;
    // The host help topic of the palette window (F1 on the set).
    static constexpr const WCHAR* kHelpTopic = u"VCTenterWindow";
    // A command the set takes and ignores.
    static constexpr UINT kIgnoredCommand = 4098;
    // The smallest client area while floating.
    static constexpr int kMinFloatingWidth = 100;
    static constexpr int kMinFloatingHeight = 250;

    CVrCtContentBar();
    ~CVrCtContentBar() override;

    // Registers the tool, creates the set's window as a child of `main_frame` in the default
    // rectangle (the set's name is resource string 6131 of the current resource module), sets
    // its tool id and docking sides and restores its placement. FALSE when the window cannot
    // be made; the object then has no window and should be deleted.
    BOOL CreatePaletteSet(CWnd* main_frame);

    // The default rectangle for a screen of that size: 60% of its width and half its height,
    // centred (integer arithmetic, truncating).
    static CRect DefaultRect(int screen_width, int screen_height);

    CVrCtContentFrame* GetContentFrame() const { return m_frame; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnClientAreaResized(const CRect& rect) override;
    void OnClosing() override;
    void GetFloatingMinSize(CSize& size) override;
    GUID GetToolID() const override;
    // The placement stored in the frame's state object; FALSE when there is none (no stored
    // rectangle and not docked).
    BOOL Load(NwUiPaletteSetPlacement& placement) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnShowWindow(BOOL show, UINT status);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnClose();
    void OnDestroy();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnIgnoredCommand() {}
    void OnSysColorChange() {}

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void SetPaletteIcons();
    void ApplyStoredPlacement();

    CVrCtContentFrame* m_frame = nullptr;  // owned
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
};
