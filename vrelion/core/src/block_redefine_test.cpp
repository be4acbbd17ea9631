// Insert and redefine in a running host: the document's own definition of the block gives way
// to the source's, its INSERTs show the new one, and one U brings the old one back.
#include <gtest/gtest.h>

#include <filesystem>

#include "block_insert_test_support.h"
#include "drawing/dxf_reader.h"

namespace vrelion {
namespace {

using testing::BlockInsertTest;
using testing::SamplePath;

TEST_F(BlockInsertTest, InsertAndRedefineReplacesTheDocumentsDefinitionForOneUndoStep) {
    Prepare([](drawing::Drawing& d) {
        d.header.insunits = 4;  // mm, as the samples
        drawing::Block chair;
        chair.name = u"CHAIR";
        drawing::Entity point;
        point.kind = drawing::EntityKind::Point;
        point.data = drawing::PointEntity{{1, 1, 0}};
        chair.entities.push_back(point);
        d.blocks.push_back(chair);
        drawing::Entity insert;
        insert.kind = drawing::EntityKind::Insert;
        drawing::Insert data;
        data.block = u"CHAIR";
        insert.data = data;
        d.EnsureModelSpace().entities.push_back(insert);
    });
    const drawing::Drawing before = Drawing();
    const drawing::ReadResult source = drawing::ReadDxfFile(
        (std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Furniture.dxf")
            .string());
    ASSERT_TRUE(source.Ok());

    BlockPlacement placement = At(500, 0);
    placement.redefine = true;
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Chair", placement),
              Vr::eOk);
    const drawing::Block* chair = Drawing().FindBlock(u"Chair");
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->name, u"CHAIR");
    EXPECT_TRUE(chair->entities == source.drawing.FindBlock(u"Chair")->entities);
    ASSERT_EQ(Inserts().size(), 2u);
    EXPECT_EQ(Inserts()[1].block, u"CHAIR");
    EXPECT_EQ(m_reactor.events, (std::vector<std::string>{"modified INSERT and redefine Chair"}));

    Line().Submit(u"U");
    EXPECT_TRUE(Drawing() == before);

    // Without redefinition the document's own definition is used as it is.
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Chair", At(0, 0)),
              Vr::eOk);
    EXPECT_EQ(Drawing().FindBlock(u"Chair")->entities.size(), 1u);
}

}  // namespace
}  // namespace vrelion
