/*
 * Checks which language groups are reported as installed or supported, and which group a locale
 * belongs to. The first two tests steer the answer through the environment: the setting lists
 * groups by number, and without it the user's locale counts. The other two need no environment,
 * since supported groups and the mapping from locale to group do not depend on it.
 */
#include "locale/language_group.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "test_environment.h"

namespace locale {
namespace {

TEST(LanguageGroup, SettingInstallsGroups) {
    ScopedEnvironment env;
    // The numbers stand for Hebrew and Arabic, and the space after the comma has to be skipped for
    // 13 to match. Western Europe is not listed but is installed regardless.
    env.Locale("en_US.UTF-8").Set("VRELION_LANGUAGE_GROUPS", "12, 13");
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_HEBREW, LGRPID_INSTALLED));
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_ARABIC, LGRPID_INSTALLED));
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_WESTERN_EUROPE, LGRPID_INSTALLED));
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_THAI, LGRPID_INSTALLED));
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_INDIC, LGRPID_INSTALLED));

    env.Set("VRELION_LANGUAGE_GROUPS", "11,x,99,,1512");  // junk entries are ignored
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_THAI, LGRPID_INSTALLED));
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_HEBREW, LGRPID_INSTALLED));
    // 15 occurs inside the entry 1512, so this fails if entries are compared by part instead of as
    // a whole.
    EXPECT_FALSE(IsValidLanguageGroup(15, LGRPID_INSTALLED));

    // Set but empty: only Western Europe, even with a Hebrew locale.
    env.Set("VRELION_LANGUAGE_GROUPS", "").Set("LANG", "he_IL.UTF-8");
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_HEBREW, LGRPID_INSTALLED));
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_WESTERN_EUROPE, LGRPID_INSTALLED));
}

TEST(LanguageGroup, WithoutSettingTheUserLocaleDecides) {
    ScopedEnvironment env;
    // A null value removes the variable. An empty one would count as a setting and hide the
    // locale.
    env.Set("VRELION_LANGUAGE_GROUPS", nullptr).Locale("he_IL.UTF-8");
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_HEBREW, LGRPID_INSTALLED));
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_ARABIC, LGRPID_INSTALLED));
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_WESTERN_EUROPE, LGRPID_INSTALLED));

    env.Set("LANG", "en_US.UTF-8");
    for (LGRPID group :
         {LGRPID_ARABIC, LGRPID_HEBREW, LGRPID_INDIC, LGRPID_THAI, LGRPID_VIETNAMESE}) {
        EXPECT_FALSE(IsValidLanguageGroup(group, LGRPID_INSTALLED)) << group;
    }
    // LC_ALL outranks the LANG set above, so Thai becomes the installed group.
    env.Set("LC_ALL", "th_TH.UTF-8");
    EXPECT_TRUE(IsValidLanguageGroup(LGRPID_THAI, LGRPID_INSTALLED));
}

TEST(LanguageGroup, SupportedAndBadArguments) {
    // 1 to 17 is the full range; 0 and 18 below probe just outside each end.
    for (LGRPID group = 1; group <= 17; ++group) {
        EXPECT_TRUE(IsValidLanguageGroup(group, LGRPID_SUPPORTED)) << group;
    }
    EXPECT_FALSE(IsValidLanguageGroup(0, LGRPID_SUPPORTED));
    EXPECT_FALSE(IsValidLanguageGroup(18, LGRPID_SUPPORTED));
    SetLastError(0);
    EXPECT_FALSE(IsValidLanguageGroup(LGRPID_WESTERN_EUROPE, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(LanguageGroup, GroupOfEachScript) {
    struct Case {
        const char* locale;
        LGRPID group;
    };
    // The pairs that share a language matter most: sr_RS is Cyrillic while sr_Latn_RS is Central
    // European, and for zh the region alone picks the traditional or simplified script. Persian
    // lands in the Arabic group because the script decides.
    const Case cases[] = {
        {"en_US", LGRPID_WESTERN_EUROPE},
        {"de_DE", LGRPID_WESTERN_EUROPE},
        {"pl_PL", LGRPID_CENTRAL_EUROPE},
        {"sr_Latn_RS", LGRPID_CENTRAL_EUROPE},
        {"lv_LV", LGRPID_BALTIC},
        {"el_GR", LGRPID_GREEK},
        {"ru_RU", LGRPID_CYRILLIC},
        {"sr_RS", LGRPID_CYRILLIC},
        {"tr_TR", LGRPID_TURKIC},
        {"ja_JP", LGRPID_JAPANESE},
        {"ko_KR", LGRPID_KOREAN},
        {"zh_TW", LGRPID_TRADITIONAL_CHINESE},
        {"zh_CN", LGRPID_SIMPLIFIED_CHINESE},
        {"th_TH", LGRPID_THAI},
        {"he_IL", LGRPID_HEBREW},
        {"ar_EG", LGRPID_ARABIC},
        {"fa_IR", LGRPID_ARABIC},
        {"vi_VN", LGRPID_VIETNAMESE},
        {"hi_IN", LGRPID_INDIC},
        {"ta_IN", LGRPID_INDIC},
        {"ka_GE", LGRPID_GEORGIAN},
        {"hy_AM", LGRPID_ARMENIAN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageGroupOfLocale(c.locale), c.group) << c.locale;
    }
}

}  // namespace
}  // namespace locale
