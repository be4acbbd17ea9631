/*
 * Collects from ICU what the formatters need for a locale: date and time pictures, month and day
 * names, AM/PM markers and eras. GetLocaleData is the way in; it loads an id on first use and
 * keeps the result in a cache guarded by a mutex. ICU patterns are translated to Windows pictures,
 * with American pictures as the fallback when ICU gives nothing usable. Entries are not removed,
 * so callers may hold on to the returned pointer.
 */
#include "locale_data.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <map>
#include <memory>
#include <mutex>

#include "picture.h"

namespace locale {
namespace {

std::u16string ToU16(const icu::UnicodeString& text) {
    // The buffer of a UnicodeString need not end in a null, so the length is passed along.
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

std::u16string PatternOf(icu::DateFormat* format) {
    // Only SimpleDateFormat can give its pattern. For any other kind the empty result leads the
    // callers to their fallback picture.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (!simple) {
        return {};
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return ToU16(pattern);
}

std::u16string DatePicture(icu::DateFormat::EStyle style, const icu::Locale& locale,
                           std::u16string_view fallback) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    const std::u16string picture = format ? PictureFromIcuPattern(PatternOf(format.get())) : u"";
    return picture.empty() ? std::u16string(fallback) : picture;
}

std::u16string TimePicture(icu::DateFormat::EStyle style, const icu::Locale& locale,
                           std::u16string_view fallback) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(style, locale));
    const std::u16string picture = format ? PictureFromIcuPattern(PatternOf(format.get())) : u"";
    return picture.empty() ? std::u16string(fallback) : picture;
}

void CopyNames(const icu::UnicodeString* names, int32_t count, int32_t first, std::u16string* out,
               int wanted) {
    // Stops at whichever ends first, the names wanted or those ICU has; slots without a name keep
    // what they held.
    for (int i = 0; i < wanted && first + i < count; ++i) {
        out[i] = ToU16(names[first + i]);
    }
}

std::unique_ptr<LocaleData> LoadLocaleData(const std::string& id) {
    auto data = std::make_unique<LocaleData>();
    data->id = id;
    // Windows' default calendar for every locale the palette meets is the Gregorian one.
    const icu::Locale locale((id + "@calendar=gregorian").c_str());

    char tag[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(id.c_str(), tag, sizeof(tag), false, &status);
    if (U_SUCCESS(status)) {
        data->name.assign(tag, tag + std::char_traits<char>::length(tag));
    }
    if (const uint32_t lcid = uloc_getLCID(id.c_str())) {
        data->lcid = lcid;
    }

    data->short_date = DatePicture(icu::DateFormat::kShort, locale, u"M/d/yyyy");
    data->long_date = DatePicture(icu::DateFormat::kFull, locale, u"dddd, MMMM d, yyyy");
    data->time_format = TimePicture(icu::DateFormat::kMedium, locale, u"h:mm:ss tt");
    data->short_time = TimePicture(icu::DateFormat::kShort, locale, u"h:mm tt");

    // ICU calls do nothing when handed a failed status, so a failure in uloc_toLanguageTag must
    // not carry over to the symbols.
    status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        return data;
    }
    using Symbols = icu::DateFormatSymbols;
    // The order fixes the indexes of month_names: first 0 for standalone and 1 for beside a day,
    // then 0 for short and 1 for full. For Russian, [0][1] holds март and [1][1] holds марта.
    const Symbols::DtContextType contexts[] = {Symbols::STANDALONE, Symbols::FORMAT};
    const Symbols::DtWidthType widths[] = {Symbols::ABBREVIATED, Symbols::WIDE};
    for (int c = 0; c < 2; ++c) {
        for (int w = 0; w < 2; ++w) {
            int32_t count = 0;
            const icu::UnicodeString* months = symbols.getMonths(count, contexts[c], widths[w]);
            CopyNames(months, count, 0, data->month_names[c][w], 12);
        }
    }
    for (int w = 0; w < 2; ++w) {
        int32_t count = 0;
        const icu::UnicodeString* days = symbols.getWeekdays(count, Symbols::FORMAT, widths[w]);
        // Skipping the unused slot 0 puts Sunday at index 0, which matches wDayOfWeek.
        CopyNames(days, count, 1, data->day_names[w], 7);  // ICU counts from 1, Sunday
    }
    int32_t count = 0;
    const icu::UnicodeString* markers = symbols.getAmPmStrings(count);
    if (count >= 2) {
        data->am = ToU16(markers[0]);
        data->pm = ToU16(markers[1]);
    }
    const icu::UnicodeString* eras = symbols.getEras(count);
    CopyNames(eras, count, 0, data->eras, 2);
    return data;
}

}  // namespace

const LocaleData* GetLocaleData(const std::string& id) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<LocaleData>> cache;
    // Held during loading too, so two threads cannot load the same id twice; a first load makes
    // other callers wait.
    std::lock_guard lock(mutex);
    // A new id gets a null entry here, which the next lines fill. The map owns each LocaleData
    // through a pointer, so its address stays the same as the map grows.
    auto& entry = cache[id];
    if (!entry) {
        entry = LoadLocaleData(id.empty() ? std::string("en_US") : id);
    }
    return entry.get();
}

}  // namespace locale
