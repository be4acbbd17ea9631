/*
 * Formats fixed dates and times through GetDateFormatW and GetTimeFormatW and compares the UTF-8
 * text with literals. DateText and TimeText wrap the calls that should succeed, while the tests of
 * sizes and bad arguments call the functions directly to see return values and error codes. The
 * locale comes from variables set on a ScopedEnvironment, and later lines in a test build on what
 * earlier ones set. Most tests are tables, so a new case is usually one more row.
 */
#include "locale/date_time_format.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/error.h"
#include "base/text.h"
#include "test_environment.h"

namespace locale {
namespace {

// Tuesday 5 March 2024, 14:07:09.
constexpr SYSTEMTIME kAfternoon{2024, 3, 0, 5, 14, 7, 9, 0};

std::string DateText(DWORD flags, const SYSTEMTIME& time, const WCHAR* picture = nullptr,
                     LCID lcid = LOCALE_USER_DEFAULT) {
    // The buffer starts zeroed, so a failed call yields an empty string and a readable mismatch
    // instead of leftover memory.
    WCHAR buffer[128] = {};
    const int n = GetDateFormatW(lcid, flags, &time, picture, buffer, 128);
    EXPECT_GT(n, 0) << "error " << GetLastError();
    // The returned count includes the terminating null: 9 for the 8 characters of 3/5/2024.
    EXPECT_EQ(static_cast<std::size_t>(n), StrLenW(buffer) + 1);
    return base::Utf16ToUtf8(buffer);
}

std::string TimeText(DWORD flags, const SYSTEMTIME& time, const WCHAR* picture = nullptr) {
    WCHAR buffer[128] = {};
    const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &time, picture, buffer, 128);
    EXPECT_GT(n, 0) << "error " << GetLastError();
    return base::Utf16ToUtf8(buffer);
}

TEST(DateTimeFormat, LocalesOwnFormats) {
    struct Case {
        const char* lang;
        const char* short_date;
        const char* long_date;
        const char* time;
        const char* time_without_seconds;
    };
    // kAfternoon carries 0 as its day of the week, yet the long dates say Tuesday, so the weekday
    // has to be worked out from the date.
    const Case cases[] = {
        {"en_US.UTF-8", "3/5/2024", "Tuesday, March 5, 2024", "2:07:09 PM", "2:07 PM"},
        {"en_GB.UTF-8", "05/03/2024", "Tuesday, 5 March 2024", "14:07:09", "14:07"},
        {"de_DE.UTF-8", "05.03.2024", "Dienstag, 5. März 2024", "14:07:09", "14:07"},
        {"he_IL.UTF-8", "5.3.2024", "יום שלישי, 5 במרץ 2024", "14:07:09", "14:07"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        env.Locale(c.lang);
        // Names the locale in the message of any expectation below that fails, since they are
        // shared by all rows.
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), c.short_date);
        EXPECT_EQ(DateText(0, kAfternoon), c.short_date);  // no flags: the short date
        EXPECT_EQ(DateText(DATE_SHORTDATE | LOCALE_NOUSEROVERRIDE, kAfternoon), c.short_date);
        EXPECT_EQ(DateText(DATE_LONGDATE, kAfternoon), c.long_date);
        EXPECT_EQ(TimeText(0, kAfternoon), c.time);
        EXPECT_EQ(TimeText(LOCALE_NOUSEROVERRIDE, kAfternoon), c.time);
        EXPECT_EQ(TimeText(TIME_NOSECONDS, kAfternoon), c.time_without_seconds);
    }
}

TEST(DateTimeFormat, LcAllAndLcTimeComeBeforeLang) {
    ScopedEnvironment env;
    // A null value unsets LC_ALL, which would otherwise outrank LC_TIME. With it gone, LC_TIME
    // wins over the American LANG.
    env.Set("LANG", "en_US.UTF-8").Set("LC_TIME", "de_DE.UTF-8").Set("LC_ALL", nullptr);
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), "05.03.2024");
    env.Set("LC_ALL", "en_GB.UTF-8");
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), "05/03/2024");
    env.Set("LC_ALL", "").Set("LC_TIME", "C");  // empty is unset; C is en_US
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), "3/5/2024");
    // The modifier after the @ does not stop the locale from being recognised as de_DE.
    env.Set("LC_TIME", "de_DE@euro");
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), "05.03.2024");
    // An unknown name in the environment does not make the call fail; the date comes out in the
    // American form.
    env.Set("LC_TIME", "xx_YY.UTF-8");  // no such locale
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon), "3/5/2024");
    // An explicit locale id beats the environment.
    EXPECT_EQ(DateText(DATE_SHORTDATE, kAfternoon, nullptr, 0x0407), "05.03.2024");
}

TEST(DateTimeFormat, PicturesInWindowsSyntax) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    // Day, month, hour, minute and second are single digits, so padding shows: d/M/y gives 2/1/9,
    // where dd/MM/yyyy would give 02/01/2009.
    const SYSTEMTIME early{2009, 1, 0, 2, 9, 5, 3, 0};
    struct Case {
        const WCHAR* picture;
        const SYSTEMTIME& time;
        const char* expected;
    };
    // Quoted text is copied as it is and a doubled quote inside it stands for one quote. A quote
    // that is not closed runs to the end of the picture, so the d of the unterminated row stays a
    // letter.
    const Case cases[] = {
        {u"dd/MM/yyyy", kAfternoon, "05/03/2024"},
        {u"d/M/y", early, "2/1/9"},
        {u"ddd',' MMM dd yy", kAfternoon, "Tue, Mar 05 24"},
        {u"dddd d MMMM yyyy gg", early, "Friday 2 January 2009 AD"},
        {u"'abc''bar' d", kAfternoon, "abc'bar 5"},
        {u"'unterminated d", kAfternoon, "unterminated d"},
        {u"yyyy-MM-dd hh:mm", kAfternoon, "2024-03-05 hh:mm"},  // time letters are text here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateText(0, c.time, c.picture), c.expected) << base::Utf16ToUtf8(c.picture);
    }
    // Month names with a day number take the form that goes with a day.
    env.Set("LC_TIME", "ru_RU.UTF-8");
    // Russian uses the genitive марта beside a day number and the nominative март without one, so
    // the formatter has to look at the whole picture before choosing a month name.
    EXPECT_EQ(DateText(0, kAfternoon, u"d MMMM"), "5 марта");
    EXPECT_EQ(DateText(0, kAfternoon, u"MMMM yyyy"), "март 2024");
}

TEST(DateTimeFormat, TimeFlagsAndPictures) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    // Five minutes past midnight separates the two clocks: h shows 12 with AM, H shows 0.
    const SYSTEMTIME midnight{2024, 3, 0, 5, 0, 5, 0, 0};
    struct Case {
        DWORD flags;
        const WCHAR* picture;
        const SYSTEMTIME& time;
        const char* expected;
    };
    // The flags act on the caller's picture as well as on the locale's own: H:mm:ss with
    // TIME_NOSECONDS gives 14:07, and the separator before the seconds goes with them. A single t
    // gives the first letter of the marker, P for PM.
    const Case cases[] = {
        {0, nullptr, midnight, "12:05:00 AM"},
        {TIME_NOMINUTESORSECONDS, nullptr, kAfternoon, "2 PM"},
        {TIME_NOTIMEMARKER, nullptr, kAfternoon, "2:07:09"},
        {TIME_FORCE24HOURFORMAT, nullptr, kAfternoon, "14:07:09"},
        {TIME_FORCE24HOURFORMAT | TIME_NOSECONDS, nullptr, midnight, "0:05"},
        {0, u"hh:mm:ss tt", midnight, "12:05:00 AM"},
        {0, u"HH'h'mm t", kAfternoon, "14h07 P"},
        {TIME_NOSECONDS, u"H:mm:ss", kAfternoon, "14:07"},
        {0, u"dd H", kAfternoon, "dd 14"},  // date letters are text here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText(c.flags, c.time, c.picture), c.expected) << c.flags;
    }
    // Korean puts the marker first; removing it takes the space after it.
    env.Set("LC_TIME", "ko_KR.UTF-8");
    EXPECT_EQ(TimeText(TIME_NOTIMEMARKER, kAfternoon), "2:07:09");
}

TEST(DateTimeFormat, SizeContract) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    // "3/5/2024" is 8 characters: 9 with the null.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kAfternoon, nullptr, nullptr, 0),
              9);
    WCHAR buffer[16];
    // The filler makes sure the null at index 8 was written by the call; without it, the string
    // built below would run on into the # characters.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kAfternoon, nullptr, buffer, 9),
              9);
    EXPECT_EQ(std::u16string(buffer), u"3/5/2024");

    SetLastError(0);
    // Eight units would hold the characters but not the null, and that counts as too small.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kAfternoon, nullptr, buffer, 8),
              0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // "2:07:09 PM": 11 with the null.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, nullptr, 0), 11);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, buffer, 11), 11);

    // A null buffer is accepted as a size query with size 0. With any other size it is a bad
    // parameter, as is a negative size, rather than a buffer that is too small.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, nullptr, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, buffer, -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(DateTimeFormat, BadArguments) {
    WCHAR buffer[64];
    // The third member of SYSTEMTIME is the day of the week, so this reads as year 2023, month 2,
    // weekday 0, day 30.
    const SYSTEMTIME february_30{2023, 2, 0, 30, 0, 0, 0, 0};
    const SYSTEMTIME hour_24{2024, 3, 0, 5, 24, 0, 0, 0};
    struct Case {
        const char* what;
        // The call is stored instead of its result, so that the loop can clear the last error
        // right before making it. The lambdas capture by reference and must run while buffer and
        // the dates are in scope.
        std::function<int()> call;
        DWORD error;
    };
    const Case cases[] = {
        {"short and long",
         [&] {
             return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, &kAfternoon,
                                   nullptr, buffer, 64);
         },
         ERROR_INVALID_FLAGS},
        {"picture and a style",
         [&] {
             return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kAfternoon, u"d", buffer,
                                   64);
         },
         ERROR_INVALID_FLAGS},
        {"unknown date flag",
         [&] {
             return GetDateFormatW(LOCALE_USER_DEFAULT, 0x0100, &kAfternoon, nullptr, buffer, 64);
         },
         ERROR_INVALID_FLAGS},
        {"30 February",
         [&] { return GetDateFormatW(LOCALE_USER_DEFAULT, 0, &february_30, nullptr, buffer, 64); },
         ERROR_INVALID_PARAMETER},
        {"unknown locale id",
         [&] { return GetDateFormatW(0x7777, 0, &kAfternoon, nullptr, buffer, 64); },
         ERROR_INVALID_PARAMETER},
        {"hour 24",
         [&] { return GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &hour_24, nullptr, buffer, 64); },
         ERROR_INVALID_PARAMETER},
        {"unknown time flag",
         [&] {
             return GetTimeFormatW(LOCALE_USER_DEFAULT, 0x0100, &kAfternoon, nullptr, buffer, 64);
         },
         ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        // Clearing the error first keeps the code left by the previous row from satisfying this
        // one.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // The date part of a time and the time part of a date are not looked at.
    const SYSTEMTIME no_date{0, 0, 0, 0, 9, 30, 0, 0};
    // Month 0 and day 0 would fail as a date, and hour 24 fails as a time. Each passes here
    // because the other function is called.
    EXPECT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &no_date, nullptr, buffer, 64), 0);
    EXPECT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &hour_24, nullptr, buffer, 64), 0);
}

TEST(DateTimeFormat, NullDateIsToday) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    SYSTEMTIME before{};
    // The clock is read on both sides of the call under test, so its date must equal one of the
    // two readings. They differ only if the day changes in between, and without that allowance the
    // test could fail around midnight.
    GetLocalTime(&before);
    WCHAR buffer[64];
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, nullptr, u"yyyy-MM-dd", buffer, 64), 0);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    const std::string today = DateText(0, before, u"yyyy-MM-dd");
    const std::string tomorrow = DateText(0, after, u"yyyy-MM-dd");  // in case midnight passed
    const std::string text = base::Utf16ToUtf8(buffer);
    EXPECT_TRUE(text == today || text == tomorrow) << text;
}

}  // namespace
}  // namespace locale
