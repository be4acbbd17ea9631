/*
 * Checks the time conversions against fixed instants: SYSTEMTIME fields to FILETIME and back, UTC
 * to local time and back, Unix seconds, and the C runtime calendar calls. Expected values mostly
 * go through Units and FromUnits, which turn fields into one 64-bit count of 100-nanosecond units
 * since 1601 and back. Both rely on the functions that the first test pins to literal values.
 * Tests that depend on the local zone hold a ScopedTimeZone, which changes TZ for the whole
 * process.
 */
#include "base/time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/error.h"

namespace {

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied because the setenv below may invalidate the pointer from getenv.
        // An unset TZ leaves m_old without a value, and the destructor then unsets it again.
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        // The C library caches the zone, so tzset makes it read the new TZ; the destructor repeats
        // this after restoring.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

SYSTEMTIME MakeSystemTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                          WORD second = 0, WORD milliseconds = 0) {
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = milliseconds;
    return st;
}

std::uint64_t Units(const SYSTEMTIME& st) {
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
    return base::FileTimeToUInt64(ft);
}

SYSTEMTIME FromUnits(std::uint64_t units) {
    const FILETIME ft = base::FileTimeFromUInt64(units);
    SYSTEMTIME st{};
    EXPECT_TRUE(FileTimeToSystemTime(&ft, &st));
    return st;
}

// wDayOfWeek is left out because MakeSystemTime leaves it 0 whatever the date; tests that care
// check it separately.
void ExpectSameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    EXPECT_EQ(a.wYear, b.wYear);
    EXPECT_EQ(a.wMonth, b.wMonth);
    EXPECT_EQ(a.wDay, b.wDay);
    EXPECT_EQ(a.wHour, b.wHour);
    EXPECT_EQ(a.wMinute, b.wMinute);
    EXPECT_EQ(a.wSecond, b.wSecond);
    EXPECT_EQ(a.wMilliseconds, b.wMilliseconds);
}

TEST(Time, FileTimeAndSystemTimeAtKnownInstants) {
    struct Case {
        SYSTEMTIME time;
        std::uint64_t units;
        WORD day_of_week;
    };
    // The third row ends in 7890000 units: 789 ms times 10,000 units each. Days of the week count
    // from Sunday as 0.
    const Case cases[] = {
        {MakeSystemTime(1601, 1, 1), 0, 1},
        {MakeSystemTime(1970, 1, 1), 116444736000000000ULL, 4},
        {MakeSystemTime(2024, 2, 29, 12, 34, 56, 789), 133536836967890000ULL, 4},
        {MakeSystemTime(9999, 12, 31, 23, 59, 59, 999), 2650467743999990000ULL, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(c.time), c.units);
        const SYSTEMTIME back = FromUnits(c.units);
        ExpectSameTime(back, c.time);
        EXPECT_EQ(back.wDayOfWeek, c.day_of_week) << c.units;
    }
    // Below a millisecond is dropped going to SYSTEMTIME.
    EXPECT_EQ(FromUnits(116444736000000000ULL + 9999).wMilliseconds, 0);
    // The largest file time.
    const SYSTEMTIME last = FromUnits(0x7FFFFFFFFFFFFFFFULL);
    ExpectSameTime(last, MakeSystemTime(30828, 9, 14, 2, 48, 5, 477));

    const FILETIME beyond = base::FileTimeFromUInt64(0x8000000000000000ULL);
    SYSTEMTIME st{};
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&beyond, &st));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Time, SystemTimeToFileTimeRejectsBadFields) {
    // Each row breaks one field. 1900 has no 29 February because a century is a leap year only
    // when divisible by 400, as 2000 is below.
    const SYSTEMTIME bad[] = {
        MakeSystemTime(1600, 12, 31),         MakeSystemTime(30828, 1, 1),
        MakeSystemTime(2024, 0, 1),           MakeSystemTime(2024, 13, 1),
        MakeSystemTime(2024, 1, 0),           MakeSystemTime(2024, 4, 31),
        MakeSystemTime(2023, 2, 29),          MakeSystemTime(1900, 2, 29),
        MakeSystemTime(2024, 1, 1, 24),       MakeSystemTime(2024, 1, 1, 0, 60),
        MakeSystemTime(2024, 1, 1, 0, 0, 60), MakeSystemTime(2024, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& st : bad) {
        FILETIME ft{123, 456};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft))
            << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(ft.dwLowDateTime, 123u);  // untouched
    }
    // The leap days that exist, and a day of week that is simply ignored.
    FILETIME ft{};
    SYSTEMTIME leap = MakeSystemTime(2000, 2, 29);
    leap.wDayOfWeek = 6;
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
    EXPECT_EQ(FromUnits(base::FileTimeToUInt64(ft)).wDayOfWeek, 2);  // a Tuesday
}

TEST(Time, LocalTimeFollowsDaylightSavingAtTheInstant) {
    ScopedTimeZone berlin("Europe/Berlin");
    struct Case {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    // Local time is one hour ahead of UTC in winter and two in summer. In spring, local times from
    // 02:00 up to 03:00 do not exist on the day of the change.
    const Case cases[] = {
        {MakeSystemTime(2024, 1, 15, 11, 0), MakeSystemTime(2024, 1, 15, 12, 0)},
        {MakeSystemTime(2024, 7, 15, 10, 0), MakeSystemTime(2024, 7, 15, 12, 0)},
        // Daylight saving starts at 01:00 UTC on 31 March 2024.
        {MakeSystemTime(2024, 3, 31, 0, 59, 59), MakeSystemTime(2024, 3, 31, 1, 59, 59)},
        {MakeSystemTime(2024, 3, 31, 1, 0), MakeSystemTime(2024, 3, 31, 3, 0)},
        // And ends at 01:00 UTC on 27 October: 02:30 local happens twice.
        {MakeSystemTime(2024, 10, 27, 0, 30), MakeSystemTime(2024, 10, 27, 2, 30)},
        {MakeSystemTime(2024, 10, 27, 1, 30), MakeSystemTime(2024, 10, 27, 2, 30)},
    };
    for (const Case& c : cases) {
        const FILETIME utc = base::FileTimeFromUInt64(Units(c.utc));
        FILETIME local{};
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(base::FileTimeToUInt64(local), Units(c.local))
            << c.utc.wMonth << " " << c.utc.wHour;

        SYSTEMTIME via_zone{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &via_zone));
        ExpectSameTime(via_zone, c.local);
    }
    // Back to UTC, outside the fold, exactly, with the sub-second part kept.
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t extra = 1234567;
        const FILETIME local = base::FileTimeFromUInt64(Units(cases[i].local) + extra);
        FILETIME utc{};
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
        EXPECT_EQ(base::FileTimeToUInt64(utc), Units(cases[i].utc) + extra) << i;
    }
    // In the fold either instant is a correct answer.
    const FILETIME folded = base::FileTimeFromUInt64(Units(cases[4].local));
    FILETIME utc{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&folded, &utc));
    EXPECT_TRUE(base::FileTimeToUInt64(utc) == Units(cases[4].utc) ||
                base::FileTimeToUInt64(utc) == Units(cases[5].utc));
}

TEST(Time, LocalTimeReadsTzOnEveryCall) {
    const FILETIME utc = base::FileTimeFromUInt64(Units(MakeSystemTime(2024, 1, 15, 12, 0)));
    FILETIME local{};
    {
        // Noon UTC is 21:00 in Tokyo, nine hours ahead. A zone remembered from this block would
        // give 21 again in the next one.
        ScopedTimeZone tokyo("Asia/Tokyo");
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(FromUnits(base::FileTimeToUInt64(local)).wHour, 21);
    }
    {
        ScopedTimeZone utc_zone("UTC");
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(FromUnits(base::FileTimeToUInt64(local)).wHour, 12);
    }
}

TEST(Time, ExplicitZoneAppliesItsOwnRule) {
    // Central Europe as a Windows zone: daylight time from the last Sunday of March at
    // 02:00 to the last Sunday of October at 03:00.
    TIME_ZONE_INFORMATION cet{};
    // Bias is in minutes and is what must be added to local time to get UTC, so -60 is one hour
    // ahead. DaylightBias is added to it in summer: -120 in all, two hours ahead.
    cet.Bias = -60;
    // Year 0 makes this a yearly rule: month 10, fifth (meaning last) Sunday, 03:00. The hour is
    // read on the clock in force before the change, so 03:00 daylight time is 01:00 UTC.
    cet.StandardDate = MakeSystemTime(0, 10, 5, 3);
    cet.StandardDate.wDayOfWeek = 0;
    cet.DaylightDate = MakeSystemTime(0, 3, 5, 2);
    cet.DaylightDate.wDayOfWeek = 0;
    cet.DaylightBias = -60;
    // A southern zone whose daylight time spans the new year: Sydney, first Sunday of
    // October to first Sunday of April.
    TIME_ZONE_INFORMATION sydney{};
    sydney.Bias = -600;
    sydney.StandardDate = MakeSystemTime(0, 4, 1, 3);
    // Daylight time starts in a later month than it ends, so January must count as summer: -660
    // minutes turns 00:00 UTC into 11:00.
    sydney.DaylightDate = MakeSystemTime(0, 10, 1, 2);
    sydney.DaylightBias = -60;
    TIME_ZONE_INFORMATION india{};
    // With both transition months left 0 the zone has no daylight time, and -330 minutes gives
    // 05:30 all year.
    india.Bias = -330;

    struct Case {
        const TIME_ZONE_INFORMATION* zone;
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    const Case cases[] = {
        {&cet, MakeSystemTime(2024, 3, 31, 0, 59), MakeSystemTime(2024, 3, 31, 1, 59)},
        {&cet, MakeSystemTime(2024, 3, 31, 1, 0), MakeSystemTime(2024, 3, 31, 3, 0)},
        {&cet, MakeSystemTime(2024, 10, 27, 0, 59), MakeSystemTime(2024, 10, 27, 2, 59)},
        {&cet, MakeSystemTime(2024, 10, 27, 1, 0), MakeSystemTime(2024, 10, 27, 2, 0)},
        {&sydney, MakeSystemTime(2024, 1, 10, 0, 0), MakeSystemTime(2024, 1, 10, 11, 0)},
        {&sydney, MakeSystemTime(2024, 7, 10, 0, 0), MakeSystemTime(2024, 7, 10, 10, 0)},
        {&india, MakeSystemTime(2024, 7, 10, 0, 0), MakeSystemTime(2024, 7, 10, 5, 30)},
    };
    for (const Case& c : cases) {
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(c.zone, &c.utc, &local));
        ExpectSameTime(local, c.local);
    }
}

TEST(Time, CompareFileTimeOrdersByBothWords) {
    // a has the larger low word but is one unit earlier than b, so a comparison that looks at the
    // low word first gets the order wrong.
    const FILETIME a{0xFFFFFFFFu, 1};
    const FILETIME b{0, 2};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(Time, UnixConversions) {
    EXPECT_EQ(base::FileTimeToUInt64(base::FileTimeFromUnix(0)), base::kUnixEpochAsFileTime);
    // One second is 10,000,000 units and 123456789 ns is 1234567 whole units; the last 89 ns are
    // dropped.
    EXPECT_EQ(base::FileTimeToUInt64(base::FileTimeFromUnix(1, 123456789)),
              base::kUnixEpochAsFileTime + 11234567);
    // The nanoseconds count forward from the second even when it is negative: -1 s plus 0.5 s is
    // half a second before the epoch.
    EXPECT_EQ(base::FileTimeToUInt64(base::FileTimeFromUnix(-1, 500000000)),
              base::kUnixEpochAsFileTime - 5000000);
    EXPECT_EQ(base::FileTimeToUInt64(base::FileTimeFromUnix(-20000000000)), 0u);  // before 1601

    std::int64_t nanoseconds = 0;
    const FILETIME just_before = base::FileTimeFromUInt64(base::kUnixEpochAsFileTime - 1);
    // Seconds round down, not towards zero, so one unit before the epoch is second -1 plus
    // 999,999,900 ns and the remainder is not negative.
    EXPECT_EQ(base::UnixFromFileTime(just_before, &nanoseconds), -1);
    EXPECT_EQ(nanoseconds, 999999900);
    EXPECT_EQ(base::UnixFromFileTime(base::FileTimeFromUnix(1700000000, 42)), 1700000000);
}

TEST(Time, NowAgreesAcrossCalls) {
    const __time64_t before = _time64(nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME st{};
    GetSystemTime(&st);
    const std::int64_t seconds = base::UnixFromFileTime(now);
    EXPECT_GE(seconds, before);
    EXPECT_LT(seconds - before, 60);
    EXPECT_GE(st.wYear, 2024);
}

TEST(Time, CRuntimeCalendar) {
    ScopedTimeZone berlin("Europe/Berlin");
    std::tm midnight{};
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March. A tm_isdst of -1 leaves the
    // daylight choice to the library.
    midnight.tm_year = 2024 - 1900;
    midnight.tm_mon = 2;
    midnight.tm_mday = 31;
    midnight.tm_isdst = -1;
    EXPECT_EQ(_mktime64(&midnight), 1711839600);  // 2024-03-30 23:00 UTC
    EXPECT_EQ(midnight.tm_wday, 0);

    // 31 February 2023 normalises into March.
    std::tm overflow{};
    overflow.tm_year = 2023 - 1900;
    overflow.tm_mon = 1;
    overflow.tm_mday = 31;
    overflow.tm_isdst = -1;
    EXPECT_GT(_mktime64(&overflow), 0);
    EXPECT_EQ(overflow.tm_mon, 2);
    EXPECT_EQ(overflow.tm_mday, 3);

    // The first local second of 1970 in Berlin is before the epoch; 01:00 is the epoch.
    std::tm edge{};
    edge.tm_year = 70;
    edge.tm_mday = 1;
    edge.tm_isdst = -1;
    EXPECT_EQ(_mktime64(&edge), -1);
    edge.tm_hour = 1;
    EXPECT_EQ(_mktime64(&edge), 0);

    std::tm old{};
    old.tm_year = 1899 - 1900;
    old.tm_mon = 5;
    old.tm_mday = 1;
    old.tm_isdst = -1;
    EXPECT_EQ(_mktime64(&old), -1);

    std::tm local{};
    const __time64_t summer = 1720000000;  // 2024-07-03 09:46:40 UTC
    ASSERT_EQ(_localtime64_s(&local, &summer), 0);
    EXPECT_EQ(local.tm_hour, 11);
    EXPECT_EQ(local.tm_isdst, 1);
    // A refused time must also overwrite the result: tm_year becomes -1 instead of keeping 124
    // from the successful call above.
    const __time64_t negative = -1;
    EXPECT_EQ(_localtime64_s(&local, &negative), EINVAL);
    EXPECT_EQ(local.tm_year, -1);
    EXPECT_EQ(_localtime64_s(nullptr, &summer), EINVAL);
}

}  // namespace
