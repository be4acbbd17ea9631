/*
 * Paints a preview pane from one bitmap that the live panes share. While m_needsCapture is set,
 * OnDraw lets the content view draw on the pane and Capture copies the result into the bitmap;
 * otherwise DrawScaled stretches the bitmap to the pane's height. Sizing and RequestRedraw set the
 * flag and a finished Capture clears it, so a failed one is tried again at the next paint. Two
 * overlays, switched by four window messages, are painted last.
 */
#include "palette/preview.h"

#include "content/content_view.h"
#include "framework/dc.h"
#include "palette/view_frame.h"
#include "palette/view_frame_host.h"
#include "palette/view_frame_undo.h"
#include "vrelion/ap_document.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/window.h"

CONTORA_IMPLEMENT_DYNCREATE(CVrCtPreview, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtPreview, CFormView)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_RBUTTONUP()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_SYSCOLORCHANGE()
CONTORA_ON_MESSAGE(CVrCtPreview::kShowFirstOverlay, OnShowFirstOverlay)
CONTORA_ON_MESSAGE(CVrCtPreview::kHideFirstOverlay, OnHideFirstOverlay)
CONTORA_ON_MESSAGE(CVrCtPreview::kShowSecondOverlay, OnShowSecondOverlay)
CONTORA_ON_MESSAGE(CVrCtPreview::kHideSecondOverlay, OnHideSecondOverlay)
CONTORA_END_MESSAGE_MAP()

namespace {

constexpr int kOverlaySize = 16;
// Measured from the picture's right edge to the overlay's left edge: 24 less the 16 of the overlay
// leaves a margin of 8, the same as on the left.
constexpr int kFirstOverlayRight = 24;
constexpr int kSecondOverlayLeft = 8;
constexpr COLORREF kOverlayTransparent = RGB(255, 255, 255);

// The picture all preview panes share, and its size.
struct CapturedPreview {
    CBitmap picture;
    CSize size;
};

// Shared by the live preview panes; the last pane to go frees the picture, so that nothing of
// it is left for the window system when the module is unloaded or the process ends.
CapturedPreview& Captured() {
    static CapturedPreview captured;
    return captured;
}

int g_livePreviews = 0;

// Whether the host's active document may be read now; without documents nothing is being
// changed, so there is nothing to wait for.
bool ActiveDocumentReady() {
    VrApDocManager* documents = vrDocManagerPtr();
    VrApDocument* document = documents ? documents->mdiActiveDocument() : nullptr;
    // Having no document counts as ready; an open one must be quiescent.
    return !document || document->isQuiescent();
}

}  // namespace

CVrCtPreview::CVrCtPreview() : CFormView(kTemplate), m_closeButton(IVrCtPaneHost::kPreviewToggle) {
    // An overlay that fails to load keeps a null handle, and DrawOverlays then leaves it out.
    m_firstOverlay.LoadBitmap(kFirstOverlayBitmap);
    m_secondOverlay.LoadBitmap(kSecondOverlayBitmap);
    ++g_livePreviews;
}

CVrCtPreview::~CVrCtPreview() {
    if (--g_livePreviews == 0) {
        // The static object itself stays, empty, so a pane created later can capture into it
        // again.
        Captured().picture.DeleteObject();
        Captured().size = CSize();
    }
}

// The handle is only lent: it dies with the next capture or the last pane, and the caller must not
// delete it.
HBITMAP CVrCtPreview::CapturedPicture() {
    return static_cast<HBITMAP>(Captured().picture.GetSafeHandle());
}

CSize CVrCtPreview::CapturedSize() {
    return Captured().size;
}

int CVrCtPreview::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    m_paneGroup = CVrCtViewFrame::FromPane(this);
    if (!m_closeButton.CreateIn(this))
        return -1;
    return 0;
}

void CVrCtPreview::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    m_closeButton.PlaceAt(client.Width());
}

void CVrCtPreview::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    SetScaleToFitSize(CSize(cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    // The picture was taken at the old size, so the next paint captures again instead of
    // stretching it.
    m_needsCapture = 1;
    m_closeButton.PlaceAt(cx);
}

void CVrCtPreview::OnSysColorChange() {
    CRect client;
    GetClientRect(&client);
    m_closeButton.PlaceAt(client.Width());
}

// The flag is set even without a window, so the request is met at the first paint.
void CVrCtPreview::RequestRedraw() {
    m_needsCapture = 1;
    if (GetSafeHwnd())
        Invalidate();
}

BOOL CVrCtPreview::OnEraseBkgnd(CDC* pDC) {
    // A capture takes what the view draws on the window background; a repaint of the scaled
    // picture covers the rest.
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    return TRUE;
}

bool CVrCtPreview::LiesInsideWorkArea() const {
    CRect window;
    GetWindowRect(&window);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Only the bottom edge is compared: with a work area ending at 1040, a pane ending at 1040
    // passes and one ending at 1041 does not.
    return window.bottom <= work.bottom;
}

void CVrCtPreview::OnDraw(CDC* pDC) {
    if (m_needsCapture) {
        // After a failed capture nothing more is painted, not even the overlays, and the flag
        // stays set.
        if (!Capture(pDC))
            return;
    } else {
        DrawScaled(pDC);
    }
    DrawOverlays(pDC);
}

bool CVrCtPreview::Capture(CDC* dc) {
    if (!LiesInsideWorkArea())
        return false;
    // A new picture starts without overlays. They are cleared before the view draws, so one
    // switched on during DrawPreview is kept.
    m_firstOverlayShown = m_secondOverlayShown = 0;
    // While the document is busy the view is not called, and the earlier picture stays as it is.
    if (!ActiveDocumentReady())
        return false;
    if (VrCtContentView* view = m_paneGroup ? m_paneGroup->GetContentView() : nullptr) {
        contora::UndoRecordingOff undo_off;
        view->DrawPreview();
    }
    CapturedPreview& captured = Captured();
    // The old picture and its size go together, before the new bitmap is made. If that fails, the
    // size is 0 and DrawScaled paints nothing.
    captured.picture.DeleteObject();
    captured.size = CSize();
    CRect window;
    GetWindowRect(&window);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc) ||
        !captured.picture.CreateCompatibleBitmap(dc, window.Width(), window.Height()))
        return false;
    CBitmap* old = memory.SelectObject(&captured.picture);
    // The view has drawn straight onto the pane, so its pixels are read back from the window.
    CClientDC pane(this);
    memory.BitBlt(0, 0, window.Width(), window.Height(), &pane, 0, 0, SRCCOPY);
    // The shared bitmap must leave this DC before DrawScaled can select it into another, since a
    // bitmap fits in one DC at a time.
    memory.SelectObject(old);
    m_needsCapture = 0;
    captured.size = window.Size();
    return true;
}

void CVrCtPreview::DrawScaled(CDC* dc) const {
    const CapturedPreview& captured = Captured();
    // Also guards the division by the captured height below.
    if (!captured.picture.GetSafeHandle() || captured.size.cy <= 0)
        return;
    CRect window;
    GetWindowRect(&window);
    const int height = window.Height();
    // The width follows the height to keep the proportions: a 300 x 200 picture in a pane 100 high
    // becomes 300 x 100 / 200 = 150 wide. The product is formed in long long so that it can't
    // overflow an int.
    const int width =
        static_cast<int>(static_cast<long long>(captured.size.cx) * height / captured.size.cy);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    // SelectObject wants a non-const bitmap, but the picture is only read from here.
    CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&captured.picture));
    dc->SetStretchBltMode(HALFTONE);
    dc->StretchBlt(0, 0, width, height, &memory, 0, 0, captured.size.cx, captured.size.cy, SRCCOPY);
    memory.SelectObject(old);
}

void CVrCtPreview::DrawOverlays(CDC* dc) {
    // Positions follow the captured picture, not the pane. For 200 x 150 the first overlay goes to
    // x 176 and the second to x 8, both at y 134.
    const CSize size = Captured().size;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    auto draw = [&](CBitmap& bitmap, int x) {
        if (!bitmap.GetSafeHandle())
            return;
        CBitmap* old = memory.SelectObject(&bitmap);
        // White pixels of the overlay are skipped, so the picture shows through them.
        dc->TransparentBlt(x, size.cy - kOverlaySize, kOverlaySize, kOverlaySize, &memory, 0, 0,
                           kOverlaySize, kOverlaySize, kOverlayTransparent);
        memory.SelectObject(old);
    };
    if (m_firstOverlayShown)
        draw(m_firstOverlay, size.cx - kFirstOverlayRight);
    if (m_secondOverlayShown)
        draw(m_secondOverlay, kSecondOverlayLeft);
}

// Repaints without asking for a capture, so a picture already taken is reused and the view is not
// called again.
void CVrCtPreview::SetOverlay(BYTE& flag, bool shown) {
    flag = shown ? 1 : 0;
    Invalidate();
}

LRESULT CVrCtPreview::OnShowFirstOverlay(WPARAM, LPARAM) {
    SetOverlay(m_firstOverlayShown, true);
    return 0;
}

LRESULT CVrCtPreview::OnHideFirstOverlay(WPARAM, LPARAM) {
    SetOverlay(m_firstOverlayShown, false);
    return 0;
}

LRESULT CVrCtPreview::OnShowSecondOverlay(WPARAM, LPARAM) {
    SetOverlay(m_secondOverlayShown, true);
    return 0;
}

LRESULT CVrCtPreview::OnHideSecondOverlay(WPARAM, LPARAM) {
    SetOverlay(m_secondOverlayShown, false);
    return 0;
}

void CVrCtPreview::OnRButtonUp(UINT, CPoint pt) {
    if (VrCtContentView* view = m_paneGroup ? m_paneGroup->GetContentView() : nullptr)
        view->OnPreviewRightButtonUp(pt.x, pt.y);
    // The message still gets its default handling, whether or not a view was told.
    Default();
}

void CVrCtPreview::OnLButtonDown(UINT, CPoint) {
    if (m_paneGroup) {
        // The focus goes to the group's parent, not to the preview.
        if (CWnd* host = m_paneGroup->GetParent())
            host->SetFocus();
    }
    Default();
}
