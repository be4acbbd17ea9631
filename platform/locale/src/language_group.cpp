/*
 * Decides whether a Windows language group counts as supported or installed. Every group in range
 * is supported; installed ones come from the VRELION_LANGUAGE_GROUPS variable if it is set, and
 * otherwise from the user's locale. LanguageGroupOfLocale maps a locale to its group by script
 * first, and by language where the script is Latin. Western Europe is the fallback of that mapping
 * and is installed under any setting.
 */
#include "locale/language_group.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/error.h"
#include "locale/locale.h"

namespace {

// Upper bound of the range check in IsValidLanguageGroup; a group with a higher number is refused
// until this is raised.
constexpr LGRPID kLastGroup = LGRPID_ARMENIAN;

struct ScriptGroup {
    const char* script;
    LGRPID group;
};

// Latn is left out because that script is shared by several groups; the language table settles
// those.
constexpr ScriptGroup kScriptGroups[] = {
    {"Grek", LGRPID_GREEK},
    {"Cyrl", LGRPID_CYRILLIC},
    {"Jpan", LGRPID_JAPANESE},
    {"Kore", LGRPID_KOREAN},
    {"Hant", LGRPID_TRADITIONAL_CHINESE},
    {"Hans", LGRPID_SIMPLIFIED_CHINESE},
    {"Thai", LGRPID_THAI},
    {"Hebr", LGRPID_HEBREW},
    {"Arab", LGRPID_ARABIC},
    {"Deva", LGRPID_INDIC},
    {"Beng", LGRPID_INDIC},
    {"Guru", LGRPID_INDIC},
    {"Gujr", LGRPID_INDIC},
    {"Orya", LGRPID_INDIC},
    {"Taml", LGRPID_INDIC},
    {"Telu", LGRPID_INDIC},
    {"Knda", LGRPID_INDIC},
    {"Mlym", LGRPID_INDIC},
    {"Geor", LGRPID_GEORGIAN},
    {"Armn", LGRPID_ARMENIAN},
};

// Languages in Latin script outside Western Europe's group.
struct LanguageGroup {
    const char* language;
    LGRPID group;
};

// Reached only for Latin script. Serbian without a script resolves to Cyrillic and matches the
// table above, so sr applies here to ids such as sr_Latn_RS.
constexpr LanguageGroup kLatinGroups[] = {
    {"cs", LGRPID_CENTRAL_EUROPE}, {"sk", LGRPID_CENTRAL_EUROPE}, {"pl", LGRPID_CENTRAL_EUROPE},
    {"hu", LGRPID_CENTRAL_EUROPE}, {"ro", LGRPID_CENTRAL_EUROPE}, {"hr", LGRPID_CENTRAL_EUROPE},
    {"sl", LGRPID_CENTRAL_EUROPE}, {"sq", LGRPID_CENTRAL_EUROPE}, {"bs", LGRPID_CENTRAL_EUROPE},
    {"sr", LGRPID_CENTRAL_EUROPE}, {"et", LGRPID_BALTIC},         {"lv", LGRPID_BALTIC},
    {"lt", LGRPID_BALTIC},         {"tr", LGRPID_TURKIC},         {"az", LGRPID_TURKIC},
    {"uz", LGRPID_TURKIC},         {"tk", LGRPID_TURKIC},         {"vi", LGRPID_VIETNAMESE},
};

bool InstalledBySetting(const char* setting, LGRPID group) {
    std::string_view rest(setting);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma the position is npos, and substr then takes all that is left as the last
        // entry.
        std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!entry.empty() && entry.front() == ' ') {
            entry.remove_prefix(1);
        }
        while (!entry.empty() && entry.back() == ' ') {
            entry.remove_suffix(1);
        }
        LGRPID value = 0;
        // Entries have to be one or two digits, so 1512 matches neither 15 nor 12. The sum below
        // also runs over junk, but is_number keeps its value from being used.
        bool is_number = !entry.empty() && entry.size() <= 2;
        for (char c : entry) {
            is_number = is_number && c >= '0' && c <= '9';
            value = value * 10 + static_cast<LGRPID>(c - '0');
        }
        if (is_number && value == group) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace locale {

LGRPID LanguageGroupOfLocale(const char* locale_id) {
    char full[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // Fills in the script that the id leaves out: zh_TW becomes zh_Hant_TW and sr_RS becomes
    // sr_Cyrl_RS. Without this step the script lookup would find nothing for such ids.
    uloc_addLikelySubtags(locale_id, full, sizeof(full), &status);
    if (U_FAILURE(status)) {
        return LGRPID_WESTERN_EUROPE;
    }
    char script[ULOC_SCRIPT_CAPACITY] = {};
    char language[ULOC_LANG_CAPACITY] = {};
    uloc_getScript(full, script, sizeof(script), &status);
    uloc_getLanguage(full, language, sizeof(language), &status);
    for (const ScriptGroup& entry : kScriptGroups) {
        if (std::strcmp(script, entry.script) == 0) {
            return entry.group;
        }
    }
    if (std::strcmp(script, "Latn") == 0) {
        for (const LanguageGroup& entry : kLatinGroups) {
            if (std::strcmp(language, entry.language) == 0) {
                return entry.group;
            }
        }
    }
    return LGRPID_WESTERN_EUROPE;
}

}  // namespace locale

BOOL IsValidLanguageGroup(LGRPID group, DWORD flags) {
    if (flags != LGRPID_INSTALLED && flags != LGRPID_SUPPORTED) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    // A group out of range is an ordinary "no": the last error is left alone, unlike with bad
    // flags.
    if (group < LGRPID_WESTERN_EUROPE || group > kLastGroup) {
        return FALSE;
    }
    if (flags == LGRPID_SUPPORTED || group == LGRPID_WESTERN_EUROPE) {
        return TRUE;
    }
    // A variable that is set but empty still decides, and leaves just Western Europe installed.
    // The locale is consulted only when the variable is absent.
    if (const char* setting = std::getenv("VRELION_LANGUAGE_GROUPS")) {
        return InstalledBySetting(setting, group) ? TRUE : FALSE;
    }
    const std::string user = locale::UserLocaleId(locale::Category::kFormats);
    return locale::LanguageGroupOfLocale(user.c_str()) == group ? TRUE : FALSE;
}
