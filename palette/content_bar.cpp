#include "palette/content_bar.h"

#include "content/registry_info.h"
#include "framework/cstring.h"
#include "framework/frame_wnd.h"
#include "framework/module_state.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"
#include "palette/registered_messages.h"
#include "vrelion/ed_functions.h"
#include "vrelion/ui/tool_registry.h"
#include "win/cursor.h"
#include "win/icon.h"
#include "win/keys.h"
#include "win/load_image.h"
#include "win/sys_metrics.h"

namespace {

constexpr UINT kNameStringId = 6131;
constexpr WORD kIconId = 210;
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CVrCtContentBar, CNwUiPaletteSet)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtContentBar, CNwUiPaletteSet)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SHOWWINDOW()
CONTORA_ON_WM_WINDOWPOSCHANGED()
CONTORA_ON_WM_CLOSE()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_HELPINFO()
// Taken here so that neither reaches the set's base classes.
CONTORA_ON_COMMAND(kIgnoredCommand, OnIgnoredCommand)
CONTORA_ON_WM_SYSCOLORCHANGE()
CONTORA_END_MESSAGE_MAP()

CVrCtContentBar::CVrCtContentBar() = default;

CVrCtContentBar::~CVrCtContentBar() {
    // Destroyed here, while the object is still a CVrCtContentBar, so that its own destruction
    // handler runs (the base destructors would destroy the window as a plain CWnd).
    if (GetSafeHwnd())
        DestroyWindow();
    // A set whose window was never made (or whose creation failed) still owns its frame.
    if (m_frame) {
        if (contora::Pointers().content_frame == m_frame)
            contora::Pointers().content_frame = nullptr;
        delete m_frame;
        m_frame = nullptr;
    }
    if (m_largeIcon)
        DestroyIcon(m_largeIcon);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

CRect CVrCtContentBar::DefaultRect(int screen_width, int screen_height) {
    const int width_part = static_cast<int>(0.6 * screen_width);
    const int left = screen_width / 2 - width_part / 2;
    const int right = static_cast<int>(screen_width / 2 + 0.6 * screen_width - width_part / 2);
    const int top = screen_height / 2 - screen_height / 4;
    const int bottom = 2 * (screen_height / 2) - screen_height / 4;
    return CRect(left, top, right, bottom);
}

BOOL CVrCtContentBar::CreatePaletteSet(CWnd* main_frame) {
    if (!main_frame)
        return FALSE;
    NwUiRegisterTool(u"vrctframe.vrx", u"vctenter", kToolId);

    CString name;
    name.LoadString(kNameStringId);
    SetName(name);
    const CRect rect = DefaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!Create(name, kWindowStyle, rect, main_frame, kPaletteSetFlags))
        return FALSE;

    SetToolID(kToolId);
    EnableDocking(kDockingSides);

    // The placement and the frame's layout belong to the host: its resources are current.
    CTemporaryResourceOverride host_resources(vredGetVrelResourceInstance());
    RestoreControlBar(-1, rect);
    if (CFrameWnd* frame = GetMainFrame())
        frame->RecalcLayout();
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Fitted once the set has its place: at creation the frame has no size yet, and panes
    // fitted to a height of 0 would stay closed.
    if (m_frame)
        m_frame->FitPaneHeights();
    return TRUE;
}

BOOL CVrCtContentBar::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CNwUiPaletteSet::PreCreateWindow(cs))
        return FALSE;
    // A class of its own: double clicks reach the set, and the pointer is the arrow.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

int CVrCtContentBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CNwUiPaletteSet::OnCreate(lpcs) == -1)
        return -1;

    if (!m_frame) {
        m_frame = new CVrCtContentFrame;
        contora::Pointers().content_frame = m_frame;
        if (!m_frame->Create(WS_CHILD | WS_VISIBLE, u"Contora", this) || AddPalette(m_frame) < 0) {
            contora::Pointers().content_frame = nullptr;
            delete m_frame;
            m_frame = nullptr;
            return -1;
        }
    }
    m_frame->PostMessage(contora::Messages().enable_view_sizing, 0, 0);

    SetTheme(u"Contora");
    ApplyStoredPlacement();
    SetPaletteIcons();
    return 0;
}

void CVrCtContentBar::ApplyStoredPlacement() {
    const VrCtRegistryInfo* state = m_frame ? m_frame->State() : nullptr;
    if (!state)
        return;
    const VrCtPaletteState& stored = state->PaletteState();
    SetAutoRollup(stored.IsAutoRollUpOn());
    SetTitleBarLocation(stored.IsTitleBarRight() ? kNwUiTitleBarRight : kNwUiTitleBarLeft);
    const CRect rect(stored.m_paletteRect);
    if (!rect.IsRectEmpty())
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CVrCtContentBar::Load(NwUiPaletteSetPlacement& placement) {
    const VrCtRegistryInfo* state = m_frame ? m_frame->State() : nullptr;
    if (!state)
        return FALSE;
    const VrCtPaletteState& stored = state->PaletteState();
    const CRect rect(stored.m_paletteRect);
    if (!stored.m_docked && rect.IsRectEmpty())
        return FALSE;
    placement.docked = stored.m_docked ? TRUE : FALSE;
    placement.dock_side =
        stored.m_dockFlag == CBRS_ALIGN_RIGHT ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
    if (stored.m_dockWidth > 0)
        placement.docked_width = stored.m_dockWidth;
    placement.floating_rect = rect;
    placement.auto_rollup = stored.IsAutoRollUpOn() ? TRUE : FALSE;
    placement.title_bar = stored.IsTitleBarRight() ? kNwUiTitleBarRight : kNwUiTitleBarLeft;
    return TRUE;
}

void CVrCtContentBar::SetPaletteIcons() {
    const HINSTANCE resources = contora::Pointers().resources;
    m_largeIcon = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                kLargeIconSize, kLargeIconSize, 0));
    m_smallIcon = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                kSmallIconSize, kSmallIconSize, 0));
    if (m_largeIcon)
        SetIcon(m_largeIcon, TRUE);
    if (m_smallIcon)
        SetIcon(m_smallIcon, FALSE);
}

BOOL CVrCtContentBar::PreTranslateMessage(MSG* msg) {
    // Keys and characters belong to the palette's own controls: they skip the set's
    // pre-processing (which moves the focus into the palette) and get only the bar's.
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)
        return CNwUiDockControlBar::PreTranslateMessage(msg);
    return CNwUiPaletteSet::PreTranslateMessage(msg);
}

void CVrCtContentBar::OnClientAreaResized(const CRect& rect) {
    if (!m_frame || !m_frame->GetSafeHwnd())
        return;
    CRect inner = rect;
    inner.DeflateRect(kFrameInset, kFrameInset);
    m_frame->SetWindowPos(nullptr, inner.left, inner.top, inner.Width(), inner.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVrCtContentBar::OnClosing() {
    // The search window (not made yet by this module) would be hidden here as well.
    VCTSetState(0);
}

void CVrCtContentBar::GetFloatingMinSize(CSize& size) {
    size = CSize(kMinFloatingWidth, kMinFloatingHeight);
}

GUID CVrCtContentBar::GetToolID() const {
    return kToolId;
}

void CVrCtContentBar::OnShowWindow(BOOL show, UINT status) {
    CNwUiPaletteSet::OnShowWindow(show, status);
    VCTSetState(show ? 1 : 0);
}

void CVrCtContentBar::OnWindowPosChanged(WINDOWPOS* pos) {
    CNwUiPaletteSet::OnWindowPosChanged(pos);
    if (pos->flags & SWP_SHOWWINDOW)
        VCTSetState(1);
    else if (pos->flags & SWP_HIDEWINDOW)
        VCTSetState(0);
}

void CVrCtContentBar::OnClose() {
    // Closing only hides the set; the show command brings the same set back.
    if (CFrameWnd* frame = GetMainFrame())
        frame->ShowControlBar(this, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
    VCTSetState(0);
}

void CVrCtContentBar::OnDestroy() {
    // The frame records the placement while it is still inside the set.
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SaveState();
    for (int index = GetPaletteCount() - 1; index >= 0; --index)
        RemovePalette(index);
    if (m_frame) {
        if (contora::Pointers().content_frame == m_frame)
            contora::Pointers().content_frame = nullptr;
        delete m_frame;
        m_frame = nullptr;
    }
    VCTSetState(0);
    CNwUiPaletteSet::OnDestroy();
}

BOOL CVrCtContentBar::OnHelpInfo(HELPINFO* info) {
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    // F1 alone: Shift+F1 and the other combinations are the host's to interpret.
    if (down(VK_F1) && !down(VK_MENU) && !down(VK_SHIFT) && !down(VK_CONTROL)) {
        vredHelp(nullptr, kHelpTopic, 0);
        return TRUE;
    }
    return CNwUiPaletteSet::OnHelpInfo(info);
}
