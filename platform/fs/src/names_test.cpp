#include "fs/names.h"

#include <gtest/gtest.h>

namespace {

TEST(NamesTest, HostNamesRoundTripExactly) {
    const std::string names[] = {
        "plan.dwg",
        "Ärger über Öl.dxf",  // non-ASCII UTF-8
        "日本語の図面.dwg",
        "emoji \xF0\x9F\x98\x80.dxf",  // outside the BMP: a surrogate pair
        "bad\xFF\xFE.dwg",             // bytes that are not UTF-8
        "latin1 caf\xE9.dxf",          // a Latin-1 name
        "\xC0\xAF overlong",           // an overlong '/': not UTF-8
        "\xED\xA0\x80 surrogate",      // an encoded surrogate: not UTF-8
        "cut short \xE6\x97",          // a sequence missing its last byte
        "a:b?c*d\\e\"f<g>h|i",
        "tab\tand\x01"
        "control\x1F",
        "literal \xEF\x80\xBA stand-in",  // U+F03A written in the host name itself
        "literal \xEF\x9F\xBF stand-in",  // U+F7FF likewise
    };
    for (const auto& name : names) {
        std::u16string windows = fs::HostNameToWindows(name);
        EXPECT_EQ(fs::WindowsNameToHost(windows), name) << name;
    }
}

TEST(NamesTest, ForbiddenCharactersBecomePrivateUseStandIns) {
    struct Case {
        std::string host;
        std::u16string windows;
    };
    const Case cases[] = {
        {"a:b", u"a\uF03Ab"},
        {"what?", u"what\uF03F"},
        {"*", u"\uF02A"},
        {"back\\slash", u"back\uF05Cslash"},
        {"\"q\"", u"\uF022q\uF022"},
        {"<>|", u"\uF03C\uF03E\uF07C"},
        {"\x01\x1F", u"\uF001\uF01F"},
        {"caf\xE9", u"caf\uF7E9"},
        {"\xFF", u"\uF7FF"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xEF\x80\xBA", u"\uF7EF\uF780\uF7BA"},  // a literal stand-in is escaped byte by byte
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::HostNameToWindows(c.host), c.windows) << c.host;
        EXPECT_EQ(fs::WindowsNameToHost(c.windows), c.host) << c.host;
    }
}

TEST(NamesTest, LiteralForbiddenCharacterAndItsStandInNameTheSameHostFile) {
    // The one ambiguity: both spellings reach "a:b"; the name comes back as the stand-in.
    EXPECT_EQ(fs::WindowsNameToHost(u"a:b"), "a:b");
    EXPECT_EQ(fs::WindowsNameToHost(u"a\uF03Ab"), "a:b");
    EXPECT_EQ(fs::HostNameToWindows("a:b"), u"a\uF03Ab");
}

TEST(NamesTest, PrivateUseCharactersOutsideTheSchemePassThrough) {
    // U+F041 ('A' + U+F000) and U+F700 stand for nothing, so they are ordinary characters.
    std::u16string windows = u"\uF041\uF700\uF77F";
    EXPECT_EQ(fs::HostNameToWindows(fs::WindowsNameToHost(windows)), windows);
}

TEST(NamesTest, LoneSurrogateComesBackAsItsBytes) {
    std::string host = fs::WindowsNameToHost(u"x\xD800y");
    EXPECT_EQ(host, "x\xED\xA0\x80y");
    EXPECT_EQ(fs::HostNameToWindows(host), u"x\uF7ED\uF7A0\uF780y");
}

}  // namespace
