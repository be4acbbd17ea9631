// Previews and thumbnails through the palette: the extension registered from its .reg in the
// test's hives, a drawing node and its content-type node on a tab of the real content frame,
// an item selected in the tab's list, and the preview pane painting: it asks the tab, the tab
// asks the extension, which draws into the pane, and the pane keeps the picture; the thumbnail
// through GetItemBitmap of the module's object, which the palette created through the registry.
#include <fcntl.h>
#include <sys/stat.h>

#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/thumbnail.h"
#include "extension_test_support.h"
#include "palette/preview.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "win/gdi.h"
#include "win/input.h"
#include "win/snapshot.h"

namespace drawings::testing {
namespace {

class PreviewPaletteTest : public DrawingExtensionTest {
protected:
    void SetUp() override {
        DrawingExtensionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The tab's pane group with its preview open, as the toolbar's toggle leaves it.
        CVrCtSplitterFrame* panes = m_tab->GetPaneGroup()->GetSplitterFrame();
        panes->SetPreviewHeight(150);
        panes->ShowPreview(1);
        win::input::PumpUntilIdle();
    }

    // The pixels of the tab's preview pane that differ from white, below the row of its close
    // button, as a snapshot of the pane shows them. The palette set is not shown here, so the
    // snapshot is what makes the pane paint: as if shown, through its own drawing code (a
    // capture when one is due, else its picture scaled).
    int PreviewInk(RECT* bounds = nullptr) {
        CVrCtPreview* preview = m_tab->GetPreview();
        HWND hwnd = preview ? preview->GetSafeHwnd() : nullptr;
        EXPECT_NE(hwnd, nullptr);
        const std::string png = (m_folder / "preview.png").string();
        if (!hwnd || !win::SnapshotWindow(hwnd, png))
            return -1;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return -1;
        }
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        int ink = 0;
        RECT b{width, height, 0, 0};
        for (int y = GetSystemMetrics(SM_CXVSCROLL); y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                if ((p & 0xFFFFFF) != 0xFFFFFF) {
                    ++ink;
                    b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y),
                             std::max<LONG>(b.right, x + 1), std::max<LONG>(b.bottom, y + 1)};
                }
            }
        }
        cairo_surface_destroy(image);
        if (bounds)
            *bounds = b;
        return ink;
    }
    SIZE PreviewSize() const {
        RECT client{};
        GetClientRect(m_tab->GetPreview()->GetSafeHwnd(), &client);
        return SIZE{client.right, client.bottom};
    }

    // A drawing of two blocks: a horizontal rule and nothing at all.
    std::u16string RuleDrawing() {
        drawing::Drawing d;
        drawing::Block rule;
        rule.name = u"Rule";
        drawing::Entity line;
        line.data = drawing::Line{{0, 0, 0}, {10, 0, 0}};
        rule.entities.push_back(line);
        drawing::Block empty;
        empty.name = u"Empty";
        d.blocks = {rule, empty};
        d.EnsureModelSpace();
        const std::optional<std::string> text = drawing::WriteDxf(d, drawing::DxfVersion::R2018);
        EXPECT_TRUE(text);
        return WriteDrawing("Rule.dxf", text.value_or(""));
    }
};

TEST_F(PreviewPaletteTest, SelectingABlockDrawsItIntoThePreviewPane) {
    Show(RuleDrawing(), ContentKind::kBlocks);
    ASSERT_NE(m_tab->GetPreview(), nullptr);
    const SIZE size = PreviewSize();
    ASSERT_GT(size.cx, 20);
    ASSERT_GT(size.cy, 20);
    ASSERT_TRUE(m_tab->SelectItem(u"Rule"));
    win::input::PumpUntilIdle();
    RECT ink{};
    ASSERT_GT(PreviewInk(&ink), 0);
    // One row across the middle of the pane, from margin to margin.
    EXPECT_LE(ink.bottom - ink.top, 2);
    EXPECT_NEAR(ink.top, size.cy / 2.0, 1.5);
    EXPECT_LT(ink.left, size.cx / 8);
    EXPECT_GT(ink.right, size.cx - size.cx / 8);
    // The next item replaces the picture whole.
    ASSERT_TRUE(m_tab->SelectItem(u"Empty"));
    win::input::PumpUntilIdle();
    EXPECT_EQ(PreviewInk(), 0);
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(PreviewPaletteTest, EveryContentTypeOfAnEzdxfDrawingPreviews) {
    const std::u16string path = EzdxfDrawing("R2013.dxf");
    DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(path);
    const std::pair<ContentKind, const char16_t*> items[] = {
        {ContentKind::kBlocks, u"Chair"},         {ContentKind::kLayers, u"Walls"},
        {ContentKind::kLinetypes, u"DASHDOT2"},   {ContentKind::kTextStyles, u"Notes"},
        {ContentKind::kDimensionStyles, u"Arch"}, {ContentKind::kLayouts, u"Sheet 1"}};
    for (const auto& [kind, name] : items) {
        SCOPED_TRACE(U8(name));
        Reselect(nodes, kind);
        ASSERT_TRUE(m_tab->SelectItem(name));
        win::input::PumpUntilIdle();
        EXPECT_GT(PreviewInk(), 20);
    }
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(PreviewPaletteTest, AnItemThatVanishedFromItsDrawingIsReportedInTheStatusArea) {
    const std::u16string path = RuleDrawing();
    Show(path, ContentKind::kBlocks);
    ASSERT_TRUE(m_tab->SelectItem(u"Rule"));
    win::input::PumpUntilIdle();
    ASSERT_GT(PreviewInk(), 0);
    // The drawing is saved again without the block while the palette still lists it.
    drawing::Drawing d;
    d.EnsureModelSpace();
    ASSERT_TRUE(drawing::WriteDxfFile(d, drawing::DxfVersion::R2018, HostPathOf("Rule.dxf")));
    struct timespec later[2] = {{0, UTIME_OMIT}, {4102444800, 0}};  // the year 2100
    ASSERT_EQ(utimensat(AT_FDCWD, HostPathOf("Rule.dxf").c_str(), later, 0), 0);
    m_tab->GetPreview()->RequestRedraw();
    win::input::PumpUntilIdle();
    EXPECT_EQ(PreviewInk(), 0);
    EXPECT_NE(StatusText().find(u"Rule is not in"), std::u16string::npos) << U8(StatusText());
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(PreviewPaletteTest, TheModulesObjectGivesTheThumbnailOfADrawingFile) {
    // The palette created the object through the registry when the node was selected.
    Show(RuleDrawing(), ContentKind::kBlocks);
    IVrCtContentView* extension = Extension();
    ASSERT_NE(extension, nullptr);
    // A sample drawing embeds a picture: the bitmap holds it, scaled to 32 by 32.
    const std::string sample = std::string(VRELION_PROGRAM_DIR) + "/Sample/Contora/Plumbing.dxf";
    const drawing::ReadResult read = drawing::ReadDxfFile(sample);
    ASSERT_TRUE(read.Ok());
    cairo_surface_t* embedded = drawing::DecodeThumbnail(read.drawing.thumbnail);
    ASSERT_NE(embedded, nullptr);
    const int side = cairo_image_surface_get_width(embedded);
    com::Bstr path(contora::testing::WindowsPathOf(sample));
    VARIANT bitmap;
    VariantInit(&bitmap);
    ASSERT_EQ(extension->GetItemBitmap(path.Get(), &bitmap), S_OK);
    ASSERT_EQ(bitmap.vt, VT_I8);
    HBITMAP handle = reinterpret_cast<HBITMAP>(static_cast<intptr_t>(bitmap.llVal));
    BITMAP info{};
    ASSERT_EQ(GetObjectW(handle, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 32);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Where the embedded picture is one colour over a whole 4 by 4 block, the thumbnail's pixel
    // there is that colour.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    const unsigned char* data = cairo_image_surface_get_data(embedded);
    const int stride = cairo_image_surface_get_stride(embedded);
    const int step = side / 32;
    int compared = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint32_t first = 0;
            bool uniform = true;
            for (int dy = 0; dy < step && uniform; ++dy) {
                for (int dx = 0; dx < step && uniform; ++dx) {
                    const uint32_t p = *reinterpret_cast<const uint32_t*>(
                                           data + (y * step + dy) * stride + (x * step + dx) * 4) &
                                       0xFFFFFF;
                    if (dx == 0 && dy == 0)
                        first = p;
                    uniform = p == first;
                }
            }
            if (!uniform)
                continue;
            ++compared;
            const COLORREF pixel = GetPixel(dc, x, y);
            EXPECT_EQ(pixel, RGB((first >> 16) & 0xFF, (first >> 8) & 0xFF, first & 0xFF))
                << x << "," << y;
        }
    }
    EXPECT_GT(compared, 500);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(handle);
    cairo_surface_destroy(embedded);
    // A file that is not a drawing has no thumbnail: the palette keeps its icon.
    com::Bstr broken(WriteDrawing("broken.dxf", "not a drawing"));
    VariantInit(&bitmap);
    EXPECT_EQ(extension->GetItemBitmap(broken.Get(), &bitmap), S_FALSE);
    EXPECT_EQ(bitmap.vt, VT_EMPTY);
}

}  // namespace
}  // namespace drawings::testing
