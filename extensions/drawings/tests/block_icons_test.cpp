// Each listed block carries a picture of its own geometry in the palette's image lists; a
// block that draws nothing, and every other kind, keep their kind icon.
#include <cstdint>
#include <set>

#include "drawing/dxf_writer.h"
#include "extension_test_support.h"
#include "sample_drawings.h"
#include "win/gdi.h"
#include "win/image_list.h"
#include "win/snapshot.h"

namespace drawings::testing {
namespace {

drawing::Entity LineEntity(drawing::Point3 start, drawing::Point3 end) {
    drawing::Entity line;
    line.kind = drawing::EntityKind::Line;
    line.data = drawing::Line{start, end};
    return line;
}

drawing::Block BlockOf(const std::u16string& name, std::vector<drawing::Entity> entities) {
    drawing::Block block;
    block.name = name;
    block.entities = std::move(entities);
    return block;
}

// The pixels (0xRRGGBB) of one image of a list, drawn over white.
std::vector<uint32_t> ImagePixels(HIMAGELIST list, int image) {
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    BITMAPINFO info{};
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(bitmap, nullptr);
    if (!bitmap)
        return {};
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + cx * cy, 0xFFFFFFFFu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_TRUE(ImageList_Draw(list, image, dc, 0, 0, ILD_TRANSPARENT));
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<uint32_t> pixels(px, px + cx * cy);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    DeleteObject(bitmap);
    return pixels;
}

bool IsDark(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r + g + b < 3 * 128;
}

// The rows (or columns) of a square image that hold a dark pixel.
std::vector<int> DarkLines(const std::vector<uint32_t>& px, int size, bool rows) {
    std::vector<int> lines;
    for (int a = 0; a < size; ++a) {
        bool dark = false;
        for (int b = 0; b < size; ++b)
            dark = dark || IsDark(rows ? px[a * size + b] : px[b * size + a]);
        if (dark)
            lines.push_back(a);
    }
    return lines;
}

class BlockIconsTest : public DrawingExtensionTest {
protected:
    std::u16string WriteBlocks() {
        drawing::Drawing dwg;
        dwg.layers.push_back({u"0"});
        dwg.EnsureModelSpace();
        dwg.blocks.push_back(BlockOf(u"Across", {LineEntity({0, 5}, {10, 5})}));
        dwg.blocks.push_back(BlockOf(u"Up", {LineEntity({5, 0}, {5, 10})}));
        dwg.blocks.push_back(BlockOf(u"Blank", {}));
        drawing::Entity yellow = LineEntity({0, 5}, {10, 5});
        yellow.color.index = 2;
        dwg.blocks.push_back(BlockOf(u"Yellow", {yellow}));
        const std::filesystem::path path = HostPathOf("blocks.dxf");
        EXPECT_TRUE(drawing::WriteDxfFile(dwg, drawing::DxfVersion::R2018, path.string()));
        return contora::testing::WindowsPathOf(path);
    }
    int ImageOf(const std::u16string& name) {
        CVrCtListCtrl* list = Palette();
        for (int item = 0; list && item < list->GetItemCount(); ++item) {
            if (list->GetItemText(item, 0).str() != name)
                continue;
            LVITEMW record{};
            record.mask = LVIF_IMAGE;
            record.iItem = item;
            EXPECT_TRUE(list->GetItem(&record));
            return record.iImage;
        }
        ADD_FAILURE() << "no item " << U8(name);
        return -1;
    }
    HIMAGELIST PaletteImages(int kind) { return Palette()->GetImageListHandle(kind); }
};

TEST_F(BlockIconsTest, EachBlockShowsItsOwnStrokes) {
    DrawingTab::DrawingNodes nodes = Show(WriteBlocks(), ContentKind::kBlocks);
    ASSERT_NE(Palette(), nullptr);
    const int across = ImageOf(u"Across");
    const int up = ImageOf(u"Up");
    const int blank = ImageOf(u"Blank");
    EXPECT_NE(across, up);
    EXPECT_NE(across, blank);
    EXPECT_NE(up, blank);
    for (int kind : {LVSIL_NORMAL, LVSIL_SMALL}) {
        HIMAGELIST images = PaletteImages(kind);
        ASSERT_NE(images, nullptr);
        int size = 0, unused = 0;
        ASSERT_TRUE(ImageList_GetIconSize(images, &size, &unused));
        SCOPED_TRACE(size);
        // One horizontal line: dark pixels in one or two neighbouring rows, across the image.
        const std::vector<uint32_t> a = ImagePixels(images, across);
        const std::vector<int> a_rows = DarkLines(a, size, true);
        ASSERT_FALSE(a_rows.empty());
        EXPECT_LE(a_rows.size(), 2u);
        EXPECT_GE(DarkLines(a, size, false).size(), static_cast<std::size_t>(size * 3 / 4));
        // One vertical line: the same turned.
        const std::vector<uint32_t> u = ImagePixels(images, up);
        const std::vector<int> u_columns = DarkLines(u, size, false);
        ASSERT_FALSE(u_columns.empty());
        EXPECT_LE(u_columns.size(), 2u);
        EXPECT_GE(DarkLines(u, size, true).size(), static_cast<std::size_t>(size * 3 / 4));
        // A yellow line is drawn dark enough to be seen on white.
        const std::vector<uint32_t> y = ImagePixels(images, ImageOf(u"Yellow"));
        EXPECT_FALSE(DarkLines(y, size, true).empty());
    }
    // The block that draws nothing keeps the generic block icon, which the other kinds'
    // listing shows for none of theirs.
    Reselect(nodes, ContentKind::kLayers);
    ASSERT_GT(Palette()->GetItemCount(), 0);
    LVITEMW layer{};
    layer.mask = LVIF_IMAGE;
    EXPECT_TRUE(Palette()->GetItem(&layer));
    EXPECT_NE(layer.iImage, blank);
    EXPECT_NE(layer.iImage, across);
    // Listed again, the pictures are rendered anew and the generic icon stays the one it was.
    Reselect(nodes, ContentKind::kBlocks);
    EXPECT_EQ(ImageOf(u"Blank"), blank);
    EXPECT_NE(ImageOf(u"Across"), across);
    EXPECT_EQ(ImagePixels(PaletteImages(LVSIL_NORMAL), ImageOf(u"Across")),
              ImagePixels(PaletteImages(LVSIL_NORMAL), across));
}

TEST_F(BlockIconsTest, OtherKindsKeepOneKindIcon) {
    DrawingTab::DrawingNodes nodes = Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    CVrCtListCtrl* list = Palette();
    ASSERT_NE(list, nullptr);
    for (ContentKind kind : {ContentKind::kLayers, ContentKind::kLinetypes, ContentKind::kXrefs}) {
        Reselect(nodes, kind);
        ASSERT_GT(list->GetItemCount(), 0);
        std::set<int> images;
        for (int item = 0; item < list->GetItemCount(); ++item) {
            LVITEMW record{};
            record.mask = LVIF_IMAGE;
            record.iItem = item;
            EXPECT_TRUE(list->GetItem(&record));
            images.insert(record.iImage);
        }
        EXPECT_EQ(images.size(), 1u) << static_cast<int>(kind);
    }
}

// The palette in large-icon mode on a sample drawing's blocks, written into
// out/contora/drawings/ for a person to look at.
TEST_F(BlockIconsTest, SnapshotOfTheBlocksInLargeIcons) {
    Show(SamplePath("Architecture"), ContentKind::kBlocks);
    CVrCtListCtrl* list = Palette();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    list->ModifyStyle(LVS_TYPEMASK, LVS_ICON);
    std::set<int> images;
    for (int item = 0; item < list->GetItemCount(); ++item) {
        LVITEMW record{};
        record.mask = LVIF_IMAGE;
        record.iItem = item;
        EXPECT_TRUE(list->GetItem(&record));
        images.insert(record.iImage);
    }
    EXPECT_EQ(images.size(), static_cast<std::size_t>(list->GetItemCount()));
    const std::filesystem::path folder = std::filesystem::path(CONTORA_OUTPUT_DIR) / "drawings";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    EXPECT_TRUE(
        win::SnapshotWindow(list->GetSafeHwnd(), (folder / "palette-block-icons.png").string()));
}

}  // namespace
}  // namespace drawings::testing
