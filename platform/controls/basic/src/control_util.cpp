/*
 * Wraps the window and GDI calls that control procedures repeat. The text measuring functions open
 * a MeasureDC for the length of one call, and the scope classes undo in their destructors what
 * their constructors set up, putting the old font back before the DC goes. Notifications are sent,
 * not posted, so the parent has already reacted when they return.
 */
#include "control_util.h"

namespace controls::detail {

HFONT ControlFont(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

MeasureDC::MeasureDC(HFONT font) : m_hdc(CreateCompatibleDC(nullptr)) {
    m_old_font = SelectObject(m_hdc, ControlFont(font));
}

MeasureDC::~MeasureDC() {
    SelectObject(m_hdc, m_old_font);
    DeleteDC(m_hdc);
}

int FontHeight(HFONT font) {
    MeasureDC dc(font);
    TEXTMETRICW tm;
    GetTextMetricsW(dc.dc(), &tm);
    return tm.tmHeight;
}

SIZE TextExtent(HFONT font, std::u16string_view text) {
    MeasureDC dc(font);
    SIZE size;
    GetTextExtentPoint32W(dc.dc(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

std::u16string WindowText(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    // One extra unit leaves room for the terminator; the resize below trims to what was really
    // copied, or to nothing on failure.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

RECT ClientRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

DWORD Style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

int ControlId(HWND hwnd) {
    return static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
}

void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ControlId(hwnd)), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

LRESULT SendNotify(HWND hwnd, NMHDR* header, UINT code, HWND to, UINT_PTR id_from) {
    HWND target = to ? to : GetParent(hwnd);
    if (!target) {
        return 0;
    }
    header->hwndFrom = hwnd;
    // An id_from of -1 stands for the control's own id.
    header->idFrom =
        id_from == static_cast<UINT_PTR>(-1) ? static_cast<UINT_PTR>(ControlId(hwnd)) : id_from;
    header->code = code;
    return SendMessageW(target, WM_NOTIFY, static_cast<WPARAM>(header->idFrom),
                        reinterpret_cast<LPARAM>(header));
}

HBRUSH ParentCtlColor(HWND hwnd, HDC hdc, UINT msg) {
    HWND parent = GetParent(hwnd);
    LRESULT brush = 0;
    if (parent) {
        brush = SendMessageW(parent, msg, reinterpret_cast<WPARAM>(hdc),
                             reinterpret_cast<LPARAM>(hwnd));
    }
    // Reached without a parent as well as when the parent answers null.
    if (!brush) {
        brush = DefWindowProcW(hwnd, msg, reinterpret_cast<WPARAM>(hdc),
                               reinterpret_cast<LPARAM>(hwnd));
    }
    return reinterpret_cast<HBRUSH>(brush);
}

PaintScope::PaintScope(HWND hwnd, WPARAM wp) : m_hwnd(hwnd) {
    // A DC passed in wParam belongs to the sender, so m_begun stays false and the destructor
    // leaves it alone.
    if (wp) {
        m_hdc = reinterpret_cast<HDC>(wp);
    } else {
        m_hdc = BeginPaint(hwnd, &m_ps);
        m_begun = true;
    }
}

PaintScope::~PaintScope() {
    if (m_begun) {
        EndPaint(m_hwnd, &m_ps);
    }
}

ClientDC::ClientDC(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_hdc(GetDC(hwnd)) {
    // Without a font the DC keeps its own, and m_old_font stays null so that the destructor
    // restores nothing.
    if (font && m_hdc) {
        m_old_font = SelectObject(m_hdc, font);
    }
}

ClientDC::~ClientDC() {
    if (m_old_font) {
        SelectObject(m_hdc, m_old_font);
    }
    if (m_hdc) {
        ReleaseDC(m_hwnd, m_hdc);
    }
}

bool PointerOver(HWND hwnd, const RECT* area) {
    POINT pt;
    GetCursorPos(&pt);
    HWND under = WindowFromPoint(pt);
    // Child windows count as part of hwnd; another window covering it does not.
    if (under != hwnd && !IsChild(hwnd, under)) {
        return false;
    }
    if (area) {
        // `area` is in client coordinates, while the cursor position is in screen coordinates.
        ScreenToClient(hwnd, &pt);
        return PtInRect(area, pt) != FALSE;
    }
    return true;
}

}  // namespace controls::detail
