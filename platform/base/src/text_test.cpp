/*
 * Checks UTF-8 and UTF-16 conversion, case mapping and caseless comparison with text outside
 * ASCII, where lengths change between forms.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    // Covers sequences of one to four bytes; the last character also needs a surrogate pair in
    // UTF-16.
    const std::string utf8 = "plan \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x90";  // été € 📐
    std::u16string wide = base::Utf8ToUtf16(utf8);
    EXPECT_EQ(wide, u"plan été € 📐");
    EXPECT_EQ(base::Utf16ToUtf8(wide), utf8);
}

TEST(Text, IllFormedInputBecomesReplacementCharacter) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(base::Utf8ToUtf16("a\xFF"
                                "b"),
              u"a\uFFFDb");
    std::u16string lone_surrogate = u"x";
    // A lead surrogate at the end of the text has no partner.
    lone_surrogate.push_back(static_cast<char16_t>(0xD800));
    EXPECT_EQ(base::Utf16ToUtf8(lone_surrogate), "x\xEF\xBF\xBD");
}

TEST(Text, CasingCoversFullUnicode) {
    EXPECT_EQ(base::ToUpper(u"straße ärger"), u"STRASSE ÄRGER");
    EXPECT_EQ(base::ToLower(u"ΣΟΦΙΑ ÉCOLE"), u"σοφια école");
}

TEST(Text, CaseInsensitiveOrderIsOrdinalAfterFolding) {
    // Entry10 sorts before Entry2 because characters are compared, not numbers: 1 is less than 2.
    struct Case {
        std::u16string_view a, b;
        int sign;
    } cases[] = {
        {u"Layers", u"LAYERS", 0}, {u"Entry10", u"Entry2", -1},
        {u"Ärger", u"ärger", 0},   {u"Block", u"Blocks", -1},
        {u"b", u"A", 1},           {u"STRASSE", u"straße", 0},
    };
    for (const auto& c : cases) {
        int r = base::CompareNoCase(c.a, c.b);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign)
            << base::Utf16ToUtf8(c.a) << " vs " << base::Utf16ToUtf8(c.b);
    }
}

TEST(Text, PrefixAndSuffixIgnoreCase) {
    EXPECT_TRUE(base::StartsWithNoCase(u"\\\\Server\\Share", u"\\\\SERVER"));
    EXPECT_FALSE(base::StartsWithNoCase(u"ab", u"abc"));
    EXPECT_TRUE(base::EndsWithNoCase(u"Plan.DXF", u".dxf"));
    EXPECT_FALSE(base::EndsWithNoCase(u"dxf", u".dxf"));
}

}  // namespace
