// The gallery page renders every picture it promises.
#include "controls/listview_gallery.h"

#include "test_support.h"

namespace controls::testing {
namespace {

class ListViewGalleryTest : public ListViewTest {};

TEST_F(ListViewGalleryTest, RendersEachViewAndStateIntoAPicture) {
    std::string folder = std::filesystem::path(SnapshotPath("listview_icons.png")).parent_path();
    std::vector<std::string> files = RenderListViewGallery(folder);
    ASSERT_EQ(files.size(), 10u);
    for (const std::string& file : files) {
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
    // Its windows are gone again.
    EXPECT_EQ(FindWindowW(u"ListViewGalleryHost", nullptr), nullptr);
    EXPECT_EQ(RenderListViewGallery(folder + "/missing").size(), 0u);
}

}  // namespace
}  // namespace controls::testing
