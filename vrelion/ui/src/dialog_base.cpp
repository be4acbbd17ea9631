/*
 * Runs dialogs from a private copy of their template, so that the style can be changed before the
 * window exists, and keeps the controls in step with the dialog's size. PrepareTemplate supplies
 * that copy to DoModal and Create; OnInitDialog then records the client size and the children's
 * rectangles, and later layouts start from those records, not from the current places. The sizing
 * drag and context help both depend on the mouse capture, so losing it ends either. The window
 * size is saved under the dialog's name on destruction and restored by the next OnInitDialog.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "controls/dialog.h"
#include "dialog_layout.h"
#include "dialog_size_grip.h"
#include "dialog_size_store.h"
#include "framework/module_state.h"
#include "vrelion/db_host_services.h"
#include "vrelion/ed_functions.h"
#include "vrelion/resbuf.h"
#include "vrelion/ui/dialog.h"
#include "win/resource.h"
#include "win/sys_metrics.h"

CONTORA_IMPLEMENT_DYNAMIC(CNwUiBaseDialog, CDialog)
CONTORA_IMPLEMENT_DYNAMIC(CNwUiDialog, CNwUiBaseDialog)
CONTORA_IMPLEMENT_DYNAMIC(CVrUiDialog, CNwUiDialog)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiBaseDialog, CDialog)
CONTORA_ON_WM_GETMINMAXINFO()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_HELPINFO()
CONTORA_ON_WM_NCLBUTTONDOWN()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_SYSCOMMAND()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_RBUTTONDOWN()
CONTORA_ON_COMMAND(IDHELP, OnHelpCommand)
CONTORA_END_MESSAGE_MAP()

namespace {

// Ids that several controls may share: -1 is the usual id of static texts and can read back as
// 0xFFFF after passing through a 16-bit field. Neither a resize rule nor a help topic may hang on
// them.
bool IsControlId(int id) {
    return id != 0 && id != -1 && id != 0xFFFF;
}

bool IsDialogWindow(HWND window) {
    WCHAR name[16];
    return ::GetClassNameW(window, name, 16) > 0 && std::u16string_view(name) == WC_DIALOG;
}

// The control of `dialog` that a window asking for help stands for. A window inside a control,
// such as an editable combo box's edit (id 1001 in every combo box), stands for that control,
// which is what the user sees; a window in a child dialog (a tab page) is that page's own item.
HWND HelpItemOf(HWND dialog, HWND window) {
    HWND item = window;
    // Climbs until the next parent is the dialog, a page or a window outside the dialog. The
    // IsChild test matters when window is the dialog itself: its parent is no child of it, so the
    // window comes back unchanged.
    for (HWND parent = ::GetParent(item);
         parent && parent != dialog && ::IsChild(dialog, parent) && !IsDialogWindow(parent);
         parent = ::GetParent(item)) {
        item = parent;
    }
    return item;
}

RECT ChildRectInClient(HWND dialog, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(dialog, &corners[0]);
    ::ScreenToClient(dialog, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// A corner satisfies one horizontal and one vertical test, so HTBOTTOMLEFT moves the left and the
// bottom edge in the same drag.
bool MovesLeftEdge(LRESULT hit) {
    return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
}
bool MovesRightEdge(LRESULT hit) {
    return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
}
bool MovesTopEdge(LRESULT hit) {
    return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
}
bool MovesBottomEdge(LRESULT hit) {
    return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
}

}  // namespace

CNwUiBaseDialog::CNwUiBaseDialog(UINT template_id, CWnd* parent, HINSTANCE resources)
    : CDialog(template_id, parent), m_template_id(template_id), m_resources(resources) {}

CNwUiBaseDialog::~CNwUiBaseDialog() = default;

// The name becomes a single component of the registry key in SizeRegistryKey, where a backslash
// would open a further level. A refused name leaves the old one in place; null clears it, and with
// it the remembering of the size.
BOOL CNwUiBaseDialog::SetDialogName(LPCWSTR name) {
    std::u16string text = name ? name : u"";
    if (text.find(u'\\') != std::u16string::npos) {
        return FALSE;
    }
    m_dialog_name = std::move(text);
    return TRUE;
}

void CNwUiBaseDialog::SetContextHelpPrefix(LPCWSTR prefix) {
    m_help_prefix = prefix ? prefix : u"";
}

void CNwUiBaseDialog::SetDialogHelpTag(LPCWSTR tag) {
    m_help_tag = tag ? tag : u"";
}

// Rules are kept by control id, so they can be set before the window exists; LayoutControls then
// returns at once. With the dialog open the new rule takes effect immediately. Shares that are
// refused leave an earlier rule untouched.
BOOL CNwUiBaseDialog::SetControlProperty(int id, int move_x, int move_y, int grow_x, int grow_y) {
    const std::optional<win::ResizeRule> rule =
        vrui::RuleFromShares(move_x, move_y, grow_x, grow_y);
    if (!rule) {
        return FALSE;
    }
    m_properties[id] = *rule;
    LayoutControls();
    return TRUE;
}

void CNwUiBaseDialog::ChangeTemplate(UINT template_id, HINSTANCE fallback_resources) {
    if (template_id) {
        m_template_id = template_id;
        m_lpszTemplateName = MAKEINTRESOURCEW(template_id);
        m_nIDHelp = template_id;
    }
    // The fallback counts only when no resource module has been set yet.
    if (!m_resources) {
        m_resources = fallback_resources;
    }
    // Without this PrepareTemplate would go on returning the copy of the former template. A window
    // that is already open is not affected.
    m_template.reset();
}

HINSTANCE CNwUiBaseDialog::GetResourceModule() const {
    return m_resources ? m_resources
                       : AfxFindResourceHandle(MAKEINTRESOURCEW(m_template_id), RT_DIALOG);
}

void CNwUiBaseDialog::AdjustTemplate(win::DialogTemplate& dialog_template) {
    if (!(dialog_template.style & WS_CHILD)) {
        dialog_template.style |= WS_THICKFRAME;
    }
}

// Loads and adjusts the template on the first call and returns the same copy afterwards; the
// pointer is good until ChangeTemplate drops the copy. A failed load is not remembered, so the
// next call tries again.
const win::DialogTemplate* CNwUiBaseDialog::PrepareTemplate() {
    if (!m_template) {
        const win::DialogTemplate* loaded =
            win::LoadDialogTemplate(GetResourceModule(), static_cast<int>(m_template_id));
        if (!loaded) {
            return nullptr;
        }
        m_template = *loaded;
        AdjustTemplate(*m_template);
        // Read after AdjustTemplate, so that it reflects the style the window will really get.
        m_resizable = !(m_template->style & WS_CHILD);
    }
    return &*m_template;
}

// Returns -1 both when this object already has a window and when the template can't be loaded.
INT_PTR CNwUiBaseDialog::DoModal() {
    const win::DialogTemplate* dialog_template = m_hWnd ? nullptr : PrepareTemplate();
    if (!dialog_template) {
        return -1;
    }
    m_bModal = true;
    m_nModalResult = -1;
    INT_PTR result;
    {
        framework::PendingScope pending(this, framework::PendingKind::kDialog);
        result = ::DialogBoxIndirectParamW(GetResourceModule(), dialog_template, OwnerWindow(),
                                           AfxDlgProc, reinterpret_cast<LPARAM>(this));
    }
    m_bModal = false;
    // A handle left attached here would make the next DoModal or Create refuse to run.
    if (m_hWnd) {
        Detach();
    }
    return result;
}

BOOL CNwUiBaseDialog::Create(CWnd* parent) {
    if (m_hWnd) {
        return FALSE;
    }
    m_pParentWnd = parent;
    const win::DialogTemplate* dialog_template = PrepareTemplate();
    if (!dialog_template) {
        return FALSE;
    }
    m_bModal = false;
    framework::PendingScope pending(this, framework::PendingKind::kDialog);
    return ::CreateDialogIndirectParamW(GetResourceModule(), dialog_template, OwnerWindow(),
                                        AfxDlgProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

// The order matters: the layout is captured before the grip exists, so the grip gets no recorded
// place, and before the remembered size is applied, so the recorded places are those of the
// template size.
BOOL CNwUiBaseDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    CaptureLayout();
    if (m_resizable) {
        CRect window;
        GetWindowRect(&window);
        m_minimum_size = CSize(window.Width(), window.Height());
        // The grip deletes itself when its window goes, so this pointer is only ever cleared, not
        // deleted.
        m_grip = new CNwUiSizeGrip(this);
        if (!m_grip->CreateGrip()) {
            m_grip = nullptr;  // a failed creation deleted it
        }
        RestoreRememberedSize();
    }
    return result;
}

void CNwUiBaseDialog::CaptureLayout() {
    m_places.clear();
    CRect client;
    GetClientRect(&client);
    m_original_client = SIZE{client.Width(), client.Height()};
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        m_places.push_back(ControlPlace{child, ChildRectInClient(m_hWnd, child),
                                        controls::GetDialogItemResizeRule(m_hWnd, child)});
    }
    // Set last: WM_SIZE messages that arrive during creation find it false and move nothing.
    m_layout_captured = true;
}

// A rule from SetControlProperty wins over the template's; with neither, a default rule applies.
// It is looked up at each layout, so a changed property needs no new capture.
win::ResizeRule CNwUiBaseDialog::RuleOf(const ControlPlace& place) const {
    const int id = ::GetDlgCtrlID(place.hwnd);
    if (IsControlId(id)) {
        if (auto found = m_properties.find(id); found != m_properties.end()) {
            return found->second;
        }
    }
    return place.template_rule.value_or(win::ResizeRule{});
}

// The result points into m_places, and a later call may add an entry and move the storage, so use
// it before asking for the next control.
CNwUiBaseDialog::ControlPlace* CNwUiBaseDialog::PlaceOf(HWND control) {
    for (ControlPlace& place : m_places) {
        if (place.hwnd == control) {
            return &place;
        }
    }
    // A control made after OnInitDialog: its template place is where it would have been
    // before the dialog changed size, so that it follows from here on like the others.
    ControlPlace added{control, {}, std::nullopt};
    const win::ResizeRule rule = RuleOf(added);
    // Not recorded, so the control is looked at again in the next layout and a rule set in the
    // meantime is picked up.
    if (rule.IsFixed()) {
        return nullptr;
    }
    CRect client;
    GetClientRect(&client);
    // If the client is 40 wider than at first and the left edge has a share of 100, a control now
    // at 140 is recorded at 100.
    added.original = vrui::OriginalPlace(ChildRectInClient(m_hWnd, control), rule,
                                         client.Width() - m_original_client.cx,
                                         client.Height() - m_original_client.cy);
    m_places.push_back(added);
    return &m_places.back();
}

// Each pass computes from the original rectangles and the total change, so rounding errors do not
// add up over the many small steps of a drag.
void CNwUiBaseDialog::LayoutControls() {
    if (!m_hWnd || !m_layout_captured) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int dx = client.Width() - m_original_client.cx;
    const int dy = client.Height() - m_original_client.cy;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (m_grip && child == m_grip->m_hWnd) {
            continue;
        }
        ControlPlace* place = PlaceOf(child);
        if (!place) {
            continue;
        }
        const win::ResizeRule rule = RuleOf(*place);
        // A recorded control can have a fixed rule too; skipping it leaves alone any place the
        // dialog's own code has given it.
        if (rule.IsFixed()) {
            continue;
        }
        const RECT rect = vrui::FollowResize(place->original, rule, dx, dy);
        ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Only raises the minimum it finds, so a larger one from the base class stands. OnMouseMove sends
// this message as well, which makes the limit hold during the drag.
void CNwUiBaseDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    CDialog::OnGetMinMaxInfo(info);
    if (m_resizable && m_minimum_size.cx > 0) {
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, m_minimum_size.cx);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, m_minimum_size.cy);
    }
}

void CNwUiBaseDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A minimized window has no client area to lay out for; restoring it brings another WM_SIZE.
    if (type == SIZE_MINIMIZED) {
        return;
    }
    LayoutControls();
    if (m_grip) {
        m_grip->Place();
    }
}

// An empty key means that the size is not remembered: the dialog has no name, or there are no host
// services or no profile. A dialog named "Layers" gets the profile's key followed by
// \Dialogs\Layers.
std::u16string CNwUiBaseDialog::SizeRegistryKey() const {
    if (m_dialog_name.empty()) {
        return {};
    }
    VrDbHostApplicationServices* services = vrdbHostApplicationServices();
    const WCHAR* profile = services ? services->getCurrentProfileRegistryKey() : nullptr;
    if (!profile || !*profile) {
        return {};
    }
    return std::u16string(profile) + u"\\Dialogs\\" + m_dialog_name;
}

void CNwUiBaseDialog::RestoreRememberedSize() {
    const std::u16string key = SizeRegistryKey();
    const std::optional<SIZE> remembered =
        key.empty() ? std::nullopt : vrui::ReadRememberedSize(key);
    if (!remembered) {
        return;
    }
    const RECT work = WorkArea();
    // The minimum is applied first and the work area last, so the screen wins if they conflict.
    // With a minimum of 400 and a work area 1920 wide, a remembered 300 becomes 400 and 2500
    // becomes 1920.
    const int width =
        std::min<int>(std::max<int>(remembered->cx, m_minimum_size.cx), work.right - work.left);
    const int height =
        std::min<int>(std::max<int>(remembered->cy, m_minimum_size.cy), work.bottom - work.top);
    CRect window;
    GetWindowRect(&window);
    // Pulls the window back if its new size would cross the right or bottom border: left 1500 with
    // width 600 on a work area ending at 1920 becomes 1320.
    const int left = std::max<int>(work.left, std::min<int>(window.left, work.right - width));
    const int top = std::max<int>(work.top, std::min<int>(window.top, work.bottom - height));
    SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNwUiBaseDialog::SaveSize() {
    const std::u16string key = m_resizable ? SizeRegistryKey() : std::u16string();
    if (key.empty()) {
        return;
    }
    CRect window;
    // While minimized or maximized the window rectangle is not the size the user chose, so the
    // normal one is saved.
    if (IsIconic() || IsZoomed()) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(&placement);
        window = placement.rcNormalPosition;
    } else {
        GetWindowRect(&window);
    }
    // A size the registry refuses is lost; the next run starts at the template size.
    vrui::WriteRememberedSize(key, SIZE{window.Width(), window.Height()});
}

// The size must be read while the window still exists. The grip, a child window, is destroyed
// after this and deletes itself, so its pointer is dropped here; the remaining resets let the
// object create a window again.
void CNwUiBaseDialog::OnDestroy() {
    EndSizing();
    SaveSize();
    CDialog::OnDestroy();
    m_grip = nullptr;
    m_layout_captured = false;
    m_places.clear();
}

// With the prefix "dlg_", control 105 gives "dlg_105". Without a prefix or a usable id the
// dialog's own tag answers, which may be empty.
std::u16string CNwUiBaseDialog::HelpTopicFor(int id) const {
    if (IsControlId(id) && !m_help_prefix.empty()) {
        const std::string digits = std::to_string(id);
        return m_help_prefix + std::u16string(digits.begin(), digits.end());
    }
    return m_help_tag;
}

bool CNwUiBaseDialog::ShowHelpTopic(const std::u16string& topic) {
    return vredHelp(nullptr, topic.c_str(), 0) == RTNORM;
}

BOOL CNwUiBaseDialog::OnHelpInfo(HELPINFO* info) {
    if (!info) {
        return FALSE;
    }
    int id = 0;
    if (info->iContextType == HELPINFO_WINDOW) {
        const auto window = static_cast<HWND>(info->hItemHandle);
        const HWND item = HelpItemOf(m_hWnd, window);
        // For the edit 1001 inside combo box 210, item is the combo box and the id becomes 210.
        id = item == window ? info->iCtrlId : ::GetDlgCtrlID(item);
    }
    // A dialog used as a page can have a control id of its own in its parent; help on its bare
    // surface still means the whole dialog.
    if (info->hItemHandle == m_hWnd) {
        id = 0;
    }
    const std::u16string topic = HelpTopicFor(id);
    if (topic.empty()) {
        return CDialog::OnHelpInfo(info);  // on to the parent or owner
    }
    return ShowHelpTopic(topic) ? TRUE : FALSE;
}

void CNwUiBaseDialog::OnHelpCommand() {
    const std::u16string topic = HelpTopicFor(0);
    if (!topic.empty()) {
        ShowHelpTopic(topic);
    }
}

void CNwUiBaseDialog::OnNcLButtonDown(UINT hit, CPoint point) {
    const auto code = static_cast<LRESULT>(hit);
    // The eight frame hit codes are consecutive from HTLEFT to HTBOTTOMRIGHT, so one range test
    // covers them. A maximized dialog keeps the default handling.
    if (m_resizable && code >= HTLEFT && code <= HTBOTTOMRIGHT && !IsZoomed()) {
        BeginSizing(code, point);
        return;
    }
    CDialog::OnNcLButtonDown(hit, point);
}

void CNwUiBaseDialog::BeginSizing(LRESULT hit, POINT screen) {
    if (!m_resizable || !m_hWnd) {
        return;
    }
    // Pointer and rectangle are kept in screen coordinates, since the client origin itself moves
    // when the left or top edge is dragged.
    SizingDrag drag{hit, screen, {}};
    ::GetWindowRect(m_hWnd, &drag.start_rect);
    m_sizing = drag;
    SetCapture();
}

void CNwUiBaseDialog::EndSizing() {
    if (!m_sizing) {
        return;
    }
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and so runs OnCaptureChanged inside this call.
    m_sizing.reset();
    if (GetCapture() == this) {
        ReleaseCapture();
    }
}

// The sizing drag: each edge that the pressed part of the frame names follows the pointer,
// within the minimum and maximum tracking sizes the dialog answers.
void CNwUiBaseDialog::OnMouseMove(UINT flags, CPoint point) {
    if (!m_sizing) {
        CDialog::OnMouseMove(flags, point);
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    const int dx = screen.x - m_sizing->start.x;
    const int dy = screen.y - m_sizing->start.y;
    MINMAXINFO limits{};
    // Filled in before the message is sent, because OnGetMinMaxInfo compares with the values it
    // finds.
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize =
        POINT{GetSystemMetrics(SM_CXSCREEN) + 12, GetSystemMetrics(SM_CYSCREEN) + 12};
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    auto clamp_extent = [](int extent, LONG low, LONG high) {
        // std::clamp needs low not above high; if the minimum is the larger one, the maximum wins.
        return std::clamp<int>(extent, std::min(low, high), high);
    };
    RECT rect = m_sizing->start_rect;
    const LRESULT hit = m_sizing->hit;
    if (MovesLeftEdge(hit)) {
        // The opposite edge stays put and the clamped extent decides the moving one. For 100 to
        // 500 and dx 50 the width is 350 and left becomes 150; with a minimum of 380, left stops
        // at 120.
        rect.left = rect.right - clamp_extent(rect.right - rect.left - dx, limits.ptMinTrackSize.x,
                                              limits.ptMaxTrackSize.x);
    } else if (MovesRightEdge(hit)) {
        rect.right = rect.left + clamp_extent(rect.right - rect.left + dx, limits.ptMinTrackSize.x,
                                              limits.ptMaxTrackSize.x);
    }
    if (MovesTopEdge(hit)) {
        rect.top = rect.bottom - clamp_extent(rect.bottom - rect.top - dy, limits.ptMinTrackSize.y,
                                              limits.ptMaxTrackSize.y);
    } else if (MovesBottomEdge(hit)) {
        rect.bottom = rect.top + clamp_extent(rect.bottom - rect.top + dy, limits.ptMinTrackSize.y,
                                              limits.ptMaxTrackSize.y);
    }
    // The resulting WM_SIZE lays out the controls and the grip.
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNwUiBaseDialog::OnLButtonUp(UINT flags, CPoint point) {
    if (m_sizing) {
        EndSizing();
        return;
    }
    CDialog::OnLButtonUp(flags, point);
}

// Also reached through EndSizing and EndContextHelp. The capture has already gone, so only the
// state is cleared.
void CNwUiBaseDialog::OnCaptureChanged(CWnd* wnd) {
    m_sizing.reset();
    m_context_help = false;
    CDialog::OnCaptureChanged(wnd);
}

// Context-help mode: the dialog holds the capture until the next click, which asks for the
// help of the control under the pointer (looking into pages), as F1 in that control would.
void CNwUiBaseDialog::OnSysCommand(UINT id, LPARAM lp) {
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing.
    if ((id & 0xFFF0) == SC_CONTEXTHELP) {
        // Must come before the flag is set: releasing the capture runs OnCaptureChanged, which
        // clears m_context_help.
        EndSizing();
        m_context_help = true;
        SetCapture();
        return;
    }
    CDialog::OnSysCommand(id, lp);
}

void CNwUiBaseDialog::EndContextHelp() {
    if (!m_context_help) {
        return;
    }
    m_context_help = false;
    if (GetCapture() == this) {
        ReleaseCapture();
    }
}

void CNwUiBaseDialog::OnLButtonDown(UINT flags, CPoint point) {
    if (!m_context_help) {
        CDialog::OnLButtonDown(flags, point);
        return;
    }
    EndContextHelp();
    HWND target = m_hWnd;
    POINT at = point;
    // Goes down one level per turn, converting the point to each child's coordinates and passing
    // over hidden windows such as inactive pages. A click outside the dialog finds no child, so
    // the dialog itself is the target.
    for (;;) {
        HWND child = ::ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE);
        if (!child || child == target) {
            break;
        }
        ::MapWindowPoints(target, child, &at, 1);
        target = child;
    }
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = target == m_hWnd ? 0 : ::GetDlgCtrlID(target);
    info.hItemHandle = target;
    // Uses point, still in the dialog's coordinates, and not at, which the loop has converted for
    // the target.
    info.MousePos = point;
    ClientToScreen(&info.MousePos);
    ::SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void CNwUiBaseDialog::OnRButtonDown(UINT flags, CPoint point) {
    if (m_context_help) {
        EndContextHelp();
        return;
    }
    CDialog::OnRButtonDown(flags, point);
}

void CNwUiBaseDialog::OnCancel() {
    // Cancelling during context help leaves only that mode; the dialog stays open.
    if (m_context_help) {
        EndContextHelp();
        return;
    }
    CDialog::OnCancel();
}
