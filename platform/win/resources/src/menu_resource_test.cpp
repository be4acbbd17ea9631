/*
 * Checks menu loading against menu 124 of the resource test module, reading the result back
 * through the public menu calls. The first test walks from the bar into its popup and the nested
 * popup, then loads a second copy to prove the two share no state. The second covers the failures
 * and their error codes.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "test_modules.h"
#include "win/menu.h"

namespace {

using win::testing::ResTest;

std::u16string Text(HMENU menu, UINT item, UINT flags) {
    WCHAR buffer[64];
    return std::u16string(buffer, GetMenuStringW(menu, item, buffer, 64, flags));
}

TEST(LoadMenu, BuildsTheMenuOfTheScript) {
    HMENU bar = LoadMenuW(ResTest(), MAKEINTRESOURCEW(124));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), u"&View");
    EXPECT_EQ(GetMenuItemID(bar, 1), 40600u);
    // The type bits come back in the state, so a right-justified item shows its flag here.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), MFT_RIGHTJUSTIFY);

    HMENU view = GetSubMenu(bar, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(GetMenuItemCount(view), 7);
    struct Item {
        UINT id;
        std::u16string text;
        UINT state;  // GetMenuState
    };
    const Item items[] = {
        {40019, u"&Large Icons\tCtrl+1", MFT_RADIOCHECK | MF_CHECKED},
        {40020, u"S&mall Icons", MFT_RADIOCHECK},
        {40021, u"&List", MFT_RADIOCHECK},
        {40022, u"&Details", MFT_RADIOCHECK},
        {0, u"", MF_SEPARATOR},
    };
    // Stops before position 5, the nested popup, which is checked on its own below.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetMenuItemID(view, i), items[i].id) << i;
        EXPECT_EQ(Text(view, i, MF_BYPOSITION), items[i].text) << i;
        EXPECT_EQ(GetMenuState(view, i, MF_BYPOSITION), items[i].state) << i;
    }
    EXPECT_EQ(GetMenuItemID(view, 6), 40503u);
    EXPECT_EQ(GetMenuState(view, 6, MF_BYPOSITION), MF_MENUBREAK);
    // The search starts at the bar and descends, so an id inside a popup is found.
    EXPECT_EQ(Text(bar, 40503, MF_BYCOMMAND), u"Refresh\tF5");

    // The nested popup, with its own id, and its items' flags.
    HMENU sort = GetSubMenu(view, 5);
    ASSERT_NE(sort, nullptr);
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    ASSERT_TRUE(GetMenuItemInfoW(view, 5, TRUE, &info));
    EXPECT_EQ(info.wID, 7u);
    EXPECT_EQ(info.hSubMenu, sort);
    // Three items in the popup put 3 in the high byte: 0x300 plus MF_POPUP.
    EXPECT_EQ(GetMenuState(view, 5, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuDefaultItem(sort, FALSE, 0), 40500u);
    EXPECT_EQ(GetMenuState(bar, 40501, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 40502, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(Text(bar, 40502, MF_BYCOMMAND), u"&Type");

    // Each load is a menu of its own.
    HMENU second = LoadMenuW(ResTest(), MAKEINTRESOURCEW(124));
    ASSERT_NE(second, bar);
    CheckMenuRadioItem(second, 40019, 40022, 40022, MF_BYCOMMAND);
    // The radio check moved to 40022 in the second menu only, so 40019 stays checked here.
    EXPECT_EQ(GetMenuState(bar, 40019, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(view));
    EXPECT_FALSE(IsMenu(sort));
    EXPECT_TRUE(DestroyMenu(second));
}

TEST(LoadMenu, MissingMenusFailWithTheResourceError) {
    SetLastError(0);
    EXPECT_EQ(LoadMenuW(ResTest(), MAKEINTRESOURCEW(125)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A null instance means the executable itself, which fails on the type, not the name.
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(124)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
