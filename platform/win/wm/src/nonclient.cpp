// The default frame: a border (WS_BORDER), a dialog or sizing frame, the caption bar with its
// text and close box, client and static edges, and the scroll-bar areas.

#include "nonclient.h"
#include "internal.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/gdi_objects.h"
#include "win/rect.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "window_dc.h"

namespace win::detail {
namespace {

// The parts of the frame in window coordinates.
struct FrameLayout {
    RECT window;   // (0, 0, width, height)
    RECT inner;    // inside the outer frame (border, dialog or sizing frame)
    RECT caption;  // empty without a caption
    // Empty unless the window has both a caption and WS_SYSMENU. The hit test and the painting
    // rely on absent parts being empty rectangles.
    RECT close_box;
    RECT vscroll;
    RECT hscroll;
    RECT client;
    int outer = 0;
};

FrameLayout Layout(const Window* w) {
    FrameLayout f;
    f.window = RECT{0, 0, w->window_rect.right - w->window_rect.left,
                    w->window_rect.bottom - w->window_rect.top};
    DWORD edges = w->ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    // The edge styles are masked out so that this is the outer frame alone; client and static
    // edges are drawn inside `inner`, below the caption.
    f.outer = FrameWidth(w->style, w->ex_style & ~edges);
    f.inner = f.window;
    InflateRect(&f.inner, -f.outer, -f.outer);
    int caption = CaptionHeight(w->style, w->ex_style);
    f.caption = RECT{f.inner.left, f.inner.top, f.inner.right, f.inner.top + caption};
    if (caption > 0 && (w->style & WS_SYSMENU)) {
        // Leaves a margin of 2 above, below and to the right: a caption 18 high gives a 14 by 14
        // box that starts 16 from the caption's right end.
        int size = caption - 4;
        f.close_box = RECT{f.caption.right - size - 2, f.caption.top + 2, f.caption.right - 2,
                           f.caption.top + 2 + size};
    }
    f.client = w->client_rect;
    // Both rectangles are in the same coordinates, so subtracting the window's origin gives window
    // coordinates.
    OffsetRect(&f.client, -w->window_rect.left, -w->window_rect.top);
    if (w->style & WS_VSCROLL) {
        // The bars lie just outside the client rectangle, along its right and bottom edges. Each
        // ends where the client area ends, which leaves a square between them when both are
        // present.
        f.vscroll = RECT{f.client.right, f.client.top,
                         f.client.right + GetSystemMetrics(SM_CXVSCROLL), f.client.bottom};
    }
    if (w->style & WS_HSCROLL) {
        f.hscroll = RECT{f.client.left, f.client.bottom, f.client.right,
                         f.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    return f;
}

}  // namespace

HWND& NonClientPressed() {
    static HWND pressed = nullptr;
    return pressed;
}

LRESULT NonClientHitTest(Window* w, POINT screen) {
    RECT rect = WindowRectOnScreen(w);
    if (!PtInRect(&rect, screen)) {
        return HTNOWHERE;
    }
    POINT pt{screen.x - rect.left, screen.y - rect.top};
    FrameLayout f = Layout(w);
    if (PtInRect(&f.client, pt)) {
        return HTCLIENT;
    }
    if (!PtInRect(&f.inner, pt)) {
        if (!(w->style & WS_THICKFRAME)) {
            return HTBORDER;
        }
        // The corner zones reach one caption height from the window's own corners, since `inner`
        // is inset by `outer`: with a caption metric of 19 and a frame of 4, `left` means x < 4 +
        // 19 - 4 = 19.
        int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = pt.x < f.inner.left + corner - f.outer;
        bool right = pt.x >= f.inner.right - corner + f.outer;
        bool top = pt.y < f.inner.top + corner - f.outer;
        bool bottom = pt.y >= f.inner.bottom - corner + f.outer;
        // In a window 200 wide with that metric, a point in the top frame is HTTOPLEFT at x = 10,
        // HTTOP at 100 and HTTOPRIGHT from 181 on.
        if (pt.y < f.inner.top) {
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        }
        if (pt.y >= f.inner.bottom) {
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        }
        if (pt.x < f.inner.left) {
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        }
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // Must come before the caption test, because the box lies inside the caption.
    if (PtInRect(&f.close_box, pt)) {
        return HTCLOSE;
    }
    if (PtInRect(&f.caption, pt)) {
        return HTCAPTION;
    }
    if (PtInRect(&f.vscroll, pt)) {
        return HTVSCROLL;
    }
    if (PtInRect(&f.hscroll, pt)) {
        return HTHSCROLL;
    }
    // What remains is the client or static edge and the square between two scroll bars.
    return HTBORDER;
}

LRESULT PaintNonClient(Window* w) {
    // Equal rectangles mean the window has no frame, so no device context is needed.
    if (w->client_rect == w->window_rect) {
        return 0;
    }
    WindowDCRequest request;
    request.whole_window = true;
    request.exclude_client = true;
    HDC hdc = MakeWindowDC(w, request);
    if (!hdc) {
        return 0;
    }
    FrameLayout f = Layout(w);
    RECT r = f.window;
    // WS_CAPTION includes WS_DLGFRAME, so captioned windows take this branch. The fill covers the
    // whole frame and the parts below are drawn over it, so it has to come first.
    if (w->style & WS_THICKFRAME || (w->style & WS_DLGFRAME) ||
        (w->ex_style & WS_EX_DLGMODALFRAME)) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    } else if (w->style & WS_BORDER) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!IsRectEmpty(&f.caption)) {
        // Compares the top-level window, so a captioned child looks active whenever the window
        // that holds it is.
        bool active = TopLevelOf(w) == ActiveWindow();
        FillRect(hdc, &f.caption,
                 GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT text = f.caption;
        text.left += 4;
        if (!IsRectEmpty(&f.close_box)) {
            text.right = f.close_box.left - 2;
        }
        HGDIOBJ old_font = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX draws an ampersand in the title as it is instead of underlining the next
        // letter.
        DrawTextW(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(hdc, old_font);
        if (!IsRectEmpty(&f.close_box)) {
            RECT box = f.close_box;
            DrawFrameControl(hdc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        }
    }
    if (w->ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        RECT edge = f.inner;
        // Without a caption its rectangle has no height and its bottom equals the inner top, so
        // this line then changes nothing.
        edge.top = f.caption.bottom;
        // When both edge styles are set, the client edge wins.
        DrawEdge(hdc, &edge, (w->ex_style & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER,
                 BF_RECT);
    }
    for (const RECT* bar : {&f.vscroll, &f.hscroll}) {
        if (!IsRectEmpty(bar)) {
            FillRect(hdc, bar, GetSysColorBrush(COLOR_SCROLLBAR));
        }
    }
    // Fills the square that neither bar covers, taking its columns from the vertical bar and its
    // rows from the horizontal one.
    if (!IsRectEmpty(&f.vscroll) && !IsRectEmpty(&f.hscroll)) {
        RECT corner{f.vscroll.left, f.hscroll.top, f.vscroll.right, f.hscroll.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseWindowDC(w, hdc, nullptr);
    return 0;
}

}  // namespace win::detail
