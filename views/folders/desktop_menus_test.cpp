// The folders tab's palette item menus as the user sees them: a registered file's menu with
// the extension asked for its commands, the drawing commands of drawings, and the commands
// the tab runs itself.
#include <filesystem>

#include "content/registry_info.h"
#include "framework/menu.h"
#include "fs/attributes.h"
#include "views/folders/desktop_palette_test_support.h"
#include "win/cursor_pos.h"

namespace contora::testing {
namespace {

class DesktopPaletteMenus : public DesktopPaletteTest {
protected:
    // Opens the item's menu at the item, chooses `command` (0: dismisses) and answers the
    // menu's items as shown.
    std::vector<controls::MenuItemView> ChooseFromItemMenu(VrCtDesktopView* view, int item,
                                                           UINT command) {
        std::vector<controls::MenuItemView> shown;
        controls::SetModalAnswerer([&shown, command](controls::ModalContext& context) {
            if (context.kind() != controls::ModalKind::kMenu)
                return false;
            shown = context.menu_items();
            if (command)
                context.ChooseMenuItem(command);
            else
                context.DismissMenu();
            return true;
        });
        SelectItem(view, item);
        LVHITTESTINFO hit{};
        hit.iItem = item;
        CRect rect;
        view->GetList()->GetItemRect(item, &rect, LVIR_BOUNDS);
        CPoint point = rect.CenterPoint();
        view->GetList()->ClientToScreen(&point);
        hit.pt = rect.CenterPoint();
        view->OnPaletteContextMenu(&hit, point);
        Pump();
        controls::SetModalAnswerer({});
        return shown;
    }
    static const controls::MenuItemView* Find(const std::vector<controls::MenuItemView>& items,
                                              UINT id) {
        for (const controls::MenuItemView& item : items) {
            if (!item.is_popup && item.id == id)
                return &item;
        }
        return nullptr;
    }
};

TEST_F(DesktopPaletteMenus, ARegisteredFilesMenuAsksTheExtensionAndAddsItToTheFavorites) {
    MakeFile("Job/part.tea", "registered");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    const int item = ItemNamed(view, u"part.tea");
    ASSERT_GE(item, 0);
    m_extension->calls.clear();
    const auto shown = ChooseFromItemMenu(view, item, 40413);
    // A plain registered file: no Explore, no drawing commands; the extension was asked.
    EXPECT_EQ(Find(shown, 40404), nullptr);
    EXPECT_EQ(Find(shown, 37014), nullptr);
    ASSERT_NE(Find(shown, 40413), nullptr);
    EXPECT_TRUE(Find(shown, 40413)->IsEnabled());
    EXPECT_FALSE(shown.front().IsSeparator());
    EXPECT_EQ(m_extension->Count(u"QueryContextMenu"), 1);
    // 40413 made the favourite itself: the extension was not handed the command.
    EXPECT_EQ(m_extension->Count(u"InvokeContextMenuCommand"), 0);
    const CString favorite = view->GetFavoritesFolder() + u"\\part.tea.lnk";
    EXPECT_NE(GetFileAttributesW(favorite), INVALID_FILE_ATTRIBUTES) << U8(favorite.str());
}

TEST_F(DesktopPaletteMenus, ADrawingsMenuCarriesTheDrawingCommandsAndSetsTheHome) {
    MakeDrawing("Job/plan.dwg");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    const int item = ItemNamed(view, u"plan.dwg");
    ASSERT_GE(item, 0);
    AnswerMessageBoxes(IDOK);  // the drawing extension's module may not load here
    const auto shown = ChooseFromItemMenu(view, item, 37010);
    ASSERT_NE(Find(shown, 40404), nullptr);
    EXPECT_TRUE(Find(shown, 40404)->IsDefault());
    ASSERT_NE(Find(shown, 37014), nullptr);
    EXPECT_EQ(Find(shown, 37014)->text, u"&Open Drawing");
    ASSERT_NE(Find(shown, 37010), nullptr);
    EXPECT_EQ(Find(shown, 37010)->text, u"Set as &Home");
    // Set as Home: the tab's home and the frame's.
    EXPECT_EQ(view->GetHome(), CString(u"T:\\Job\\plan.dwg"));
    EXPECT_EQ(view->GetFrame()->State()->GetHome(), u"T:\\Job\\plan.dwg");
}

TEST_F(DesktopPaletteMenus, TheTreeMenuGetsTheCommandsOfTheNodesKind) {
    MakeDrawing("Job/plan.dwg");
    struct Case {
        const char* path;
        std::vector<UINT> appended;  // after the separator the tab adds
    };
    const Case cases[] = {
        {"Job/plan.dwg", {37014, 37010}},
        {"Job", {37011, 37012}},
        {"Job/plan.dwg/Blocks", {37016}},
        {"Job/plan.dwg/Layers", {}},
    };
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(view->GoToPath(OnTestDrive(c.path).c_str()));
        Pump();
        // The pointer is over no node: the menu is the selected node's.
        SetCursorPos(-100, -100);
        CMenu menu;
        ASSERT_TRUE(menu.Attach(LoadMenuW(Pointers().resources, MAKEINTRESOURCEW(155))));
        CMenu* popup = menu.GetSubMenu(0);
        const int before = popup->GetMenuItemCount();
        ASSERT_TRUE(view->PrepareNavigatorMenu(popup));
        EXPECT_EQ(popup->GetDefaultItem(0), 40404u);
        std::vector<UINT> appended;
        for (int position = before; position < popup->GetMenuItemCount(); ++position) {
            if (popup->GetMenuItemID(position) != 0)
                appended.push_back(popup->GetMenuItemID(position));
        }
        EXPECT_EQ(appended, c.appended);
    }
    // The desktop is protected and searched from nowhere: both greyed, nothing appended.
    view->GetTree()->SelectItem(view->GetDesktopItem());
    Pump();
    CMenu menu;
    ASSERT_TRUE(menu.Attach(LoadMenuW(Pointers().resources, MAKEINTRESOURCEW(155))));
    CMenu* popup = menu.GetSubMenu(0);
    const int before = popup->GetMenuItemCount();
    view->PrepareNavigatorMenu(popup);
    EXPECT_EQ(popup->GetMenuItemCount(), before);
    EXPECT_TRUE(popup->GetMenuState(40405, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup->GetMenuState(40407, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
}  // namespace contora::testing
