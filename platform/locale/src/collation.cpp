/*
 * Compares strings through ICU collators and maps case one character at a time. A comparison turns
 * the locale argument into an ICU id, finds a collator for that id and the flags that matter,
 * first in a per-thread slot and then in a shared cache, and translates ICU's answer to the CSTR_*
 * values. The lstrcmp functions are built on CompareStringW and shift its result to a sign. Case
 * mapping uses no collator and needs the locale only to be known.
 */
#include "locale/collation.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <map>
#include <memory>
#include <mutex>

#include "code_point.h"
#include "result_buffer.h"

namespace {

using locale::FailWith;

constexpr DWORD kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                                SORT_STRINGSORT | LOCALE_NOUSEROVERRIDE;

// How the Windows flags map onto ICU's levels: case lives on the tertiary level and
// accents on the secondary; ignoring accents but not case needs the separate case level.
std::unique_ptr<icu::Collator> MakeCollator(const std::string& id, DWORD flags) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(id.c_str()), status));
    if (U_FAILURE(status) || !collator) {
        return nullptr;
    }
    const bool ignore_case = flags & NORM_IGNORECASE;
    const bool ignore_accents = flags & NORM_IGNORENONSPACE;
    // Primary strength ignores accents and case alike. The case level brings case back, so "a"
    // equals "á" but still differs from "A".
    if (ignore_accents) {
        collator->setStrength(icu::Collator::PRIMARY);
        if (!ignore_case) {
            collator->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
        }
    } else {
        collator->setStrength(ignore_case ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    }
    // Shifted handling makes spaces and punctuation ignorable at the strengths used here, so
    // "co-op" equals "coop".
    if (flags & NORM_IGNORESYMBOLS) {
        collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
    }
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Collators are costly to open: one per locale and flag set, kept. Comparing with a shared
// collator is safe from several threads.
const icu::Collator* CollatorFor(const std::string& id, DWORD flags) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, DWORD>, std::unique_ptr<icu::Collator>> cache;
    // Held while a collator is being made, so two threads cannot both create the same entry.
    std::lock_guard lock(mutex);
    auto [it, inserted] = cache.try_emplace({id, flags});
    if (inserted) {
        // A failure is kept as a null entry, so the same id and flags are not tried again.
        it->second = MakeCollator(id, flags);
    }
    // Entries are never erased, which keeps this pointer valid for the threads that remember it.
    return it->second.get();
}

// The collator of the last locale and levels this thread compared with, found again without
// the shared cache's lock while the locale id stays the same (sorting compares many times).
const icu::Collator* CachedCollatorFor(LCID lcid, DWORD levels) {
    struct LastCollator {
        std::string id;
        DWORD levels = 0;
        const icu::Collator* collator = nullptr;
    };
    thread_local LastCollator last;
    // Worked out on every call, because the user's locale is read from the environment and may
    // change between two comparisons.
    const std::string id = locale::LocaleIdFromLcid(lcid, locale::Category::kCollation);
    if (id.empty()) {
        return nullptr;
    }
    // Only a non-null collator counts as remembered; after a failure the shared cache is asked
    // again.
    if (!last.collator || last.levels != levels || last.id != id) {
        last.collator = CollatorFor(id, levels);
        last.id = id;
        last.levels = levels;
    }
    return last.collator;
}

int32_t LengthOf(LPCWSTR text, int length) {
    return length < 0 ? static_cast<int32_t>(StrLenW(text)) : length;
}

}  // namespace

int CompareStringW(LCID lcid, DWORD flags, LPCWSTR first, int first_length, LPCWSTR second,
                   int second_length) {
    if ((flags & ~kCompareFlags) != 0) {
        return FailWith(ERROR_INVALID_FLAGS);
    }
    if (!first || !second) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    // The other accepted flags do not affect the collator. Dropping them lets SORT_STRINGSORT and
    // 0 share one cache entry.
    const DWORD levels = flags & (NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS);
    const icu::Collator* collator = CachedCollatorFor(lcid, levels);
    if (!collator) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(first, LengthOf(first, first_length), second,
                                                      LengthOf(second, second_length), status);
    if (U_FAILURE(status)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    return result == UCOL_LESS    ? CSTR_LESS_THAN
           : result == UCOL_EQUAL ? CSTR_EQUAL
                                  : CSTR_GREATER_THAN;
}

namespace {

int CompareUserLocale(LPCWSTR first, LPCWSTR second, DWORD flags) {
    if (!first || !second) {
        // Two null strings are equal; otherwise the null one comes first.
        return first == second ? 0 : (first ? 1 : -1);
    }
    const int result = CompareStringW(LOCALE_USER_DEFAULT, flags, first, -1, second, -1);
    // CSTR_* values 1, 2 and 3 become -1, 0 and 1. A failure is 0 already and must skip the
    // subtraction, which would give -2 and read as "less".
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

}  // namespace

int lstrcmpW(LPCWSTR first, LPCWSTR second) {
    return CompareUserLocale(first, second, 0);
}

int lstrcmpiW(LPCWSTR first, LPCWSTR second) {
    return CompareUserLocale(first, second, NORM_IGNORECASE);
}

int LCMapStringW(LCID lcid, DWORD flags, LPCWSTR source, int source_length, LPWSTR destination,
                 int destination_length) {
    // Removed first, so the test below can demand exactly one mapping; both together are refused.
    flags &= ~LOCALE_NOUSEROVERRIDE;
    if (flags != LCMAP_LOWERCASE && flags != LCMAP_UPPERCASE) {
        return FailWith(ERROR_INVALID_FLAGS);
    }
    // The locale is checked but does not steer the mapping: "i" becomes "I" under a Turkish locale
    // too.
    if (!source || source_length == 0 ||
        locale::LocaleIdFromLcid(lcid, locale::Category::kFormats).empty()) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    // With -1 the null is part of the source, so "ab" is mapped as 3 characters.
    const std::size_t length =
        source_length < 0 ? StrLenW(source) + 1 : static_cast<std::size_t>(source_length);
    std::u16string mapped;
    mapped.reserve(length);
    for (std::size_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves i on by one unit, or by two for a surrogate pair, which is why the loop has no
        // increment of its own.
        U16_NEXT(source, i, length, c);
        c = flags == LCMAP_UPPERCASE ? u_toupper(c) : u_tolower(c);
        locale::AppendCodePoint(mapped, c);
    }
    return locale::ReturnText(mapped, destination, destination_length, false);
}
