/*
 * Exercises the public menu calls on a small popup with a nested one, rebuilt for each fixture
 * test. Items are addressed by position or by command id, and the tests rely on command searches
 * reaching into submenus. Much of the rest is about ownership: a submenu attached to a parent goes
 * away with it, and a removed one survives. The last test works without the fixture and feeds in
 * handles that are not menus.
 */
#include "win/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"

namespace {

std::u16string ItemText(HMENU menu, UINT item, UINT flags) {
    WCHAR buffer[64];
    // The returned length sizes the string, so a missing item, with length 0, reads as an empty
    // one.
    const int length = GetMenuStringW(menu, item, buffer, 64, flags);
    return std::u16string(buffer, length);
}

// A popup with: 0 "&Open" 100 (default), 1 separator, 2 popup "&Sort" {10 "By &name", 11 "By
// &size" grayed}, 3 "E&xit\tAlt+F4" 101 checked.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The submenu comes first because its handle is needed when the parent's popup item is
        // appended.
        m_sort = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(m_sort, MF_STRING, 10, u"By &name"));
        ASSERT_TRUE(AppendMenuW(m_sort, MF_STRING | MF_GRAYED, 11, u"By &size"));
        m_menu = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(m_menu, MF_STRING | MF_DEFAULT, 100, u"&Open"));
        ASSERT_TRUE(AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr));
        // With MF_POPUP the id argument carries the submenu's handle, and from here on m_menu owns
        // m_sort.
        ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_sort), u"&Sort"));
        ASSERT_TRUE(AppendMenuW(m_menu, MF_STRING | MF_CHECKED, 101, u"E&xit\tAlt+F4"));
    }
    // A test that detaches m_sort must attach it again or destroy it, or the check below fails.
    void TearDown() override {
        DestroyMenu(m_menu);
        EXPECT_FALSE(IsMenu(m_sort));  // destroyed with its parent
    }

    HMENU m_menu = nullptr;
    HMENU m_sort = nullptr;
};

TEST_F(MenuTest, ReadsItemsByPositionAndByCommand) {
    EXPECT_EQ(GetMenuItemCount(m_menu), 4);
    EXPECT_EQ(GetMenuItemID(m_menu, 0), 100u);
    EXPECT_EQ(GetMenuItemID(m_menu, 1), 0u);        // a separator
    EXPECT_EQ(GetMenuItemID(m_menu, 2), UINT(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(m_menu, 4), UINT(-1));  // past the end
    EXPECT_EQ(GetSubMenu(m_menu, 2), m_sort);
    EXPECT_EQ(GetSubMenu(m_menu, 0), nullptr);
    EXPECT_EQ(ItemText(m_menu, 3, MF_BYPOSITION), u"E&xit\tAlt+F4");
    EXPECT_EQ(ItemText(m_menu, 101, MF_BYCOMMAND), u"E&xit\tAlt+F4");
    EXPECT_EQ(ItemText(m_menu, 11, MF_BYCOMMAND), u"By &size");  // found in the submenu
    // A null buffer asks for the length: five characters of "E&xit", one tab and six of "Alt+F4"
    // make 12.
    EXPECT_EQ(GetMenuStringW(m_menu, 101, nullptr, 0, MF_BYCOMMAND), 12);
    WCHAR small[4];
    // Room for four characters holds three and the terminator, so the text is cut to "E&x" and 3
    // is returned.
    EXPECT_EQ(GetMenuStringW(m_menu, 101, small, 4, MF_BYCOMMAND), 3);
    EXPECT_EQ(std::u16string(small), u"E&x");
    EXPECT_EQ(GetMenuStringW(m_menu, 999, small, 4, MF_BYCOMMAND), 0);
}

TEST_F(MenuTest, StatesHaveTheirWin32Values) {
    EXPECT_EQ(GetMenuState(m_menu, 100, MF_BYCOMMAND), MF_DEFAULT);
    EXPECT_EQ(GetMenuState(m_menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(m_menu, 101, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m_menu, 11, MF_BYCOMMAND), MF_GRAYED);
    // A popup: its item count in the high byte.
    EXPECT_EQ(GetMenuState(m_menu, 2, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(m_menu, 999, MF_BYCOMMAND), UINT(-1));

    // The return value is the state before the call: item 11 was grayed by SetUp and is enabled
    // now.
    EXPECT_EQ(EnableMenuItem(m_menu, 11, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m_menu, 100, MF_BYCOMMAND | MF_DISABLED), BOOL(MF_ENABLED));
    EXPECT_EQ(GetMenuState(m_menu, 100, MF_BYCOMMAND), MF_DEFAULT | MF_DISABLED);
    // Position 0 is item 100, disabled two lines up. Graying replaces the disabled bit instead of
    // adding to it, while the default bit survives both changes.
    EXPECT_EQ(EnableMenuItem(m_menu, 0, MF_BYPOSITION | MF_GRAYED), BOOL(MF_DISABLED));
    EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION), MF_DEFAULT | MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m_menu, 999, MF_BYCOMMAND), -1);

    EXPECT_EQ(CheckMenuItem(m_menu, 101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Item 10 lives in m_sort; the change made through the parent is read back from the submenu on
    // the next line.
    EXPECT_EQ(CheckMenuItem(m_menu, 10, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(m_sort, 0, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m_menu, 999, MF_BYCOMMAND), DWORD(-1));
}

TEST_F(MenuTest, RadioChecksOneItemOfARange) {
    HMENU modes = CreatePopupMenu();
    for (UINT id = 40019; id <= 40022; ++id) {
        AppendMenuW(modes, MF_STRING, id, u"mode");
    }
    // Attached to m_menu so that the ids are reached through the parent and TearDown destroys this
    // menu too.
    AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(modes), u"&View");
    ASSERT_TRUE(CheckMenuRadioItem(m_menu, 40019, 40022, 40021, MF_BYCOMMAND));
    for (UINT id = 40019; id <= 40022; ++id) {
        MENUITEMINFOW info;
        info.fMask = MIIM_STATE | MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoW(m_menu, id, FALSE, &info));
        EXPECT_EQ(info.fState & MFS_CHECKED, id == 40021 ? MFS_CHECKED : 0u) << id;
        // The radio mark is expected only on the chosen item; the others in the range have neither
        // the check nor the mark.
        EXPECT_EQ(info.fType & MFT_RADIOCHECK, id == 40021 ? MFT_RADIOCHECK : 0u) << id;
    }
    // The same four items by position: the check moves from position 2 (40021) to position 0
    // (40019).
    ASSERT_TRUE(CheckMenuRadioItem(modes, 0, 3, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(modes, 2, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(modes, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    // The two ends in different menus: refused.
    EXPECT_FALSE(CheckMenuRadioItem(m_menu, 100, 40022, 100, MF_BYCOMMAND));
}

TEST_F(MenuTest, OneDefaultItemPerMenu) {
    EXPECT_EQ(GetMenuDefaultItem(m_menu, FALSE, 0), 100u);
    // TRUE asks for a position, so item 100 is reported as 0 and not by its id.
    EXPECT_EQ(GetMenuDefaultItem(m_menu, TRUE, 0), 0u);
    ASSERT_TRUE(SetMenuDefaultItem(m_menu, 101, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m_menu, FALSE, 0), 101u);
    // Making 101 the default took the bit away from 100.
    EXPECT_EQ(GetMenuState(m_menu, 100, MF_BYCOMMAND) & MF_DEFAULT, 0u);

    // A disabled default counts only when asked for.
    EnableMenuItem(m_menu, 101, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(m_menu, FALSE, 0), UINT(-1));
    EXPECT_EQ(GetMenuDefaultItem(m_menu, FALSE, GMDI_USEDISABLED), 101u);

    // A default popup leads to its own default with GMDI_GOINTOPOPUPS.
    ASSERT_TRUE(SetMenuDefaultItem(m_menu, 2, TRUE));
    ASSERT_TRUE(SetMenuDefaultItem(m_sort, 10, FALSE));
    // Without the flag the answer is the popup's own position, 2; with it the search goes on into
    // m_sort and ends at id 10.
    EXPECT_EQ(GetMenuDefaultItem(m_menu, TRUE, 0), 2u);
    EXPECT_EQ(GetMenuDefaultItem(m_menu, FALSE, GMDI_GOINTOPOPUPS), 10u);

    // An item of -1 clears the default and succeeds, unlike an id that does not exist.
    EXPECT_TRUE(SetMenuDefaultItem(m_menu, UINT(-1), FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m_menu, TRUE, 0), UINT(-1));
    EXPECT_FALSE(SetMenuDefaultItem(m_menu, 999, FALSE));
}

TEST_F(MenuTest, InsertsBeforeACommandInTheMenuThatHoldsIt) {
    // Item 11 is in m_sort, so the new item goes there and not into m_menu: the ids become 10, 12,
    // 11.
    ASSERT_TRUE(InsertMenuW(m_menu, 11, MF_BYCOMMAND | MF_STRING, 12, u"By &type"));
    EXPECT_EQ(GetMenuItemCount(m_sort), 3);
    EXPECT_EQ(GetMenuItemID(m_sort, 1), 12u);
    ASSERT_TRUE(InsertMenuW(m_menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION), MF_SEPARATOR);
    // Position -1 means the end, so the new item is the last one.
    ASSERT_TRUE(InsertMenuW(m_menu, UINT(-1), MF_BYPOSITION | MF_STRING, 102, u"Last"));
    EXPECT_EQ(GetMenuItemID(m_menu, GetMenuItemCount(m_menu) - 1), 102u);
    SetLastError(0);
    EXPECT_FALSE(InsertMenuW(m_menu, 999, MF_BYCOMMAND | MF_STRING, 103, u"Nowhere"));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
}

TEST_F(MenuTest, ModifyDeleteAndRemove) {
    ASSERT_TRUE(ModifyMenuW(m_menu, 100, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 105, u"&Load"));
    EXPECT_EQ(GetMenuItemID(m_menu, 0), 105u);
    EXPECT_EQ(ItemText(m_menu, 105, MF_BYCOMMAND), u"&Load");
    // Modifying replaces the state as a whole: the default bit that item 100 had is gone and only
    // the gray one is left.
    EXPECT_EQ(GetMenuState(m_menu, 105, MF_BYCOMMAND), MF_GRAYED);

    // Removing a popup hands its menu back; deleting one destroys it.
    ASSERT_TRUE(RemoveMenu(m_menu, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m_sort));
    EXPECT_EQ(GetMenuItemCount(m_menu), 3);
    ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_sort), u"&Sort"));
    // Three items were left after the removal, so the popup appended again sits at position 3.
    ASSERT_TRUE(DeleteMenu(m_menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m_sort));

    ASSERT_TRUE(DeleteMenu(m_menu, 101, MF_BYCOMMAND));
    // Items 105 and the separator remain.
    EXPECT_EQ(GetMenuItemCount(m_menu), 2);
    EXPECT_FALSE(DeleteMenu(m_menu, 101, MF_BYCOMMAND));
    EXPECT_FALSE(RemoveMenu(m_menu, 7, MF_BYPOSITION));
}

TEST_F(MenuTest, ModifyingAPopupIntoAnItemDestroysTheSubmenu) {
    // The old submenu has no other owner once its item turns into plain text, so it must go with
    // the change.
    ASSERT_TRUE(ModifyMenuW(m_menu, 2, MF_BYPOSITION | MF_STRING, 106, u"Flat"));
    EXPECT_FALSE(IsMenu(m_sort));
    EXPECT_EQ(GetMenuItemID(m_menu, 2), 106u);
}

TEST_F(MenuTest, ItemInfoGetAndSet) {
    MENUITEMINFOW info;
    WCHAR text[32];
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA;
    info.dwTypeData = text;
    // Capacity of the buffer on the way in, length of the text on the way out (32 becomes 5), so
    // it is set again before each read into a buffer.
    info.cch = 32;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 2, TRUE, &info));
    EXPECT_EQ(std::u16string(text), u"&Sort");
    EXPECT_EQ(info.cch, 5u);
    EXPECT_EQ(info.hSubMenu, m_sort);
    EXPECT_EQ(info.fType, MFT_STRING);

    // A null buffer asks for the length; a short one truncates and says how much it took.
    info.fMask = MIIM_STRING;
    info.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 101, FALSE, &info));
    EXPECT_EQ(info.cch, 12u);
    info.dwTypeData = text;
    // Three characters of room leave two for text beside the terminator.
    info.cch = 3;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 101, FALSE, &info));
    EXPECT_EQ(std::u16string(text), u"E&");
    EXPECT_EQ(info.cch, 2u);

    // The old MIIM_TYPE form.
    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 32;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 1, TRUE, &info));
    EXPECT_EQ(info.fType, MFT_SEPARATOR);
    // A separator has no text, so the pointer passed in comes back null.
    EXPECT_EQ(info.dwTypeData, nullptr);

    MENUITEMINFOW change;
    change.fMask = MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_STRING;
    change.wID = 200;
    change.dwItemData = 0x1234;
    change.fState = MFS_CHECKED | MFS_DEFAULT;
    change.dwTypeData = const_cast<LPWSTR>(u"&Renamed");
    // The item is looked up by its old id, 100, before the change gives it 200; afterwards it is
    // read by position or by the new id.
    ASSERT_TRUE(SetMenuItemInfoW(m_menu, 100, FALSE, &change));
    info.fMask = MIIM_ID | MIIM_DATA | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 0, TRUE, &info));
    EXPECT_EQ(info.wID, 200u);
    EXPECT_EQ(info.dwItemData, 0x1234u);
    EXPECT_EQ(info.fState, MFS_CHECKED | MFS_DEFAULT);
    EXPECT_EQ(ItemText(m_menu, 200, MF_BYCOMMAND), u"&Renamed");

    // Bad sizes, MIIM_TYPE mixed with the newer masks, missing items.
    info.cbSize = 12;
    EXPECT_FALSE(GetMenuItemInfoW(m_menu, 0, TRUE, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The size is restored first, so that the next call can fail only because of its mask.
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STRING;
    EXPECT_FALSE(GetMenuItemInfoW(m_menu, 0, TRUE, &info));
    info.fMask = MIIM_ID;
    EXPECT_FALSE(GetMenuItemInfoW(m_menu, 9, TRUE, &info));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
}

TEST_F(MenuTest, InsertMenuItemBuildsPopupsAndOwnerDrawnItems) {
    HMENU extra = CreatePopupMenu();
    MENUITEMINFOW info;
    info.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_ID;
    info.hSubMenu = extra;
    info.wID = 300;
    info.dwTypeData = const_cast<LPWSTR>(u"&More");
    // Inserting at position 1 pushes the separator and "&Sort" down by one, and makes m_menu the
    // owner of extra.
    ASSERT_TRUE(InsertMenuItemW(m_menu, 1, TRUE, &info));
    EXPECT_EQ(GetSubMenu(m_menu, 1), extra);

    // For an owner-drawn item the text argument is a plain value, not a string: 0x55 comes back as
    // the item data.
    ASSERT_TRUE(AppendMenuW(extra, MF_OWNERDRAW, 301, reinterpret_cast<LPCWSTR>(0x55)));
    MENUITEMINFOW read;
    read.fMask = MIIM_DATA | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(m_menu, 301, FALSE, &read));
    EXPECT_EQ(read.dwItemData, 0x55u);
    EXPECT_EQ(read.fType, MFT_OWNERDRAW);
}

TEST(Menu, BadHandlesFailWithoutHarm) {
    // An arbitrary number, not an address to follow: a handle counts as a menu only while the
    // store lists it.
    const HMENU bogus = reinterpret_cast<HMENU>(0x1234);
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(bogus), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenuW(bogus, MF_STRING, 1, u"x"));
    EXPECT_FALSE(DestroyMenu(bogus));
    EXPECT_FALSE(IsMenu(nullptr));
    HMENU menu = CreateMenu();
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(bogus), u"x"));
    // A menu inside itself would make a cycle for searches that descend into submenus.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"self"));
    // Neither refused call left an item behind.
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
}

}  // namespace
