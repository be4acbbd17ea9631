// The gallery page renders every state it names into the folder.

#include "controls/treeview_gallery.h"
#include "control_test_support.h"

namespace controls::testing {
namespace {

TEST_F(ControlTest, TheGalleryPageWritesEveryState) {
    std::filesystem::path folder = std::filesystem::path(SnapshotPath("gallery"));
    std::filesystem::create_directories(folder);
    std::vector<std::string> written = RenderTreeViewGallery(folder.string());
    const char* expected[] = {
        "treeview_expanded.png",    "treeview_unfocused.png",
        "treeview_drop_target.png", "treeview_disabled.png",
        "treeview_hot.png",         "treeview_chevrons.png",
        "tabs_focused.png",         "tabs.png",
        "tabs_disabled.png",        "tabs_overflow.png",
        "tabs_bottom.png",          "tabs_buttons.png",
    };
    ASSERT_EQ(written.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(std::filesystem::path(written[i]).filename(), expected[i]);
        EXPECT_GT(std::filesystem::file_size(written[i]), 200u) << written[i];
    }
    // A folder that cannot be written to yields no files, and no crash.
    EXPECT_TRUE(RenderTreeViewGallery((folder / "missing" / "deeper").string()).empty());
}

}  // namespace
}  // namespace controls::testing
