// The content views' menus and favourites on the real content frame: a small tab with its own
// pane group, menus answered headless through the modal answerer, shortcuts written into a
// temporary favourites folder and read back through the shell link object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "com/activation.h"
#include "content/content_view.h"
#include "controls/modal_answer.h"
#include "fs/paths.h"
#include "palette/content_frame_test_support.h"
#include "palette/tree_ctrl.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"
#include "win/cursor_pos.h"

namespace {

using contora::testing::ContoraFrameTest;
using controls::MenuItemView;

// A tab with its own panes in the frame that records what the menus ask of it.
class MenuTestTab : public VrCtContentView {
public:
    // Kept apart from OpenPath in its own list, so that a test can tell which of the two calls the
    // item menu made.
    BOOL GoToPath(LPCWSTR path) override {
        gone_to.emplace_back(path);
        return TRUE;
    }
    BOOL OpenPath(LPCWSTR path) override {
        opened.emplace_back(path);
        return TRUE;
    }
    BOOL OnNavigatorMenuCommand(CPoint point, UINT command, BOOL* handled) override {
        // The command is recorded whether or not the tab claims it, which lets a test prove that
        // the base asked the tab first. `handle_commands` then decides if the base goes on.
        offered.push_back(command);
        *handled = handle_commands;
        return TRUE;
    }
    BOOL IsExtensionNode(HTREEITEM node) override { return node == extension_node; }
    // The null test keeps an unset marker from matching a null node, which would give the role to
    // no node at all.
    BOOL IsProtectedNode(HTREEITEM node) override { return node && node == protected_node; }
    BOOL IsDesktopNode(HTREEITEM node) override { return node && node == desktop_node; }
    BOOL IsComputerNode(HTREEITEM node) override { return node && node == computer_node; }

    std::vector<std::u16string> gone_to;
    std::vector<std::u16string> opened;
    std::vector<UINT> offered;
    BOOL handle_commands = FALSE;
    // A test gives a node its role by storing the handle here; null leaves the role unassigned.
    HTREEITEM extension_node = nullptr;
    HTREEITEM protected_node = nullptr;
    HTREEITEM desktop_node = nullptr;
    HTREEITEM computer_node = nullptr;
};

// What the answerer saw of the one menu it answered.
struct ShownMenu {
    // Held by value, so tests can inspect the items after the menu has closed.
    std::vector<MenuItemView> items;
    HWND owner = nullptr;
    RECT rect{};
};

// The pointer leads into the given vector, so it must not be used after the next AnswerMenu, which
// clears m_shown. Null means that the item was deleted from the menu or was not in it.
const MenuItemView* FindItem(const std::vector<MenuItemView>& items, UINT id) {
    for (const MenuItemView& item : items)
        if (!item.IsSeparator() && item.id == id)
            return &item;
    return nullptr;
}

std::vector<UINT> Ids(const std::vector<MenuItemView>& items) {
    std::vector<UINT> ids;
    // A separator becomes 0, so one comparison covers the items, their order and their grouping.
    for (const MenuItemView& item : items)
        ids.push_back(item.IsSeparator() ? 0 : item.id);
    return ids;
}

class ContentViewMenusTest : public ContoraFrameTest {
protected:
    void SetUp() override {
        ContoraFrameTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses the environment.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // TearDown balances CoInitialize only when this is set, because SetUp can stop before
        // reaching this point.
        m_comInitialized = true;
        m_frame = MakeFrame();
        ASSERT_NE(m_frame, nullptr);
        {
            // The override lasts for this block only: the panes are created with the product's
            // resources, and the former setting returns before the test body runs.
            CTemporaryResourceOverride resources(contora::Pointers().resources);
            ASSERT_TRUE(m_tab.CreatePanes(m_frame, 0, 0, 0));
        }
        m_favorites = m_folder / "favs";
        std::filesystem::create_directories(m_favorites);
        m_tab.SetFavoritesFolder(CString(Windows(m_favorites).c_str()));
        // Message boxes logged during set-up would otherwise count in tests that expect an exact
        // number.
        controls::ClearModalLog();
    }

    void TearDown() override {
        // The answerer captures the fixture, so it is removed before anything else goes away. The
        // bar is deleted next, while COM is still initialised.
        controls::SetModalAnswerer({});
        DeleteBar();
        if (m_comInitialized)
            CoUninitialize();
        ContoraFrameTest::TearDown();
    }

    static std::u16string Windows(const std::filesystem::path& path) {
        // A path that cannot be converted becomes empty text, which then shows up as a mismatch in
        // the comparisons.
        return fs::HostPathToWindows(path.string()).value_or(u"");
    }

    // Answers the next menu by choosing `command` (0 dismisses it), recording what it saw.
    void AnswerMenu(UINT command) {
        // Clearing the record first means that a later ASSERT_TRUE(m_shown) proves a menu appeared
        // after this call and does not pass on an earlier one.
        m_shown.reset();
        controls::SetModalAnswerer([this, command](controls::ModalContext& context) {
            // Other modal windows are declined, so a message box is not mistaken for the expected
            // menu. The answerer stays installed until the next call or TearDown.
            if (context.kind() != controls::ModalKind::kMenu)
                return false;
            ShownMenu shown;
            shown.items = context.menu_items();
            shown.owner = context.owner();
            ::GetWindowRect(context.window(), &shown.rect);
            // The state is stored before the answer is given, while the menu still has its window
            // and items.
            m_shown = shown;
            if (command)
                context.ChooseMenuItem(command);
            else
                context.DismissMenu();
            return true;
        });
    }

    // A root node of the tab's tree, and the pointer put on it.
    HTREEITEM AddNode(LPCWSTR text) {
        // The favourites tests pass a complete folder path as the text and expect the shortcut to
        // lead to it.
        HTREEITEM node = nullptr;
        EXPECT_TRUE(m_tab.AddNavigatorNode(TVI_ROOT, VrCtContentView::kInsertLast, text, 0, 0,
                                           FALSE, &node));
        return node;
    }
    POINT PointAtNode(HTREEITEM node) {
        RECT rect{};
        // TRUE asks for the rectangle of the label alone, so its centre is sure to lie on the
        // text: edges 20 and 60 give x = 40. The item has to be visible for the tree to report a
        // rectangle.
        EXPECT_TRUE(m_tab.GetTree()->GetItemRect(node, &rect, TRUE));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // The rectangle is in the tree's client coordinates, but SetCursorPos takes screen
        // coordinates. The returned point is the screen one, for comparison with the menu's
        // corner.
        ClientToScreen(m_tab.GetTree()->m_hWnd, &point);
        SetCursorPos(point.x, point.y);
        return point;
    }

    // The target a shortcut file names.
    static std::optional<std::u16string> LinkTarget(const std::filesystem::path& link) {
        IShellLinkW* shell_link = nullptr;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&shell_link))))
            return std::nullopt;
        IPersistFile* file = nullptr;
        // Stays empty when the file cannot be loaded as a shortcut, which the tests use to
        // recognise a file that is not one.
        std::optional<std::u16string> target;
        if (SUCCEEDED(
                shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            WCHAR buffer[MAX_PATH] = {};
            // GetPath is compared with S_OK and not tested with SUCCEEDED, because S_FALSE is a
            // success code that comes without a path.
            if (SUCCEEDED(file->Load(Windows(link).c_str(), STGM_READ)) &&
                shell_link->GetPath(buffer, MAX_PATH, nullptr, 0) == S_OK)
                target = buffer;
            file->Release();
        }
        shell_link->Release();
        return target;
    }

    std::vector<std::string> FavoriteNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_favorites))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order. Sorted by character, "(" comes before ".", so
        // "Sheets(2).lnk" stands ahead of "Sheets.lnk" in expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A real folder to make favourites of, in Windows form.
    std::u16string MakeFolder(const std::string& name) {
        // The folder is really created, so a shortcut has an existing target.
        std::filesystem::create_directories(m_folder / name);
        return Windows(m_folder / name);
    }

    CVrCtContentFrame* m_frame = nullptr;
    MenuTestTab m_tab;
    std::filesystem::path m_favorites;
    std::optional<ShownMenu> m_shown;
    bool m_comInitialized = false;
};

TEST_F(ContentViewMenusTest, NavigatorMenuAtThePointerAndExploreSelectsTheNodeThere) {
    HTREEITEM first = AddNode(u"First");
    HTREEITEM second = AddNode(u"Second");
    // Selecting the other node first makes the last check meaningful: the selection has to move
    // from `first` to the node under the pointer.
    m_tab.GetTree()->SelectItem(first);
    const POINT pointer = PointAtNode(second);
    AnswerMenu(40404);
    m_tab.OnNavigatorRightClick();
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(Ids(m_shown->items), (std::vector<UINT>{40404, 40405, 0, 40407, 40408}));
    EXPECT_EQ(m_shown->owner, m_frame->GetSafeHwnd());
    // The menu is aligned to its left edge and opens downwards, so its corner is expected exactly
    // at the pointer.
    EXPECT_EQ(m_shown->rect.left, pointer.x);
    EXPECT_EQ(m_shown->rect.top, pointer.y);
    EXPECT_EQ(m_tab.offered, (std::vector<UINT>{40404}));
    EXPECT_EQ(m_tab.GetTree()->GetSelectedItem(), second);
}

TEST_F(ContentViewMenusTest, ACommandTheTabHandlesIsNotRunByTheBase) {
    HTREEITEM first = AddNode(u"First");
    HTREEITEM second = AddNode(u"Second");
    m_tab.GetTree()->SelectItem(first);
    PointAtNode(second);
    // With the flag set the tab claims the command. The base would select `second` for 40404, so a
    // selection still on `first` shows that it stopped.
    m_tab.handle_commands = TRUE;
    AnswerMenu(40404);
    EXPECT_TRUE(m_tab.ShowNavigatorMenu(second));
    EXPECT_EQ(m_tab.offered, (std::vector<UINT>{40404}));
    EXPECT_EQ(m_tab.GetTree()->GetSelectedItem(), first);
}

TEST_F(ContentViewMenusTest, AddToFavoritesFromTheNavigatorWritesAShortcutToTheNodePath) {
    const std::u16string folder = MakeFolder("Parts");
    HTREEITEM node = AddNode(folder.c_str());
    PointAtNode(node);
    AnswerMenu(40407);
    m_tab.ShowNavigatorMenu(node);
    ASSERT_EQ(FavoriteNames(), (std::vector<std::string>{"Parts.lnk"}));
    EXPECT_EQ(LinkTarget(m_favorites / "Parts.lnk"), folder);
}

TEST_F(ContentViewMenusTest, AnExtensionNodeOfAnUnregisteredTypeFavorsItsParent) {
    const std::u16string folder = MakeFolder("Library");
    HTREEITEM parent = AddNode(folder.c_str());
    HTREEITEM child = nullptr;
    ASSERT_TRUE(m_tab.AddNavigatorNode(parent, VrCtContentView::kInsertLast, u"Gizmos", 0, 0, FALSE,
                                       &child));
    // A child of a collapsed node has no rectangle, so PointAtNode needs the parent expanded.
    m_tab.GetTree()->Expand(parent, TVE_EXPAND);
    m_tab.extension_node = child;
    PointAtNode(child);
    AnswerMenu(40407);
    m_tab.ShowNavigatorMenu(child);
    // "Gizmos" is no registered file type, so the target moves up one level and the shortcut
    // carries the parent's name and path.
    ASSERT_EQ(FavoriteNames(), (std::vector<std::string>{"Library.lnk"}));
    EXPECT_EQ(LinkTarget(m_favorites / "Library.lnk"), folder);
}

TEST_F(ContentViewMenusTest, FavoritesTakeTheCountersTwoAndThree) {
    const std::u16string folder = MakeFolder("Sheets");
    // The first pass takes "Sheets.lnk"; the second finds it taken and uses (2); the third finds
    // both and uses (3). All of them lead to the same folder.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_tab.CreateFavorite(folder.c_str()));
    ASSERT_EQ(FavoriteNames(),
              (std::vector<std::string>{"Sheets(2).lnk", "Sheets(3).lnk", "Sheets.lnk"}));
    for (const char* name : {"Sheets.lnk", "Sheets(2).lnk", "Sheets(3).lnk"})
        EXPECT_EQ(LinkTarget(m_favorites / name), folder) << name;
}

TEST_F(ContentViewMenusTest, NamesTakenByOtherFilesAreSkipped) {
    const std::u16string folder = MakeFolder("Details");
    // Occupies the plain name and the first counter with ordinary files, so the search has to go
    // on to 3. It looks at names only, not at what the files contain.
    std::ofstream(m_favorites / "Details.lnk") << "not a shortcut";
    std::ofstream(m_favorites / "Details(2).lnk") << "not a shortcut";
    EXPECT_TRUE(m_tab.CreateFavorite(folder.c_str()));
    EXPECT_EQ(LinkTarget(m_favorites / "Details(3).lnk"), folder);
    // Still unreadable as a shortcut, so the file that was there before has not been overwritten.
    EXPECT_EQ(LinkTarget(m_favorites / "Details.lnk"), std::nullopt);
}

TEST_F(ContentViewMenusTest, ADriveRootIsNamedAfterItsLetter) {
    // The folder itself is not used; its path only supplies a drive letter that exists in the test
    // environment, since the drive test asks the system about the drive.
    const std::u16string folder = MakeFolder("any");
    ASSERT_GE(folder.size(), 3u);
    const std::u16string root = folder.substr(0, 3);  // "X:\"
    EXPECT_TRUE(m_tab.CreateFavorite(root.c_str()));
    const std::string name = "Drive_" + std::string(1, static_cast<char>(root[0])) + ".lnk";
    ASSERT_EQ(FavoriteNames(), (std::vector<std::string>{name}));
    EXPECT_EQ(LinkTarget(m_favorites / name), root);
}

TEST_F(ContentViewMenusTest, AFavoritesFolderThatIsGoneReportsAndFails) {
    const std::u16string folder = MakeFolder("Site");
    // The folder is set but not created, so no name in it is taken and the failure comes from
    // saving the shortcut.
    m_tab.SetFavoritesFolder(CString(Windows(m_folder / "missing").c_str()));
    EXPECT_FALSE(m_tab.CreateFavorite(folder.c_str()));
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].kind, controls::ModalKind::kMessageBox);
    // The link's path is passed to the error report, so the missing folder's name must appear in
    // the text.
    EXPECT_NE(controls::ModalLog()[0].text.find(u"missing"), std::u16string::npos);
}

TEST_F(ContentViewMenusTest, PaletteMenuChecksTheViewModeTheTabAndThePanes) {
    const UINT mode_items[] = {40398, 40401, 40402, 40403};
    // Going through all four modes shows that the check mark moves: each pass expects one mode
    // item checked and the other three unchecked.
    for (int mode = VrCtContentView::kDetails; mode >= VrCtContentView::kLargeIcons; --mode) {
        m_tab.SetPaletteViewMode(mode);
        AnswerMenu(0);
        // The handler does not read the hit-test argument, so null will do. The point is in screen
        // coordinates and becomes the menu's corner.
        m_tab.OnPaletteContextMenu(nullptr, CPoint(120, 140));
        ASSERT_TRUE(m_shown) << mode;
        EXPECT_EQ(m_shown->rect.left, 120);
        EXPECT_EQ(m_shown->rect.top, 140);
        for (int other = 0; other < 4; ++other) {
            const MenuItemView* item = FindItem(m_shown->items, mode_items[other]);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->IsChecked(), other == mode) << mode << " " << other;
        }
        const int tab = m_frame->CurrentTab();
        for (UINT id = 40393; id <= 40396; ++id) {
            // The custom tab's item may have been deleted from the menu, so a missing id is
            // skipped here; its presence is compared with the frame's answer below.
            if (const MenuItemView* item = FindItem(m_shown->items, id)) {
                EXPECT_EQ(item->IsChecked(), static_cast<int>(id - 40393) == tab) << id;
            }
        }
        EXPECT_EQ(FindItem(m_shown->items, 40390)->IsChecked(), m_frame->IsTreeShown() != 0);
        EXPECT_EQ(FindItem(m_shown->items, 40391)->IsChecked(), m_frame->IsPreviewShown() != 0);
        EXPECT_EQ(FindItem(m_shown->items, 40392)->IsChecked(), m_frame->IsDescriptionShown() != 0);
        EXPECT_EQ(FindItem(m_shown->items, 40395) != nullptr, m_frame->HasCustomTab() != 0);
    }
}

TEST_F(ContentViewMenusTest, TheSelectedNodeGreysWhatDoesNotApplyToIt) {
    HTREEITEM node = AddNode(u"Node");
    m_tab.GetTree()->SelectItem(node);
    struct Case {
        bool is_protected, desktop, computer;
        bool add_location, search, add_item;  // enabled
    };
    // Protection alone greys both favourites items. Adding the computer role frees the item menu's
    // entry but not the location entry. The desktop role greys the search only.
    const Case cases[] = {{false, false, false, true, true, true},
                          {true, false, false, false, true, false},
                          {true, false, true, false, true, true},
                          {false, true, false, true, false, true}};
    for (const Case& test : cases) {
        m_tab.protected_node = test.is_protected ? node : nullptr;
        m_tab.desktop_node = test.desktop ? node : nullptr;
        m_tab.computer_node = test.computer ? node : nullptr;
        AnswerMenu(0);
        m_tab.OnPaletteContextMenu(nullptr, CPoint(100, 100));
        ASSERT_TRUE(m_shown);
        EXPECT_EQ(FindItem(m_shown->items, 40399)->IsEnabled(), test.add_location);
        EXPECT_EQ(FindItem(m_shown->items, 40389)->IsEnabled(), test.search);
        AnswerMenu(0);
        // Passing FALSE keeps the greying for files out of the result. The path need not exist,
        // because the disk is asked only about files and the menu is dismissed.
        m_tab.ShowPaletteItemMenu(u"C:\\Parts", FALSE);
        ASSERT_TRUE(m_shown);
        EXPECT_EQ(FindItem(m_shown->items, 40413)->IsEnabled(), test.add_item);
    }
}

TEST_F(ContentViewMenusTest, ATabChosenInThePaletteMenuIsSwitchedByTheFrame) {
    ASSERT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    // 40396 - 40393 = 3 is the tab being asked for. The menu only returns the id; the switch
    // happens when the base sends it to the frame.
    AnswerMenu(40396);
    m_tab.OnPaletteContextMenu(nullptr, CPoint(100, 100));
    EXPECT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kHistoryView);
}

TEST_F(ContentViewMenusTest, TheAdministratorValueRemovesTheOnlineTabItem) {
    struct Case {
        const char* value;  // the .reg line, or null for no value
        bool online_shown;
    };
    // The order matters: imported values stay in the registry for the later rows, so the row
    // without a value comes first and the 0 then replaces the 1.
    const Case cases[] = {{nullptr, true},
                          {"\"EnableContora\"=dword:00000001", true},
                          {"\"EnableContora\"=dword:00000000", false}};
    for (const Case& test : cases) {
        if (test.value)
            Import(std::string("[HKEY_LOCAL_MACHINE\\$P\\Kovrik\\Contora]\n") + test.value + "\n");
        AnswerMenu(0);
        m_tab.OnPaletteContextMenu(nullptr, CPoint(100, 100));
        ASSERT_TRUE(m_shown);
        EXPECT_EQ(FindItem(m_shown->items, 40465) != nullptr, test.online_shown)
            << (test.value ? test.value : "no value");
    }
}

TEST_F(ContentViewMenusTest, ItemMenuOfAFileDisablesFolderCommandsAndOpensThroughGoToPath) {
    // The file has to exist without being a folder: exploring is greyed because its attributes
    // lack the directory flag, and adding to favourites is greyed for every item passed as a file.
    const std::filesystem::path file = m_folder / "plan.dwg";
    std::ofstream(file) << "x";
    const std::u16string path = Windows(file);
    AnswerMenu(40404);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(path.c_str(), TRUE));
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(Ids(m_shown->items), (std::vector<UINT>{40404, 40412, 0, 40413, 40414}));
    EXPECT_TRUE(FindItem(m_shown->items, 40404)->IsDefault());
    EXPECT_FALSE(FindItem(m_shown->items, 40412)->IsEnabled());
    EXPECT_FALSE(FindItem(m_shown->items, 40413)->IsEnabled());
    // The same command opens a file through GoToPath and a folder through OpenPath, so the other
    // list must stay empty.
    EXPECT_EQ(m_tab.gone_to, (std::vector<std::u16string>{path}));
    EXPECT_TRUE(m_tab.opened.empty());
}

TEST_F(ContentViewMenusTest, ItemMenuOfAFolderOpensItAndAddsItToFavorites) {
    const std::u16string folder = MakeFolder("Blocks");
    AnswerMenu(40404);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(folder.c_str(), FALSE));
    ASSERT_TRUE(m_shown);
    EXPECT_TRUE(FindItem(m_shown->items, 40412)->IsEnabled());
    EXPECT_TRUE(FindItem(m_shown->items, 40413)->IsEnabled());
    EXPECT_EQ(m_tab.opened, (std::vector<std::u16string>{folder}));

    // The second menu needs its own answer. "Blocks" has no suffix, so it becomes a favourite
    // without a lookup of registered types.
    AnswerMenu(40413);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(folder.c_str(), FALSE));
    EXPECT_EQ(LinkTarget(m_favorites / "Blocks.lnk"), folder);
}

TEST_F(ContentViewMenusTest, ADismissedMenuRunsNothing) {
    HTREEITEM node = AddNode(MakeFolder("Quiet").c_str());
    // The pointer rests on a node with a real folder, so a command run by mistake would leave a
    // trace. Dismissal still returns TRUE, because the menu was shown, but 0 is not offered to the
    // tab.
    PointAtNode(node);
    AnswerMenu(0);
    EXPECT_TRUE(m_tab.ShowNavigatorMenu(node));
    EXPECT_TRUE(m_tab.offered.empty());
    EXPECT_TRUE(FavoriteNames().empty());
}

}  // namespace
