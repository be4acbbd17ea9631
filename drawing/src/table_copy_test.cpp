// Copying table entries between drawings, as the palette adds layers and styles.
#include "drawing/table_copy.h"

#include <gtest/gtest.h>

#include "test_drawing.h"

namespace drawing {
namespace {

using Names = std::vector<TableEntryName>;
constexpr auto kLayer = TableKind::kLayer;
constexpr auto kLinetype = TableKind::kLinetype;
constexpr auto kTextStyle = TableKind::kTextStyle;
constexpr auto kDimStyle = TableKind::kDimStyle;
constexpr auto kTableStyle = TableKind::kTableStyle;

// Three requests from different tables, two of which pull in an entry from another table: Walls
// needs DASHED and Arch needs Notes.
TEST(TableCopy, EntriesBringWhatTheyDependOnInTheTargetsUnits) {
    const Drawing source = testing::FullDrawing();  // millimetres
    Drawing target;
    // Only describes the target; CopyTableEntries does not read the header, and the conversion
    // comes from the factor 0.1 passed below.
    target.header.insunits = 5;  // centimetres
    const TableCopyResult r = CopyTableEntries(
        source, {{kLayer, u"walls"}, {kDimStyle, u"Arch"}, {kTableStyle, u"Schedule"}}, target,
        0.1);
    // The order is that of the passes, not of the requests: layers, dimension styles, text styles,
    // linetypes, table styles. The layer was asked for as "walls" and is reported as the source
    // spells it.
    EXPECT_EQ(r.copied, (Names{{kLayer, u"Walls"},
                               {kDimStyle, u"Arch"},
                               {kTextStyle, u"Notes"},
                               {kLinetype, u"DASHED"},
                               {kTableStyle, u"Schedule"}}));
    EXPECT_TRUE(r.kept.empty());
    EXPECT_TRUE(r.missing.empty());

    ASSERT_NE(target.FindLayer(u"Walls"), nullptr);
    // A layer is copied without scaling, so the whole entry must compare equal.
    EXPECT_EQ(*target.FindLayer(u"Walls"), *source.FindLayer(u"Walls"));
    const Linetype& dashed = *target.FindLinetype(u"DASHED");
    // 0.75 · 0.1; the two elements below shrink alike, from 0.5 and -0.25.
    EXPECT_DOUBLE_EQ(dashed.pattern_length, 0.075);
    EXPECT_DOUBLE_EQ(dashed.pattern[0], 0.05);
    EXPECT_DOUBLE_EQ(dashed.pattern[1], -0.025);
    const DimStyle& arch = *target.FindDimStyle(u"Arch");
    EXPECT_DOUBLE_EQ(arch.arrow_size, 0.025);
    EXPECT_DOUBLE_EQ(arch.text_height, 0.03);
    EXPECT_DOUBLE_EQ(arch.scale, 2) << "a factor, not a length";
    EXPECT_EQ(arch.decimals, 2);
    EXPECT_NE(target.FindTextStyle(u"Notes"), nullptr);
    // The source also has a table style Standard, which must not come along.
    EXPECT_EQ(target.table_styles.size(), 1u);
    EXPECT_EQ(target.table_styles[0].description, u"Door schedule");
    EXPECT_EQ(target.FindLayer(u"0"), nullptr) << "only what was asked for and needed";
}

TEST(TableCopy, TheTargetsOwnEntriesStayAndBringNothing) {
    const Drawing source = testing::FullDrawing();
    Drawing target;
    // Colour 2 differs from the 1 of the source's Walls, so an overwritten layer would show in the
    // check below.
    target.layers = {{u"WALLS", {2, {}}, u"Continuous"}};
    target.text_styles = {{u"titles", u"simplex.shx", u"", 7, 1, 0, 0}};
    const TableCopyResult r = CopyTableEntries(source,
                                               {{kLayer, u"Walls"},
                                                {kTextStyle, u"Titles"},
                                                {kTextStyle, u"TITLES"},
                                                {kLayer, u"Hidden"},
                                                {kLinetype, u"Zigzag"}},
                                               target, 2);
    // Continuous is copied because Hidden uses it and the target's linetype table is empty,
    // although nobody asked for it.
    EXPECT_EQ(r.copied, (Names{{kLayer, u"Hidden"}, {kLinetype, u"Continuous"}}));
    // Titles and TITLES are one name without regard to case, so the style is listed once, in the
    // spelling that came first.
    EXPECT_EQ(r.kept, (Names{{kLayer, u"Walls"}, {kTextStyle, u"Titles"}}));
    // Zigzag was asked for directly, which is why its absence is reported.
    EXPECT_EQ(r.missing, (Names{{kLinetype, u"Zigzag"}}));
    EXPECT_EQ(target.FindLayer(u"walls")->color.index, 2);
    EXPECT_EQ(target.FindLinetype(u"DASHED"), nullptr) << "Walls is the target's own";
    EXPECT_EQ(target.FindTextStyle(u"Titles")->font, u"simplex.shx");
    EXPECT_EQ(target.text_styles.size(), 1u);
}

TEST(TableCopy, DependenciesTheSourceLacksAreLeftOut) {
    Drawing source;
    // GAS_LINE has no entry in the source's linetypes, and NoSuchStyle below none in its text
    // styles.
    source.layers = {{u"Pipes", {5, {}}, u"GAS_LINE"}};
    source.dim_styles = {{u"Tiny", u"NoSuchStyle"}};
    Drawing target;
    const TableCopyResult r =
        CopyTableEntries(source, {{kLayer, u"Pipes"}, {kDimStyle, u"Tiny"}}, target);
    // The entries are copied all the same, still naming a linetype and a text style that the
    // target does not have.
    EXPECT_EQ(r.copied, (Names{{kLayer, u"Pipes"}, {kDimStyle, u"Tiny"}}));
    EXPECT_TRUE(r.missing.empty()) << "dependencies are not requests";
    EXPECT_TRUE(target.linetypes.empty());
    EXPECT_TRUE(target.text_styles.empty());
}

TEST(TableCopy, HasTableEntryLooksInEachTableIgnoringCase) {
    const Drawing d = testing::FullDrawing();
    // Notes is a text style only, so looking it up as a layer or a dimension style shows that the
    // tables are kept apart. The other names differ in case from the entries, apart from the empty
    // one, which must match nothing.
    const struct {
        TableKind kind;
        const char16_t* name;
        bool has;
    } cases[] = {
        {kLayer, u"HIDDEN", true},        {kLayer, u"Notes", false},  {kLinetype, u"dotdash", true},
        {kTextStyle, u"notes", true},     {kDimStyle, u"ARCH", true}, {kDimStyle, u"Notes", false},
        {kTableStyle, u"schedule", true}, {kTableStyle, u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasTableEntry(d, c.kind, c.name), c.has) << static_cast<int>(c.kind);
}

}  // namespace
}  // namespace drawing
