// The header control: items laid out left to right by width, drawn as flat headings with a
// divider after each; a click on an item (HDS_BUTTONS) shows it pressed and reports
// HDN_ITEMCLICKW when the button comes up over it; a divider dragged with the mouse resizes
// the item before it. With HDS_BUTTONS the heading under the pointer is drawn hot; the
// pointer's leaving is noticed by a timer that looks where the cursor is, so that the capture
// stays free for pressing and tracking.
//
// Left out: images and bitmaps in items, owner draw, filters, drag and drop of items
// (HDS_DRAGDROP), and item order (HDM_SETORDERARRAY).
#include <algorithm>
#include <string>
#include <vector>

#include "control_life.h"
#include "controls/header_control.h"
#include "win/user.h"

namespace controls::detail {
namespace {

// Keeps the headings in a vector whose order is their order on screen; an item's rectangle is
// summed from the widths before it, so no positions are stored. Messages enter through HeaderProc,
// which hands them to the window's HeaderControl, and Handle passes them to the painting, mouse
// and item methods. Width changes by message and by drag meet in ChangeItem, where the parent may
// refuse them. The mouse methods share the mode, the item in hand and the capture; losing the
// capture ends a press or a drag. A notification may run parent code that destroys the control or
// deletes items, so nothing read before it can be relied on after it.
constexpr int kTextPad = 6;    // text inset, each side
constexpr int kGrip = 4;       // how far from a divider a press still grabs it
constexpr int kSortArrow = 8;  // the width of a sort arrow
constexpr int kHeightPad = 8;  // the header is this much taller than its font
constexpr UINT_PTR kHotTimer = 1;
constexpr UINT kLeaveCheckMs = 100;  // how often a hot heading looks whether the pointer left

// The system colour brushes belong to the system and are not deleted.
void FillColor(HDC hdc, const RECT& rect, int sys_color) {
    FillRect(hdc, &rect, GetSysColorBrush(sys_color));
}

}  // namespace

// One object per window, made and freed by ControlLife::Run. Code that goes on using members after
// Notify has to ask m_life.Dead() first.
class HeaderControl {
public:
    HeaderControl(HWND hwnd, const CREATESTRUCTW& cs)
        : m_hwnd(hwnd), m_style(static_cast<DWORD>(cs.style)) {}

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    ControlLife m_life;

private:
    // The width is never negative, as InsertItem and ChangeItem both clamp it. The image index is
    // only stored and handed back; painting ignores it.
    struct Item {
        std::u16string text;
        int width = 0;
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM param = 0;
        int image = 0;
    };

    // Mouse interaction.
    //   state      event                         next
    //   kIdle      press on a divider            kTracking (after HDN_BEGINTRACKW allows it)
    //   kIdle      press on an item, HDS_BUTTONS kPressing (the item drawn pressed)
    //   kTracking  move                          kTracking, the width follows (HDS_FULLDRAG)
    //                                            or HDN_TRACKW reports it
    //   kTracking  release                       kIdle after HDN_ENDTRACKW and the new width
    //   kPressing  move                          kPressing, pressed only while over the item
    //   kPressing  release                       kIdle, HDN_ITEMCLICKW when over the item
    //   any        capture lost                  kIdle
    enum class Mode { kIdle, kPressing, kTracking };

    int Count() const { return static_cast<int>(m_items.size()); }
    int Height() const;
    HFONT Font() const;
    RECT ItemRect(int index) const;
    int HitTest(POINT pt, UINT* flags) const;

    LRESULT Notify(UINT code, int item, HDITEMW* pitem);
    // Changes an item with HDN_ITEMCHANGINGW (refusable) and HDN_ITEMCHANGEDW.
    BOOL ChangeItem(int index, const HDITEMW* change);
    BOOL ChangeWidth(int index, int width);

    int InsertItem(int index, const HDITEMW* source);
    BOOL DeleteItem(int index);
    BOOL GetItem(int index, HDITEMW* out) const;
    BOOL Layout(HDLAYOUT* layout) const;
    BOOL GetItemRect(int index, RECT* rect) const;
    int HitTestMessage(HDHITTESTINFO* info) const;

    void OnPaint();
    void OnButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnButtonUp(POINT pt);
    void OnDoubleClick(POINT pt);
    void OnCaptureChanged();
    BOOL OnSetCursor(WPARAM wp, LPARAM lp);
    void OnTimer(UINT_PTR id);
    void SetHot(int index);

    HWND m_hwnd = nullptr;
    // A copy of the window style, refreshed by WM_STYLECHANGED.
    DWORD m_style = 0;
    HFONT m_font = nullptr;     // not owned; null: the default GUI font
    mutable int m_height = -1;  // from the font, -1 until measured
    std::vector<Item> m_items;

    Mode m_mode = Mode::kIdle;
    int m_hot = -1;   // the heading under the pointer
    int m_item = -1;  // pressed or tracked
    bool m_pressed_inside = false;
    int m_grab_offset = 0;  // pointer x less the tracked item's right edge
    int m_track_width = 0;  // the width shown while tracking
};

LRESULT HeaderControl::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCDESTROY:
            // Empties the window's slot first, so later messages no longer reach this object; it
            // is freed once the outermost Handle has returned.
            ControlLife::Detach(m_hwnd);
            return DefWindowProcW(m_hwnd, msg, wp, lp);
        case WM_STYLECHANGED:
            if (static_cast<int>(wp) == GWL_STYLE && lp) {
                m_style = reinterpret_cast<const STYLESTRUCT*>(lp)->styleNew;
                InvalidateRect(m_hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wp);
            // Forces Height to measure again with the new font.
            m_height = -1;
            if (LOWORD(lp)) {
                InvalidateRect(m_hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        case WM_ERASEBKGND:
            // Reports the background as erased: OnPaint fills the whole client area itself, and
            // erasing it beforehand would only flicker.
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(LParamToPoint(lp));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(LParamToPoint(lp));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(LParamToPoint(lp));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(LParamToPoint(lp));
            return 0;
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor(wp, lp);
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wp));
            return 0;
        case HDM_GETITEMCOUNT:
            return Count();
        case HDM_INSERTITEMW:
            return InsertItem(static_cast<int>(wp), reinterpret_cast<const HDITEMW*>(lp));
        case HDM_DELETEITEM:
            return DeleteItem(static_cast<int>(wp));
        case HDM_GETITEMW:
            return GetItem(static_cast<int>(wp), reinterpret_cast<HDITEMW*>(lp));
        case HDM_SETITEMW:
            return ChangeItem(static_cast<int>(wp), reinterpret_cast<const HDITEMW*>(lp));
        case HDM_LAYOUT:
            return Layout(reinterpret_cast<HDLAYOUT*>(lp));
        case HDM_GETITEMRECT:
            return GetItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
        case HDM_HITTEST:
            return HitTestMessage(reinterpret_cast<HDHITTESTINFO*>(lp));
        default:
            return DefWindowProcW(m_hwnd, msg, wp, lp);
    }
}

HFONT HeaderControl::Font() const {
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int HeaderControl::Height() const {
    if (m_height < 0) {
        // Measured in a memory DC, so the height is known without painting. The result is cached
        // until the font changes; a font 13 high gives 13 + 8 = 21.
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, Font());
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        DeleteDC(dc);
        m_height = tm.tmHeight + kHeightPad;
    }
    return m_height;
}

// The index must be valid, as it is not checked here. With widths 100, 60 and 80, item 2 spans 160
// to 240.
RECT HeaderControl::ItemRect(int index) const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += m_items[i].width;
    }
    return RECT{left, 0, left + m_items[index].width, client.bottom};
}

// The divider nearest the point within kGrip wins; of dividers at the same place (items of no
// width), the last one when the point is right of it, so that a closed item can be opened.
int HeaderControl::HitTest(POINT pt, UINT* flags) const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    *flags = 0;
    if (pt.x < 0) {
        *flags |= HHT_TOLEFT;
    } else if (pt.x >= client.right) {
        *flags |= HHT_TORIGHT;
    }
    if (pt.y < 0) {
        *flags |= HHT_ABOVE;
    } else if (pt.y >= client.bottom) {
        *flags |= HHT_BELOW;
    }
    // Outside the client area both directions may be set: in a header of 200 x 20 the point (-3,
    // 25) gives HHT_TOLEFT and HHT_BELOW.
    if (*flags) {
        return -1;
    }
    int divider = -1;
    // Starting one past the grip makes a distance of 4 count and 5 not.
    int best = kGrip + 1;
    int edge = 0;
    for (int i = 0; i < Count(); ++i) {
        edge += m_items[i].width;
        int distance = std::abs(pt.x - edge);
        // With widths 100, 0 and 50 the first two dividers both lie at 100. At x = 102 the tie
        // goes to item 1, so dragging opens the closed item; at x = 98 item 0 keeps it.
        if (distance < best || (distance == best && distance <= kGrip && pt.x > edge)) {
            best = distance;
            divider = i;
        }
    }
    if (divider >= 0) {
        *flags = HHT_ONDIVIDER;
        return divider;
    }
    // Dividers were tried first, so a narrow item may leave no room for clicks: between dividers
    // at 100 and 110 only x = 105 is more than 4 from both.
    for (int i = 0; i < Count(); ++i) {
        RECT r = ItemRect(i);
        if (pt.x >= r.left && pt.x < r.right) {
            *flags = HHT_ONHEADER;
            return i;
        }
    }
    *flags = HHT_NOWHERE;
    return -1;
}

LRESULT HeaderControl::Notify(UINT code, int item, HDITEMW* pitem) {
    NMHEADERW info;
    info.hdr.hwndFrom = m_hwnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    info.hdr.code = code;
    info.iItem = item;
    info.iButton = 0;
    info.pitem = pitem;
    HWND parent = GetParent(m_hwnd);
    // Without a parent the answer is 0, which callers take as permission.
    if (!parent) {
        return 0;
    }
    // Sent, not posted: `info` lives on this stack, and the parent's answer is needed at once.
    return SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

int HeaderControl::InsertItem(int index, const HDITEMW* source) {
    if (!source || index < 0) {
        return -1;
    }
    // An index past the end appends, and the place really used is answered: inserting at 99 into 2
    // items gives 2.
    index = std::min(index, Count());
    // Fields the mask does not name keep the defaults, so an item without HDI_WIDTH starts closed,
    // with width 0.
    Item item;
    if ((source->mask & HDI_TEXT) && source->pszText) {
        item.text = source->pszText;
    }
    if (source->mask & HDI_WIDTH) {
        item.width = std::max(0, source->cxy);
    }
    if (source->mask & HDI_FORMAT) {
        item.fmt = source->fmt;
    }
    if (source->mask & HDI_LPARAM) {
        item.param = source->lParam;
    }
    if (source->mask & HDI_IMAGE) {
        item.image = source->iImage;
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return index;
}

BOOL HeaderControl::DeleteItem(int index) {
    if (index < 0 || index >= Count()) {
        return FALSE;
    }
    // Done before the erase, while the old index still names the hot heading whose rectangle has
    // to be redrawn.
    SetHot(-1);
    m_items.erase(m_items.begin() + index);
    if (m_mode != Mode::kIdle) {
        // Brings WM_CAPTURECHANGED, and OnCaptureChanged then drops the mode and the item index,
        // which may now name another heading.
        ReleaseCapture();
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL HeaderControl::GetItem(int index, HDITEMW* out) const {
    if (!out || index < 0 || index >= Count()) {
        return FALSE;
    }
    const Item& item = m_items[index];
    if (out->mask & HDI_WIDTH) {
        out->cxy = item.width;
    }
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
        // cchTextMax counts the terminator: "Name" read into a buffer of 3 gives "Na".
        int n = std::min(static_cast<int>(item.text.size()), out->cchTextMax - 1);
        std::copy_n(item.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
    }
    if (out->mask & HDI_FORMAT) {
        out->fmt = item.fmt;
    }
    if (out->mask & HDI_LPARAM) {
        out->lParam = item.param;
    }
    if (out->mask & HDI_IMAGE) {
        out->iImage = item.image;
    }
    if (out->mask & HDI_ORDER) {
        // Items cannot be reordered, so an item's order is its index.
        out->iOrder = index;
    }
    return TRUE;
}

BOOL HeaderControl::ChangeItem(int index, const HDITEMW* change) {
    if (!change || index < 0 || index >= Count()) {
        return FALSE;
    }
    // The parent is shown a copy, so edits it makes to the proposal are not taken over; it can
    // only allow or refuse.
    HDITEMW proposed = *change;
    // The index is tested again because the parent may have deleted items while it handled the
    // notification.
    if (Notify(HDN_ITEMCHANGINGW, index, &proposed) || m_life.Dead() || index >= Count()) {
        return FALSE;
    }
    Item& item = m_items[index];
    if ((change->mask & HDI_TEXT) && change->pszText) {
        item.text = change->pszText;
    }
    if (change->mask & HDI_WIDTH) {
        item.width = std::max(0, change->cxy);
    }
    if (change->mask & HDI_FORMAT) {
        item.fmt = change->fmt;
    }
    if (change->mask & HDI_LPARAM) {
        item.param = change->lParam;
    }
    if (change->mask & HDI_IMAGE) {
        item.image = change->iImage;
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
    HDITEMW changed = *change;
    if (changed.mask & HDI_WIDTH) {
        // Reports the width really stored: a request for -5 is proposed as -5 but announced as 0.
        changed.cxy = item.width;
    }
    // The parent may destroy the control here, so no member is used after this call.
    Notify(HDN_ITEMCHANGEDW, index, &changed);
    return TRUE;
}

BOOL HeaderControl::ChangeWidth(int index, int width) {
    HDITEMW change;
    change.mask = HDI_WIDTH;
    change.cxy = width;
    return ChangeItem(index, &change);
}

// Puts the header at the top of layout->prc, as high as its font needs (no height with
// HDS_HIDDEN), and takes that height off the top of prc.
BOOL HeaderControl::Layout(HDLAYOUT* layout) const {
    if (!layout || !layout->prc || !layout->pwpos) {
        return FALSE;
    }
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = m_hwnd;
    pos.hwndInsertAfter = nullptr;
    pos.x = layout->prc->left;
    pos.y = layout->prc->top;
    pos.cx = layout->prc->right - layout->prc->left;
    pos.cy = (m_style & HDS_HIDDEN) ? 0 : Height();
    pos.flags = SWP_NOZORDER;
    // With prc from 0 to 200 and a height of 21, the header is placed at y = 0 and prc then starts
    // at 21. A hidden header takes nothing.
    layout->prc->top += pos.cy;
    return TRUE;
}

BOOL HeaderControl::GetItemRect(int index, RECT* rect) const {
    if (!rect || index < 0 || index >= Count()) {
        return FALSE;
    }
    *rect = ItemRect(index);
    return TRUE;
}

int HeaderControl::HitTestMessage(HDHITTESTINFO* info) const {
    if (!info) {
        return -1;
    }
    info->iItem = HitTest(info->pt, &info->flags);
    return info->iItem;
}

void HeaderControl::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc) {
        return;
    }
    RECT client;
    GetClientRect(m_hwnd, &client);
    // The font, colour and background mode set below are undone together by RestoreDC before the
    // DC goes back.
    int saved = SaveDC(hdc);
    FillColor(hdc, client, COLOR_BTNFACE);
    SelectObject(hdc, Font());
    SetBkMode(hdc, TRANSPARENT);
    // Grey text when the header or the list it belongs to is disabled.
    HWND parent = GetParent(m_hwnd);
    bool enabled = IsWindowEnabled(m_hwnd) && (!parent || IsWindowEnabled(parent));
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int i = 0; i < Count(); ++i) {
        RECT r = ItemRect(i);
        // Items outside the area to repaint are skipped, and so are closed ones, which therefore
        // show no divider of their own.
        if (r.right <= ps.rcPaint.left || r.left >= ps.rcPaint.right || r.right <= r.left) {
            continue;
        }
        const Item& item = m_items[i];
        // The pressed look follows the pointer in and out of the item. The hot look needs kIdle,
        // so no heading lights up during a press or a drag.
        if (m_mode == Mode::kPressing && m_item == i && m_pressed_inside) {
            FillColor(hdc, r, COLOR_3DLIGHT);
        } else if (m_hot == i && m_mode == Mode::kIdle) {
            FillColor(hdc, r, COLOR_BTNHIGHLIGHT);
        }
        RECT text{r.left + kTextPad, r.top, r.right - kTextPad, r.bottom - 1};
        bool sorted = item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
        if (sorted) {
            // Keeps the text clear of the arrow: in a heading from 0 to 100 the text ends at 94 -
            // 11 = 83, and the arrow spans 86 to 94.
            text.right -= kSortArrow + kTextPad / 2;
        }
        UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                  : DT_LEFT;
        if (text.right > text.left && !item.text.empty()) {
            DrawTextW(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
        }
        // Headings of 20 pixels or less have no room for the arrow between both insets.
        if (sorted && r.right - r.left > kSortArrow + 2 * kTextPad) {
            // A small triangle pointing up (ascending) or down.
            int cx = r.right - kTextPad - kSortArrow / 2;
            int cy = (r.top + r.bottom) / 2;
            bool up = item.fmt & HDF_SORTUP;
            POINT points[3] = {{cx - kSortArrow / 2, up ? cy + 2 : cy - 2},
                               {cx + kSortArrow / 2, up ? cy + 2 : cy - 2},
                               {cx, up ? cy - 2 : cy + 2}};
            HBRUSH brush = GetSysColorBrush(COLOR_BTNSHADOW);
            HGDIOBJ old_brush = SelectObject(hdc, brush);
            // Polygon also draws an outline with the current pen; the null pen leaves just the
            // filled shape.
            HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(NULL_PEN));
            Polygon(hdc, points, 3);
            SelectObject(hdc, old_pen);
            SelectObject(hdc, old_brush);
        }
        // One pixel wide inside the item's right edge and 3 short at top and bottom: for an item
        // from 0 to 100 in a header 24 high, x = 99 and y = 3 to 20.
        RECT divider{r.right - 1, r.top + 3, r.right, r.bottom - 3};
        FillColor(hdc, divider, COLOR_BTNSHADOW);
    }
    RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
    FillColor(hdc, bottom, COLOR_BTNSHADOW);
    RestoreDC(hdc, saved);
    EndPaint(m_hwnd, &ps);
}

void HeaderControl::OnButtonDown(POINT pt) {
    UINT flags = 0;
    int index = HitTest(pt, &flags);
    if (index < 0) {
        return;
    }
    if (flags & HHT_ONDIVIDER) {
        HDITEMW item;
        item.mask = HDI_WIDTH;
        item.cxy = m_items[index].width;
        // Asked before any state changes, so a refusal leaves the control idle and without the
        // capture.
        if (Notify(HDN_BEGINTRACKW, index, &item) || m_life.Dead()) {
            return;
        }
        m_mode = Mode::kTracking;
        m_item = index;
        // Remembers how far from the divider the press was, so the width does not jump on the
        // first move: a press at 98 on an edge at 100 gives -2.
        m_grab_offset = pt.x - ItemRect(index).right;
        m_track_width = m_items[index].width;
        SetCapture(m_hwnd);
    } else if ((flags & HHT_ONHEADER) && (m_style & HDS_BUTTONS)) {
        m_mode = Mode::kPressing;
        m_item = index;
        // The press began over the item, so it counts as inside until a move says otherwise.
        m_pressed_inside = true;
        SetCapture(m_hwnd);
        RECT r = ItemRect(index);
        InvalidateRect(m_hwnd, &r, TRUE);
    }
}

void HeaderControl::SetHot(int index) {
    if (index == m_hot) {
        return;
    }
    // Both the heading that loses the highlight and the one that gains it are redrawn; -1 on
    // either side is skipped.
    for (int i : {m_hot, index}) {
        if (i >= 0 && i < Count()) {
            RECT r = ItemRect(i);
            InvalidateRect(m_hwnd, &r, TRUE);
        }
    }
    m_hot = index;
    if (m_hot >= 0) {
        // Setting a timer with the same id replaces the running one, so moving between headings
        // never adds a second.
        SetTimer(m_hwnd, kHotTimer, kLeaveCheckMs, nullptr);
    } else {
        KillTimer(m_hwnd, kHotTimer);
    }
}

void HeaderControl::OnTimer(UINT_PTR id) {
    if (id != kHotTimer) {
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    // A window that covers the header at the cursor also counts as the pointer having left.
    // SetHot(-1) stops the timer too.
    if (WindowFromPoint(cursor) != m_hwnd) {
        SetHot(-1);
    }
}

void HeaderControl::OnMouseMove(POINT pt) {
    if (m_mode == Mode::kIdle) {
        UINT flags = 0;
        int index = HitTest(pt, &flags);
        // Dividers are never hot, nor is anything in a header without HDS_BUTTONS.
        SetHot((m_style & HDS_BUTTONS) && (flags & HHT_ONHEADER) ? index : -1);
        return;
    }
    // The item in hand may have been deleted since the press.
    if (m_item < 0 || m_item >= Count()) {
        return;
    }
    if (m_mode == Mode::kTracking) {
        // Undoes the grab offset: for an item starting at 0 and grabbed with offset -2, a pointer
        // at 118 gives a width of 120. Dragging past the left edge stops at 0.
        int width = std::max(0, static_cast<int>(pt.x - m_grab_offset - ItemRect(m_item).left));
        // Moves that leave the width as it was, such as vertical ones, are not reported.
        if (width == m_track_width) {
            return;
        }
        m_track_width = width;
        if (m_style & HDS_FULLDRAG) {
            ChangeWidth(m_item, width);
            return;
        }
        HDITEMW item;
        item.mask = HDI_WIDTH;
        item.cxy = width;
        if (Notify(HDN_TRACKW, m_item, &item) && !m_life.Dead()) {
            // OnCaptureChanged then sets the mode to kIdle, so the later button release sends no
            // HDN_ENDTRACKW and changes no width.
            ReleaseCapture();  // the parent ended the tracking
        }
    } else if (m_mode == Mode::kPressing) {
        RECT r = ItemRect(m_item);
        bool inside = PtInRect(&r, pt);
        if (inside != m_pressed_inside) {
            m_pressed_inside = inside;
            InvalidateRect(m_hwnd, &r, TRUE);
        }
    }
}

void HeaderControl::OnButtonUp(POINT pt) {
    // Copied because the members are reset below, before the parent hears of the release.
    Mode mode = m_mode;
    int index = m_item;
    bool inside = m_pressed_inside;
    int width = m_track_width;
    if (mode == Mode::kIdle) {
        return;
    }
    // Reset before the capture is released and the parent told, so OnCaptureChanged finds nothing
    // to undo and messages sent back by the parent meet an idle header.
    m_mode = Mode::kIdle;
    m_item = -1;
    ReleaseCapture();
    if (index < 0 || index >= Count()) {
        return;
    }
    if (mode == Mode::kTracking) {
        HDITEMW item;
        item.mask = HDI_WIDTH;
        item.cxy = width;
        Notify(HDN_ENDTRACKW, index, &item);
        // With HDS_FULLDRAG the width was already changed during the moves; otherwise this is the
        // first time the item itself changes.
        if (!m_life.Dead() && !(m_style & HDS_FULLDRAG) && index < Count()) {
            ChangeWidth(index, width);
        }
        return;
    }
    RECT r = ItemRect(index);
    InvalidateRect(m_hwnd, &r, TRUE);
    // Both must hold: the last move left the pointer over the item, and the release point lies in
    // it as well.
    if (inside && PtInRect(&r, pt)) {
        Notify(HDN_ITEMCLICKW, index, nullptr);
    }
}

// This message comes in place of a second button-down, so it starts neither a press nor a drag,
// and the release after it finds kIdle and does nothing.
void HeaderControl::OnDoubleClick(POINT pt) {
    UINT flags = 0;
    int index = HitTest(pt, &flags);
    if (index < 0) {
        return;
    }
    Notify((flags & HHT_ONDIVIDER) ? HDN_DIVIDERDBLCLICKW : HDN_ITEMDBLCLICKW, index, nullptr);
}

// Ends the interaction without telling the parent: neither a click nor HDN_ENDTRACKW is sent.
// Widths already applied under HDS_FULLDRAG stay.
void HeaderControl::OnCaptureChanged() {
    if (m_mode == Mode::kPressing && m_item >= 0 && m_item < Count()) {
        RECT r = ItemRect(m_item);
        InvalidateRect(m_hwnd, &r, TRUE);
    }
    m_mode = Mode::kIdle;
    m_item = -1;
}

BOOL HeaderControl::OnSetCursor(WPARAM wp, LPARAM lp) {
    // The low word is the hit-test code; outside the client area the default processing picks the
    // cursor.
    if (LOWORD(lp) == HTCLIENT) {
        POINT pt;
        GetCursorPos(&pt);
        // GetCursorPos answers screen coordinates, while HitTest expects client ones.
        ScreenToClient(m_hwnd, &pt);
        UINT flags = 0;
        if (m_mode == Mode::kTracking || (HitTest(pt, &flags) >= 0 && (flags & HHT_ONDIVIDER))) {
            SetCursor(gdi::LoadSystemCursor(IDC_SIZEWE));
            return TRUE;
        }
    }
    return static_cast<BOOL>(DefWindowProcW(m_hwnd, WM_SETCURSOR, wp, lp));
}

}  // namespace controls::detail

namespace controls {

// The class must reserve window data for one pointer, as ControlLife::Run keeps the object at
// offset 0.
LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return detail::ControlLife::Run<detail::HeaderControl>(hwnd, msg, wp, lp);
}

}  // namespace controls
