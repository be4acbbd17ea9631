/*
 * Compares strings and maps case through the Win32 calls, expecting linguistic order rather than
 * code unit order. The comparison tests create a ScopedEnvironment first, since the user's locale
 * is taken from the environment variables and decides where a letter such as Ä sorts. Some tests
 * change those variables between two calls to show that the next call follows. The last tests
 * cover the failure results and the length rules of LCMapStringW.
 */
#include "locale/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "test_environment.h"

namespace locale {
namespace {

// A length of -1 makes both strings end at their null. Success gives 1, 2 or 3 and failure gives
// 0, so a failed call cannot match an expected value in the table.
int Compare(DWORD flags, const WCHAR* a, const WCHAR* b) {
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1);
}

TEST(Collation, GermanIgnoringCase) {
    ScopedEnvironment env;
    env.Locale("de_DE.UTF-8");
    struct Case {
        DWORD flags;
        const WCHAR* a;
        const WCHAR* b;
        int expected;
    };
    const Case cases[] = {
        {NORM_IGNORECASE, u"Äpfel", u"apfel", CSTR_GREATER_THAN},  // the accent still counts
        {NORM_IGNORECASE, u"Äpfel", u"Birne", CSTR_LESS_THAN},     // ordinal order would differ
        {NORM_IGNORECASE, u"a", u"B", CSTR_LESS_THAN},
        {NORM_IGNORECASE, u"ABC", u"abc", CSTR_EQUAL},
        {0, u"ABC", u"abc", CSTR_GREATER_THAN},
        {0, u"abc", u"abd", CSTR_LESS_THAN},
        {NORM_IGNORECASE | NORM_IGNORENONSPACE, u"Äpfel", u"apfel", CSTR_EQUAL},
        {NORM_IGNORENONSPACE, u"Äpfel", u"Apfel", CSTR_EQUAL},
        {NORM_IGNORENONSPACE, u"Apfel", u"apfel", CSTR_GREATER_THAN},  // case still counts
        {NORM_IGNORECASE | NORM_IGNORESYMBOLS, u"Co-Op", u"coop", CSTR_EQUAL},
        {NORM_IGNORECASE | SORT_STRINGSORT, u"file10", u"File2", CSTR_LESS_THAN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.flags, c.a, c.b), c.expected)
            << base::Utf16ToUtf8(c.a) << " / " << base::Utf16ToUtf8(c.b) << " flags " << c.flags;
    }
    // Lengths that cut a string.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abcX", 3, u"abc", -1), CSTR_EQUAL);

    std::vector<std::u16string> names = {u"Birne", u"apfel", u"Zitrone", u"Äpfel", u"banane"};
    // The accent breaks the tie between apfel and Äpfel, so no two names here compare equal. The
    // sorted order is therefore unique, although std::sort is not stable.
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return lstrcmpiW(a.c_str(), b.c_str()) < 0;
    });
    const std::vector<std::u16string> expected = {u"apfel", u"Äpfel", u"banane", u"Birne",
                                                  u"Zitrone"};
    EXPECT_EQ(names, expected);
}

TEST(Collation, FollowsLcCollate) {
    ScopedEnvironment env;
    env.Locale("de_DE.UTF-8");
    EXPECT_LT(lstrcmpiW(u"Äpple", u"Zebra"), 0);
    // Swedish sorts Ä after Z; LC_COLLATE decides, not LANG or LC_TIME.
    env.Set("LC_TIME", "de_DE.UTF-8").Set("LC_COLLATE", "sv_SE.UTF-8");
    EXPECT_GT(lstrcmpiW(u"Äpple", u"Zebra"), 0);
    // LC_COLLATE is still Swedish here, but an explicit locale id is not subject to the
    // environment, so Ä sorts before Z again.
    EXPECT_EQ(CompareStringW(0x0407, NORM_IGNORECASE, u"Äpple", -1, u"Zebra", -1), CSTR_LESS_THAN);
}

TEST(Collation, FollowsEachChangeOfTheLocaleBetweenCalls) {
    // The last locale resolved is kept between calls: a change back must be seen as well.
    ScopedEnvironment env;
    // The second round returns to locales already used, which would expose a kept result that is
    // not checked against the current setting.
    for (const char* locale : {"sv_SE.UTF-8", "de_DE.UTF-8", "sv_SE.UTF-8", "de_DE.UTF-8"}) {
        env.Set("LC_ALL", locale);
        const bool swedish = locale[0] == 's';
        EXPECT_EQ(lstrcmpiW(u"Äpple", u"Zebra") > 0, swedish) << locale;
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"Äpple", -1, u"Zebra", -1),
                  swedish ? CSTR_GREATER_THAN : CSTR_LESS_THAN)
            << locale;
    }
}

TEST(Collation, LstrcmpAndErrors) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    EXPECT_LT(lstrcmpW(u"a", u"B"), 0);  // ordinally 'a' > 'B'
    EXPECT_LT(lstrcmpW(u"a", u"A"), 0);
    EXPECT_EQ(lstrcmpiW(u"ÉCOLE", u"école"), 0);
    // Ignoring case does not ignore the accent: e sorts before É once the letters are otherwise
    // equal.
    EXPECT_LT(lstrcmpiW(u"ecole", u"ÉCOLE"), 0);
    EXPECT_EQ(lstrcmpiW(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpiW(nullptr, u""), 0);
    EXPECT_GT(lstrcmpiW(u"", nullptr), 0);

    SetLastError(0);
    // Zero is the failure result of CompareStringW, distinct from CSTR_EQUAL, so the cause has to
    // be read from GetLastError.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, u"a", -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Collation, CaseMapping) {
    WCHAR buffer[16];
    // Null-terminated source: the null is mapped and counted.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"straße", -1, nullptr, 0), 7);
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"straße", -1, buffer, 16), 7);
    EXPECT_EQ(std::u16string(buffer), u"STRAßE");  // simple mapping keeps the length
    // Lengths count UTF-16 units: Ä, B and C take one each and U+10400 takes two, which makes 5
    // and leaves the x out. With an explicit length no null is added, so the result is read back
    // by length.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, u"ÄBC\U00010400x", 5, buffer, 16),
              5);
    EXPECT_EQ(std::u16string(buffer, 5), u"äbc\U00010428");
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, u"ABC", 3, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(
        LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE | LCMAP_UPPERCASE, u"A", 1, buffer, 2),
        0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

}  // namespace
}  // namespace locale
