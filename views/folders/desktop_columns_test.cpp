// The folders tab's size and date columns: the 1028-byte unit over the whole 64-bit size, the
// date and time in the user's locale, and the time a palette record keeps.
#include "views/folders/desktop_columns.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "testing/text.h"

namespace contora::views {
namespace {

using contora::testing::U8;

FILETIME FileTimeOfUnix(long long seconds) {
    const ULONGLONG ticks = static_cast<ULONGLONG>(seconds + 11644473600LL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

FILETIME FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    FILETIME file{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &file));
    return file;
}

// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = getenv(name))
            m_old = old;
        setenv(name, value, 1);
        tzset();
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
        tzset();
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

TEST(DesktopPaletteColumns, SizesCountUnitsOf1028BytesRoundedUpOverTheWhole64Bits) {
    struct Case {
        ULONGLONG size;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1028, "1 KB"},
        {1029, "2 KB"},
        {1024 * 1024, "1021 KB"},  // 1048576 / 1028 = 1020.0...
        // 5 GB: its low 32 bits alone would be 1 GB (1044497 units).
        {5ULL * 1024 * 1024 * 1024, "5222480 KB"},
        {0xFFFFFFFFULL + 1, "4177984 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(U8(FormatFileSize(c.size, u" KB").str()), c.text);
    }
    EXPECT_EQ(U8(FormatFileSize(1029, u"").str()), "2");
}

TEST(DesktopPaletteColumns, DatesAreTheShortDateAndTimeOfTheUserLocaleInLocalTime) {
    ScopedEnv zone("TZ", "UTC");
    const FILETIME written = FileTimeOf(2020, 12, 31, 13, 2, 3);
    {
        ScopedEnv locale("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(U8(FormatFileTime(written).str()), "12/31/2020 1:02:03 PM");
    }
    {
        ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(U8(FormatFileTime(written).str()), "31.12.2020 13:02:03");
    }
    {
        // The same instant one hour east: the wall-clock time of Berlin in winter.
        ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
        ScopedEnv berlin("TZ", "Europe/Berlin");
        EXPECT_EQ(U8(FormatFileTime(written).str()), "31.12.2020 14:02:03");
    }
}

TEST(DesktopPaletteColumns, TheFormatterForManyFilesWritesWhatFormatFileTimeWrites) {
    ScopedEnv zone("TZ", "Europe/Berlin");
    ScopedEnv locale("LC_ALL", "en_US.UTF-8");
    FileTimeFormatter formatter;
    // Same days, same seconds of other days, a day across the change of daylight saving
    // time, the turn of a year: each text as the one-file formatting gives it.
    const FILETIME times[] = {
        FileTimeOf(2024, 3, 30, 23, 59, 59),
        FileTimeOf(2024, 3, 31, 0, 30, 0),
        FileTimeOf(2024, 3, 31, 1, 30, 0),
        FileTimeOf(2024, 3, 31, 2, 30, 0),
        FileTimeOf(2024, 4, 1, 1, 30, 0),
        FileTimeOf(2024, 12, 31, 23, 0, 0),
        FileTimeOf(2024, 3, 31, 0, 30, 0),
        FileTimeOf(2025, 1, 1, 0, 0, 1),
        // Both sides of the change (01:00 universal time) and of the one back in October.
        FileTimeOf(2024, 3, 31, 0, 59, 59),
        FileTimeOf(2024, 3, 31, 1, 0, 0),
        FileTimeOf(2024, 10, 27, 0, 59, 59),
        FileTimeOf(2024, 10, 27, 1, 0, 0),
        FileTimeOf(2024, 10, 27, 1, 30, 0),
        FileTimeOf(1601, 1, 1, 0, 0, 0),
    };
    for (const FILETIME& time : times) {
        EXPECT_EQ(U8(formatter.Format(time).str()), U8(FormatFileTime(time).str()));
        EXPECT_FALSE(formatter.Format(time).IsEmpty());
    }
    EXPECT_TRUE(formatter.Format(FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu}).IsEmpty());
}

TEST(DesktopPaletteColumns, RecordTimesAreSecondsSince1970AndZeroWhereTheRunTimeCannotCount) {
    const long long instant = 1609419723;  // 2020-12-31 13:02:03 UTC
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        ScopedEnv tz("TZ", zone);
        // Through the local calendar and back: the instant itself, whatever the zone.
        EXPECT_EQ(RecordTimeOf(FileTimeOfUnix(instant)), static_cast<ULONGLONG>(instant));
        EXPECT_EQ(RecordTimeOf(FileTimeOf(1899, 12, 31, 12, 0, 0)), 0u);
        EXPECT_EQ(RecordTimeOf(FileTimeOf(1950, 6, 1, 12, 0, 0)), 0u);
        // The last second the run-time's calendar holds, and the one after it.
        EXPECT_EQ(RecordTimeOf(FileTimeOf(3000, 12, 31, 23, 59, 59)), 32535215999u);
        EXPECT_EQ(RecordTimeOf(FileTimeOf(3001, 1, 1, 0, 0, 0)), 0u);
    }
    // A file time the calendar cannot hold.
    EXPECT_EQ(RecordTimeOf(FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu}), 0u);
    EXPECT_TRUE(FormatFileTime(FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu}).IsEmpty());
}

}  // namespace
}  // namespace contora::views
