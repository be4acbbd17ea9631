// The menu page: a context menu open over the host frame with its submenu, and one with the
// pointer over an item.

#include "controls/menu_track.h"
#include "controls/modal_answer.h"
#include "gallery.h"
#include "win/user.h"

namespace gallery {
namespace {

// Builds one context menu and opens it twice over the host frame, taking a picture each time.
// TrackPopupMenuEx does not return while the menu is open, so the picture is taken from inside, by
// an answerer installed just before each call. In its first round the answerer steers the menu,
// composes the screen and dismisses the menu. The submenu belongs to the menu it is attached to
// and goes away with it.
HMENU PaletteItemMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 40404, u"&Open\tEnter");
    AppendMenuW(menu, MF_STRING, 37014, u"&Insert into Drawing");
    AppendMenuW(menu, MF_STRING, 40413, u"Add to &Favorites");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, 40019, u"&Large Icons");
    AppendMenuW(view, MF_STRING, 40020, u"S&mall Icons");
    AppendMenuW(view, MF_STRING, 40021, u"&List");
    AppendMenuW(view, MF_STRING, 40022, u"&Details");
    // Puts the radio mark on Details (40022) and clears it from the rest of the range 40019 to
    // 40022.
    CheckMenuRadioItem(view, 40019, 40022, 40022, MF_BYCOMMAND);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"&View");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 40390, u"Show &Tree");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 40412, u"&Explore");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 40386, u"&Refresh\tF5");
    // FALSE means that 40404 is a command id, not a position.
    SetMenuDefaultItem(menu, 40404, FALSE);
    return menu;
}

}  // namespace

std::vector<std::string> RenderMenuPage(const std::string& folder) {
    std::vector<std::string> written;
    HWND frame = CreateHostFrame(CentredRect(560, 400), u"Contora - Folders",
                                 u"Right-click an item for its menu.");
    if (!frame) {
        return written;
    }
    HMENU menu = PaletteItemMenu();
    RECT area = AreaAround(frame, 24);
    RECT place;
    GetWindowRect(frame, &place);

    // The submenu opened from the keyboard: View is highlighted and Large Icons inside it.
    std::string open = PathIn(folder, "menu_open.png");
    // The lambda captures locals by reference, so it must be replaced or cleared before they go
    // out of scope. Later rounds answer false.
    controls::SetModalAnswerer([&](controls::ModalContext& c) {
        if (c.round() > 0) {
            return false;
        }
        // The four Downs pass Open, Insert and Favorites, skip the separator and stop on View;
        // Right then opens its submenu. Adding an item above View needs another Down.
        for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) {
            c.PressKey(key);
        }
        // The picture has to come before DismissMenu, while the popups are still visible.
        c.Run([&] { Record(ComposeScreen(area, open), open, written); });
        c.DismissMenu();
        return true;
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, place.left + 120, place.top + 80, frame,
                     nullptr);

    // The pointer over "Insert into Drawing", right-aligned at the click point.
    std::string hot = PathIn(folder, "menu_hot.png");
    controls::SetModalAnswerer([&](controls::ModalContext& c) {
        if (c.round() > 0) {
            return false;
        }
        c.Run([] {
            HWND popup = controls::OpenMenuPopups().front();
            // The y is 4 + 22 + 11 = 37 and must fall on the second item, so a change to the item
            // order or row height moves the target.
            win::input::MoveMouse(popup, POINT{60, 4 + 22 + 11});
        });
        c.Run([&] { Record(ComposeScreen(area, hot), hot, written); });
        c.DismissMenu();
        return true;
    });
    // With right alignment the x given is the menu's right edge.
    TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, place.right - 60, place.top + 100, frame,
                     nullptr);

    // The last answerer refers to locals of this function and must not outlive it.
    controls::SetModalAnswerer(nullptr);
    DestroyMenu(menu);
    DestroyWindow(frame);
    return written;
}

}  // namespace gallery
