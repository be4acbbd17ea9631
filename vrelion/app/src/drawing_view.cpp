/*
 * Draws the current document's model space through an offscreen bitmap, and lets the wheel zoom
 * and the middle button pan. Two transforms are chained: the renderer's fit of the drawing to the
 * window, then m_view, which holds the user's zoom and pan in client pixels. OnDraw applies this
 * chain and ClientToWorld inverts it, so both must use the same size, margin and order. The mouse
 * handlers change only m_view and invalidate. Keys go to the command line bar first, if there is
 * one.
 */
#include "drawing_view.h"

#include <algorithm>
#include <cmath>

#include "command_line_bar.h"
#include "drawing/renderer.h"
#include "vrelion/ap_document.h"
#include "win/bitmap.h"
#include "win/surface_dc.h"

namespace vrelion::app {

namespace {

constexpr double kWheelZoomStep = 1.25;  // per notch
// Both limits apply to m_view's scale, so they are relative to the fitted size: 1 is the drawing
// as fitted to the window.
constexpr double kMinZoom = 1.0 / 64;
constexpr double kMaxZoom = 4096;
constexpr COLORREF kNoDrawingText = RGB(0x9A, 0xA4, 0xB0);
constexpr double kMargin = 16;  // around the drawing's extents, in pixels

COLORREF ToColorRef(uint32_t rgb) {
    // The input has red in the high byte and a COLORREF has it in the low one, so 0x112233 becomes
    // 0x332211.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A 32-bit top-down DIB section selected into a memory DC, whose pixels cairo draws on.
class OffscreenBitmap {
public:
    OffscreenBitmap(HDC reference, int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc = CreateCompatibleDC(reference);
        if (m_bitmap && m_dc) {
            // m_old doubles as the success flag: it stays null unless both bitmap and DC were made
            // and the selection worked, and surface() then returns null.
            m_old = SelectObject(m_dc, m_bitmap);
        }
    }
    ~OffscreenBitmap() {
        if (m_dc) {
            if (m_old) {
                // A bitmap should not be deleted while selected into a DC, so the old one goes
                // back first, then the DC goes, then the bitmap.
                SelectObject(m_dc, m_old);
            }
            DeleteDC(m_dc);
        }
        if (m_bitmap) {
            DeleteObject(m_bitmap);
        }
    }
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    HDC dc() const { return m_dc; }
    cairo_surface_t* surface() const { return m_old ? gdi::GetDCSurface(m_dc) : nullptr; }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CDrawingView, CView)

CONTORA_BEGIN_MESSAGE_MAP(CDrawingView, CView)
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_ON_WM_MBUTTONDOWN()
CONTORA_ON_WM_MBUTTONUP()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_CHAR()
CONTORA_END_MESSAGE_MAP()

CDrawingView::CDrawingView() {
    // Identity shows the plain fit. The matrix needs a valid start because OnMouseWheel divides by
    // its scale.
    cairo_matrix_init_identity(&m_view);
}

void CDrawingView::ResetView() {
    cairo_matrix_init_identity(&m_view);
    if (m_hWnd) {
        Invalidate();
    }
}

BOOL CDrawingView::OnEraseBkgnd(CDC*) {
    return TRUE;  // OnDraw paints every pixel
}

void CDrawingView::DrawNoDrawing(CDC* dc, const CRect& client) {
    dc->FillSolidRect(client, ToColorRef(drawing::BackgroundColor(drawing::Background::Dark)));
    CFont* old =
        dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kNoDrawingText);
    CRect text(client);
    dc->DrawText(u"No drawing", -1, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}

void CDrawingView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    // A window without area has nothing to show, and a bitmap of zero width or height could not be
    // created for it.
    if (client.IsRectEmpty()) {
        return;
    }
    VrApDocManager* documents = vrDocManagerPtr();
    VrApDocument* document = documents ? documents->curDocument() : nullptr;
    if (!document || !document->database()) {
        DrawNoDrawing(pDC, client);
        return;
    }
    OffscreenBitmap offscreen(pDC->GetSafeHdc(), client.Width(), client.Height());
    cairo_surface_t* surface = offscreen.surface();
    if (!surface) {
        DrawNoDrawing(pDC, client);
        return;
    }
    cairo_t* cr = cairo_create(surface);
    const uint32_t background = drawing::BackgroundColor(drawing::Background::Dark);
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0,
                         ((background >> 8) & 0xFF) / 255.0, (background & 0xFF) / 255.0);
    cairo_paint(cr);
    // The renderer's fit is applied to points before this matrix, so zoom and pan act on the
    // already fitted picture.
    cairo_set_matrix(cr, &m_view);
    drawing::RenderOptions options;
    options.width = client.Width();
    options.height = client.Height();
    options.margin = kMargin;
    options.background = drawing::Background::Dark;
    // The whole bitmap was painted above, before m_view was set. A rectangle filled under m_view
    // would shrink and shift with the drawing and leave edges bare.
    options.fill_background = false;
    drawing::RenderModelSpace(cr, document->database()->drawing(), options);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so it has to finish writing the pixels before BitBlt reads
    // them.
    cairo_surface_flush(surface);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), CDC::FromHandle(offscreen.dc()), 0, 0,
                SRCCOPY);
}

bool CDrawingView::ClientToWorld(POINT client, double world[3]) const {
    CRect rect;
    GetClientRect(rect);
    // The right and bottom edges count as outside. On every false return, world is left untouched.
    if (!rect.PtInRect(client)) {
        return false;
    }
    VrApDocManager* documents = vrDocManagerPtr();
    VrApDocument* document = documents ? documents->curDocument() : nullptr;
    if (!document || !document->database()) {
        return false;
    }
    // The renderer's own fit (an empty drawing's default window when nothing is drawn), then
    // zoom and pan; AppApplication.DroppedPointsMapToWhatTheViewDraws holds this to what is
    // drawn.
    drawing::RenderOptions options;
    options.width = rect.Width();
    options.height = rect.Height();
    options.margin = kMargin;
    const std::optional<drawing::Transform> fit = drawing::FitTransform(
        drawing::ModelSpaceViewExtents(document->database()->drawing()), options);
    if (!fit) {
        return false;
    }
    cairo_matrix_t to_client;
    cairo_matrix_init(&to_client, fit->a, fit->b, fit->c, fit->d, fit->e, fit->f);
    // Cairo applies the first factor first, so this is fit, then view. With a fit of x' = 2x + 16,
    // y' = -2y + 216 and a view scaled by 1.25 and moved 10 right, world (50, 40) goes to (116,
    // 136) and then to client (155, 170); the inverse leads back.
    cairo_matrix_multiply(&to_client, &to_client, &m_view);
    if (cairo_matrix_invert(&to_client) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    double x = client.x, y = client.y;
    cairo_matrix_transform_point(&to_client, &x, &y);
    world[0] = x;
    world[1] = y;
    world[2] = 0;
    return true;
}

BOOL CDrawingView::OnMouseWheel(UINT, short delta, CPoint point) {
    // Wheel messages carry screen coordinates, while m_view works in client pixels.
    ScreenToClient(&point);
    const double notches = delta / static_cast<double>(WHEEL_DELTA);
    double factor = std::pow(kWheelZoomStep, notches);
    // m_view only ever gets uniform scaling and shifts, so xx is the zoom. The factor is worked
    // out again after clamping: at zoom 4000 one notch asks for 5000, gets 4096, and the factor
    // drops from 1.25 to 1.024. At the limit it is 1, so the picture does not drift.
    const double zoom = std::clamp(m_view.xx * factor, kMinZoom, kMaxZoom);
    factor = zoom / m_view.xx;
    // About the pointer: translate(p) · scale(f) · translate(−p) · view.
    cairo_matrix_t about;
    cairo_matrix_init_translate(&about, point.x, point.y);
    cairo_matrix_scale(&about, factor, factor);
    cairo_matrix_translate(&about, -point.x, -point.y);
    // The point under the pointer stays put. With the pointer at x = 100, x0 = 20 and a factor of
    // 1.25, the new x0 is 1.25 * (20 - 100) + 100 = 0.
    cairo_matrix_multiply(&m_view, &m_view, &about);
    Invalidate();
    return TRUE;
}

void CDrawingView::OnMButtonDown(UINT, CPoint point) {
    m_panning = true;
    m_pan_last = point;
    // With the capture, moves and the button release still arrive here when the pointer leaves the
    // window.
    SetCapture();
}

void CDrawingView::OnMButtonUp(UINT, CPoint) {
    if (m_panning) {
        // Cleared before the release, because ReleaseCapture itself leads to OnCaptureChanged.
        m_panning = false;
        ReleaseCapture();
    }
}

void CDrawingView::OnMouseMove(UINT, CPoint point) {
    if (!m_panning) {
        return;
    }
    // The shift comes after the scaling in m_view, so pixels are added as they are: a move from
    // 100 to 107 adds 7 at any zoom.
    m_view.x0 += point.x - m_pan_last.x;
    m_view.y0 += point.y - m_pan_last.y;
    m_pan_last = point;
    Invalidate();
}

void CDrawingView::OnCaptureChanged(CWnd*) {
    // Another window may take the capture in mid-pan, and the button release would then not come
    // here to end it.
    m_panning = false;
}

void CDrawingView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Lets the user type commands while the view has the focus. Keys the bar refuses, or all keys
    // when no bar is set, get the default handling.
    if (!m_command_line || !m_command_line->HandleKey(ch)) {
        CView::OnKeyDown(ch, repeat, flags);
    }
}

void CDrawingView::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (!m_command_line || !m_command_line->HandleChar(ch)) {
        CView::OnChar(ch, repeat, flags);
    }
}

}  // namespace vrelion::app
