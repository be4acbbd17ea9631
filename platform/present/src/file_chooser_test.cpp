/*
 * Checks FilePatterns against a table of extension lists, without a display or a dialog.
 */
#include "present/file_chooser.h"

#include <gtest/gtest.h>

namespace present {
namespace {

TEST(PresentFileChooser, ExtensionListsBecomePatternsThatIgnoreLetterCase) {
    struct Case {
        std::u16string_view extensions;
        std::vector<std::string> patterns;
    };
    // Covers stray stars and dots, a trailing semicolon, digits that stay bare, brackets taken
    // literally, and lists that give no pattern.
    const Case cases[] = {
        {u"dxf", {"*.[dD][xX][fF]"}},
        {u"dwg;DXF", {"*.[dD][wW][gG]", "*.[dD][xX][fF]"}},
        {u"*.dwt;.dws;", {"*.[dD][wW][tT]", "*.[dD][wW][sS]"}},
        {u"7z", {"*.7[zZ]"}},
        {u"a[1]", {"*.[aA][[]1[]]"}},
        {u"", {}},
        {u";;", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePatterns(c.extensions), c.patterns);
    }
}

}  // namespace
}  // namespace present
