// One open level of a tracked menu: its items laid out, the popup window ("#32768") that
// shows them and the highlighted item.
#pragma once

#include <functional>
#include <vector>

#include "controls/modal_answer.h"
#include "win/types.h"

namespace controls {

struct MenuFonts {
    HFONT normal = nullptr;
    HFONT bold = nullptr;  // the default item
};

// Item rectangles in the popup's client coordinates, which are its window coordinates: the
// popup draws its own border.
struct MenuLayout {
    struct Item {
        MenuItemView view;
        RECT rect;
    };
    std::vector<Item> items;
    SIZE size{};
    int text_left = 0;    // where item texts start
    int accel_right = 0;  // where accelerator texts end
    int arrow_left = 0;   // the submenu arrow's column
};

MenuLayout LayOutMenu(HMENU menu, const MenuFonts& fonts);
// A popup window of a tracked menu (class "#32768").
bool IsMenuPopupWindow(HWND hwnd);
// The item under a client point, -1 over the border and padding or outside.
int MenuItemAt(const MenuLayout& layout, POINT client);
void PaintMenu(HDC hdc, const MenuLayout& layout, int hot, const MenuFonts& fonts);

class MenuPopup {
public:
    // Called when the popup window hears that the tracking must stop (WM_CANCELMODE, or the
    // capture taken by another window).
    using CancelHandler = std::function<void()>;

    MenuPopup(HMENU menu, const MenuFonts& fonts, int parent_item, CancelHandler on_cancel);
    ~MenuPopup();
    MenuPopup(const MenuPopup&) = delete;
    MenuPopup& operator=(const MenuPopup&) = delete;

    // Creates the window at that screen place, owned by `owner`, and shows it without
    // activation above every other window.
    bool Show(HWND owner, POINT place);
    HWND window() const { return m_window; }
    HMENU menu() const { return m_menu; }
    int parent_item() const { return m_parent_item; }
    const MenuLayout& layout() const { return m_layout; }
    SIZE size() const { return m_layout.size; }

    int hot() const { return m_hot; }
    void SetHot(int item);
    // Screen rectangle of an item.
    RECT ItemRectOnScreen(int item) const;
    int ItemAtScreen(POINT screen) const;
    bool ContainsScreen(POINT screen) const;

    // The popup window procedure's handlers.
    void Paint();
    void Cancel();

private:
    HMENU m_menu;
    const MenuFonts& m_fonts;
    int m_parent_item;
    CancelHandler m_on_cancel;
    MenuLayout m_layout;
    HWND m_window = nullptr;
    int m_hot = -1;
};

}  // namespace controls
