// The popup window of one menu level: layout, painting and the window class "#32768".

#include "menu_popup.h"

#include <algorithm>
#include <cmath>

#include "controls/control_paint.h"
#include "controls/menu_track.h"
#include "modal_session.h"
#include "win/cursor.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/rect.h"
#include "win/sys_color.h"
#include "win/window.h"
#include "win/window_class.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Layout, in pixels at 96 dpi.
constexpr int kBorder = 1;
constexpr int kPadX = 3;  // between the border and the highlight
constexpr int kPadY = 3;
constexpr int kMinItemHeight = 22;
constexpr int kItemTextPadding = 9;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 28;  // check marks and radio bullets
constexpr int kAccelGap = 32;     // between the longest text and the accelerators
constexpr int kArrowColumn = 22;  // the submenu arrow
constexpr int kMinWidth = 120;

// Asks the window system instead of keeping a flag, so the class is registered again after the
// window system was reset, and once otherwise.
bool EnsureMenuClass() {
    WNDCLASSEXW existing;
    if (GetClassInfoExW(nullptr, kPopupMenuClass, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    wc.style = CS_SAVEBITS | CS_DROPSHADOW | CS_GLOBALCLASS;
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        // Null until Show stores the pointer and again once the destructor has cleared it.
        // Messages sent while the window is created or destroyed therefore reach no MenuPopup.
        auto* popup = reinterpret_cast<MenuPopup*>(GetWindowLongPtrW(hwnd, 0));
        switch (msg) {
            case WM_PAINT:
                if (popup) {
                    popup->Paint();
                    return 0;
                }
                break;
            case WM_ERASEBKGND:
                return 1;  // WM_PAINT fills everything
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            case WM_CANCELMODE:
                if (popup) {
                    popup->Cancel();
                }
                return 0;
            // lp is the window that gains the capture. It is null when the capture is simply
            // released, and that cancels the menu too.
            case WM_CAPTURECHANGED:
                // Another window took the mouse: the menu ends, unless it is a menu opened
                // from inside this one (TPM_RECURSE).
                if (popup && reinterpret_cast<HWND>(lp) != hwnd &&
                    !IsMenuPopupWindow(reinterpret_cast<HWND>(lp))) {
                    popup->Cancel();
                }
                return 0;
            default:
                break;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    };
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupMenuClass;
    return RegisterClassExW(&wc) != 0;
}

SIZE TextSize(HDC hdc, const std::u16string& text, UINT flags) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT grows the rectangle instead of drawing. The caller's prefix flag must match the
    // one PaintMenu draws with, or an '&' would be counted in one place and not in the other.
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r,
              flags | DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void FillSpan(HDC hdc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, brush);
}

// A tick, two pixels thick, in the middle of `box`.
void DrawCheckMark(HDC hdc, const RECT& box, COLORREF color) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    // Two equal strokes, the second one pixel lower. For the box (4, 0, 32, 22) the centre is (18,
    // 11) and the first stroke runs (14, 10), (17, 13), (23, 7).
    for (int thick = 0; thick < 2; ++thick) {
        MoveToEx(hdc, cx - 4, cy + thick - 1, nullptr);
        LineTo(hdc, cx - 1, cy + thick + 2);
        LineTo(hdc, cx + 5, cy + thick - 4);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// A round bullet of radius 3.5 pixels.
void DrawRadioBullet(HDC hdc, const RECT& box, COLORREF color) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    for (int dy = -3; dy <= 3; ++dy) {
        // Half the width of this row of the circle. Rows 0, 1 and 2 away from the centre give 3,
        // so 7 pixels; row 3 gives sqrt(3.25) - 0.2 = 1.6, rounded to 2, so 5 pixels.
        int half = static_cast<int>(std::lround(std::sqrt(12.25 - dy * dy) - 0.2));
        FillSpan(hdc, cx - half, cy + dy, cx + half + 1, cy + dy + 1, brush);
    }
    DeleteObject(brush);
}

// A small triangle pointing right.
void DrawSubmenuArrow(HDC hdc, const RECT& column, COLORREF color) {
    int x = (column.left + column.right) / 2 - 2;
    int cy = (column.top + column.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    // One column per step, each two pixels shorter than the last: 7, 5, 3 and 1 pixels high around
    // cy.
    for (int i = 0; i < 4; ++i) {
        FillSpan(hdc, x + i, cy - 3 + i, x + i + 1, cy + 4 - i, brush);
    }
    DeleteObject(brush);
}

}  // namespace

bool IsMenuPopupWindow(HWND hwnd) {
    WCHAR name[16] = {};
    return hwnd && GetClassNameW(hwnd, name, 16) > 0 &&
           std::u16string_view(name) == std::u16string_view(kPopupMenuClass);
}

MenuLayout LayOutMenu(HMENU menu, const MenuFonts& fonts) {
    MenuLayout layout;
    // Measuring needs a device context, but the popup window does not exist yet, so a memory one
    // stands in for it.
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, fonts.normal);
    TEXTMETRICW metrics;
    GetTextMetricsW(hdc, &metrics);
    int item_height = std::max<int>(kMinItemHeight, metrics.tmHeight + kItemTextPadding);

    int text_width = 0;
    int accel_width = 0;
    int y = kBorder + kPadY;
    for (MenuItemView& view : ReadMenuItems(menu, false)) {
        int height = view.IsSeparator() ? kSeparatorHeight : item_height;
        if (!view.IsSeparator()) {
            // The default item is painted bold and so must be measured bold, or its text could
            // outgrow the column.
            SelectObject(hdc, view.IsDefault() ? fonts.bold : fonts.normal);
            text_width = std::max<int>(text_width, TextSize(hdc, view.text, 0).cx);
            if (!view.accelerator.empty()) {
                accel_width =
                    std::max<int>(accel_width, TextSize(hdc, view.accelerator, DT_NOPREFIX).cx);
            }
        }
        // Left and right stay 0 until the widest text is known; the loop at the end fills them in.
        layout.items.push_back(MenuLayout::Item{std::move(view), RECT{0, y, 0, y + height}});
        y += height;
    }
    SelectObject(hdc, old);
    DeleteDC(hdc);

    layout.text_left = kBorder + kPadX + kCheckColumn;
    // With a 60 pixel text and a 40 pixel accelerator this is 32 + 60 + 72 + 22 + 3 + 1 = 190. The
    // accelerator then ends at 164 and starts at 124, 32 behind the text's end at 92. Without
    // accelerators the sum is 118, raised to the minimum of 120. The arrow column is reserved even
    // when no item has a submenu.
    int width = layout.text_left + text_width + (accel_width ? kAccelGap + accel_width : 0) +
                kArrowColumn + kPadX + kBorder;
    width = std::max(width, kMinWidth);
    layout.arrow_left = width - kBorder - kPadX - kArrowColumn;
    layout.accel_right = layout.arrow_left;
    for (MenuLayout::Item& item : layout.items) {
        item.rect.left = kBorder + kPadX;
        item.rect.right = width - kBorder - kPadX;
    }
    layout.size = SIZE{width, y + kPadY + kBorder};
    return layout;
}

// Right and bottom edges are exclusive, so a point on a shared edge belongs to the lower item.
// Separators and disabled items are returned as well; a caller that wants a choosable item must
// check that itself.
int MenuItemAt(const MenuLayout& layout, POINT client) {
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const RECT& r = layout.items[i].rect;
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PaintMenu(HDC hdc, const MenuLayout& layout, int hot, const MenuFonts& fonts) {
    COLORREF face = GetSysColor(COLOR_MENU);
    COLORREF highlight = GetSysColor(COLOR_MENUHILIGHT);
    RECT client{0, 0, layout.size.cx, layout.size.cy};
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old_font = SelectObject(hdc, fonts.normal);

    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const MenuLayout::Item& item = layout.items[i];
        const MenuItemView& view = item.view;
        const RECT& r = item.rect;
        if (view.IsSeparator()) {
            // A separator from 48 to 55 gets its one pixel line at 51. It starts 4 pixels left of
            // the texts, leaving the check column clear.
            int y = (r.top + r.bottom) / 2;
            HBRUSH line = CreateSolidBrush(BlendColor(face, GetSysColor(COLOR_BTNSHADOW), 55));
            FillSpan(hdc, layout.text_left - 4, y, r.right - 4, y + 1, line);
            DeleteObject(line);
            continue;
        }
        bool enabled = view.IsEnabled();
        // A `hot` of -1 matches no item. A disabled item can be highlighted too, with a weaker
        // blend.
        if (static_cast<int>(i) == hot) {
            HBRUSH fill = CreateSolidBrush(BlendColor(face, highlight, enabled ? 20 : 8));
            HBRUSH frame = CreateSolidBrush(BlendColor(face, highlight, enabled ? 55 : 25));
            FillRect(hdc, &r, fill);
            FrameRect(hdc, &r, frame);
            DeleteObject(fill);
            DeleteObject(frame);
        }
        COLORREF text_color = GetSysColor(enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT);
        SetTextColor(hdc, text_color);
        RECT check{r.left, r.top, r.left + kCheckColumn, r.bottom};
        if (view.IsChecked()) {
            if (view.IsRadio()) {
                DrawRadioBullet(hdc, check, text_color);
            } else {
                DrawCheckMark(hdc, check, text_color);
            }
        }
        SelectObject(hdc, view.IsDefault() ? fonts.bold : fonts.normal);
        RECT text{layout.text_left, r.top, layout.accel_right, r.bottom};
        DrawTextW(hdc, view.text.c_str(), static_cast<int>(view.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!view.accelerator.empty()) {
            // Same rectangle as the text, aligned to the other side; the gap added in LayOutMenu
            // keeps the two apart.
            RECT accel{layout.text_left, r.top, layout.accel_right, r.bottom};
            DrawTextW(hdc, view.accelerator.c_str(), static_cast<int>(view.accelerator.size()),
                      &accel, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        if (view.is_popup) {
            DrawSubmenuArrow(hdc, RECT{layout.arrow_left, r.top, r.right, r.bottom}, text_color);
        }
    }
    SelectObject(hdc, old_font);
}

// The layout is computed here, so size() can be used to choose a place before Show. Changes to the
// menu after this point do not appear. The fonts are kept by reference and must outlive the popup.
MenuPopup::MenuPopup(HMENU menu, const MenuFonts& fonts, int parent_item, CancelHandler on_cancel)
    : m_menu(menu),
      m_fonts(fonts),
      m_parent_item(parent_item),
      m_on_cancel(std::move(on_cancel)),
      m_layout(LayOutMenu(menu, fonts)) {}

MenuPopup::~MenuPopup() {
    if (m_window && IsWindow(m_window)) {
        // Cleared before DestroyWindow, whose messages would otherwise call back into an object
        // that is going away. The IsWindow test covers a window already destroyed along with its
        // owner.
        SetWindowLongPtrW(m_window, 0, 0);
        DestroyWindow(m_window);
    }
}

bool MenuPopup::Show(HWND owner, POINT place) {
    if (!EnsureMenuClass()) {
        return false;
    }
    m_window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupMenuClass,
                               u"", WS_POPUP | WS_CLIPSIBLINGS, place.x, place.y, m_layout.size.cx,
                               m_layout.size.cy, owner, nullptr, nullptr, nullptr);
    if (!m_window) {
        return false;
    }
    // The window is created hidden and shown after this pointer is set, so the first WM_PAINT
    // finds its popup.
    SetWindowLongPtrW(m_window, 0, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void MenuPopup::SetHot(int item) {
    if (item == m_hot) {
        return;
    }
    auto invalidate = [this](int index) {
        if (index >= 0 && index < static_cast<int>(m_layout.items.size())) {
            InvalidateRect(m_window, &m_layout.items[static_cast<std::size_t>(index)].rect, TRUE);
        }
    };
    // Marks the row losing the highlight, then the one gaining it; the rest of the popup is not
    // repainted. An index of -1 marks nothing.
    invalidate(m_hot);
    m_hot = item;
    invalidate(m_hot);
}

RECT MenuPopup::ItemRectOnScreen(int item) const {
    // at() throws std::out_of_range for a bad index, -1 included, so hot() must be checked before
    // it is passed in.
    RECT r = m_layout.items.at(static_cast<std::size_t>(item)).rect;
    RECT window;
    GetWindowRect(m_window, &window);
    OffsetRect(&r, window.left, window.top);
    return r;
}

int MenuPopup::ItemAtScreen(POINT screen) const {
    RECT window;
    if (!GetWindowRect(m_window, &window)) {
        return -1;
    }
    return MenuItemAt(m_layout, POINT{screen.x - window.left, screen.y - window.top});
}

bool MenuPopup::ContainsScreen(POINT screen) const {
    RECT window;
    return GetWindowRect(m_window, &window) && PtInRect(&window, screen);
}

void MenuPopup::Paint() {
    PAINTSTRUCT ps;
    // BeginPaint also validates the window; without it WM_PAINT would keep coming back.
    HDC hdc = BeginPaint(m_window, &ps);
    if (hdc) {
        PaintMenu(hdc, m_layout, m_hot, m_fonts);
        EndPaint(m_window, &ps);
    }
}

void MenuPopup::Cancel() {
    if (m_on_cancel) {
        m_on_cancel();
    }
}

}  // namespace controls
