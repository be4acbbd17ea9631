/*
 * Checks ParseOptions against literal argument lists: the accepted spellings, the exact wording of
 * each error, and the two options that outrank the checks. No window or script is started.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace vrelion::app {
namespace {

// "--script" takes the next argument as its value, "--snapshot-dir=out" the part after the equals
// sign. Behind the bare "--", "--two.dxf" counts as a drawing.
TEST(AppOptions, ValuesInBothSpellingsAndDrawings) {
    ParsedOptions parsed = ParseOptions({"--headless", "--script", "a.vrs", "--snapshot-dir=out",
                                         "--user-hive", "u.db", "one.dxf", "--", "--two.dxf"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.script, "a.vrs");
    EXPECT_EQ(parsed.options.snapshot_dir, "out");
    EXPECT_EQ(parsed.options.user_hive, "u.db");
    EXPECT_EQ(parsed.options.drawings, (std::vector<std::string>{"one.dxf", "--two.dxf"}));
}

TEST(AppOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Messages are compared whole, so rewording one means changing its row.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--headless", "--script"}, "option --script needs a value"},
        {{"--machine-hive="}, "option --machine-hive needs a value"},
        {{"--script", "a.vrs"}, "--script runs only with --headless"},
        {{"--headless", "--snapshot-dir", "d"}, "--snapshot-dir needs --script"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOptions(c.arguments).error, c.error) << c.arguments.front();
    }
}

TEST(AppOptions, HelpAndVersionWinOverTheChecks) {
    // The same script without --headless is an error in the table above.
    EXPECT_TRUE(ParseOptions({"--script", "a.vrs", "--help"}).options.help);
    EXPECT_EQ(ParseOptions({"--script", "a.vrs", "--help"}).error, "");
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
    EXPECT_TRUE(VersionText().starts_with("vrelion 19.0"));
}

}  // namespace
}  // namespace vrelion::app
