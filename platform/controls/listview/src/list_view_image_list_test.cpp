// Image lists attached to the list view: which ones the list destroys with itself, and how a
// list of another size changes the layout.
#include "test_support.h"

namespace controls::testing {
namespace {

class ListViewImageListTest : public ListViewTest {};

bool Alive(HIMAGELIST list) {
    int cx = 0, cy = 0;
    return ImageList_GetIconSize(list, &cx, &cy) != FALSE;
}

TEST_F(ListViewImageListTest, OwnedListsGoWithTheListAndSharedOnesStay) {
    struct Case {
        DWORD style;
        bool destroyed;
    };
    for (const Case& c : {Case{0, true}, Case{LVS_SHAREIMAGELISTS, false}}) {
        ASSERT_TRUE(MakeList(LVS_ICON | c.style));
        HIMAGELIST normal = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
        HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
        HIMAGELIST state = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
        EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_NORMAL, normal), 0);
        EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_SMALL, small), 0);
        EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_STATE, state), 0);
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_NORMAL)), normal);
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL)), small);
        EXPECT_EQ(Send(LVM_GETIMAGELIST, 7), 0);
        DestroyWindow(m_list);
        m_list = nullptr;
        for (HIMAGELIST list : {normal, small, state}) {
            EXPECT_EQ(Alive(list), !c.destroyed) << c.style;
            if (Alive(list)) {
                ImageList_Destroy(list);
            }
        }
    }
}

// A list that replaces another hands it back and keeps it alive: only the lists attached when
// the list view goes are destroyed with it.
TEST_F(ListViewImageListTest, AReplacedListIsHandedBackAndLeftAlone) {
    ASSERT_TRUE(MakeList(LVS_ICON));
    HIMAGELIST shared = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
    HIMAGELIST thumbnails = ImageList_Create(32, 32, ILC_COLOR4 | ILC_MASK, 0, 1);
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, shared);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, LVSIL_NORMAL, thumbnails)),
              shared);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_NORMAL)), thumbnails);
    EXPECT_TRUE(Alive(shared));
    DestroyWindow(m_list);
    EXPECT_TRUE(Alive(shared));
    EXPECT_FALSE(Alive(thumbnails));
    ImageList_Destroy(shared);
}

TEST_F(ListViewImageListTest, BiggerImagesMakeRoomInTheLayout) {
    ASSERT_TRUE(MakeList(LVS_ICON | LVS_SHAREIMAGELISTS, 400, 300));
    Insert(u"one");
    HIMAGELIST big = ImageList_Create(64, 64, ILC_COLOR32, 0, 1);
    RECT before = ItemRect(0);
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, big);
    RECT after = ItemRect(0);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    RECT icon = ItemRect(0, LVIR_ICON);
    EXPECT_EQ(icon.right - icon.left, 64);
    // An explicit spacing wins; -1 goes back to the one the images ask for.
    DWORD old = static_cast<DWORD>(Send(LVM_SETICONSPACING, 0, MAKELPARAM(150, 120)));
    EXPECT_EQ(LOWORD(old), after.right - after.left);
    EXPECT_EQ(ItemRect(0).right - ItemRect(0).left, 150);
    Send(LVM_SETICONSPACING, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    EXPECT_EQ(ItemRect(0).right - ItemRect(0).left, after.right - after.left);
    ImageList_Destroy(big);
}

}  // namespace
}  // namespace controls::testing
