// Previews drawn into a real window of the window system and read back pixel by pixel: block
// geometry where the fit puts it, the whole client area covered, the samples of table entries,
// xrefs found beside their drawing or said to be missing, and the failures with their error
// objects. Snapshots of every kind from the sample and ezdxf drawings go to
// out/contora/drawings.
#include "item_preview.h"

#include <cmath>

#include "drawing/renderer.h"
#include "preview_test_support.h"

namespace drawings::testing {
namespace {

using contora::testing::U8;
using contora::testing::WindowsTempFolder;

drawing::Entity Make(drawing::EntityKind kind, drawing::EntityData data, int color = 256) {
    drawing::Entity e;
    e.kind = kind;
    e.data = std::move(data);
    e.color.index = color;
    return e;
}

drawing::Entity LineEntity(double x0, double y0, double x1, double y1) {
    return Make(drawing::EntityKind::Line, drawing::Line{{x0, y0}, {x1, y1}});
}

// A drawing with the entries every drawing has, and the blocks given.
drawing::Drawing WithBlocks(std::vector<drawing::Block> blocks) {
    drawing::Drawing d;
    d.layers.push_back({u"0"});
    d.text_styles.push_back({u"Standard", u"txt", u"", 0, 1, 0, 0});
    d.blocks = std::move(blocks);
    d.EnsureModelSpace();
    return d;
}

drawing::Block Named(std::u16string name, std::vector<drawing::Entity> entities) {
    drawing::Block b;
    b.name = std::move(name);
    b.entities = std::move(entities);
    return b;
}

ItemRef Item(ContentKind kind, std::u16string name, std::u16string drawing = u"C:\\x.dxf") {
    return ItemRef{std::move(drawing), kind, std::move(name)};
}

class PreviewItemTest : public PreviewWindowTest {};

TEST_F(PreviewItemTest, ALineBlockRunsAcrossTheFittedAreaAtEverySize) {
    const drawing::Drawing dwg = WithBlocks({Named(u"Rule", {LineEntity(0, 0, 10, 0)})});
    struct Size {
        int width, height;
    } sizes[] = {{40, 30}, {200, 150}, {600, 400}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        HWND preview = MakePreview(size.width, size.height);
        ASSERT_EQ(DrawItemPreview(preview, dwg, Item(ContentKind::kBlocks, u"Rule")), S_OK);
        const RECT ink = InkBounds();
        const double margin = std::clamp(std::min(size.width, size.height) / 16.0, 2.0, 12.0);
        // One row at the middle, from one margin to the other.
        EXPECT_LE(ink.bottom - ink.top, 2);
        EXPECT_NEAR(ink.top, size.height / 2.0, 1.5);
        EXPECT_NEAR(ink.left, margin, 1.5);
        EXPECT_NEAR(ink.right, size.width - margin, 1.5);
        // Everything else is the preview's background, not the window's own paint.
        EXPECT_EQ(Count(Whole(), [](COLORREF c) { return c == RGB(240, 240, 240); }), 0);
        EXPECT_EQ(At(ink.left + 2, ink.top), RGB(0, 0, 0));
    }
    Snapshot("block_line_600x400");
}

TEST_F(PreviewItemTest, BlocksAreDrawnWithYUpAndTheirColours) {
    // A frame of 10 by 10 with a red square filling its top left quarter.
    drawing::Polyline frame;
    frame.closed = true;
    frame.vertices = {{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}};
    drawing::Solid square;
    square.corners = {drawing::Point3{0, 5}, drawing::Point3{5, 5}, drawing::Point3{0, 10},
                      drawing::Point3{5, 10}};
    const drawing::Drawing dwg =
        WithBlocks({Named(u"Quarter", {Make(drawing::EntityKind::LwPolyline, frame),
                                       Make(drawing::EntityKind::Solid, square, 1)})});
    MakePreview(160, 160);
    ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kBlocks, u"quarter")), S_OK);
    // 10 pixels of margin: the frame spans 10..150.
    EXPECT_EQ(At(45, 45), RGB(255, 0, 0));
    EXPECT_EQ(At(115, 45), kWhite);
    EXPECT_EQ(At(45, 115), kWhite);
    EXPECT_EQ(At(115, 115), kWhite);
    EXPECT_EQ(At(10, 80), RGB(0, 0, 0));
    EXPECT_EQ(At(5, 80), kWhite);
}

TEST_F(PreviewItemTest, AnEmptyBlockDrawsOnlyTheBackground) {
    const drawing::Drawing dwg = WithBlocks({Named(u"Nothing", {})});
    MakePreview(120, 90);
    ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kBlocks, u"Nothing")), S_OK);
    EXPECT_EQ(Ink(Whole()), 0);
}

TEST_F(PreviewItemTest, ADarkWindowColourGivesADarkPreview) {
    const std::pair<int, COLORREF> dark[] = {{COLOR_WINDOW, RGB(30, 30, 30)},
                                             {COLOR_WINDOWTEXT, RGB(230, 230, 230)}};
    gdi::SetSysColorsForTesting(dark);
    const drawing::Drawing dwg = WithBlocks({Named(u"Rule", {LineEntity(0, 0, 10, 0)})});
    MakePreview(120, 90);
    const HRESULT hr = DrawItemPreview(m_preview, dwg, Item(ContentKind::kBlocks, u"Rule"));
    gdi::SetSysColorsForTesting({});
    ASSERT_EQ(hr, S_OK);
    // The pane's own background, and colour 7 drawn white on it.
    EXPECT_EQ(At(5, 5), RGB(30, 30, 30));
    EXPECT_EQ(At(60, 45), RGB(255, 255, 255));
    // One row of it from margin to margin (5.6 pixels each side, the ends on pixel centres),
    // and nothing else.
    EXPECT_NEAR(Count(Whole(), [](COLORREF c) { return c == RGB(255, 255, 255); }), 120 - 1 - 11.25,
                2);
}

TEST_F(PreviewItemTest, FailuresLeaveAnErrorObjectAndAClearedPane) {
    const drawing::Drawing dwg = WithBlocks({Named(u"Rule", {LineEntity(0, 0, 10, 0)})});
    MakePreview(120, 90);
    ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kBlocks, u"Rule")), S_OK);
    ASSERT_GT(Ink(Whole()), 0);
    struct Case {
        ContentKind kind;
        const char16_t* name;
    } cases[] = {{ContentKind::kBlocks, u"Gone"},          {ContentKind::kLayers, u"Gone"},
                 {ContentKind::kLinetypes, u"Gone"},       {ContentKind::kTextStyles, u"Gone"},
                 {ContentKind::kDimensionStyles, u"Gone"}, {ContentKind::kLayouts, u"Gone"},
                 {ContentKind::kTableStyles, u"Gone"},     {ContentKind::kXrefs, u"Gone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const HRESULT hr = DrawItemPreview(m_preview, dwg, Item(c.kind, c.name, u"C:\\a\\b.dxf"));
        EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
        const ErrorObject error = TakeErrorObject();
        ASSERT_TRUE(error.present);
        EXPECT_EQ(U8(error.description), "Gone is not in C:\\a\\b.dxf.");
        EXPECT_EQ(error.help_context, 4u);
        // The last item's picture does not stay behind.
        EXPECT_EQ(Ink(Whole()), 0);
    }
    const HWND gone = m_preview;
    DestroyWindow(gone);
    EXPECT_EQ(DrawItemPreview(gone, dwg, Item(ContentKind::kBlocks, u"Rule")), E_HANDLE);
    EXPECT_TRUE(TakeErrorObject().present);
}

TEST_F(PreviewItemTest, LayersShowTheirColourAndLinetypeWhateverTheirState) {
    drawing::Drawing dwg = ReadOrFail(EzdxfFile("R2010.dxf"));
    drawing::Layer red{u"Red frozen off", drawing::Color{1, {}}, u"Continuous"};
    red.on = false;
    red.frozen = true;
    dwg.layers.push_back(red);
    drawing::Layer teal{u"Teal", drawing::Color{7, 0x008080}, u"Continuous"};
    dwg.layers.push_back(teal);
    struct Case {
        const char16_t* layer;
        COLORREF colour;
    } cases[] = {{u"Red frozen off", RGB(255, 0, 0)}, {u"Teal", RGB(0, 128, 128)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.layer));
        MakePreview(200, 150);
        ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kLayers, c.layer)), S_OK);
        // The swatch fills most of the upper part of the picture.
        EXPECT_GT(Count(RECT{0, 0, 200, 75}, [&](COLORREF p) { return p == c.colour; }),
                  200 * 75 / 4);
    }
    Snapshot("layer_teal");
}

// The runs of ink and background along the row through the middle of the ink.
// Three repeats of a pattern of n dashes leave 3n - 1 gaps between the first dash and the last.
int Gaps(RECT ink, int row, const std::function<COLORREF(int, int)>& at) {
    int gaps = 0;
    bool inked = true;
    for (int x = ink.left; x < ink.right; ++x) {
        const bool now = at(x, row) != kWhite;
        gaps += inked && !now ? 1 : 0;
        inked = now;
    }
    return gaps;
}

TEST_F(PreviewItemTest, LinetypesShowTheirPatternRepeated) {
    const drawing::Drawing dwg = ReadOrFail(SampleFile("Architecture.dxf"));
    struct Case {
        const char16_t* linetype;
        int least_gaps, most_gaps;
    } cases[] = {{u"Continuous", 0, 0}, {u"HIDDEN", 2, 2}, {u"CENTER", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.linetype));
        ASSERT_NE(dwg.FindLinetype(c.linetype), nullptr);
        MakePreview(240, 60);  // no caption at this height: the line is the only ink
        ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kLinetypes, c.linetype)), S_OK);
        const RECT ink = InkBounds();
        ASSERT_GT(ink.right - ink.left, 200);
        const int row = (ink.top + ink.bottom) / 2;
        const int gaps = Gaps(ink, row, [this](int x, int y) { return At(x, y); });
        EXPECT_GE(gaps, c.least_gaps);
        EXPECT_LE(gaps, c.most_gaps);
    }
}

TEST_F(PreviewItemTest, TextStylesKeepTheirWidthFactor) {
    drawing::Drawing dwg = ReadOrFail(EzdxfFile("R2010.dxf"));
    dwg.text_styles.push_back({u"Normal", u"arial.ttf", u"", 0, 1, 0, 0});
    dwg.text_styles.push_back({u"Wide", u"arial.ttf", u"", 0, 2, 0, 0});
    double aspect[2] = {};
    int i = 0;
    for (const char16_t* style : {u"Normal", u"Wide"}) {
        MakePreview(400, 90);
        ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kTextStyles, style)), S_OK);
        const RECT ink = InkBounds();
        ASSERT_GT(ink.bottom - ink.top, 4);
        aspect[i++] = double(ink.right - ink.left) / (ink.bottom - ink.top);
    }
    EXPECT_NEAR(aspect[1] / aspect[0], 2, 0.3);
}

TEST_F(PreviewItemTest, XrefsShowTheirDrawingWhenItLiesBesideTheHost) {
    WindowsTempFolder folder("xref-preview");
    const drawing::Drawing host = ReadOrFail(SampleFile("Architecture.dxf"));
    const drawing::Block* xref = nullptr;
    for (const drawing::Block& b : host.blocks) {
        if (b.flags & drawing::kBlockXref)
            xref = &b;
    }
    ASSERT_NE(xref, nullptr);
    const ItemRef item = Item(ContentKind::kXrefs, xref->name, folder.Windows("Architecture.dxf"));
    MakePreview(200, 150);
    // Not there: a message across the middle, nothing above or below it.
    ASSERT_EQ(DrawItemPreview(m_preview, host, item), S_OK);
    EXPECT_GT(Ink(RECT{0, 50, 200, 100}), 0);
    EXPECT_EQ(Ink(RECT{0, 0, 200, 35}), 0);
    EXPECT_EQ(Ink(RECT{0, 115, 200, 150}), 0);
    Snapshot("xref_not_found");
    auto coloured = [](COLORREF c) { return GetRValue(c) != GetGValue(c); };
    EXPECT_EQ(Count(Whole(), coloured), 0);
    const std::string name = U8(xref->xref_path.substr(xref->xref_path.find_last_of(u"\\/") + 1));
    // There but damaged: the reader's complaint, across the middle as well.
    ASSERT_TRUE(contora::testing::WriteFile(folder.File(name), "  0\nSECTION\n  2\nHEADER\n"));
    ASSERT_EQ(DrawItemPreview(m_preview, host, item), S_OK);
    EXPECT_GT(Ink(RECT{0, 40, 200, 110}), 0);
    EXPECT_EQ(Ink(RECT{0, 0, 200, 25}), 0);
    EXPECT_EQ(Count(Whole(), coloured), 0);
    std::filesystem::remove(folder.File(name));
    // Copied beside the host drawing: its model space, drawn in its layers' colours.
    std::filesystem::copy_file(SampleFile(name.c_str()), folder.File(name));
    ASSERT_EQ(DrawItemPreview(m_preview, host, item), S_OK);
    EXPECT_GT(Count(Whole(), coloured), 100);
    Snapshot("xref_found");
}

TEST_F(PreviewItemTest, AnXrefPathRelativeToTheHostGoesUpFolders) {
    WindowsTempFolder folder("xref-relative");
    std::filesystem::create_directories(folder.File("plans"));
    std::filesystem::create_directories(folder.File("parts"));
    std::filesystem::copy_file(SampleFile("Furniture.dxf"), folder.File("parts/Furniture.dxf"));
    drawing::Block xref = Named(u"Parts", {});
    xref.flags = drawing::kBlockXref;
    xref.xref_path = u"..\\parts\\Furniture.dxf";
    const drawing::Drawing host = WithBlocks({xref});
    MakePreview(200, 150);
    ASSERT_EQ(DrawItemPreview(
                  m_preview, host,
                  Item(ContentKind::kXrefs, u"Parts", folder.Windows("plans") + u"\\Host.dxf")),
              S_OK);
    // Furniture's model space, in its layers' colours.
    EXPECT_GT(Count(Whole(), [](COLORREF c) { return GetRValue(c) != GetGValue(c); }), 100);
}

TEST_F(PreviewItemTest, LayoutsDrawTheirPaperSpace) {
    const drawing::Drawing dwg = ReadOrFail(SampleFile("Furniture.dxf"));
    ASSERT_GE(dwg.layouts.size(), 2u);
    for (const drawing::Layout& layout : dwg.layouts) {
        SCOPED_TRACE(U8(layout.name));
        MakePreview(240, 180);
        ASSERT_EQ(DrawItemPreview(m_preview, dwg, Item(ContentKind::kLayouts, layout.name)), S_OK);
        EXPECT_GT(Ink(Whole()), 100);
    }
}

// Every item of every kind of the samples and the ezdxf drawings draws, at a small and a large
// size, and the large ones are written out to be looked at.
TEST_F(PreviewItemTest, EveryItemOfTheSampleAndEzdxfDrawingsDraws) {
    struct File {
        std::string path;
        std::string label;
    } files[] = {{SampleFile("Architecture.dxf"), "architecture"},
                 {SampleFile("Fasteners.dxf"), "fasteners"},
                 {EzdxfFile("R2018.dxf"), "ezdxf_r2018"}};
    for (const File& file : files) {
        const drawing::Drawing dwg = ReadOrFail(file.path);
        std::vector<std::pair<ItemRef, std::string>> items;
        auto add = [&](ContentKind kind, const std::u16string& name, const char* kind_label) {
            items.push_back({Item(kind, name, u"C:\\none\\x.dxf"),
                             file.label + "_" + kind_label + "_" + U8(name)});
        };
        for (const drawing::Block& b : dwg.blocks) {
            if (!drawing::IsLayoutBlockName(b.name) && !b.name.starts_with(u"*")) {
                add(b.flags & drawing::kBlockXref ? ContentKind::kXrefs : ContentKind::kBlocks,
                    b.name, "block");
            }
        }
        for (const drawing::Layer& l : dwg.layers)
            add(ContentKind::kLayers, l.name, "layer");
        for (const drawing::Linetype& l : dwg.linetypes)
            add(ContentKind::kLinetypes, l.name, "linetype");
        for (const drawing::TextStyle& s : dwg.text_styles)
            add(ContentKind::kTextStyles, s.name, "textstyle");
        for (const drawing::DimStyle& s : dwg.dim_styles)
            add(ContentKind::kDimensionStyles, s.name, "dimstyle");
        for (const drawing::Layout& l : dwg.layouts)
            add(ContentKind::kLayouts, l.name, "layout");
        for (const drawing::TableStyle& s : dwg.table_styles)
            add(ContentKind::kTableStyles, s.name, "tablestyle");
        for (const auto& [item, label] : items) {
            SCOPED_TRACE(label);
            const bool empty_block = item.kind == ContentKind::kBlocks &&
                                     !drawing::BlockExtents(dwg, item.name).has_value();
            std::string file_name = label;
            for (char& c : file_name) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                    c = '-';
            }
            for (auto [w, h] : {std::pair{64, 48}, std::pair{320, 240}}) {
                MakePreview(w, h);
                ASSERT_EQ(DrawItemPreview(m_preview, dwg, item), S_OK);
                if (!empty_block) {
                    EXPECT_GT(Ink(Whole()), 0);
                }
                Snapshot(file_name + (w < 100 ? "_small" : ""));
            }
        }
    }
}

}  // namespace
}  // namespace drawings::testing
