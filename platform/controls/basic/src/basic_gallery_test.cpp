/*
 * Renders the whole gallery into a temporary folder and checks that each expected picture is there
 * and has content, then checks that a folder that can't be written to is reported.
 */
#include "controls/basic_gallery.h"

#include <filesystem>

#include "test_support.h"

namespace controls::testing {
namespace {

class BasicGalleryTest : public ControlsTest {};

TEST_F(BasicGalleryTest, WritesEveryPage) {
    std::string folder = TempPath("gallery");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(RenderBasicGallery(folder));
    for (const char* name : {"basic-buttons.png", "basic-fields.png", "basic-combo.png",
                             "basic-combo-list.png", "basic-common.png", "basic-tooltip.png"}) {
        std::filesystem::path file = std::filesystem::path(folder) / name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // The size limit only catches empty or cut-off files; the look of the picture is not
        // compared.
        EXPECT_GT(std::filesystem::file_size(file), 200u) << name;
        // With this variable set, the pictures are also copied to a lasting folder, replacing
        // those of an earlier run.
        if (const char* keep = std::getenv("CONTORA_KEEP_SNAPSHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    EXPECT_FALSE(RenderBasicGallery("/nonexistent-folder/for/sure"));
}

}  // namespace
}  // namespace controls::testing
