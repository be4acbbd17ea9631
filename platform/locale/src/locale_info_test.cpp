/*
 * Checks the locale calls through their public interface, with the environment choosing the user's
 * locale. Each test holds a ScopedEnvironment for as long as it queries, because the locale is
 * looked up again on each call. The tests cover the pictures and the values derived from them for
 * several languages, the numeric form and explicit LCIDs, and the rules for buffer sizes and error
 * codes.
 */
#include "locale/locale.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/text.h"
#include "test_environment.h"

namespace locale {
namespace {

// EXPECT_GT does not stop the test, so after a failed call the zeroed buffer yields an empty
// string and the caller's comparison fails as well.
std::string Info(LCTYPE type, LCID lcid = LOCALE_USER_DEFAULT) {
    WCHAR buffer[100] = {};
    const int n = GetLocaleInfoW(lcid, type, buffer, 100);
    EXPECT_GT(n, 0) << "type " << type << " error " << GetLastError();
    return base::Utf16ToUtf8(buffer);
}

TEST(LocaleInfo, DatePatternsSeparatorsAndOrder) {
    struct Case {
        const char* lang;
        const char* short_date;
        const char* separator;
        const char* order;
        const char* time_format;
        const char* name;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "M/d/yyyy", "/", "0", "h:mm:ss tt", "en-US"},
        {"en_GB.UTF-8", "dd/MM/yyyy", "/", "1", "HH:mm:ss", "en-GB"},
        {"de_DE.UTF-8", "dd.MM.yyyy", ".", "1", "HH:mm:ss", "de-DE"},
        {"he_IL.UTF-8", "d.M.yyyy", ".", "1", "H:mm:ss", "he-IL"},
        {"ja_JP.UTF-8", "yyyy/MM/dd", "/", "2", "H:mm:ss", "ja-JP"},
        {"hu_HU.UTF-8", "yyyy. MM. dd.", ". ", "2", "H:mm:ss", "hu-HU"},
        // ICU writes Arabic dates with right-to-left marks around the slashes; the
        // separator is the slash alone.
        {"ar_EG.UTF-8", "d\u200F/M\u200F/yyyy", "/", "1", "h:mm:ss tt", "ar-EG"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the variables are restored before the next language is set.
        ScopedEnvironment env;
        env.Locale(c.lang);
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(Info(LOCALE_SSHORTDATE), c.short_date);
        // LOCALE_NOUSEROVERRIDE makes no difference to the result: the flag is masked off before
        // the type is examined.
        EXPECT_EQ(Info(LOCALE_SSHORTDATE | LOCALE_NOUSEROVERRIDE), c.short_date);
        EXPECT_EQ(Info(LOCALE_SDATE), c.separator);
        EXPECT_EQ(Info(LOCALE_IDATE), c.order);
        EXPECT_EQ(Info(LOCALE_STIMEFORMAT), c.time_format);
        EXPECT_EQ(Info(LOCALE_STIME), ":");
        EXPECT_EQ(Info(LOCALE_SNAME), c.name);
        // Counts UTF-8 bytes, which are never fewer than the UTF-16 units, so the bound holds for
        // the length in WCHARs too.
        EXPECT_LE(Info(LOCALE_SSHORTDATE).size(), 80u);

        WCHAR name[LOCALE_NAME_MAX_LENGTH];
        // Must be an ASSERT: name is uninitialized and would be read below if the call had failed.
        ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
        EXPECT_EQ(base::Utf16ToUtf8(name), c.name);
    }
}

TEST(LocaleInfo, NumbersAndIds) {
    ScopedEnvironment env;
    env.Locale("de_DE.UTF-8");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
    EXPECT_EQ(Info(LOCALE_ILANGUAGE), "0407");

    // 99 is not a possible order, so the 1 expected below can only come from the call.
    DWORD order = 99;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&order), sizeof(order) / sizeof(WCHAR)),
              2);
    EXPECT_EQ(order, 1u);
    // A text has no number form.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&order), 2),
              0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);

    // Explicit ids, whatever the environment says.
    EXPECT_EQ(Info(LOCALE_SSHORTDATE, 0x0409), "M/d/yyyy");
    EXPECT_EQ(Info(LOCALE_SSHORTDATE, 0x0809), "dd/MM/yyyy");
    EXPECT_EQ(Info(LOCALE_SNAME, 0x040D), "he-IL");

    // The "C" locale resolves to en_US, hence 0x0409. LANG is now saved twice; restoring in
    // reverse order still ends with the value from before the test.
    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
}

TEST(LocaleInfo, SizeContractAndErrors) {
    ScopedEnvironment env;
    env.Locale("en_US.UTF-8");
    // Eight characters and the null. The buffer below has exactly this size, so 8 and 9 test both
    // sides of the limit.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 9);  // "M/d/yyyy"
    WCHAR buffer[9];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 9), 9);
    EXPECT_EQ(std::u16string(buffer), u"M/d/yyyy");

    // No case handles this type, whereas the 0x7777 below fails earlier, when ICU finds no locale
    // for the LCID.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7FFF, buffer, 9), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_EQ(GetLocaleInfoW(0x7777, LOCALE_SDATE, buffer, 9), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // "en-US" needs 6 with its null.
    EXPECT_EQ(GetUserDefaultLocaleName(buffer, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
}  // namespace locale
