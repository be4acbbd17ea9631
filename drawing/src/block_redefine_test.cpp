// Copying a block with redefinition, as "Insert and Redefine" does: the target's own
// definitions of the block and its nested blocks are replaced, its tables stay.
#include <gtest/gtest.h>

#include "drawing/block_copy.h"
#include "test_drawing.h"

namespace drawing {
namespace {

using testing::MakeEntity;

TEST(BlockRedefine, TheTargetsDefinitionsOfTheBlockAndItsNestedBlocksAreReplaced) {
    const Drawing source = testing::FullDrawing();  // millimetres
    Drawing target;
    target.header.insunits = 5;  // centimetres
    target.layers = {{u"0", {7, {}}}, {u"WALLS", {2, {}}, u"Continuous"}};
    Block own_chair;
    own_chair.name = u"CHAIR";
    own_chair.entities.push_back(MakeEntity(EntityKind::Point, PointEntity{{9, 9}}));
    Block own_seat;
    own_seat.name = u"seat";
    Block own_tag;
    own_tag.name = u"Tag";
    own_tag.entities.push_back(MakeEntity(EntityKind::Point, PointEntity{{1, 1}}));
    target.blocks = {own_chair, own_seat, own_tag};

    const CopyResult r = CopyBlock(source, u"Chair", target, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.blocks_redefined, 2);
    EXPECT_EQ(r.blocks_copied, 0);
    ASSERT_EQ(target.blocks.size(), 3u);
    const Block& chair = *target.FindBlock(u"Chair");
    EXPECT_EQ(chair.name, u"CHAIR") << "the target's spelling stays";
    ASSERT_EQ(chair.entities.size(), 2u);
    EXPECT_EQ(chair.entities[0].As<Insert>().block, u"Seat");
    EXPECT_DOUBLE_EQ(chair.entities[1].As<Line>().end.x, 0.1);  // 1 mm in cm
    EXPECT_EQ(chair.base, (Point3{0.05, 0.05, 0}));
    EXPECT_EQ(target.FindBlock(u"Seat")->name, u"seat");
    EXPECT_EQ(target.FindBlock(u"Seat")->entities.size(), 1u);
    EXPECT_EQ(target.FindBlock(u"Tag")->entities.size(), 1u) << "not part of the chair";
    EXPECT_EQ(target.FindBlock(u"Tag")->entities[0].kind, EntityKind::Point);
    EXPECT_EQ(target.FindLayer(u"Walls")->color.index, 2);

    // Without redefinition the target's own stay.
    Drawing kept;
    kept.blocks = {own_chair};
    const CopyResult k = CopyBlock(source, u"Chair", kept);
    EXPECT_EQ(k.blocks_redefined, 0);
    EXPECT_EQ(k.blocks_copied, 1) << "Seat";
    EXPECT_EQ(kept.FindBlock(u"Chair")->entities[0].kind, EntityKind::Point);
}

}  // namespace
}  // namespace drawing
