// Copying a block from one drawing into another, as the palette inserts blocks.
#include "drawing/block_copy.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "test_drawing.h"

namespace drawing {
namespace {

using testing::MakeEntity;

// The codes are $INSUNITS values. The last two cases fall back to 1: code 0 stands for no length,
// and 99 is past the end of the table.
TEST(BlockCopy, UnitFactors) {
    EXPECT_DOUBLE_EQ(UnitsFactor(4, 6), 0.001);  // mm → m
    EXPECT_DOUBLE_EQ(UnitsFactor(1, 4), 25.4);   // inch → mm
    EXPECT_DOUBLE_EQ(UnitsFactor(2, 1), 12);     // feet → inches
    EXPECT_DOUBLE_EQ(UnitsFactor(0, 4), 1);      // unitless
    EXPECT_DOUBLE_EQ(UnitsFactor(4, 99), 1);     // unknown
}

// Copies a block into a drawing in metres that already has a seat block and a WALLS layer, spelled
// in other letter case than the source, so the lookups have to ignore case for the target's own to
// be kept.
TEST(BlockCopy, BringsDependenciesConvertsUnitsAndKeepsTheTargetsOwn) {
    Drawing source = testing::FullDrawing();  // millimetres
    Block& chair = *source.FindBlock(u"Chair");
    Text label;
    label.text = u"chair";
    label.style = u"Notes";
    label.height = 50;
    chair.entities.push_back(MakeEntity(EntityKind::Text, label, u"Möbel ünd Tür €"));

    Drawing target;
    target.header.insunits = 6;  // metres
    target.layers = {{u"0", {7, {}}}, {u"WALLS", {2, {}}, u"Continuous"}};
    Block own_seat;
    own_seat.name = u"seat";
    own_seat.entities.push_back(MakeEntity(EntityKind::Point, PointEntity{{0, 0}}));
    target.blocks.push_back(own_seat);

    // CHAIR finds the source's Chair block. Its nested Seat is visited as well, but the target's
    // seat stays, so one block is counted.
    CopyResult r = CopyBlock(source, u"CHAIR", target);
    ASSERT_TRUE(r.ok) << base::Utf16ToUtf8(r.error);
    EXPECT_DOUBLE_EQ(r.factor, 0.001);
    EXPECT_EQ(r.blocks_copied, 1) << "Seat was the target's already";

    const Block* copied = target.FindBlock(u"Chair");
    ASSERT_NE(copied, nullptr);
    // Lengths arrive in metres: the 0.0005 of the base was 0.5 mm, and the text of height 50
    // becomes 0.05.
    EXPECT_EQ(copied->base, (Point3{0.0005, 0.0005, 0}));
    EXPECT_DOUBLE_EQ(copied->entities[1].As<Line>().end.y, 0.0012);
    EXPECT_DOUBLE_EQ(copied->entities[2].As<Text>().height, 0.05);
    // The target's own Seat and Walls are untouched; the rest came along.
    EXPECT_EQ(target.FindBlock(u"Seat")->entities.size(), 1u);
    EXPECT_EQ(target.FindBlock(u"Seat")->entities[0].kind, EntityKind::Point);
    EXPECT_EQ(target.FindLayer(u"Walls")->color.index, 2);
    EXPECT_NE(target.FindLayer(u"Möbel ünd Tür €"), nullptr);
    EXPECT_NE(target.FindTextStyle(u"Notes"), nullptr);
    EXPECT_EQ(target.FindLinetype(u"DASHED"), nullptr)
        << "Walls is the target's, with its own linetype";
    EXPECT_EQ(target.FindBlock(u"Tag"), nullptr) << "only what Chair needs";

    // A second insertion finds everything there already.
    size_t layers = target.layers.size();
    // The layer count is compared below because a copy that overlooked an existing name would
    // append it a second time.
    CopyResult again = CopyBlock(source, u"Chair", target);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.blocks_copied, 0);
    EXPECT_EQ(target.layers.size(), layers);

    // The result is a drawing that writes and reads back whole.
    ReadResult back = ReadDxf(*WriteDxf(target, DxfVersion::R2018));
    ASSERT_TRUE(back.Ok());
    EXPECT_NE(back.drawing.FindBlock(u"Chair"), nullptr);
}

// Outer reaches Chair and through it Seat by inserts, and *D1 by its dimension. Here layer Walls
// is new to the target and brings its linetype along, unlike in the test above.
TEST(BlockCopy, NestedBlocksDimensionsAndLinetypesOfNewLayers) {
    Drawing source = testing::FullDrawing();
    Block outer;
    outer.name = u"Outer";
    Insert ins;
    ins.block = u"Chair";
    outer.entities.push_back(MakeEntity(EntityKind::Insert, ins));
    Dimension dim;
    dim.block = u"*D1";
    dim.style = u"Arch";
    outer.entities.push_back(MakeEntity(EntityKind::Dimension, dim));
    source.blocks.push_back(outer);
    Drawing target;
    CopyResult r = CopyBlock(source, u"Outer", target);
    ASSERT_TRUE(r.ok);
    // Compared exactly: equal or unknown units give 1 itself, not a quotient close to it.
    EXPECT_EQ(r.factor, 1);
    EXPECT_EQ(r.blocks_copied, 4);  // Outer, Chair, Seat, *D1
    EXPECT_NE(target.FindLinetype(u"DASHED"), nullptr) << "the linetype of layer Walls";
    EXPECT_NE(target.FindDimStyle(u"Arch"), nullptr);
    EXPECT_NE(target.FindTextStyle(u"Notes"), nullptr) << "the text style of Arch";
}

// Both refusals come before the target is changed, which the last check shows by its still empty
// block list.
TEST(BlockCopy, MissingAndLayoutBlocksAreRefused) {
    Drawing source = testing::FullDrawing(), target;
    EXPECT_FALSE(CopyBlock(source, u"Nope", target).ok);
    CopyResult model = CopyBlock(source, u"*Model_Space", target);
    EXPECT_FALSE(model.ok);
    EXPECT_FALSE(model.error.empty());
    EXPECT_TRUE(target.blocks.empty());
}

}  // namespace
}  // namespace drawing
