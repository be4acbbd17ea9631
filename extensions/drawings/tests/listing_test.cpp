// The listing through the palette: the extension registered from its .reg, a drawing's
// content-type node selected on a tab, the palette filled by VrCtDrawings.vrx. What it lists is
// held against what ezdxf found in the drawings ezdxf wrote.
#include <algorithm>
#include <set>

#include "extension_test_support.h"

namespace drawings::testing {
namespace {

std::set<std::u16string> Names(const std::vector<std::u16string>& names) {
    return {names.begin(), names.end()};
}

// The names ezdxf found of one kind, in the palette's terms: anonymous blocks and external
// references are not blocks, external references are the blocks with the xref flag.
std::set<std::u16string> EzdxfNames(const std::vector<EzdxfRecord>& records, ContentKind kind) {
    std::set<std::u16string> names;
    for (const EzdxfRecord& record : records) {
        if (record.fields.empty())
            continue;
        const std::u16string name = base::Utf8ToUtf16(record.fields[0]);
        const auto block_flags = [&] { return std::stoi(record.fields.at(3)); };
        switch (kind) {
            case ContentKind::kBlocks:
                if (record.kind == "block" && name[0] != u'*' && (block_flags() & 4) == 0)
                    names.insert(name);
                break;
            case ContentKind::kXrefs:
                if (record.kind == "block" && (block_flags() & 4) != 0)
                    names.insert(name);
                break;
            case ContentKind::kLayers:
                if (record.kind == "layer")
                    names.insert(name);
                break;
            case ContentKind::kLinetypes:
                if (record.kind == "linetype")
                    names.insert(name);
                break;
            case ContentKind::kTextStyles:
                if (record.kind == "style" && !name.empty())
                    names.insert(name);
                break;
            case ContentKind::kDimensionStyles:
                if (record.kind == "dimstyle")
                    names.insert(name);
                break;
            case ContentKind::kLayouts:
                if (record.kind == "layout")
                    names.insert(name);
                break;
            case ContentKind::kTableStyles:
                if (record.kind == "tablestyle")
                    names.insert(name);
                break;
        }
    }
    return names;
}

constexpr ContentKind kAllKinds[] = {
    ContentKind::kBlocks,    ContentKind::kXrefs,       ContentKind::kLayers,
    ContentKind::kLinetypes, ContentKind::kTextStyles,  ContentKind::kDimensionStyles,
    ContentKind::kLayouts,   ContentKind::kTableStyles,
};

class ListingTest : public DrawingExtensionTest {};

// Every named item ezdxf finds in a drawing is listed under its content type, and nothing
// else is: every drawing ezdxf wrote (releases R12 to R2018, binary files, code pages,
// escapes).
TEST_F(ListingTest, EveryContentTypeListsWhatEzdxfFinds) {
    const std::vector<std::string> files = EzdxfFiles();
    ASSERT_GE(files.size(), 10u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<EzdxfRecord> records = EzdxfRecords(file);
        ASSERT_FALSE(records.empty());
        DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(EzdxfDrawing(file));
        for (ContentKind kind : kAllKinds) {
            SCOPED_TRACE(U8(ContentKindName(kind)));
            m_tab->Select(nodes.types.at(kind));
            EXPECT_EQ(Names(PaletteColumn()), EzdxfNames(records, kind));
            EXPECT_TRUE(controls::ModalLog().empty());
        }
    }
    // The drawings hold blocks, xrefs, layers, styles and layouts: the sets above are not
    // empty by accident.
    const std::vector<EzdxfRecord> records = EzdxfRecords("R2018.dxf");
    for (ContentKind kind :
         {ContentKind::kBlocks, ContentKind::kXrefs, ContentKind::kLayers, ContentKind::kLinetypes,
          ContentKind::kTextStyles, ContentKind::kDimensionStyles, ContentKind::kLayouts})
        EXPECT_FALSE(EzdxfNames(records, kind).empty()) << U8(ContentKindName(kind));
}

// The report view's columns carry each kind's attributes, as ezdxf reads them.
TEST_F(ListingTest, LayerColumnsShowColourLinetypeAndState) {
    Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    EXPECT_EQ(ExtensionHeadings(),
              (std::vector<std::u16string>{u"Name", u"Color", u"Linetype", u"On", u"Frozen",
                                           u"Locked", u"Plot"}));
    int checked = 0;
    for (const EzdxfRecord& record : EzdxfRecords("R2018.dxf")) {
        if (record.kind != "layer")
            continue;
        const std::u16string name = base::Utf8ToUtf16(record.fields[0]);
        SCOPED_TRACE(record.fields[0]);
        const auto yes_no = [](const std::string& flag) {
            return flag == "1" ? std::u16string(u"Yes") : std::u16string(u"No");
        };
        EXPECT_EQ(PaletteText(name, ColumnOf(u"On")), yes_no(record.fields[2]));
        EXPECT_EQ(PaletteText(name, ColumnOf(u"Frozen")), yes_no(record.fields[3]));
        EXPECT_EQ(PaletteText(name, ColumnOf(u"Locked")), yes_no(record.fields[4]));
        EXPECT_TRUE(base::EqualsNoCase(PaletteText(name, ColumnOf(u"Linetype")),
                                       base::Utf8ToUtf16(record.fields[5])));
        ++checked;
    }
    EXPECT_GE(checked, 6);
    EXPECT_EQ(PaletteText(u"Walls", ColumnOf(u"Color")), u"Red");
    EXPECT_EQ(PaletteText(u"True Colour", ColumnOf(u"Color")), u"10,120,200");
}

TEST_F(ListingTest, BlockColumnsCountEntitiesAsEzdxfDoes) {
    Show(EzdxfDrawing("R2000.dxf"), ContentKind::kBlocks);
    EXPECT_EQ(ExtensionHeadings(),
              (std::vector<std::u16string>{u"Name", u"Entities", u"Description", u"Units",
                                           u"Attributes"}));
    std::map<std::u16string, int> counts;
    for (const EzdxfRecord& record : EzdxfRecords("R2000.dxf"))
        if (record.kind == "count" && record.fields[0] != "*Model_Space")
            counts[base::Utf8ToUtf16(record.fields[0])] += std::stoi(record.fields[2]);
    for (const std::u16string& name : PaletteColumn()) {
        SCOPED_TRACE(U8(name));
        EXPECT_EQ(PaletteText(name, ColumnOf(u"Entities")),
                  base::Utf8ToUtf16(std::to_string(counts[name])));
    }
    EXPECT_EQ(PaletteText(u"Tür", ColumnOf(u"Description")), u"A door swing");
    EXPECT_EQ(PaletteText(u"Tag", ColumnOf(u"Attributes")), u"Yes");
    EXPECT_EQ(PaletteText(u"Seat", ColumnOf(u"Attributes")), u"No");

    // The xrefs of the same drawing: their path, and the columns change with the kind (the
    // blocks' columns do not stay behind).
    DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(EzdxfDrawing("R2000.dxf"));
    Reselect(nodes, ContentKind::kXrefs);
    EXPECT_EQ(ExtensionHeadings(), (std::vector<std::u16string>{u"Name", u"Path", u"Type"}));
    EXPECT_EQ(PaletteText(u"XREF_PARTS", 1), u"parts/other.dxf");
    Reselect(nodes, ContentKind::kBlocks);
    EXPECT_EQ(ExtensionHeadings().size(), 5u);
    EXPECT_EQ(PaletteHeadings().size(), 5u + m_tabColumns.size() - 1);
    // A content type with nothing in it still shows its own columns.
    Reselect(nodes, ContentKind::kTableStyles);
    EXPECT_TRUE(PaletteColumn().empty());
    EXPECT_EQ(ExtensionHeadings(), (std::vector<std::u16string>{u"Name", u"Description"}));
    EXPECT_EQ(PaletteHeadings().size(), 2u + m_tabColumns.size() - 1);
}

// Items other than blocks (which carry pictures of their own) show their kind's icon.
TEST_F(ListingTest, ItemsCarryTheirKindsIcon) {
    DrawingTab::DrawingNodes nodes = Show(EzdxfDrawing("R2018.dxf"), ContentKind::kXrefs);
    CVrCtListCtrl* list = Palette();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    const auto image_of = [&](int item) {
        LVITEMW record{};
        record.mask = LVIF_IMAGE;
        record.iItem = item;
        EXPECT_TRUE(list->GetItem(&record));
        return record.iImage;
    };
    const int xref_image = image_of(0);
    for (int item = 1; item < list->GetItemCount(); ++item)
        EXPECT_EQ(image_of(item), xref_image);
    Reselect(nodes, ContentKind::kLayers);
    ASSERT_GT(list->GetItemCount(), 0);
    const int layer_image = image_of(0);
    for (int item = 1; item < list->GetItemCount(); ++item)
        EXPECT_EQ(image_of(item), layer_image);
    EXPECT_NE(layer_image, xref_image);
    // The icons are the module's own, merged once: listing again uses the same images.
    Reselect(nodes, ContentKind::kXrefs);
    EXPECT_EQ(image_of(0), xref_image);
}

}  // namespace
}  // namespace drawings::testing
