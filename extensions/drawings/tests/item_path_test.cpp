// Node and item paths taken apart, as the palette builds them.
#include "item_path.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace drawings {
namespace {

struct ItemCase {
    const char16_t* path;
    const char16_t* node;  // the node being shown, or empty
    ContentKind fallback;
    bool parsed;
    const char16_t* drawing;
    ContentKind kind;
    const char16_t* name;
};

TEST(ItemPathTest, ItemPathsGiveTheDrawingTheKindAndTheName) {
    const ItemCase cases[] = {
        {u"C:\\Plans\\Site.dxf\\Layers\\Walls", u"", ContentKind::kBlocks, true,
         u"C:\\Plans\\Site.dxf", ContentKind::kLayers, u"Walls"},
        // Content type names in any letter case.
        {u"C:\\Plans\\Site.dxf\\TEXT STYLES\\Notes", u"", ContentKind::kBlocks, true,
         u"C:\\Plans\\Site.dxf", ContentKind::kTextStyles, u"Notes"},
        // A name with a backslash stays whole below the node being shown...
        {u"C:\\Plans\\Site.dxf\\Blocks\\A\\B", u"c:\\plans\\site.dxf\\blocks", ContentKind::kBlocks,
         true, u"C:\\Plans\\Site.dxf", ContentKind::kBlocks, u"A\\B"},
        // ...and is split at its last backslash elsewhere: "A" is no content type and
        // "...\Blocks" no drawing.
        {u"C:\\Plans\\Site.dxf\\Blocks\\A\\B", u"", ContentKind::kBlocks, false, u"",
         ContentKind::kBlocks, u""},
        // A content type the class was registered under by a name of its own.
        {u"C:\\Plans\\Site.DWG\\Blöcke\\Door", u"", ContentKind::kBlocks, true,
         u"C:\\Plans\\Site.DWG", ContentKind::kBlocks, u"Door"},
        {u"C:\\Plans\\Site.dwt\\Calques\\Walls", u"", ContentKind::kLayers, true,
         u"C:\\Plans\\Site.dwt", ContentKind::kLayers, u"Walls"},
        // Drawing files, folders and broken paths are no items.
        {u"C:\\Plans\\Site.dxf", u"", ContentKind::kBlocks, false, u"", ContentKind::kBlocks, u""},
        {u"C:\\Plans\\Site.dxf\\Layers\\", u"", ContentKind::kBlocks, false, u"",
         ContentKind::kBlocks, u""},
        {u"Walls", u"", ContentKind::kBlocks, false, u"", ContentKind::kBlocks, u""},
        {u"", u"", ContentKind::kBlocks, false, u"", ContentKind::kBlocks, u""},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(c.path));
        const std::optional<ItemRef> item = ParseItemPath(c.path, c.node, c.fallback);
        ASSERT_EQ(item.has_value(), c.parsed);
        if (!item)
            continue;
        EXPECT_EQ(item->drawing_path, c.drawing);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->name, c.name);
    }
}

TEST(ItemPathTest, NodePathsAndNamesGoBothWays) {
    for (int kind = 0; kind <= static_cast<int>(ContentKind::kTableStyles); ++kind) {
        const auto content = static_cast<ContentKind>(kind);
        const std::u16string path = NodePath(u"D:\\A.dxf", content);
        const std::optional<NodeRef> node = ParseNodePath(path, ContentKind::kTableStyles);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->kind, content);
        EXPECT_EQ(node->drawing_path, u"D:\\A.dxf");
        EXPECT_EQ(ContentKindOfName(ContentKindName(content)), content);
        const ItemRef item{u"D:\\A.dxf", content, u"Some\\Name"};
        EXPECT_EQ(ParseItemPath(ItemPath(item), path, ContentKind::kBlocks)->name, u"Some\\Name");
    }
    EXPECT_FALSE(ContentKindOfName(u"Blocks2"));
    EXPECT_FALSE(ParseNodePath(u"\\Blocks", ContentKind::kBlocks));
}

}  // namespace
}  // namespace drawings
