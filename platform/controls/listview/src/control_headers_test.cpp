// The public headers of the control parts share one definition of the common notification
// codes and of the text and image callbacks, so a file may include them all together.
#include <gtest/gtest.h>

#include "controls/list_view.h"
#include "controls/tab_control.h"
#include "controls/tooltip.h"
#include "controls/tree_view.h"

namespace {

// Each item record marks "ask the owner" with the same values.
TEST(ControlHeadersTogether, ShareTheCallbackValuesAndNotificationCodes) {
    LVITEMW list_item;
    list_item.pszText = LPSTR_TEXTCALLBACKW;
    list_item.iImage = I_IMAGECALLBACK;
    TVITEMW tree_item{};
    tree_item.pszText = LPSTR_TEXTCALLBACKW;
    tree_item.iImage = I_IMAGENONE;
    TOOLINFOW tool{};
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    EXPECT_EQ(list_item.pszText, tree_item.pszText);
    EXPECT_EQ(tool.lpszText, tree_item.pszText);
    EXPECT_EQ(list_item.iImage, -1);
    EXPECT_EQ(tree_item.iImage, -2);
    EXPECT_EQ(NM_CLICK, 0U - 2U);
    EXPECT_EQ(NM_KILLFOCUS, 0U - 8U);
    EXPECT_EQ(NFR_UNICODE, 2);
}

}  // namespace
