/*
 * Runs a table of pattern and name pairs through the matcher, then checks wildcard detection
 * separately. The table covers the rules where Windows patterns differ from plain globbing: a "?"
 * that may match nothing, a "*" bound to the last dot, and a "." that may stand for the end of the
 * name.
 */
#include "wildcard.h"

#include <gtest/gtest.h>

namespace {

// The views point at string literals, which outlive the table.
struct Case {
    std::u16string_view pattern;
    std::u16string_view name;
    bool matches;
};

TEST(WildcardTest, WindowsPatternRules) {
    // In "plan12.dwg" the "?" takes "1" and the literal "." then meets "2", so the match fails.
    const Case cases[] = {
        {u"*.*", u"plan.dwg", true},
        {u"*.*", u"README", true},  // no dot: still matched
        {u"*.*", u".hidden", true},
        {u"*.*", u".", true},
        {u"*.*", u"..", true},
        {u"*", u"README", true},
        {u"*", u"a.b.c", true},
        {u"*.dxf", u"site.dxf", true},
        {u"*.dxf", u"SITE.DXF", true},  // case ignored
        {u"*.dxf", u"a.b.dxf", true},
        {u"*.dxf", u"site.dxf.bak", false},
        {u"*.dxf", u"sitedxf", false},
        {u"*.dxf", u".dxf", true},
        {u"plan?.dwg", u"plan1.dwg", true},
        {u"plan?.dwg", u"plan.dwg", true},  // "?" before "." may match nothing
        {u"plan?.dwg", u"plan12.dwg", false},
        {u"plan?.dwg", u"Plan7.DWG", true},
        {u"??", u"a", true},  // at the end, too
        {u"??", u"abc", false},
        {u"?", u"", true},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},    // in the middle it takes exactly one
        {u"*.", u"README", true},  // names without a dot
        {u"*.", u"plan.dwg", false},
        {u"*.cdc", u"C.cdc", true},
        {u"*.cdc", u"C.cdcx", false},
        {u"*.t*", u"a.txt.bak", true},
        {u"a*b", u"aXXb", true},
        {u"a*b", u"aXXbc", false},
        {u"*\u00E9*", u"CAF\u00C9.dwg", true},  // non-ASCII case folding
        {u"plan.dwg", u"PLAN.DWG", true},
        {u"plan.dwg", u"plan.dwgx", false},
    };
    for (const auto& c : cases) {
        fs::detail::WildcardPattern pattern(c.pattern);
        // Narrowing each UTF-16 unit to a char serves the failure message only; the comparison
        // uses the full text.
        EXPECT_EQ(pattern.Matches(c.name), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end()) << " vs "
            << std::string(c.name.begin(), c.name.end());
    }
}

TEST(WildcardTest, DetectsWildcards) {
    // Either wildcard is enough, wherever it stands in the pattern.
    EXPECT_TRUE(fs::detail::HasWildcards(u"*.dwg"));
    EXPECT_TRUE(fs::detail::HasWildcards(u"plan?"));
    EXPECT_FALSE(fs::detail::HasWildcards(u"plan.dwg"));
}

}  // namespace
