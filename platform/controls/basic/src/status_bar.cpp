// The status bar ("msctls_statusbar32"): panes whose right edges SB_SETPARTS gives (-1: to
// the end), or one simple pane (SB_SIMPLE), docked at the bottom of the parent (the top with
// CCS_TOP) over its whole width. It places itself when created and whenever it hears WM_SIZE,
// which is how parents tell it that they changed size; CCS_NORESIZE leaves the placing to the
// parent. Its height is the font's line plus padding (20 pixels with the default font), or
// SB_SETMINHEIGHT's drawing height plus the borders when that is taller. A tab in a pane's
// text centres what follows it, a second tab right-aligns the rest.
//
// Left out: owner-drawn panes (SBT_OWNERDRAW text is drawn as text), pane icons and tips.

#include <algorithm>

#include "control_util.h"
#include "controls/control_paint.h"
#include "controls/status_bar.h"
#include "procs.h"

namespace controls::detail {
namespace {

constexpr int kBorder = 2;  // above and below the panes
// Width kept free at the right end. It matches DrawGrip, whose leftmost dot starts 14 pixels from
// the right edge, and OnNcHitTest uses it as the width of the grip's hit area.
constexpr int kGripSize = 14;
constexpr int kMaxParts = 256;

struct Pane {
    std::u16string text;
    // The SBT_ flags as they arrive in the high byte of wParam, not shifted down, so that
    // OnGetText can hand them back unchanged.
    WORD type = 0;
};

// edges and panes have the same length and at least one entry: they start with one each, and
// OnSetParts changes both together. PaneRect and the window text, which is pane 0, rely on that.
struct StatusState {
    HWND hwnd = nullptr;
    std::vector<int> edges{-1};
    std::vector<Pane> panes{Pane{}};
    // Kept apart from panes, so that switching modes loses neither text.
    Pane simple_pane;
    bool simple = false;
    int min_height = 0;
    HFONT font = nullptr;
    // Set while Place moves the bar. SetWindowPos sends the bar a WM_SIZE of its own, which would
    // otherwise lead back into Place.
    bool placing = false;
};

// With a font line of 14 this gives 14 + 2 + 4 = 20. A minimum height of 30 beats the 16 and gives
// 34.
int BarHeight(const StatusState& s) {
    int text = FontHeight(ControlFont(s.font)) + 2;
    return std::max(text, s.min_height) + 2 * kBorder;
}

bool HasGrip(const StatusState& s) {
    return (Style(s.hwnd) & SBARS_SIZEGRIP) != 0;
}

void Place(StatusState& s) {
    DWORD style = Style(s.hwnd);
    HWND parent = GetParent(s.hwnd);
    if ((style & CCS_NORESIZE) || !parent || s.placing)
        return;
    s.placing = true;
    RECT pr;
    GetClientRect(parent, &pr);
    int height = BarHeight(s);
    // The placement styles are values in the low two bits (CCS_TOP 1, CCS_NOMOVEY 2, CCS_BOTTOM
    // 3), so they are compared, not tested as flags. Everything except CCS_TOP docks at the
    // bottom.
    int y = (style & 3) == CCS_TOP ? pr.top : pr.bottom - height;
    // Keeps the bar's present y, while x, width and height still follow the parent and the font.
    // The window rectangle is in screen coordinates and SetWindowPos wants a child's position in
    // the parent's, hence the mapping.
    if (style & CCS_NOPARENTALIGN) {
        RECT own;
        GetWindowRect(s.hwnd, &own);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
        y = own.top;
    }
    SetWindowPos(s.hwnd, nullptr, pr.left, y, pr.right - pr.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    s.placing = false;
}

// The panes' rectangles in client coordinates.
RECT PaneRect(const StatusState& s, std::size_t index) {
    // Outside simple mode the index must be below edges.size(); callers check it first. In a bar
    // 400 wide with edges 100, 250 and -1, pane 1 spans 100 to 250 and pane 2 spans 250 to 400, or
    // to 386 when there is a grip.
    RECT client = ClientRect(s.hwnd);
    RECT r{client.left, client.top + kBorder, client.right, client.bottom - kBorder};
    if (s.simple)
        return r;
    // A pane starts where the one before it ends. After a pane with edge -1 nothing is left, so
    // the next one starts at the right end and is empty.
    r.left = index == 0 ? 0
                        : std::min<int>(s.edges[index - 1] < 0 ? client.right : s.edges[index - 1],
                                        client.right);
    int edge = s.edges[index];
    r.right = edge < 0 ? client.right : std::min<int>(edge, client.right);
    // Only a pane that runs to the end makes room for the grip; a fixed edge is kept as given. The
    // max stops a very narrow bar from turning the rectangle inside out.
    if (edge < 0 && HasGrip(s))
        r.right = std::max(r.left, static_cast<LONG>(client.right - kGripSize));
    // Edges may come in any order. With 200 followed by 100, the second pane becomes an empty one
    // at 200 instead of having a negative width.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

void DrawPaneText(HDC hdc, const Pane& pane, RECT r) {
    InflateRect(&r, -3, 0);
    std::u16string_view text(pane.text);
    UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (pane.type & SBT_NOTABPARSING) {
        DrawTextW(hdc, pane.text.c_str(), static_cast<int>(pane.text.size()), &r, base);
        return;
    }
    const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::size_t start = 0;
    // "a\tb\tc" gives a at the left, b centred and c at the right. A leading tab makes the first
    // piece empty, so the text starts centred. The third piece takes all that remains, further
    // tabs included.
    for (int piece = 0; piece < 3 && start <= text.size(); ++piece) {
        std::size_t tab = piece < 2 ? text.find(u'\t', start) : std::u16string_view::npos;
        std::u16string_view part = text.substr(
            start, tab == std::u16string_view::npos ? text.size() - start : tab - start);
        if (!part.empty()) {
            // Each piece is laid out across the whole pane, not in a third of it, so long pieces
            // can overlap.
            RECT pr = r;
            DrawTextW(hdc, part.data(), static_cast<int>(part.size()), &pr, base | aligns[piece]);
        }
        if (tab == std::u16string_view::npos)
            break;
        start = tab + 1;
    }
}

void DrawGrip(HDC hdc, const RECT& client) {
    // Six dots in a triangle at the bottom right, in the shadow colour with a highlight.
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col <= row; ++col) {
            // The dots line up on the right: row 0 has one, row 2 has three. In a client area 400
            // wide, the bottom row's dots start at x 386, 390 and 394.
            int x = client.right - 4 - (row - col) * 4 - 2;
            int y = client.bottom - 4 - (2 - row) * 4 - 2;
            RECT hi{x + 1, y + 1, x + 3, y + 3};
            RECT dot{x, y, x + 2, y + 2};
            // The highlight lies one pixel down and right and is drawn first, so the dot covers
            // the part they share.
            FillRect(hdc, &hi, light);
            FillRect(hdc, &dot, shadow);
        }
    }
}

LRESULT OnPaint(StatusState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    RECT client = ClientRect(s.hwnd);
    // WM_ERASEBKGND is answered without drawing, so this fill is what clears old text. It must
    // come before everything else.
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH line =
        CreateSolidBrush(BlendColor(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), 40));
    RECT top_line{client.left, client.top, client.right, client.top + 1};
    FillRect(hdc, &top_line, line);
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    if (s.simple) {
        DrawPaneText(hdc, s.simple_pane, PaneRect(s, 0));
    } else {
        for (std::size_t i = 0; i < s.panes.size(); ++i) {
            RECT r = PaneRect(s, i);
            DrawPaneText(hdc, s.panes[i], r);
            // The separator takes the pane's own last column. The last pane has none, and a pane
            // squeezed to no width is skipped, since its line would fall into its neighbour.
            bool last = i + 1 == s.panes.size();
            if (!last && !(s.panes[i].type & SBT_NOBORDERS) && r.right > r.left) {
                RECT sep{r.right - 1, r.top + 1, r.right, r.bottom - 1};
                FillRect(hdc, &sep, line);
            }
        }
    }
    DeleteObject(line);
    // Drawn last and in both modes. The simple pane is not shortened for the grip, so the dots go
    // over the end of a long text.
    if (HasGrip(s))
        DrawGrip(hdc, client);
    SelectObject(hdc, old_font);
    return 0;
}

// The pane number is the low byte and the flags above it are ignored. The pointer leads into the
// panes vector, so it must not be kept across OnSetParts. Null means there is no such pane.
Pane* PaneAt(StatusState& s, WPARAM wp) {
    std::size_t index = wp & 0xFF;
    if (index == SB_SIMPLEID)
        return &s.simple_pane;
    if (index >= s.panes.size())
        return nullptr;
    return &s.panes[index];
}

// Repaints only if the changed text is on show: the simple text in simple mode, a pane's text
// otherwise. The index is not checked again, so PaneAt must have accepted it first.
void InvalidatePane(StatusState& s, WPARAM wp) {
    std::size_t index = wp & 0xFF;
    if (index == SB_SIMPLEID || s.simple) {
        if (s.simple == (index == SB_SIMPLEID))
            InvalidateRect(s.hwnd, nullptr, FALSE);
        return;
    }
    RECT r = PaneRect(s, index);
    InvalidateRect(s.hwnd, &r, FALSE);
}

LRESULT OnSetText(StatusState& s, WPARAM wp, LPCWSTR text) {
    Pane* pane = PaneAt(s, wp);
    if (!pane)
        return FALSE;
    pane->text = text ? std::u16string(text) : std::u16string();
    pane->type = static_cast<WORD>(wp & 0xFF00);
    InvalidatePane(s, wp);
    return TRUE;
}

// The message carries no buffer size, so the caller must provide room for the text and its
// terminator, which SB_GETTEXTLENGTHW lets it find out first. The result has the length in the low
// word and the flags in the high word.
LRESULT OnGetText(StatusState& s, WPARAM wp, LPWSTR buffer) {
    Pane* pane = PaneAt(s, wp);
    if (!pane)
        return 0;
    if (buffer) {
        std::copy(pane->text.begin(), pane->text.end(), buffer);
        buffer[pane->text.size()] = 0;
    }
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pane->text.size()), pane->type));
}

LRESULT OnSetParts(StatusState& s, WPARAM count, const int* edges) {
    if (count == 0 || count > kMaxParts || !edges)
        return FALSE;
    s.edges.assign(edges, edges + count);
    // Panes that remain keep their text and flags, added ones start empty and surplus ones are
    // dropped.
    s.panes.resize(count);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetParts(const StatusState& s, WPARAM count, int* edges) {
    if (edges) {
        std::size_t n = std::min<std::size_t>(count, s.edges.size());
        std::copy_n(s.edges.begin(), n, edges);
    }
    // Reports the full number of parts even when fewer were copied, so a caller can see that its
    // array was too short. Simple mode counts as one part, though the edges copied are still those
    // of the panes.
    return s.simple ? 1 : static_cast<LRESULT>(s.edges.size());
}

LRESULT OnGetRect(const StatusState& s, WPARAM index, RECT* r) {
    if (!r || (!s.simple && index >= s.panes.size()))
        return FALSE;
    *r = PaneRect(s, s.simple ? 0 : index);
    return TRUE;
}

LRESULT OnSimple(StatusState& s, bool simple) {
    if (s.simple != simple) {
        // The mode is switched before the parent is told, so a parent that queries the bar from
        // its handler sees the new state. Setting the same mode again sends nothing.
        s.simple = simple;
        InvalidateRect(s.hwnd, nullptr, FALSE);
        NMHDR hdr;
        SendNotify(s.hwnd, &hdr, SBN_SIMPLEMODECHANGE);
    }
    return 0;
}

LRESULT OnNcHitTest(StatusState& s, LPARAM lp) {
    if (HasGrip(s)) {
        POINT pt = LParamToPoint(lp);
        ScreenToClient(s.hwnd, &pt);
        RECT client = ClientRect(s.hwnd);
        RECT grip{client.right - kGripSize, client.top, client.right, client.bottom};
        HWND top = GetAncestor(s.hwnd, GA_ROOT);
        // The grip acts only if the top-level window, which need not be the direct parent, has a
        // sizing border and is not maximised. Otherwise the point gets the default answer, though
        // the dots are still drawn.
        bool sizable = top && (GetWindowLongPtrW(top, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(top);
        if (sizable && PtInRect(&grip, pt))
            return HTBOTTOMRIGHT;
    }
    return DefWindowProcW(s.hwnd, WM_NCHITTEST, 0, lp);
}

}  // namespace

LRESULT StatusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    StatusState* s = StateFor<StatusState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
            // The name may be a resource number instead of a pointer, and such a value must not be
            // read as a string.
            if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
                s->panes[0].text = cs->lpszName;
            Place(*s);
            return 0;
        }
        // Comes both from the parent and from the bar's own move. The size in lParam is not used;
        // Place reads the parent's client area instead.
        case WM_SIZE:
            Place(*s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            return OnNcHitTest(*s, lp);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            Place(*s);
            if (LOWORD(lp))
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT:
            // The window text is pane 0. Passing 0 as wParam also clears that pane's flags.
            return OnSetText(*s, 0, reinterpret_cast<LPCWSTR>(lp));
        case WM_GETTEXT: {
            const std::u16string& text = s->panes[0].text;
            if (!lp || wp == 0)
                return 0;
            // wParam counts the terminator: 10 leaves room for 9 characters. Zero was turned away
            // above, as the subtraction would wrap around.
            std::size_t n = std::min<std::size_t>(text.size(), wp - 1);
            auto* buffer = reinterpret_cast<LPWSTR>(lp);
            std::copy_n(text.data(), n, buffer);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->panes[0].text.size());
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case SB_SETTEXTW:
            return OnSetText(*s, wp, reinterpret_cast<LPCWSTR>(lp));
        case SB_GETTEXTW:
            return OnGetText(*s, wp, reinterpret_cast<LPWSTR>(lp));
        case SB_GETTEXTLENGTHW:
            return OnGetText(*s, wp, nullptr);
        case SB_SETPARTS:
            return OnSetParts(*s, wp, reinterpret_cast<const int*>(lp));
        case SB_GETPARTS:
            return OnGetParts(*s, wp, reinterpret_cast<int*>(lp));
        case SB_GETBORDERS: {
            if (!lp)
                return FALSE;
            auto* borders = reinterpret_cast<int*>(lp);
            borders[0] = 0;
            borders[1] = kBorder;
            borders[2] = kBorder;
            return TRUE;
        }
        case SB_SETMINHEIGHT:
            // The value leaves out the borders. Under CCS_NORESIZE it is stored, but Place returns
            // without changing the size.
            s->min_height = static_cast<int>(wp);
            Place(*s);
            return 0;
        case SB_SIMPLE:
            return OnSimple(*s, wp != 0);
        case SB_ISSIMPLE:
            return s->simple ? TRUE : FALSE;
        case SB_GETRECT:
            return OnGetRect(*s, wp, reinterpret_cast<RECT*>(lp));
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
