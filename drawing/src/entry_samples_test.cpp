// The sample drawings of table entries: what they copy from the source and the sizes they take
// from it (their pixels are checked by the content extension's preview tests).
#include "drawing/entry_samples.h"

#include <gtest/gtest.h>

#include "test_drawing.h"

namespace drawing {
namespace {

// The block found is dereferenced unchecked, so the drawing must have a model space; Empty gives
// every sample one.
const std::vector<Entity>& ModelOf(const Drawing& d) {
    return d.FindBlock(kModelSpace)->entities;
}

// Picks entities by the type their data holds, not by their kind. The pointers lead into `d`, so
// it must outlive the result and its entities must not change meanwhile.
template <class T>
std::vector<const T*> All(const Drawing& d) {
    std::vector<const T*> out;
    for (const Entity& e : ModelOf(d)) {
        if (std::holds_alternative<T>(e.data)) {
            out.push_back(&e.As<T>());
        }
    }
    return out;
}

TEST(EntrySamples, UnknownEntriesHaveNoSample) {
    const Drawing source = testing::FullDrawing();
    EXPECT_FALSE(LayerSample(source, u"Nope"));
    EXPECT_FALSE(LinetypeSample(source, u"Nope"));
    EXPECT_FALSE(TextStyleSample(source, u"Nope"));
    EXPECT_FALSE(DimStyleSample(source, u"Nope"));
    EXPECT_FALSE(TableStyleSample(source, u"Nope"));
}

TEST(EntrySamples, ALayerSampleShowsTheLayerWhateverItsState) {
    Drawing source = testing::FullDrawing();
    Layer* walls = nullptr;
    for (Layer& l : source.layers) {
        if (l.name == u"Walls") {
            walls = &l;
        }
    }
    ASSERT_NE(walls, nullptr);
    // The layer is hidden in the source first, so that the checks below prove the sample turns it
    // on and thaws it.
    walls->on = false;
    walls->frozen = true;
    // The name is asked for in another case than the table's; the sample must keep the table's
    // spelling.
    std::optional<Drawing> sample = LayerSample(source, u"WALLS");
    ASSERT_TRUE(sample);
    const Layer* copied = sample->FindLayer(u"Walls");
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->on);
    EXPECT_FALSE(copied->frozen);
    EXPECT_EQ(copied->color, walls->color);
    EXPECT_EQ(copied->lineweight, 50);
    // The layer's linetype has to come along, or the sample line could not show its pattern.
    ASSERT_NE(sample->FindLinetype(u"DASHED"), nullptr);
    for (const Entity& e : ModelOf(*sample)) {
        EXPECT_EQ(e.layer, u"Walls");
    }
    EXPECT_EQ(All<Solid>(*sample).size(), 1u);
    ASSERT_EQ(All<Line>(*sample).size(), 1u);
}

TEST(EntrySamples, ALinetypeSampleRepeatsItsPatternAsAsked) {
    const Drawing source = testing::FullDrawing();
    for (int repeats : {1, 3, 5}) {
        std::optional<Drawing> sample = LinetypeSample(source, u"DOTDASH", repeats);
        ASSERT_TRUE(sample);
        ASSERT_EQ(ModelOf(*sample).size(), 1u);
        const Entity& line = ModelOf(*sample)[0];
        const Line& l = line.As<Line>();
        // The dot adds 0 and the gaps count by their size, so one repeat is 1.25 long.
        const double period = 0 + 0.25 + 0.75 + 0.25;
        // Dividing the line's length by the scaled period gives the repeats back: for 3 the scale
        // is 4 / 3.75, and 4 / (4 / 3.75 * 1.25) is 3.
        EXPECT_DOUBLE_EQ((l.end.x - l.start.x) / (line.linetype_scale * period), repeats);
        EXPECT_EQ(line.linetype, u"DOTDASH");
    }
    std::optional<Drawing> solid = LinetypeSample(source, u"Continuous");
    ASSERT_TRUE(solid);
    // A continuous linetype has no period to fit, so the scale stays 1.
    EXPECT_EQ(ModelOf(*solid)[0].linetype_scale, 1);
}

TEST(EntrySamples, ATextStyleSampleCarriesTheStylesWidthAndObliquing) {
    const Drawing source = testing::FullDrawing();
    std::optional<Drawing> sample = TextStyleSample(source, u"Notes");
    ASSERT_TRUE(sample);
    ASSERT_NE(sample->FindTextStyle(u"Notes"), nullptr);
    auto texts = All<Text>(*sample);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->style, u"Notes");
    // The values must be on the text entity itself, not just in the copied style.
    EXPECT_DOUBLE_EQ(texts[0]->width_factor, 0.8);
    EXPECT_DOUBLE_EQ(texts[0]->oblique, 15);
}

TEST(EntrySamples, ADimensionSampleTakesTheStylesSizesTimesItsScale) {
    // "Arch": scale 2, arrows 0.25, text 0.3, extension 0.2, offset 0.1, gap 0.05, 2 decimals,
    // text style Notes.
    const Drawing source = testing::FullDrawing();
    std::optional<Drawing> sample = DimStyleSample(source, u"Arch");
    ASSERT_TRUE(sample);
    ASSERT_NE(sample->FindTextStyle(u"Notes"), nullptr);
    auto texts = All<Text>(*sample);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->height, 0.6);
    EXPECT_EQ(texts[0]->style, u"Notes");
    // The edge is 10 text heights long: 6 drawing units, which measure 3 at scale 2.
    EXPECT_EQ(texts[0]->text, u"3.00");
    auto lines = All<Line>(*sample);
    double dimension_line = 0;
    int extension_lines = 0;
    for (const Line* l : lines) {
        // The edge is horizontal too but lies at y 0, so asking for y above 0 leaves only the
        // dimension line.
        if (l->start.y == l->end.y && l->start.y > 0) {
            dimension_line = l->start.y;
        }
    }
    ASSERT_GT(dimension_line, 0);
    for (const Line* l : lines) {
        // The sides of the measured object start at y 0 and are left out; the extension lines
        // start above it, at their offset.
        if (l->start.x == l->end.x && l->start.y > 0) {
            ++extension_lines;
            // Both distances are doubled by the scale: 0.1 becomes 0.2, and the extension of 0.2
            // becomes 0.4.
            EXPECT_DOUBLE_EQ(l->start.y, 0.2);                 // the offset from the edge
            EXPECT_DOUBLE_EQ(l->end.y, dimension_line + 0.4);  // past the dimension line
        }
    }
    EXPECT_EQ(extension_lines, 2);
    auto heads = All<Solid>(*sample);
    ASSERT_EQ(heads.size(), 2u);
    for (const Solid* head : heads) {
        // Corner 0 is the tip and corner 1 lies at the base, so their distance in x is the arrow's
        // length, 0.25 * 2; the absolute value covers both directions.
        EXPECT_DOUBLE_EQ(std::fabs(head->corners[1].x - head->corners[0].x), 0.5);
    }
    // The text sits the gap above the dimension line.
    EXPECT_DOUBLE_EQ(texts[0]->align.y - 0.3, dimension_line + 0.1);
}

TEST(EntrySamples, ATableStyleSampleIsAGridWithATitleAcross) {
    const Drawing source = testing::FullDrawing();
    // The style is found without regard to case, and its own spelling is kept.
    std::optional<Drawing> sample = TableStyleSample(source, u"schedule");
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->table_styles.size(), 1u);
    EXPECT_EQ(sample->table_styles[0].name, u"Schedule");
    auto texts = All<Text>(*sample);
    // One title, three headers and two rows of three cells; the title comes first because it is
    // added first.
    ASSERT_EQ(texts.size(), 1u + 3 + 6);
    EXPECT_EQ(texts[0]->text, u"Title");
}

}  // namespace
}  // namespace drawing
