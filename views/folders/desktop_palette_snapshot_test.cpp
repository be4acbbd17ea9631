// Snapshots of the folders tab showing the sample drawings' folder in each of the four view
// modes, written into out/contora/ to be looked over.
#include <filesystem>

#include "views/folders/desktop_palette_test_support.h"

namespace contora::testing {
namespace {

using DesktopPaletteSnapshot = DesktopPaletteTest;

TEST_F(DesktopPaletteSnapshot, TheSampleFolderInEachViewMode) {
    const std::filesystem::path samples =
        std::filesystem::path(VRCTFRAME_RES_PATH).parent_path() / "Sample" / "Contora";
    ASSERT_TRUE(std::filesystem::exists(samples / "Architecture.dxf")) << samples;
    // The sample drawings beside a subfolder, a plain registered file and a shortcut, as a
    // user's library folder holds them.
    const std::filesystem::path library = m_folder / "drive" / "Library";
    std::filesystem::create_directories(library / "Details");
    std::filesystem::create_directories(library / "Archive");
    for (const auto& entry : std::filesystem::directory_iterator(samples))
        std::filesystem::copy_file(entry.path(), library / entry.path().filename());
    MakeFile("Library/Door schedule.tea", std::string(4000, 'x'));
    {
        std::ofstream(library / "Parts catalogue.url", std::ios::binary)
            << "[InternetShortcut]\r\nURL=https://example.com/catalogue\r\n";
    }
    VrCtDesktopView* view = ShowFolder("Library");
    ASSERT_NE(view, nullptr);
    CWnd* frame = view->GetFrame();
    frame->SetWindowPos(nullptr, 0, 0, 560, 520, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    ASSERT_GE(ItemNamed(view, u"Architecture.dxf"), 0);
    const char* names[] = {"large-icons", "small-icons", "list", "details"};
    for (int mode = VrCtContentView::kLargeIcons; mode <= VrCtContentView::kDetails; ++mode) {
        view->SetPaletteViewMode(mode);
        Pump();
        const std::string file = std::string("folders-palette-") + names[mode] + ".png";
        EXPECT_TRUE(win::SnapshotWindow(frame->GetSafeHwnd(), SnapshotPath(file).string()));
    }
    // Details carry every file's columns.
    const int drawing = ItemNamed(view, u"Architecture.dxf");
    EXPECT_FALSE(Column(view, drawing, 1).empty());
    EXPECT_FALSE(Column(view, drawing, 2).empty());
    EXPECT_FALSE(Column(view, drawing, 3).empty());
}

}  // namespace
}  // namespace contora::testing
