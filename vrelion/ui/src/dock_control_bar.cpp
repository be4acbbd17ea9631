/*
 * Lets a bar sit at the left or right side of a main frame or float in a mini frame of its own,
 * and moves it between the two by call or by mouse. A press on the splitter or title starts a
 * track, mouse moves apply it at once, and EndTrack settles or undoes it. The style bits and
 * m_floatFrame together hold the placement and have to change together. Frame and bar point at
 * each other, so both links are cut before either window is destroyed on purpose.
 */
#include "vrelion/ui/dock_control_bar.h"

#include <algorithm>

#include "base/error.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/keys.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/window_pos.h"

namespace {

// How near the frame's left or right client edge a dropped title bar docks the bar.
constexpr int kDockZone = 32;
// How far the pointer moves before a press on the title bar becomes a drag.
constexpr int kDragThreshold = 4;
// SetDockedWidth adds the splitter width to this limit, so the largest int would overflow there.
constexpr int kUnlimited = 32767;

// Screen position of the current message. Drags use it because the bar moves under the pointer,
// which shifts client coordinates. The casts keep the sign: a low word of 0xFFF6 is x = -10, on a
// monitor left of the primary one.
CPoint MessagePoint() {
    DWORD pos = GetMessagePos();
    return CPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CNwUiDockControlBar, CControlBar)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiDockControlBar, CControlBar)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_SETCURSOR()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_LBUTTONDBLCLK()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_WINDOWPOSCHANGING()
CONTORA_END_MESSAGE_MAP()

CNwUiDockControlBar::CNwUiDockControlBar() = default;

// Called from a destructor, DestroyWindow is this class's version, even for a derived bar.
CNwUiDockControlBar::~CNwUiDockControlBar() {
    if (m_hWnd) {
        DestroyWindow();
    }
}

BOOL CNwUiDockControlBar::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CControlBar::PreCreateWindow(cs)) {
        return FALSE;
    }
    cs.style |= WS_CLIPCHILDREN;
    // Floating is a state of the bar, not a creation style.
    m_dwStyle &= ~CBRS_FLOATING;
    return TRUE;
}

void CNwUiDockControlBar::PostNcDestroy() {
    m_floatFrame = nullptr;
    CControlBar::PostNcDestroy();
}

int CNwUiDockControlBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CControlBar::OnCreate(lpcs) == -1) {
        return -1;
    }
    CFrameWnd* frame = GetParentFrame();
    // Remembered now, because once the bar floats its parent is the mini frame and no longer leads
    // here. A bar created without a parent frame gets null and can then neither dock nor float.
    m_mainFrame = frame ? frame->GetSafeHwnd() : nullptr;
    return 0;
}

void CNwUiDockControlBar::OnDestroy() {
    if (m_track != Track::kNone) {
        // Cleared before the release: losing the capture calls OnCaptureChanged, which would
        // otherwise cancel the drag and try to put a dying bar back in place.
        m_track = Track::kNone;
        ReleaseCapture();
    }
    if (m_floatFrame) {
        // Destroyed by itself while floating: the empty mini frame closes after this.
        m_floatFrame->m_bar = nullptr;
        // Posted, not sent, because closing the frame now would destroy this window a second time
        // from within its own destruction.
        m_floatFrame->PostMessage(WM_CLOSE);
        m_floatFrame = nullptr;
    }
    CControlBar::OnDestroy();
}

// A floating bar goes down with its mini frame, being its child. The links are cut first, so that
// OnDestroy finds no frame and posts no close to one already being destroyed.
BOOL CNwUiDockControlBar::DestroyWindow() {
    if (CNwUiMiniDockFrame* frame = m_floatFrame) {
        // The rectangle of a collapsed frame is not recorded; the last one kept stays in place.
        if (!IsSizingCollapsed()) {
            frame->GetWindowRect(&m_floatingRect);
        }
        m_floatFrame = nullptr;
        frame->m_bar = nullptr;
        return frame->DestroyWindow();
    }
    return CControlBar::DestroyWindow();
}

// Zero stands for not docked, whether the bar floats or has no side yet. The layout, the splitter
// and the drag code rely on that.
DWORD CNwUiDockControlBar::GetDockedSide() const {
    if (IsFloating()) {
        return 0;
    }
    return m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
}

CNwUiMiniDockFrame* CNwUiDockControlBar::GetFloatingFrame() const {
    return IsFloating() ? m_floatFrame : nullptr;
}

// The stored width includes the splitter, so both limits are raised by kSplitterWidth. With limits
// of 100 and 300, a request for 50 becomes 100 plus the splitter. The inner max keeps the upper
// limit from dropping under the lower one, which std::clamp requires.
void CNwUiDockControlBar::SetDockedWidth(int width) {
    CSize min = EffectiveMinimumSize();
    CSize max = EffectiveMaximumSize();
    m_dockedWidth =
        std::clamp(width, static_cast<int>(min.cx) + kSplitterWidth,
                   std::max(static_cast<int>(max.cx), static_cast<int>(min.cx)) + kSplitterWidth);
    // While the bar floats, the width is only stored and takes effect when it next docks.
    if (m_hWnd && GetDockedSide()) {
        RecalcMainFrame();
    }
}

void CNwUiDockControlBar::GetMinimumSize(CSize& size) {
    size = CSize(0, 0);
}

void CNwUiDockControlBar::GetMaximumSize(CSize& size) {
    size = CSize(kUnlimited, kUnlimited);
}

void CNwUiDockControlBar::GetFloatingMinSize(CSize& size) {
    GetMinimumSize(size);
}

CSize CNwUiDockControlBar::EffectiveMinimumSize() {
    CSize min;
    GetMinimumSize(min);
    return CSize(std::max(0, static_cast<int>(min.cx)), std::max(0, static_cast<int>(min.cy)));
}

// The minimum wins over a smaller maximum: 200 and 150 give 200 for both.
CSize CNwUiDockControlBar::EffectiveMaximumSize() {
    CSize min = EffectiveMinimumSize();
    CSize max;
    GetMaximumSize(max);
    return CSize(std::max(min.cx, max.cx), std::max(min.cy, max.cy));
}

// A floating bar takes no room in the main frame, hence the zero size. Docked, it takes the stored
// width.
CSize CNwUiDockControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating() || bHorz || !GetDockedSide()) {
        return CSize(0, 0);
    }
    return CSize(m_dockedWidth, bStretch ? kControlBarStretchLength : 0);
}

CFrameWnd* CNwUiDockControlBar::GetMainFrame() const {
    if (!m_mainFrame || !::IsWindow(m_mainFrame)) {
        return nullptr;
    }
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_mainFrame));
}

void CNwUiDockControlBar::RecalcMainFrame() {
    if (CFrameWnd* main = GetMainFrame()) {
        main->RecalcLayout();
    }
}

// Docks the bar or switches it to the other side. Bad arguments are refused before
// OnPlacementChanging, so a refused call changes nothing and notifies nobody.
BOOL CNwUiDockControlBar::DockControlBar(DWORD side) {
    if ((side != CBRS_ALIGN_LEFT && side != CBRS_ALIGN_RIGHT) || !(m_dwDockStyle & side) ||
        !m_hWnd || !GetMainFrame()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    OnPlacementChanging();
    CNwUiMiniDockFrame* frame = m_floatFrame;
    if (frame) {
        // Kept so that a later tear-off can bring back the floating size.
        frame->GetWindowRect(&m_floatingRect);
        m_floatFrame = nullptr;
        frame->m_bar = nullptr;
    }
    bool visible = (GetStyle() & WS_VISIBLE) != 0;
    // The bar has to leave the mini frame before that frame is destroyed below, or it would be
    // destroyed as its child.
    if (GetParent() != GetMainFrame()) {
        SetParent(GetMainFrame());
    }
    m_dwStyle = (m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | side;
    if (frame) {
        frame->DestroyWindow();
    }
    if (visible) {
        ShowWindow(SW_SHOWNA);
    }
    RecalcMainFrame();
    OnDockStateChanged();
    return TRUE;
}

// Floats a docked bar in a new mini frame, or just moves the frame of one already floating. Needs
// a live main frame and a rectangle that is not empty.
BOOL CNwUiDockControlBar::FloatControlBar(const CRect& window_rect) {
    CFrameWnd* main = GetMainFrame();
    if (!m_hWnd || !main || window_rect.IsRectEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    OnPlacementChanging();
    if (!m_floatFrame) {
        auto* frame = new CNwUiMiniDockFrame;
        if (!frame->CreateFor(this, main, window_rect)) {
            return FALSE;  // the frame deleted itself with its failed window
        }
        bool visible = (GetStyle() & WS_VISIBLE) != 0;
        m_floatFrame = frame;
        // Set before the change of parent, so a layout run on the way no longer reserves docked
        // room for the bar.
        m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_FLOATING;
        SetParent(frame);
        frame->RecalcLayout();
        if (visible) {
            frame->ShowWindow(SW_SHOWNA);
        }
        // The main frame takes back the room the bar had.
        RecalcMainFrame();
    }
    // Placing it again applies the sizing bounds through WM_GETMINMAXINFO.
    m_floatFrame->SetWindowPos(nullptr, window_rect.left, window_rect.top, window_rect.Width(),
                               window_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Read back, since the sizing bounds may have changed the size asked for.
    m_floatFrame->GetWindowRect(&m_floatingRect);
    OnDockStateChanged();
    return TRUE;
}

BOOL CNwUiDockControlBar::RestoreControlBar(int dock_bar_id, const RECT& rect) {
    CRect place(rect);
    if (place.IsRectEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (dock_bar_id) {
        case static_cast<int>(AFX_IDW_DOCKBAR_LEFT):
        case static_cast<int>(AFX_IDW_DOCKBAR_RIGHT):
            // Set before docking, so the layout run by DockControlBar already uses it. Of the
            // rectangle, a docked bar uses just the width, clamped to its limits.
            SetDockedWidth(place.Width());
            return DockControlBar(dock_bar_id == static_cast<int>(AFX_IDW_DOCKBAR_LEFT)
                                      ? CBRS_ALIGN_LEFT
                                      : CBRS_ALIGN_RIGHT);
        case -1:
        case static_cast<int>(AFX_IDW_DOCKBAR_FLOAT):
            return FloatControlBar(place);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

void CNwUiDockControlBar::OnDockStateChanged() {}

void CNwUiDockControlBar::OnPlacementChanging() {}

// The strip lies on the edge facing the middle of the frame. When the bar is not docked the
// rectangle is empty and contains no point, so no press or cursor check can hit it.
CRect CNwUiDockControlBar::SplitterRect() const {
    CRect client;
    GetClientRect(&client);
    switch (GetDockedSide()) {
        case CBRS_ALIGN_LEFT:
            return CRect(client.right - kSplitterWidth, client.top, client.right, client.bottom);
        case CBRS_ALIGN_RIGHT:
            return CRect(client.left, client.top, client.left + kSplitterWidth, client.bottom);
        default:
            return CRect();
    }
}

BOOL CNwUiDockControlBar::OnSetCursor(CWnd* wnd, UINT hit_test, UINT message) {
    if (hit_test == HTCLIENT && m_track == Track::kNone) {
        // The message carries no position, so the pointer is asked for directly.
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        if (SplitterRect().PtInRect(point)) {
            ::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(wnd, hit_test, message);
}

void CNwUiDockControlBar::OnLButtonDown(UINT flags, CPoint point) {
    if (SplitterRect().PtInRect(point)) {
        m_track = Track::kSplitter;
        m_trackStart = MessagePoint();
        m_trackStartWidth = m_dockedWidth;
        m_trackMoved = false;
        // The focus too, so that Escape reaches the bar.
        m_focusBeforeTrack = ::GetFocus();
        SetCapture();
        SetFocus();
        return;
    }
    CControlBar::OnLButtonDown(flags, point);
}

// The second of two quick presses arrives as a double click; treated as a press, it can start a
// splitter drag too.
void CNwUiDockControlBar::OnLButtonDblClk(UINT flags, CPoint point) {
    if (SplitterRect().PtInRect(point)) {
        OnLButtonDown(flags, point);
        return;
    }
    CControlBar::OnLButtonDblClk(flags, point);
}

// Notes where the bar or its frame stood and on which side, so that EndTrack can undo the drag. A
// start side of zero means the drag began while floating.
void CNwUiDockControlBar::BeginTitleDrag(CPoint screen_press) {
    m_track = Track::kTitle;
    m_trackStart = screen_press;
    m_trackMoved = false;
    m_trackStartSide = GetDockedSide();
    if (m_floatFrame) {
        m_floatFrame->GetWindowRect(&m_trackStartRect);
    } else {
        GetWindowRect(&m_trackStartRect);
    }
    m_focusBeforeTrack = ::GetFocus();
    SetCapture();
    SetFocus();
}

void CNwUiDockControlBar::OnMouseMove(UINT flags, CPoint point) {
    if (m_track == Track::kNone) {
        CControlBar::OnMouseMove(flags, point);
        return;
    }
    CPoint screen = MessagePoint();
    CSize delta = screen - m_trackStart;
    // A move of 3 by 3 pixels still counts as a click, 4 in either direction starts the drag. Once
    // started, the threshold no longer applies, so the bar can be dragged back to its start.
    if (!m_trackMoved && std::abs(delta.cx) < kDragThreshold &&
        std::abs(delta.cy) < kDragThreshold) {
        return;
    }
    m_trackMoved = true;
    if (m_track == Track::kSplitter) {
        // The inner edge follows the pointer: right of a left bar, left of a right bar.
        int change = GetDockedSide() == CBRS_ALIGN_LEFT ? delta.cx : -delta.cx;
        // Counted from the width at the press, so clamped moves do not add up. A right bar of 200
        // with the pointer 30 to the left gets -(-30) = 30 more, 230.
        SetDockedWidth(m_trackStartWidth + change);
    } else if (m_floatFrame) {
        m_floatFrame->SetWindowPos(nullptr, m_trackStartRect.left + delta.cx,
                                   m_trackStartRect.top + delta.cy, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (DropSide(screen) != GetDockedSide()) {
        // Out of its docking zone a docked bar comes off and follows the pointer.
        m_tearingOff = true;
        // Changing the parent can take the capture away. The flag keeps OnCaptureChanged from
        // treating that as a cancelled drag.
        BOOL floated = FloatControlBar(TornOffRect(delta));
        m_tearingOff = false;
        if (floated) {
            // The new parent may have taken the capture or the focus on the way.
            if (GetCapture() != this) {
                SetCapture();
            }
            if (::GetFocus() != m_hWnd) {
                SetFocus();
            }
        }
    }
}

CRect CNwUiDockControlBar::TornOffRect(CSize delta) const {
    // As large as it last floated, else as large as it is docked.
    CSize size = m_floatingRect.IsRectEmpty()
                     ? CSize(m_trackStartRect.Width(), m_trackStartRect.Height())
                     : m_floatingRect.Size();
    // The corner moves as far as the pointer did: from (100, 50) by (40, 10) to (140, 60).
    return CRect(m_trackStartRect.TopLeft() + delta, size);
}

void CNwUiDockControlBar::OnLButtonUp(UINT flags, CPoint point) {
    if (m_track == Track::kNone) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    EndTrack(true, MessagePoint());
}

void CNwUiDockControlBar::OnCaptureChanged(CWnd* wnd) {
    // Losing the capture to another window cancels the drag. EndTrack clears m_track before it
    // releases the capture, so its own release does not come back through here.
    if (m_track != Track::kNone && wnd != this && !m_tearingOff) {
        EndTrack(false, CPoint());
    }
    CControlBar::OnCaptureChanged(wnd);
}

void CNwUiDockControlBar::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_ESCAPE && m_track != Track::kNone) {
        EndTrack(false, CPoint());
        return;
    }
    CControlBar::OnKeyDown(key, repeat, flags);
}

// Ends a drag by the button, Escape or a lost capture. With `apply` false the bar returns to where
// the press found it.
void CNwUiDockControlBar::EndTrack(bool apply, CPoint screen) {
    Track track = m_track;
    // First, because releasing the capture calls OnCaptureChanged, which would otherwise end the
    // same track again as cancelled.
    m_track = Track::kNone;
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    // The focus goes back only if the bar still has it and the earlier window still exists.
    if (::GetFocus() == m_hWnd && m_focusBeforeTrack && ::IsWindow(m_focusBeforeTrack)) {
        ::SetFocus(m_focusBeforeTrack);
    }
    m_focusBeforeTrack = nullptr;
    if (!apply) {
        // Cancelled: back to where the press found the bar.
        if (track == Track::kSplitter) {
            SetDockedWidth(m_trackStartWidth);
        } else if (track == Track::kTitle && m_trackStartSide) {
            // Torn off by this drag: back to its side.
            if (GetDockedSide() != m_trackStartSide) {
                DockControlBar(m_trackStartSide);
            }
        } else if (track == Track::kTitle && m_floatFrame) {
            m_floatFrame->SetWindowPos(nullptr, m_trackStartRect.left, m_trackStartRect.top, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    // Splitter moves were applied as they came, and a title press without a drag changes nothing.
    if (track != Track::kTitle || !m_trackMoved) {
        return;
    }
    DWORD side = DropSide(screen);
    if (side) {
        if (side != GetDockedSide()) {
            DockControlBar(side);
        }
        return;
    }
    if (m_floatFrame) {
        // Moves of the floating frame are not recorded one by one; the final place is stored and
        // reported here.
        m_floatFrame->GetWindowRect(&m_floatingRect);
        OnDockStateChanged();
        return;
    }
    // Not torn off on the way (the pointer jumped): it floats where it was dropped.
    FloatControlBar(TornOffRect(screen - m_trackStart));
}

// Side to dock at for a pointer position, or zero outside the client area, away from the edges or
// where docking is not enabled. With a client from x = 100 to 900, the left zone is 100 to 131 and
// the right one 868 to 899. Where the zones overlap in a narrow frame, left wins if it is enabled.
DWORD CNwUiDockControlBar::DropSide(CPoint screen) const {
    CFrameWnd* main = GetMainFrame();
    if (!main) {
        return 0;
    }
    CRect client;
    main->GetClientRect(&client);
    main->ClientToScreen(&client);
    if (!client.PtInRect(screen)) {
        return 0;
    }
    if ((m_dwDockStyle & CBRS_ALIGN_LEFT) && screen.x < client.left + kDockZone) {
        return CBRS_ALIGN_LEFT;
    }
    if ((m_dwDockStyle & CBRS_ALIGN_RIGHT) && screen.x >= client.right - kDockZone) {
        return CBRS_ALIGN_RIGHT;
    }
    return 0;
}

void CNwUiDockControlBar::OnWindowPosChanging(WINDOWPOS* pos) {
    CControlBar::OnWindowPosChanging(pos);
}
