// The folders tab's tree on the real content frame: roots, drives and their policies, folder
// children with drawings and content types, item paths, going to paths, expansion of
// unreadable folders, hidden entries, refresh, the selection lock and the drop target.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/modal_answer.h"
#include "fs/attributes.h"
#include "ole/drag_drop.h"
#include "palette/list_ctrl.h"
#include "testing/windows_paths.h"
#include "views/folders/desktop_drop_target.h"
#include "views/folders/desktop_test_support.h"
#include "win/testing.h"

namespace contora::testing {
namespace {

using DesktopTreeTest = contora::testing::DesktopTreeTest;

// What a collapsed-and-reset item needs to be expanded again: a placeholder child.
void InsertPlaceholderFor(CTreeCtrl* tree, HTREEITEM item) {
    // A reset collapse removes the children, and an item without children does not expand. The
    // empty text is the same as that of the view's own placeholders.
    tree->InsertItem(u"", item, TVI_LAST);
}

// Counts the frame's shared small list, which the tests compare before and after a listing to see
// how many images it added.
int SharedImageCount(VrCtDesktopView* view) {
    return view->GetFrame()->SmallImages()->GetImageCount();
}

// The folders are created before the tab, because building the tab reads the desktop directory.
// This holds for the other tests that expect content to be listed from the start.
TEST_F(DesktopTreeTest, RootsAreTheDesktopWithComputerNetworkAndTheDesktopDirectory) {
    std::filesystem::create_directories(m_folder / "Desktop" / "Projects");
    std::ofstream(m_folder / "Desktop" / "notes.txt") << "x";
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    const HTREEITEM desktop = tree->GetRootItem();
    ASSERT_EQ(desktop, view->GetDesktopItem());
    EXPECT_EQ(Text(tree, desktop), u"Desktop");
    EXPECT_EQ(tree->GetNextSiblingItem(desktop), nullptr);
    EXPECT_TRUE(IsExpanded(tree, desktop));
    // The computer and the network first, then the desktop directory's folders; the text
    // file is not a drawing.
    EXPECT_EQ(ChildTexts(tree, desktop),
              (std::vector<std::u16string>{u"Computer", u"Network", u"Projects"}));
    EXPECT_EQ(tree->GetChildItem(desktop), view->GetComputerItem());
    EXPECT_EQ(Record(tree, view->GetComputerItem())->kind, VrCtDesktopView::kRootKind);
    EXPECT_EQ(Record(tree, view->GetNetworkItem())->kind, VrCtDesktopView::kNetworkKind);
    // The network keeps its placeholder: an expand button, nothing listed yet.
    EXPECT_EQ(ChildTexts(tree, view->GetNetworkItem()), std::vector<std::u16string>{u""});
    // InsertPlaceholder does not go through InsertRecordItem, so the empty child has no record.
    EXPECT_EQ(Record(tree, tree->GetChildItem(view->GetNetworkItem())), nullptr);
    const HTREEITEM projects = ChildNamed(tree, desktop, u"Projects");
    EXPECT_EQ(Record(tree, projects)->kind, VrCtDesktopView::kFolderKind);
    // The path begins with the desktop directory on disk and not with the item's text "Desktop",
    // because ItemPath stops its climb at the desktop item.
    EXPECT_EQ(view->ItemPath(projects).str(),
              WindowsPathOf((m_folder / "Desktop" / "Projects").string()));
    EXPECT_EQ(view->ItemPath(desktop).str(), WindowsPathOf((m_folder / "Desktop").string()));
    // The computer has no directory, so its path is just its text.
    EXPECT_EQ(view->ItemPath(view->GetComputerItem()), CString(u"Computer"));
    EXPECT_EQ(view->GetEntireNetworkItem(), nullptr);
}

TEST_F(DesktopTreeTest, TheContentFolderOnTheDesktopHasItsOwnImage) {
    std::filesystem::create_directories(m_folder / "Desktop" / "Vrelion Content");
    MakeFolder("Vrelion Content");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // Finds the shared index for an image number of the tab's strip; -1 means that the map has no
    // such entry.
    auto shared = [view](int image) {
        for (const auto& entry : view->GetImageMap()) {
            if (entry->image == image)
                return entry->shared_index;
        }
        return -1;
    };
    const HTREEITEM special = ChildNamed(tree, view->GetDesktopItem(), u"Vrelion Content");
    ASSERT_NE(special, nullptr);
    int image = -1;
    int selected = -1;
    // The special folder shows the same image whether selected or not, while the plain folder
    // checked below changes from the closed to the open image.
    tree->GetItemImage(special, image, selected);
    EXPECT_EQ(image, shared(VrCtDesktopView::kSpecialDesktopFolderImage));
    EXPECT_EQ(selected, image);
    EXPECT_EQ(Record(tree, special)->image, image);
    // Only directly below the desktop: elsewhere it is a folder like any other.
    const HTREEITEM plain = ChildNamed(tree, DriveItem(view, kTestDrive), u"Vrelion Content");
    ASSERT_NE(plain, nullptr);
    tree->GetItemImage(plain, image, selected);
    EXPECT_EQ(image, shared(VrCtDesktopView::kClosedFolderImage));
    EXPECT_EQ(selected, shared(VrCtDesktopView::kOpenFolderImage));
}

TEST_F(DesktopTreeTest, DrivesShowTheirTypesLabelsAndImagesInLetterOrder) {
    std::filesystem::create_directories(m_folder / "usb");
    std::filesystem::create_directories(m_folder / "ram");
    std::filesystem::create_directories(m_folder / "blank");
    // The letters are given out of order on purpose: the expected C, D, E, F, R, T must come from
    // the walk over the drive bits and not from the order of this list.
    SetDrives({{u'E', (m_folder / "usb").string(), DRIVE_REMOVABLE, u"STICK"},
               {u'R', (m_folder / "ram").string(), DRIVE_RAMDISK, u""},
               {u'F', (m_folder / "blank").string(), DRIVE_CDROM, u""},
               {u'Q', (m_folder / "ram").string(), DRIVE_UNKNOWN, u""}});
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    struct Case {
        WCHAR letter;
        const char16_t* text;
        int image;  // in the tab's strip
    };
    // The disc's label is put into capitalised form by the view itself. An empty label on F:
    // leaves the space and the letter, and the RAM disk on R: shows its bare root.
    const Case cases[] = {
        {u'C', u"Local Disk (C:)", VrCtDesktopView::kFixedDriveImage},
        {u'D', u"My disc (D:)", VrCtDesktopView::kCdRomDriveImage},
        {u'E', u"Stick (E:)", VrCtDesktopView::kRemovableDriveImage},  // the shell's name
        {u'F', u" (F:)", VrCtDesktopView::kCdRomDriveImage},
        {u'R', u"R:\\", VrCtDesktopView::kRamDiskImage},
        {u'T', u"Test (T:)", VrCtDesktopView::kFixedDriveImage},
    };
    std::vector<std::u16string> expected;
    for (const Case& c : cases)
        expected.push_back(c.text);
    // Q's type is unknown: it is not shown.
    EXPECT_EQ(ChildTexts(tree, view->GetComputerItem()), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(c.text));
        const HTREEITEM drive = DriveItem(view, c.letter);
        ASSERT_NE(drive, nullptr);
        int image = -1;
        int selected = -1;
        tree->GetItemImage(drive, image, selected);
        int shared = -1;
        for (const auto& entry : view->GetImageMap()) {
            if (entry->image == c.image) {
                shared = entry->shared_index;
                break;
            }
        }
        EXPECT_EQ(image, shared);
        EXPECT_EQ(selected, shared);
        EXPECT_EQ(Record(tree, drive)->image, shared);
        // Every drive can be expanded before it is read (T:, the home, is read already).
        if (c.letter != kTestDrive) {
            EXPECT_EQ(ChildTexts(tree, drive), std::vector<std::u16string>{u""});
        }
        // In the five texts with a letter in parentheses the root is cut out before ":)". In "My
        // disc (D:)" the match is at 10, so the two characters from 9 give "D:" and a backslash is
        // added. "R:\" is taken as it stands.
        EXPECT_EQ(view->ItemPath(drive).str(), std::u16string(1, c.letter) + u":\\");
    }
}

TEST_F(DesktopTreeTest, TheNoDrivesPolicyHidesDriveCButNotTheDesktopDirectoryOnIt) {
    std::filesystem::create_directories(m_folder / "Desktop" / "Projects");
    // The value 4 is bit 2, counted from A as bit 0, so it hides C alone. It is imported before
    // the tab is built because the drives are inserted during that.
    Import(
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        "Explorer]\n\"NoDrives\"=dword:00000004\n");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    EXPECT_EQ(view->NoDrivesPolicy(), 4u);
    EXPECT_EQ(DriveItem(view, u'C'), nullptr);
    EXPECT_NE(DriveItem(view, u'D'), nullptr);
    EXPECT_NE(DriveItem(view, u'T'), nullptr);
    // The desktop directory lies on C: and is still listed and reachable.
    const HTREEITEM projects = ChildNamed(tree, view->GetDesktopItem(), u"Projects");
    ASSERT_NE(projects, nullptr);
    // The path begins with the desktop directory, so GoToPath starts at the desktop item and does
    // not need the hidden drive's item.
    EXPECT_TRUE(
        view->GoToPath(WindowsPathOf((m_folder / "Desktop" / "Projects").string()).c_str()));
    EXPECT_EQ(tree->GetSelectedItem(), projects);
}

TEST_F(DesktopTreeTest, TheNoEntireNetworkPolicyLeavesTheNetworkItemWithoutAnExpandButton) {
    Import(
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        "Network]\n\"NoEntireNetwork\"=dword:00000001\n");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->NoEntireNetworkPolicy());
    // With the policy set, InsertNetworkItem adds no placeholder, and without a child there is no
    // expand button.
    EXPECT_EQ(view->GetTree()->GetChildItem(view->GetNetworkItem()), nullptr);
    EXPECT_FALSE(view->GetTree()->ItemHasChildren(view->GetNetworkItem()));
}

TEST_F(DesktopTreeTest, FoldersComeBeforeDrawingsAndDrawingsListTheirContentTypes) {
    // The names mix upper and lower case and the two kinds, so the expected order shows both
    // rules: folders before drawings, and within each group an order that ignores case. A plain
    // sort would put "A-site.dwg" first.
    MakeFolder("Work/zeta");
    MakeFolder("Work/Alpha");
    MakeDrawing("Work/b-plan.dxf");
    MakeDrawing("Work/A-site.dwg");
    MakeFile("Work/readme.txt", "text");
    MakeFile("Work/hatches.pat", "*SOLID\n");
    // A registered type without the container flag is listed only in the palette.
    Import(
        "[HKEY_LOCAL_MACHINE\\$P\\NordwickApps\\VrelCT\\Extensions\\.pat]\n"
        "\"Default_CLSID\"=\"{74A969CD-8420-48BA-BE8C-B6080860BFFF}\"\n");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // Going to the folder expands it and fills its children, so the listing can be checked without
    // another expansion.
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    const HTREEITEM work = tree->GetSelectedItem();
    EXPECT_EQ(Text(tree, work), u"Work");
    EXPECT_EQ(ChildTexts(tree, work),
              (std::vector<std::u16string>{u"Alpha", u"zeta", u"A-site.dwg", u"b-plan.dxf"}));
    const HTREEITEM site = ChildNamed(tree, work, u"A-site.dwg");
    const HTREEITEM plan = ChildNamed(tree, work, u"b-plan.dxf");
    EXPECT_EQ(Record(tree, site)->kind, VrCtDesktopView::kContainerKind);
    EXPECT_TRUE(view->IsExtensionNode(site));
    EXPECT_FALSE(view->IsExtensionNode(ChildNamed(tree, work, u"Alpha")));
    // The content types, alphabetical, each an extension node.
    const std::vector<std::u16string> types = ChildTexts(tree, site);
    ASSERT_FALSE(types.empty());
    // The comparison ignores case and is strict, so two equal names would still count as sorted.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [](const auto& a, const auto& b) {
        return base::CompareNoCase(a, b) < 0;
    }));
    const HTREEITEM blocks = ChildNamed(tree, site, u"Blocks");
    ASSERT_NE(blocks, nullptr);
    EXPECT_TRUE(view->IsExtensionNode(blocks));
    EXPECT_EQ(view->ItemPath(blocks).str(), OnTestDrive("Work/A-site.dwg/Blocks"));
    // Both drawings share one image: the first drawing's icons went into the lists once.
    int site_image = -1;
    int plan_image = -1;
    int ignored = -1;
    tree->GetItemImage(site, site_image, ignored);
    tree->GetItemImage(plan, plan_image, ignored);
    EXPECT_GE(site_image, 0);
    EXPECT_EQ(Record(tree, site)->image, site_image);
    // The two drawings share an image but not their children: the second has a content type item
    // of its own.
    EXPECT_NE(ChildNamed(tree, plan, u"Blocks"), nullptr);
    // The search starts in the drawing's folder, for the drawing and its content types.
    CString search;
    // A content type lies two levels below the folder, a drawing one level, and the folder is its
    // own search location. All three lead to the same place.
    ASSERT_TRUE(view->GetSearchLocation(blocks, search));
    EXPECT_EQ(search.str(), OnTestDrive("Work"));
    ASSERT_TRUE(view->GetSearchLocation(site, search));
    EXPECT_EQ(search.str(), OnTestDrive("Work"));
    ASSERT_TRUE(view->GetSearchLocation(work, search));
    EXPECT_EQ(search.str(), OnTestDrive("Work"));
}

TEST_F(DesktopTreeTest, DrawingsOfOneTypeShareTheImageWorkedOutForTheFirst) {
    MakeDrawing("Work/one.dwg");
    MakeDrawing("Work/two.dwg");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // Counted before the folder is listed. New images go to the end of the list, so an index of at
    // least this number belongs to an image that the listing added.
    const int before = SharedImageCount(view);
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    const HTREEITEM work = tree->GetSelectedItem();
    int one = -1;
    int two = -1;
    int ignored = -1;
    tree->GetItemImage(ChildNamed(tree, work, u"one.dwg"), one, ignored);
    tree->GetItemImage(ChildNamed(tree, work, u"two.dwg"), two, ignored);
    EXPECT_GE(one, before);
    EXPECT_EQ(one, two);
    // The drawing's icon and its content types' icons, added once each.
    const int after = SharedImageCount(view);
    const int content_types =
        static_cast<int>(ChildTexts(tree, ChildNamed(tree, work, u"one.dwg")).size());
    // One image for the drawing and one for each content type: with four types the count would
    // grow by 5. If the second drawing did not share them, it would grow by more.
    EXPECT_EQ(after - before, 1 + content_types);
    // Listing the folder again adds no image.
    view->RefreshLocation();
    EXPECT_EQ(SharedImageCount(view), after);
}

TEST_F(DesktopTreeTest, AFolderWithOnlyUnregisteredFilesAndHiddenSubfoldersHasNoExpandButton) {
    // A text file has no registered type and the hidden subfolder is filtered out, so nothing in
    // this folder could become a child.
    MakeFile("Plain/readme.txt", "x");
    MakeFolder("Plain/.cache");
    MakeFolder("Deeper/Sub");
    MakeDrawing("Drawn/plan.dwg");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    const HTREEITEM drive = DriveItem(view, kTestDrive);
    EXPECT_FALSE(tree->ItemHasChildren(ChildNamed(tree, drive, u"Plain")));
    EXPECT_TRUE(tree->ItemHasChildren(ChildNamed(tree, drive, u"Deeper")));
    EXPECT_TRUE(tree->ItemHasChildren(ChildNamed(tree, drive, u"Drawn")));
    // The three answers are 0 for nothing to list, 1 for something to list and -1 for a folder
    // that cannot be read. A drawing alone is enough for 1.
    EXPECT_EQ(view->HasSubContainers(CString(OnTestDrive("Plain").c_str())), 0);
    EXPECT_EQ(view->HasSubContainers(CString(OnTestDrive("Drawn").c_str())), 1);
    EXPECT_EQ(view->HasSubContainers(CString(OnTestDrive("Gone").c_str())), -1);
}

TEST_F(DesktopTreeTest, HiddenSubfoldersAreListedOnlyWhenTheUserShowsHiddenEntries) {
    MakeFolder("Work/.hidden");
    MakeFolder("Work/Visible");
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        // The setting is made before the tab is created, and the bar is deleted at the end of the
        // round so that the second round starts with a new view.
        ShowHiddenEntries(show);
        VrCtDesktopView* view = MakeFoldersTab();
        ASSERT_NE(view, nullptr);
        CVrCtTreeCtrl* tree = view->GetTree();
        // The mask holds the attributes that keep an entry out of the list, so 0 means that
        // nothing is filtered.
        EXPECT_EQ(view->HiddenAttributeMask(), show ? 0u : FILE_ATTRIBUTE_HIDDEN);
        // Expanding the folder the way the user does: through the tree.
        ASSERT_TRUE(view->GoToPath(u"T:\\"));
        const HTREEITEM work = ChildNamed(tree, DriveItem(view, kTestDrive), u"Work");
        ASSERT_NE(work, nullptr);
        // Going to the folder by its path would not do here: GoToPath sets m_showAll on its way
        // and would list the hidden folder in both rounds.
        tree->Expand(work, TVE_EXPAND);
        EXPECT_EQ(ChildTexts(tree, work),
                  show ? (std::vector<std::u16string>{u".hidden", u"Visible"})
                       : std::vector<std::u16string>{u"Visible"});
        DeleteBar();
    }
}

TEST_F(DesktopTreeTest, GoingToAPathReachesHiddenFoldersAndSelectsTheDeepestItem) {
    MakeFolder("Work/.hidden/inner");
    ShowHiddenEntries(false);
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("work/.HIDDEN/inner").c_str()));  // case ignored
    const HTREEITEM inner = tree->GetSelectedItem();
    EXPECT_EQ(Text(tree, inner), u"inner");
    // The path is built from the items' texts, so it has the spelling on disk and not that of the
    // request.
    EXPECT_EQ(view->ItemPath(inner).str(), OnTestDrive("Work/.hidden/inner"));
    // The filter is back once the path is reached.
    EXPECT_EQ(view->HiddenAttributeMask(), FILE_ATTRIBUTE_HIDDEN);
    // A missing folder stops at the deepest item that exists, and the answer is no.
    EXPECT_FALSE(view->GoToPath(OnTestDrive("Work/Missing").c_str()));
    EXPECT_EQ(Text(tree, tree->GetSelectedItem()), u"Work");
}

TEST_F(DesktopTreeTest, GoingToADriveRootSelectsTheDriveAndABadExtensionChangesNothing) {
    MakeFolder("Work/plans.old");
    MakeFile("Work/notes.txt", "x");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // The empty component after the backslash is dropped, and "C:" is completed to "C:\", which
    // equals the component made from the drive's text.
    ASSERT_TRUE(view->GoToPath(u"C:\\"));
    EXPECT_EQ(tree->GetSelectedItem(), DriveItem(view, u'C'));
    // A bare letter with a colon is enough: it becomes "t:\", and the comparison with the drive's
    // "T:\" ignores case.
    ASSERT_TRUE(view->GoToPath(u"t:"));
    EXPECT_EQ(tree->GetSelectedItem(), DriveItem(view, kTestDrive));
    // An unregistered extension: only a folder of that name is gone to.
    const HTREEITEM before = tree->GetSelectedItem();
    // One name is a file and the other does not exist. Both are turned down by the attribute
    // check, before the tree is touched, so the selection stays.
    EXPECT_FALSE(view->GoToPath(OnTestDrive("Work/notes.txt").c_str()));
    EXPECT_FALSE(view->GoToPath(OnTestDrive("Work/missing.doc").c_str()));
    EXPECT_EQ(tree->GetSelectedItem(), before);
    // The extension is as unknown as the others, but the name is a directory and so passes the
    // check.
    EXPECT_TRUE(view->GoToPath(OnTestDrive("Work/plans.old").c_str()));
    EXPECT_EQ(Text(tree, tree->GetSelectedItem()), u"plans.old");
    // The desktop by its text and by its directory.
    EXPECT_TRUE(view->GoToPath(u"Desktop"));
    EXPECT_EQ(tree->GetSelectedItem(), view->GetDesktopItem());
    ASSERT_TRUE(view->GoToPath(u"T:\\"));
    EXPECT_TRUE(view->GoToPath(WindowsPathOf((m_folder / "Desktop").string()).c_str()));
    EXPECT_EQ(tree->GetSelectedItem(), view->GetDesktopItem());
    // Network paths are not reached yet.
    EXPECT_FALSE(view->GoToPath(u"\\\\server\\share"));
    EXPECT_EQ(tree->GetSelectedItem(), view->GetDesktopItem());
}

TEST_F(DesktopTreeTest, GoingToADrawingsContentTypeSelectsIt) {
    MakeDrawing("Lib/parts.dwg");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // The last component has no extension, so the check for unregistered types does not apply, and
    // the descent goes on through the drawing to its child.
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Lib/parts.dwg/Blocks").c_str()));
    const HTREEITEM blocks = tree->GetSelectedItem();
    EXPECT_EQ(Text(tree, blocks), u"Blocks");
    EXPECT_EQ(Text(tree, tree->GetParentItem(blocks)), u"parts.dwg");
}

TEST_F(DesktopTreeTest, ExpandingTheSelectedItemAgainGivesThePaletteItsNewRecords) {
    MakeFolder("Work/Alpha/x");
    MakeFolder("Work/Beta");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    const HTREEITEM work = tree->GetSelectedItem();
    // The palette shows the folder's children with their tree records as item data.
    CListCtrl* list = view->GetList();
    // The rows are put in by hand so that the test knows which record each one starts with. The 0
    // stands for a row without an item in the tree.
    list->DeleteAllItems();
    list->InsertItem(0, u"Alpha");
    list->InsertItem(1, u"Beta");
    list->InsertItem(2, u"notes.txt");
    list->SetItemData(0, tree->GetItemData(ChildNamed(tree, work, u"Alpha")));
    list->SetItemData(1, tree->GetItemData(ChildNamed(tree, work, u"Beta")));
    list->SetItemData(2, 0);
    // Built again, the children have new records; the palette follows them.
    tree->Expand(work, TVE_COLLAPSE | TVE_COLLAPSERESET);
    InsertPlaceholderFor(tree, work);
    tree->Expand(work, TVE_EXPAND);
    ASSERT_EQ(ChildTexts(tree, work), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    // Compared by item data and not by text: the texts are the same before and after, while the
    // records are new.
    EXPECT_EQ(list->GetItemData(0), tree->GetItemData(ChildNamed(tree, work, u"Alpha")));
    EXPECT_EQ(list->GetItemData(1), tree->GetItemData(ChildNamed(tree, work, u"Beta")));
    EXPECT_EQ(list->GetItemData(2), 0u);
    list->DeleteAllItems();
}

TEST_F(DesktopTreeTest, GoingToAFolderBuildsItsChildrenOnceAndAgainOnTheNextVisit) {
    MakeFolder("Work/Alpha");
    MakeDrawing("Work/plan.dxf");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    CListCtrl* list = view->GetList();
    // The palette's items carry the records of the tree's children as they are now.
    auto expect_palette_follows_tree = [&](HTREEITEM folder) {
        // An empty palette would pass the loop without a single comparison, so it is ruled out
        // first.
        ASSERT_GT(list->GetItemCount(), 0);
        for (int index = 0; index < list->GetItemCount(); ++index) {
            const HTREEITEM child = ChildNamed(tree, folder, list->GetItemText(index, 0).str());
            ASSERT_NE(child, nullptr) << base::Utf16ToUtf8(list->GetItemText(index, 0).str());
            EXPECT_EQ(list->GetItemData(index), tree->GetItemData(child));
        }
    };
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    HTREEITEM work = tree->GetSelectedItem();
    EXPECT_EQ(ChildTexts(tree, work), (std::vector<std::u16string>{u"Alpha", u"plan.dxf"}));
    expect_palette_follows_tree(work);
    // What changed on disk shows on the next visit, each child once.
    MakeFolder("Work/Beta");
    std::filesystem::remove(m_folder / "drive" / "Work" / "plan.dxf");
    MakeDrawing("Work/site.dwg");
    // The selection moves away first, so that the next call is a second visit to the folder.
    ASSERT_TRUE(view->GoToPath(u"T:\\"));
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    // Visiting the drive can rebuild its children, so the handle from the first visit must not be
    // used any more.
    work = tree->GetSelectedItem();
    EXPECT_EQ(ChildTexts(tree, work),
              (std::vector<std::u16string>{u"Alpha", u"Beta", u"site.dwg"}));
    expect_palette_follows_tree(work);
}

// A collapse posted to the tree for the item, still in the queue.
bool CollapsePosted(CTreeCtrl* tree, HTREEITEM item) {
    MSG msg{};
    // The message range is a single message, so other messages stay queued. Each TVM_EXPAND that
    // is looked at is removed, even one for another item, so a second call for the same collapse
    // would find nothing.
    while (PeekMessageW(&msg, tree->GetSafeHwnd(), TVM_EXPAND, TVM_EXPAND, PM_REMOVE)) {
        if (msg.wParam == TVE_COLLAPSE && msg.lParam == reinterpret_cast<LPARAM>(item))
            return true;
    }
    return false;
}

TEST_F(DesktopTreeTest, AnUnreadableFolderCollapsesExceptOneNamedNordwick) {
    MakeFolder("Work/Gone/Sub");
    // Both folders get a subfolder, which gives them an expand button; without a child the later
    // expansions would do nothing.
    MakeFolder("Work/Nordwick/Sub");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    const HTREEITEM work = tree->GetSelectedItem();
    const HTREEITEM gone = ChildNamed(tree, work, u"Gone");
    const HTREEITEM spared = ChildNamed(tree, work, u"Nordwick");
    ASSERT_TRUE(tree->ItemHasChildren(gone));
    ASSERT_TRUE(tree->ItemHasChildren(spared));
    // Empties the queue, so that a collapse found below was posted by the expansions that follow
    // and not by the way to the folder.
    Pump();
    // Both vanish after they were listed: neither can be read any more.
    std::filesystem::remove_all(m_folder / "drive" / "Work" / "Gone");
    std::filesystem::remove_all(m_folder / "drive" / "Work" / "Nordwick");
    tree->Expand(gone, TVE_EXPAND);
    EXPECT_EQ(tree->GetChildItem(gone), nullptr);  // no expand button any more
    // The collapse is posted and not done on the spot, so it is looked for in the queue before
    // messages are pumped again.
    EXPECT_TRUE(CollapsePosted(tree, gone));
    tree->Expand(spared, TVE_EXPAND);
    EXPECT_FALSE(CollapsePosted(tree, spared));
    // The second folder is just as unreadable and is reported as such; what differs is that no
    // collapse is posted for it.
    EXPECT_EQ(view->ExpandItem(spared), VrCtDesktopView::kUnreadable);
}

TEST_F(DesktopTreeTest, AnUnreadableDiscGetsItsPlaceholderBackAndTheErrorIsShown) {
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    // The tree has to be visible, because ReportError shows nothing while it is hidden, as the end
    // of this test checks.
    m_mainFrame->ShowControlBar(m_bar.get(), TRUE, FALSE);
    Pump();
    ASSERT_TRUE(IsWindowVisible(tree->GetSafeHwnd()));
    // The disc's folder is gone: no medium in the drive.
    std::filesystem::remove_all(m_folder / "disc");
    const HTREEITEM disc = DriveItem(view, kDiscDrive);
    controls::ClearModalLog();
    // Called directly and not through the tree, so that the result can be checked as well as the
    // message.
    EXPECT_EQ(view->ExpandItem(disc), VrCtDesktopView::kUnreadable);
    // With the placeholder back, the drive keeps its expand button and can be tried again once a
    // disc is in.
    EXPECT_EQ(ChildTexts(tree, disc), std::vector<std::u16string>{u""});
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    const controls::ModalRecord& box = controls::ModalLog().front();
    EXPECT_EQ(box.icon, MB_ICONEXCLAMATION);
    EXPECT_NE(box.text.find(u"Contora could not read D:\\."), std::u16string::npos)
        << base::Utf16ToUtf8(box.text);
    // The first ten characters of the system's text are enough to show that it is part of the
    // message.
    EXPECT_NE(box.text.find(base::SystemMessageText(ERROR_NOT_READY).substr(0, 10)),
              std::u16string::npos);
    // Without a path the system's text alone; with the tree hidden nothing is shown.
    controls::ClearModalLog();
    view->ReportError(ERROR_ACCESS_DENIED);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog().front().text, base::SystemMessageText(ERROR_ACCESS_DENIED));
    m_mainFrame->ShowControlBar(m_bar.get(), FALSE, FALSE);
    Pump();
    controls::ClearModalLog();
    view->ReportError(ERROR_ACCESS_DENIED, u"T:\\x");
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(DesktopTreeTest, RefreshListsNewFoldersDropsGoneOnesAndKeepsExpandedOnes) {
    MakeFolder("Work/Keep/Inner");
    MakeFolder("Work/Old");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work/Keep").c_str()));
    // The handle is kept, because the refresh must leave this very item in place and not replace
    // it by a new one of the same name.
    const HTREEITEM keep = tree->GetSelectedItem();
    ASSERT_TRUE(IsExpanded(tree, keep));
    // The changes are made on two levels, in the folder and in its expanded child, so the refresh
    // has to go down into expanded items too.
    MakeFolder("Work/New");
    MakeFolder("Work/Keep/Added");
    std::filesystem::remove_all(m_folder / "drive" / "Work" / "Old");
    view->RefreshLocation();
    const HTREEITEM work = ChildNamed(tree, DriveItem(view, kTestDrive), u"Work");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(ChildTexts(tree, work), (std::vector<std::u16string>{u"Keep", u"New"}));
    // The expanded folder is the same item, still expanded, with its new child.
    EXPECT_EQ(ChildNamed(tree, work, u"Keep"), keep);
    EXPECT_TRUE(IsExpanded(tree, keep));
    EXPECT_EQ(ChildTexts(tree, keep), (std::vector<std::u16string>{u"Added", u"Inner"}));
    EXPECT_EQ(tree->GetSelectedItem(), keep);
    // The fixed items stay.
    EXPECT_EQ(ChildTexts(tree, view->GetDesktopItem()).at(0), u"Computer");
    EXPECT_EQ(ChildTexts(tree, view->GetDesktopItem()).at(1), u"Network");
}

TEST_F(DesktopTreeTest, RefreshKeepsTheDriveItemsAndFollowsTheDrivesThatCameAndWent) {
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    const HTREEITEM test_drive = DriveItem(view, kTestDrive);
    ASSERT_TRUE(IsExpanded(tree, view->GetComputerItem()));
    std::filesystem::create_directories(m_folder / "usb");
    SetDrives({{u'E', (m_folder / "usb").string(), DRIVE_REMOVABLE, u"STICK"}});
    // The map is read after SetDrives has added E:, so that writing it back without the disc keeps
    // the new drive.
    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    std::erase_if(map, [](const fs::DriveMapping& m) { return m.letter == kDiscDrive; });
    fs::SetDriveMap(map);
    view->RefreshLocation();
    // The new drive stands at its letter's place between C: and T:, and not at the end where a
    // plain append would put it.
    EXPECT_EQ(ChildTexts(tree, view->GetComputerItem()),
              (std::vector<std::u16string>{u"Local Disk (C:)", u"Stick (E:)", u"Test (T:)"}));
    EXPECT_EQ(DriveItem(view, kTestDrive), test_drive);
    // The kept drive is read again.
    MakeFolder("Later");
    view->RefreshLocation();
    // The item is the same, but its content is not taken over from before: the folder made since
    // the last refresh is listed.
    EXPECT_EQ(DriveItem(view, kTestDrive), test_drive);
    EXPECT_EQ(ChildTexts(tree, test_drive), std::vector<std::u16string>{u"Later"});
}

TEST_F(DesktopTreeTest, ALockedSelectionRefusesChangesWithABeepAndThePreviousOneIsKnown) {
    MakeFolder("Work");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(u"T:\\"));
    const HTREEITEM drive = tree->GetSelectedItem();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    EXPECT_EQ(view->GetPreviousSelection(), drive);
    const HTREEITEM work = tree->GetSelectedItem();
    view->LockSelection();
    EXPECT_FALSE(view->IsSelectionUnlocked());
    // The counter runs on through the test, so the checks compare it with this start value.
    const int beeps = win::BeepCountForTesting();
    EXPECT_FALSE(tree->SelectItem(drive));
    EXPECT_EQ(tree->GetSelectedItem(), work);
    EXPECT_EQ(win::BeepCountForTesting(), beeps + 1);
    // Going to a path is refused too, and leaves the tree as it was.
    EXPECT_FALSE(view->GoToPath(u"T:\\"));
    // One more beep, not two: GoToPath sees the lock at its beginning, beeps itself and returns
    // before it tries to select anything.
    EXPECT_EQ(win::BeepCountForTesting(), beeps + 2);
    EXPECT_EQ(tree->GetSelectedItem(), work);
    // The same handle shows that the drive's children were not rebuilt; a rebuild would have
    // deleted the selected item.
    EXPECT_EQ(ChildNamed(tree, drive, u"Work"), work);
    view->UnlockSelection();
    EXPECT_TRUE(view->IsSelectionUnlocked());
    // Taken again after unlocking, to show that an allowed change makes no sound.
    const int unlocked = win::BeepCountForTesting();
    EXPECT_TRUE(tree->SelectItem(drive));
    EXPECT_EQ(tree->GetSelectedItem(), drive);
    EXPECT_EQ(win::BeepCountForTesting(), unlocked);
}

TEST_F(DesktopTreeTest, FixedItemsAreProtectedAndAreNotFolderItems) {
    MakeFolder("Work");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Work").c_str()));
    const HTREEITEM work = view->GetTree()->GetSelectedItem();
    const HTREEITEM drive = DriveItem(view, kTestDrive);
    // The fixed items stand for no single directory that the user could handle, so they are
    // protected and are not folder items. A drive, checked below, is a folder item without being
    // protected.
    for (HTREEITEM fixed :
         {view->GetDesktopItem(), view->GetComputerItem(), view->GetNetworkItem()}) {
        EXPECT_TRUE(view->IsProtectedNode(fixed));
        EXPECT_FALSE(view->IsFolderItem(fixed));
    }
    EXPECT_FALSE(view->IsFolderItem(nullptr));
    EXPECT_FALSE(view->IsProtectedNode(drive));
    EXPECT_FALSE(view->IsProtectedNode(work));
    EXPECT_TRUE(view->IsFolderItem(drive));
    EXPECT_TRUE(view->IsFolderItem(work));
    EXPECT_TRUE(view->IsComputerNode(view->GetComputerItem()));
    EXPECT_FALSE(view->IsComputerNode(drive));
    EXPECT_TRUE(view->IsDesktopNode(view->GetDesktopItem()));
    EXPECT_FALSE(view->IsDesktopNode(work));
    CString path;
    ASSERT_TRUE(view->GetNodePath(work, path));
    EXPECT_EQ(path.str(), OnTestDrive("Work"));
}

TEST_F(DesktopTreeTest, TheDropTargetIsRegisteredOnTheTreeAndTheListAndRefusesDrops) {
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    VrCtDropTarget* target = view->GetDropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetView(), view);
    const HWND tree = view->GetTree()->GetSafeHwnd();
    const HWND list = view->GetList()->GetSafeHwnd();
    // A window takes one drop target, so this answer shows that the view has registered both
    // windows. The refused calls change nothing.
    EXPECT_EQ(RegisterDragDrop(tree, target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(list, target), DRAGDROP_E_ALREADYREGISTERED);
    // The effect starts with values other than none and is set again before each call, so the
    // checks see what the target itself wrote.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(target->DragEnter(nullptr, 0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragOver(0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(nullptr, 0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // Destroying the palette revokes both registrations as the windows go (the view is
    // deleted after them): only the reference taken here is left.
    target->AddRef();
    DeleteBar();
    EXPECT_FALSE(IsWindow(tree));
    // Release returns the references that are left. A registration that was not revoked would
    // still hold one, and the count would not reach 0.
    EXPECT_EQ(target->Release(), 0u);
}

}  // namespace
}  // namespace contora::testing

namespace contora::testing {
namespace {

// The tree on the build's sample drawings (copied onto the test drive beside two project
// folders), floating wide enough to read: out/contora/folders_tree_sample.png.
TEST_F(DesktopTreeTest, SnapshotOfTheTreeOnTheSampleFolder) {
    // The samples are found from the resource path: its parent directory has them under
    // Sample/Contora.
    const std::filesystem::path samples =
        std::filesystem::path(VRCTFRAME_RES_PATH).parent_path() / "Sample" / "Contora";
    ASSERT_TRUE(std::filesystem::exists(samples / "Architecture.dxf")) << samples;
    // The copy takes the files directly in the folder and no subfolders, since no recursive option
    // is given. The originals stay untouched by the test.
    std::filesystem::copy(samples, MakeFolder("Sample/Contora"));
    MakeFolder("Projects/Riverside School");
    MakeFolder("Projects/Harbour Offices");
    MakeFolder("Standards");
    std::filesystem::create_directories(m_folder / "Desktop" / "Site Photos");
    // The stored state is written before the tab is created, so that the tab starts with it. The
    // width 0x118 is 280.
    StoreState("\"Set as Home\"=\"T:\\\\\"\n\"NavigatorWidth\"=dword:00000118\n");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_bar->FloatControlBar(CRect(40, 20, 620, 680)));
    m_mainFrame->ShowControlBar(m_bar.get(), TRUE, FALSE);
    Pump();
    CVrCtTreeCtrl* tree = view->GetTree();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Sample/Contora/Architecture.dxf").c_str()));
    const HTREEITEM drawing = tree->GetSelectedItem();
    EXPECT_EQ(Text(tree, drawing), u"Architecture.dxf");
    tree->Expand(drawing, TVE_EXPAND);
    EXPECT_NE(ChildNamed(tree, drawing, u"Blocks"), nullptr);
    EXPECT_EQ(Text(tree, tree->GetParentItem(drawing)), u"Contora");
    // Opened so that the picture shows both project folders besides the path to the drawing.
    tree->Expand(ChildNamed(tree, DriveItem(view, kTestDrive), u"Projects"), TVE_EXPAND);
    // Selecting a deep item can scroll the tree down, so the root is brought back into view for
    // the picture.
    tree->EnsureVisible(view->GetDesktopItem());
    // Lets the outstanding messages run, so that the windows are drawn in their final state before
    // the picture is taken.
    Pump();
    // The floating bar sits in a frame window of its own, so its parent is taken and the frame is
    // in the picture too.
    EXPECT_TRUE(win::SnapshotWindow(::GetParent(m_bar->GetSafeHwnd()),
                                    SnapshotPath("folders_tree_sample.png").string()));
}

}  // namespace
}  // namespace contora::testing
