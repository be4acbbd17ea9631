// The four tabs as the content frame creates them: their panes, their images in the shared
// lists and their root nodes.
#include <gtest/gtest.h>

#include "content/content_view.h"
#include "palette/content_frame_test_support.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "views/drawings/custom_view.h"
#include "views/drawings/open_dwg_view.h"
#include "views/folders/desktop_view.h"
#include "views/folders/history_view.h"
#include "vrelion/db_host_services.h"

namespace contora::testing {
namespace {

using ContoraViewsTest = ContoraFrameTest;

// The zeroed buffer makes a failed GetItem read as an empty string; a text longer than 127
// characters would be cut.
std::u16string NodeText(CTreeCtrl* tree, HTREEITEM node) {
    WCHAR text[128] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = 128;
    tree->GetItem(&item);
    return text;
}

// Returns the normal image only; GetItemImage has to be given a variable for the selected one too.
int NodeImage(CTreeCtrl* tree, HTREEITEM node) {
    int image = -1;
    int selected = -1;
    tree->GetItemImage(node, image, selected);
    return image;
}

// Visits the tabs in index order, because each tab's shared indices are expected to start where
// those of the tabs before it ended.
TEST_F(ContoraViewsTest, EachTabHasItsPanesImagesAndRoot) {
    StoreState("");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        int index;
        int image_count;
        const char16_t* root;  // null: no root node
        int root_image;
    };
    // root_image is a number within the tab's own strips, not a shared index; the lookup at the
    // end of the loop translates it.
    const Case cases[] = {
        {0, VrCtDesktopView::kImageCount, u"Desktop", 7},
        {1, VrCtOpenDwgView::kImageCount, nullptr, -1},
        {2, VrCtCustomView::kImageCount, u"Custom Content", 0},
        {3, VrCtHistoryView::kImageCount, u"History", 0},
    };
    // Shared index at which the next tab's images should start. An image counts once here although
    // it has two map entries: the history tab, with one image, has a map of size 2 but adds 1.
    int images_before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VrCtContentView* view = frame->View(c.index);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetTabIndex(), c.index);
        EXPECT_EQ(view->GetFrame(), frame);
        ASSERT_NE(view->GetPaneGroup(), nullptr);
        EXPECT_EQ(view->GetPaneGroup()->GetParent(), frame);
        EXPECT_EQ(view->GetFavoritesFolder(), frame->FavoritesFolder());
        // Both strips went into the shared lists, after the tabs before.
        ASSERT_EQ(static_cast<int>(view->GetImageMap().size()), 2 * c.image_count);
        EXPECT_EQ(view->GetImageMap().front()->shared_index, images_before);
        images_before += c.image_count;

        CVrCtTreeCtrl* tree = view->GetTree();
        ASSERT_NE(tree, nullptr);
        const HTREEITEM root = tree->GetRootItem();
        if (!c.root) {
            EXPECT_EQ(root, nullptr);
            // The drawings tab has no root to check, but its images are already in the running
            // total, so the next tab's start stays right.
            continue;
        }
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(NodeText(tree, root), c.root);
        // The root is the only top-level node.
        EXPECT_EQ(tree->GetNextSiblingItem(root), nullptr);
        // The folders tab lists the computer first below its root; the others' content comes
        // later.
        if (c.index == 0) {
            EXPECT_EQ(NodeText(tree, tree->GetChildItem(root)), u"Computer");
        } else {
            EXPECT_EQ(tree->GetChildItem(root), nullptr);
        }
        // Takes the first entry with the image number, as SharedImageOf does; stopping there
        // matters because the other strip's entry may follow.
        int expected_image = -1;
        for (const auto& entry : view->GetImageMap()) {
            if (entry->image == c.root_image) {
                expected_image = entry->shared_index;
                break;
            }
        }
        EXPECT_EQ(NodeImage(tree, root), expected_image);
    }
    // Each list holds one copy of every image, so both counts equal the total and not twice that.
    EXPECT_EQ(frame->SmallImages()->GetImageCount(), images_before);
    EXPECT_EQ(frame->LargeImages()->GetImageCount(), images_before);
    // The folders tab knows its home: by default the sample folder in the host's program
    // folder, where the program keeps its modules (not the folder of the test executable).
    const CString home = static_cast<VrCtDesktopView*>(frame->View(0))->GetHome();
    const std::u16string program = vrdbHostApplicationServices()->getProgramFolder();
    EXPECT_EQ(U8(home.GetString()), U8(program + u"Sample\\Contora"));
}

TEST_F(ContoraViewsTest, AStoredHomeIsTheFoldersHome) {
    // The value is escaped twice: the C++ literal yields D:\\Library in the stored text, and
    // reading that gives D:\Library. The state has to be stored before MakeFrame for the new tab
    // to pick it up.
    StoreState("\"Set as Home\"=\"D:\\\\Library\"\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<VrCtDesktopView*>(frame->View(0))->GetHome(), CString(u"D:\\Library"));
}

TEST_F(ContoraViewsTest, TheFoldersAndCustomTabsRefusePathsTheyCannotReachYet) {
    StoreState("");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->View(0)->GoToPath(u"C:\\Drawings"));
    EXPECT_FALSE(frame->View(2)->GoToPath(u"Parts"));
    // The same refusal has to come back through the frame, which takes the tab index first.
    EXPECT_FALSE(frame->GoToPath(0, u"C:\\Drawings"));
    EXPECT_FALSE(frame->GoToPath(7, u"C:\\Drawings"));  // no such view
}

TEST_F(ContoraViewsTest, TheFrameSelectsTheHistoryNodeAtThePointItIsSent) {
    StoreState("\"Mode\"=dword:00000003\n");
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Gives the frame a real size so that the tree has room to show its root; SWP_NOMOVE makes the
    // two zeros irrelevant.
    frame->SetWindowPos(nullptr, 0, 0, 300, 500, SWP_NOMOVE | SWP_NOZORDER);
    CVrCtTreeCtrl* tree = frame->View(3)->GetTree();
    const HTREEITEM root = tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    // Clears the selection, so a root that was already selected cannot satisfy the last check.
    tree->SelectItem(nullptr);
    CRect rect;
    // TRUE asks for the rectangle of the text alone, which puts its centre on the label and not on
    // empty space to the right.
    ASSERT_TRUE(tree->GetItemRect(root, &rect, TRUE));
    const CPoint at = rect.CenterPoint();
    // Registering the same name again gives the same message id. The point travels in the tree's
    // client coordinates, x in the low word and y in the high word, and SendMessage returns only
    // after the frame has handled it.
    frame->SendMessage(RegisterWindowMessageW(u"OnLoadSelNodeInHistory"), 0,
                       MAKELPARAM(at.x, at.y));
    EXPECT_EQ(tree->GetSelectedItem(), root);
}

TEST_F(ContoraViewsTest, AViewDoesNotAttachToAFrameWithoutAWindow) {
    // The object exists but has no window handle, so this covers a different condition than the
    // null pointer below.
    CVrCtContentFrame frame;  // never created
    VrCtDesktopView folders;
    VrCtOpenDwgView drawings;
    VrCtCustomView custom;
    VrCtHistoryView history;
    for (VrCtContentView* view :
         std::initializer_list<VrCtContentView*>{&folders, &drawings, &custom, &history}) {
        EXPECT_FALSE(view->AttachToFrame(&frame));
        EXPECT_FALSE(view->AttachToFrame(nullptr));
        // A refused attach must stop before CreatePanes and leave no pane group behind.
        EXPECT_EQ(view->GetPaneGroup(), nullptr);
    }
}

}  // namespace
}  // namespace contora::testing
