#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "locale/locale.h"

namespace locale {
namespace {

constexpr const char* kFallbackLocale = "en_US";

// "de_DE.UTF-8" → "de_DE", or the fallback when ICU has no data for the language.
std::string ResolvePosixLocale(const std::string& value) {
    std::string name = value.substr(0, value.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return kFallbackLocale;
    }
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(name.c_str(), canonical, sizeof(canonical), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
        return kFallbackLocale;
    }
    // ICU falls back to its default locale or the root for a language it does not know.
    status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, canonical, &status);
    ures_close(bundle);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) {
        return kFallbackLocale;
    }
    return canonical;
}

// Resolving asks ICU for a resource bundle; the answer for each environment value is kept.
std::string CachedResolve(const char* value) {
    static std::mutex mutex;
    static std::map<std::string, std::string> resolved;
    std::lock_guard lock(mutex);
    auto [it, inserted] = resolved.try_emplace(value);
    if (inserted) {
        it->second = ResolvePosixLocale(value);
    }
    return it->second;
}

}  // namespace

std::string UserLocaleId(Category category) {
    const char* variables[] = {"LC_ALL",
                               category == Category::kCollation ? "LC_COLLATE" : "LC_TIME", "LANG"};
    const char* value = nullptr;
    for (const char* variable : variables) {
        const char* candidate = std::getenv(variable);
        if (candidate && *candidate) {  // an empty variable counts as unset
            value = candidate;
            break;
        }
    }
    if (!value) {
        return kFallbackLocale;
    }
    // Sorting calls this for every comparison: the last value this thread resolved is kept
    // and compared by content, so a changed environment is followed on the next call.
    struct LastResolved {
        std::string value;
        std::string id;
    };
    thread_local LastResolved last[2];
    LastResolved& mine = last[category == Category::kCollation ? 1 : 0];
    if (mine.id.empty() || mine.value != value) {
        mine.id = CachedResolve(value);
        mine.value = value;
    }
    return mine.id;
}

std::string LocaleIdFromLcid(LCID locale, Category category) {
    const LCID language = locale & 0xFFFF;  // without the sort id
    if (language == LOCALE_NEUTRAL || language == LOCALE_USER_DEFAULT ||
        language == LOCALE_SYSTEM_DEFAULT || language == LOCALE_CUSTOM_DEFAULT ||
        language == LOCALE_CUSTOM_UNSPECIFIED) {
        return UserLocaleId(category);
    }
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(language, id, sizeof(id), &status);
    if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) {
        return {};
    }
    return id;
}

}  // namespace locale

LCID GetUserDefaultLCID() {
    const uint32_t lcid = uloc_getLCID(locale::UserLocaleId(locale::Category::kFormats).c_str());
    return lcid != 0 ? lcid : LOCALE_CUSTOM_UNSPECIFIED;
}

LCID GetSystemDefaultLCID() {
    return GetUserDefaultLCID();
}
