// What the date, time and locale information calls need of one locale, read from ICU once
// and kept for the life of the process.
#pragma once

#include <string>

#include "locale/locale.h"

namespace locale {

struct LocaleData {
    std::string id;       // ICU id, "de_DE"
    std::u16string name;  // BCP 47, "de-DE"
    LCID lcid = LOCALE_CUSTOM_UNSPECIFIED;

    // Windows pictures.
    std::u16string short_date;
    std::u16string long_date;
    std::u16string time_format;  // with seconds
    std::u16string short_time;   // without

    // [standalone 0 / with a day 1][abbreviated 0 / full 1][January 0 … December 11]
    std::u16string month_names[2][2][12];
    // [abbreviated 0 / full 1][Sunday 0 … Saturday 6]
    std::u16string day_names[2][7];
    std::u16string am;
    std::u16string pm;
    std::u16string eras[2];  // before and after the year 1 of the Gregorian calendar
};

// The data of an ICU locale id; an id ICU cannot open gets en_US's. Never null.
const LocaleData* GetLocaleData(const std::string& id);

}  // namespace locale
