// What the palette does with the extension beyond listing: errors for drawings it cannot read,
// the drawing cache, sorting by a column, the host's open documents, descriptions, releasing
// the items' records.
#include <sys/stat.h>
#include <utime.h>

#include "com/safearray.h"
#include "drawing/dxf_writer.h"
#include "extension_test_support.h"
#include "vrelion/ap_document.h"
#include "vrelion/db_database.h"

namespace drawings::testing {
namespace {

class PaletteBehaviourTest : public DrawingExtensionTest {
protected:
    std::u16string CommandLineOutput() { return m_host->GetCommandLine().Output(); }

    void ClickColumn(int column) {
        NMLISTVIEW click{};
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        LRESULT result = 0;
        m_tab->OnPaletteColumnClick(&click.hdr, &result);
    }

    // A drawing of the library's own with blocks whose names and entity counts order
    // differently as text, as numbers and in the locale.
    std::u16string SortingDrawing() {
        drawing::Drawing sample;
        const std::pair<const char16_t*, int> blocks[] = {
            {u"Zebra", 10}, {u"äpfel", 9}, {u"Birne", 100}, {u"apple", 0}};
        for (const auto& [name, lines] : blocks) {
            drawing::Block block;
            block.name = name;
            for (int i = 0; i < lines; ++i) {
                drawing::Entity line;
                line.data = drawing::Line{{0, 0, 0}, {1.0 + i, 1, 0}};
                block.entities.push_back(line);
            }
            sample.blocks.push_back(block);
        }
        sample.EnsureModelSpace();
        const std::optional<std::string> text =
            drawing::WriteDxf(sample, drawing::DxfVersion::R2018);
        EXPECT_TRUE(text);
        return WriteDrawing("Sorting.dxf", text.value_or(""));
    }
};

// A damaged DXF and a DWG file report in the status area (and on the command line), with no
// message box and no items; the palette lists the next drawing as before.
TEST_F(PaletteBehaviourTest, UnreadableDrawingsReportInTheStatusAreaAndThePaletteGoesOn) {
    const std::string good = ReadBytes(std::filesystem::path(DRAWING_EZDXF_DIR) / "R2000.dxf");
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* why;
    };
    const Case cases[] = {
        {"Truncated.dxf", good.substr(0, good.size() / 2), u"cannot be read"},
        {"Plan.dwg", std::string("AC1032") + std::string(200, '\x01'), u"DWG"},
        {"Empty.dxf", std::string(), u"cannot be read"},
    };
    const std::u16string good_path = EzdxfDrawing("R2000.dxf");
    DrawingTab::DrawingNodes good_nodes = m_tab->AddDrawing(good_path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = WriteDrawing(c.name, c.bytes);
        Show(path, ContentKind::kLayers);
        const std::u16string status = StatusText();
        EXPECT_NE(status.find(path), std::u16string::npos) << U8(status);
        EXPECT_NE(status.find(c.why), std::u16string::npos) << U8(status);
        EXPECT_NE(CommandLineOutput().find(path), std::u16string::npos);
        EXPECT_TRUE(controls::ModalLog().empty());
        EXPECT_TRUE(PaletteColumn().empty());
        Reselect(good_nodes, ContentKind::kLayers);
        EXPECT_FALSE(PaletteColumn().empty());
        EXPECT_TRUE(controls::ModalLog().empty());
    }
    // A drawing that is gone by the time its node is selected.
    const std::u16string gone = WriteDrawing("Gone.dxf", good);
    DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(gone);
    std::filesystem::remove(HostPathOf("Gone.dxf"));
    Reselect(nodes, ContentKind::kBlocks);
    EXPECT_NE(StatusText().find(u"cannot be found"), std::u16string::npos) << U8(StatusText());
    EXPECT_TRUE(PaletteColumn().empty());
}

// The cache keeps a drawing while its size and last-write time stay, and reads it again when
// either changes.
TEST_F(PaletteBehaviourTest, TheCacheReadsAChangedDrawingAgain) {
    const std::u16string path = EzdxfDrawing("R2000.dxf");
    const std::filesystem::path host = HostPathOf("R2000.dxf");
    DrawingTab::DrawingNodes nodes = Show(path, ContentKind::kLayers);
    const auto count = [this](const std::u16string& name) {
        const std::vector<std::u16string> names = PaletteColumn();
        return std::count(names.begin(), names.end(), name);
    };
    ASSERT_EQ(count(u"Walls"), 1);

    struct stat before {};
    ASSERT_EQ(stat(host.c_str(), &before), 0);
    std::string bytes = ReadBytes(host);
    const std::size_t at = bytes.find("\nWalls\n");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 7, "\nWxlls\n");  // the same size
    std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
    // The same size and last-write time: the palette shows what it read before.
    struct utimbuf times {
        before.st_atime, before.st_mtime
    };
    ASSERT_EQ(utime(host.c_str(), &times), 0);
    struct stat same {};
    ASSERT_EQ(stat(host.c_str(), &same), 0);
    ASSERT_EQ(same.st_mtim.tv_sec, before.st_mtim.tv_sec);
    if (same.st_mtim.tv_nsec == before.st_mtim.tv_nsec) {
        Reselect(nodes, ContentKind::kBlocks);
        Reselect(nodes, ContentKind::kLayers);
        EXPECT_EQ(count(u"Walls"), 1);
    }
    // A later last-write time: read again.
    struct utimbuf later {
        before.st_atime, before.st_mtime + 10
    };
    ASSERT_EQ(utime(host.c_str(), &later), 0);
    Reselect(nodes, ContentKind::kBlocks);
    Reselect(nodes, ContentKind::kLayers);
    EXPECT_EQ(count(u"Wxlls"), 1);
    EXPECT_EQ(count(u"Walls"), 0);
}

// Names sort in the locale's order, numbers by value; the same column again reverses.
TEST_F(PaletteBehaviourTest, ColumnClicksSortAndASecondClickReverses) {
    Show(SortingDrawing(), ContentKind::kBlocks);
    // Listed by name in the locale's order ("apfel" before "apple", letter case and accents
    // aside), not by code points (which would put "Birne" and "Zebra" first).
    EXPECT_EQ(PaletteColumn(),
              (std::vector<std::u16string>{u"äpfel", u"apple", u"Birne", u"Zebra"}));
    const int entities = ColumnOf(u"Entities");
    ASSERT_EQ(entities, 1);
    ClickColumn(entities);
    EXPECT_EQ(PaletteColumn(entities), (std::vector<std::u16string>{u"0", u"9", u"10", u"100"}));
    ClickColumn(entities);
    EXPECT_EQ(PaletteColumn(entities), (std::vector<std::u16string>{u"100", u"10", u"9", u"0"}));
    ClickColumn(0);
    EXPECT_EQ(PaletteColumn(),
              (std::vector<std::u16string>{u"äpfel", u"apple", u"Birne", u"Zebra"}));
    ClickColumn(0);
    EXPECT_EQ(PaletteColumn(),
              (std::vector<std::u16string>{u"Zebra", u"Birne", u"apple", u"äpfel"}));
    // The texts stay with their items through the sorts.
    EXPECT_EQ(PaletteText(u"Birne", entities), u"100");
    EXPECT_EQ(PaletteText(u"apple", entities), u"0");
}

// A drawing open in the host lists its document's content, unsaved changes included.
TEST_F(PaletteBehaviourTest, AnOpenDocumentsUnsavedLayerShows) {
    const std::u16string path = EzdxfDrawing("R2018.dxf");
    const std::string saved = ReadBytes(HostPathOf("R2018.dxf"));
    VrApDocument* document = vrDocManagerPtr()->openDocument(path.c_str());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->database()->modify(u"add a layer",
                                           [](drawing::Drawing& d) {
                                               drawing::Layer layer;
                                               layer.name = u"Unsaved Layer";
                                               layer.color = {3, {}};
                                               d.layers.push_back(layer);
                                           }),
              Vr::eOk);
    Show(path, ContentKind::kLayers);
    EXPECT_EQ(PaletteText(u"Unsaved Layer", ColumnOf(u"Color")), u"Green");
    EXPECT_EQ(ReadBytes(HostPathOf("R2018.dxf")), saved);
    // Closed again, the file's own content shows.
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(document), Vr::eOk);
    DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(path);
    Reselect(nodes, ContentKind::kLayers);
    EXPECT_FALSE(PaletteColumn().empty());
    EXPECT_EQ(PaletteText(u"Unsaved Layer", 0), u"");
}

// A drawing never saved is named by its title, as the open-drawings tab shows it.
TEST_F(PaletteBehaviourTest, AnUntitledDocumentIsFoundByItsTitle) {
    VrApDocument* document = vrDocManagerPtr()->newDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(std::u16string(document->database()->fileName()), u"");
    ASSERT_EQ(document->database()->modify(u"add a layer",
                                           [](drawing::Drawing& d) {
                                               drawing::Layer layer;
                                               layer.name = u"Sketch";
                                               d.layers.push_back(layer);
                                           }),
              Vr::eOk);
    Show(document->docTitle(), ContentKind::kLayers);
    EXPECT_EQ(PaletteText(u"Sketch", 0), u"Sketch");
    EXPECT_TRUE(controls::ModalLog().empty());
}

// The listing lets several items be selected, for the commands and drags that take them.
TEST_F(PaletteBehaviourTest, SeveralItemsCanBeSelected) {
    Palette()->ModifyStyle(0, LVS_SINGLESEL);
    Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    EXPECT_EQ(Palette()->GetStyle() & LVS_SINGLESEL, 0u);
}

TEST_F(PaletteBehaviourTest, SelectingAnItemDescribesIt) {
    DrawingTab::DrawingNodes nodes = Show(EzdxfDrawing("R2000.dxf"), ContentKind::kBlocks);
    ASSERT_TRUE(m_tab->SelectItem(u"Tür"));
    const std::u16string block = DescriptionText();
    EXPECT_NE(block.find(u"Tür"), std::u16string::npos) << U8(block);
    EXPECT_NE(block.find(u"A door swing"), std::u16string::npos) << U8(block);
    EXPECT_NE(block.find(u"3 entities"), std::u16string::npos) << U8(block);
    Reselect(nodes, ContentKind::kLayers);
    ASSERT_TRUE(m_tab->SelectItem(u"Frozen"));
    const std::u16string layer = DescriptionText();
    EXPECT_NE(layer.find(u"Layer Frozen"), std::u16string::npos) << U8(layer);
    EXPECT_NE(layer.find(u", frozen"), std::u16string::npos) << U8(layer);
    EXPECT_TRUE(controls::ModalLog().empty());
}

// Every record the listing made is freed when the palette clears, and only once.
TEST_F(PaletteBehaviourTest, ClearingThePaletteReleasesTheItems) {
    DrawingTab::DrawingNodes nodes = Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    IVrCtContentView* extension = Extension();
    ASSERT_NE(extension, nullptr);
    std::vector<LONGLONG> data;
    for (int item = 0; item < m_tab->GetList()->GetItemCount(); ++item)
        data.push_back(static_cast<LONGLONG>(m_tab->GetList()->GetItemData(item)));
    ASSERT_FALSE(data.empty());
    // The tab's copy goes back to the extension when the tab changes node; the palette's own
    // list holds the same values and gives them back again when it clears: freed once.
    Reselect(nodes, ContentKind::kLinetypes);
    Reselect(nodes, ContentKind::kLayers);
    EXPECT_FALSE(PaletteColumn().empty());
    // Values the extension never handed out are ignored.
    SAFEARRAY* stray = SafeArrayCreateVector(VT_I8, 0, 2);
    LONG index = 0;
    LONGLONG value = 12345;
    SafeArrayPutElement(stray, &index, &value);
    index = 1;
    value = data.front();  // freed already
    SafeArrayPutElement(stray, &index, &value);
    com::Variant items = com::Variant::Array(stray, VT_I8);
    EXPECT_EQ(extension->ReleasePaletteItems(1, *items.Get()), S_OK);
    EXPECT_FALSE(PaletteColumn().empty());
}

}  // namespace
}  // namespace drawings::testing
