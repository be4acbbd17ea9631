/*
 * Checks the formatter through its variadic entry points. One test runs a table of formats through
 * base::Format, where nothing is cut; another drives FormatTo into small buffers to pin down
 * cutting, termination and return values; the last covers wsprintfW and its fixed limit. The two
 * buffer tests reuse one buffer across calls, so what an earlier call left behind matters to the
 * later checks.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/text.h"

namespace {

// One table row. actual is computed while the table is built, so format is only a label and need
// not equal the string that was passed.
struct Case {
    const char* format;  // shown when the case fails
    std::u16string actual;
    std::u16string expected;
};

TEST(Format, EveryConversionAndFlag) {
    // A typed pointer, because Convert reads a const WCHAR* and a bare nullptr would travel
    // through "..." as a void*.
    const WCHAR* null_text = nullptr;
    // Its low 32 bits are all zero, so a "%Id" that read only an int would not print this value.
    const std::intptr_t big = std::intptr_t{1} << 40;
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // in a long long before the minus applies. In the "%*q %d" row the star must not take the 7,
    // which belongs to the %d.
    const Case cases[] = {
        {"%s[%s]", base::Format(u"%s[%s]", u"Access is denied.", u"C:\\x"),
         u"Access is denied.[C:\\x]"},
        {"%s (%s)", base::Format(u"%s (%s)", u"Blocks", u"plan.dxf"), u"Blocks (plan.dxf)"},
        {"%s\\%s(%d).lnk", base::Format(u"%s\\%s(%d).lnk", u"C:\\Fav", u"plan", 2),
         u"C:\\Fav\\plan(2).lnk"},
        {"%d %d %d %d", base::Format(u"%d %d %d %d", 10, -20, 300, 0), u"10 -20 300 0"},
        {"res://%s/%s", base::Format(u"res://%s/%s", u"VrCtFrameRes.dll", u"home.htm"),
         u"res://VrCtFrameRes.dll/home.htm"},
        {"\\n%s\\n", base::Format(u"\n%s\n", u"line"), u"\nline\n"},
        {"null %s", base::Format(u"<%s>", null_text), u"<(null)>"},
        {"%i", base::Format(u"%i", -7), u"-7"},
        {"%u", base::Format(u"%u", 4294967295u), u"4294967295"},
        {"%x %X", base::Format(u"%x %X", 0xbeefu, 0xbeefu), u"beef BEEF"},
        {"%#x %#X %#x", base::Format(u"%#x %#X %#x", 255u, 255u, 0u), u"0xff 0XFF 0"},
        {"%c", base::Format(u"%c%c", u'A', u'\u00e4'), u"A\u00e4"},
        {"%ld %lu", base::Format(u"%ld %lu", LONG{-5}, ULONG{4000000000u}), u"-5 4000000000"},
        {"%I64d %I64u", base::Format(u"%I64d %I64u", std::int64_t{-9000000000}, ~std::uint64_t{0}),
         u"-9000000000 18446744073709551615"},
        {"%lld", base::Format(u"%lld", -9223372036854775807LL - 1), u"-9223372036854775808"},
        {"%Id", base::Format(u"%Id", big), u"1099511627776"},
        {"%Iu", base::Format(u"%Iu", std::uintptr_t{big} * 3), u"3298534883328"},
        {"%I32d", base::Format(u"%I32d", -1), u"-1"},
        {"%%", base::Format(u"100%%"), u"100%"},
        {"%5d", base::Format(u"[%5d]", 42), u"[   42]"},
        {"%-5d", base::Format(u"[%-5d]", 42), u"[42   ]"},
        {"%05d", base::Format(u"[%05d]", -42), u"[-0042]"},
        {"%+d", base::Format(u"%+d %+d", 3, -3), u"+3 -3"},
        {"% d", base::Format(u"[% d]", 3), u"[ 3]"},
        {"%.3d", base::Format(u"%.3d", 7), u"007"},
        {"%08.3d", base::Format(u"[%08.3d]", 7), u"[     007]"},  // precision beats 0
        {"%.0d", base::Format(u"[%.0d]", 0), u"[]"},
        {"%#06x", base::Format(u"%#06x", 0x1fu), u"0x001f"},
        {"%*d", base::Format(u"[%*d]", 4, 9), u"[   9]"},
        {"%*d neg", base::Format(u"[%*d]", -4, 9), u"[9   ]"},
        {"%.*s", base::Format(u"%.*s", 3, u"abcdef"), u"abc"},
        {"%.*s neg", base::Format(u"%.*s", -1, u"abcdef"), u"abcdef"},
        {"%-8s|", base::Format(u"%-8s|", u"ab"), u"ab      |"},
        {"%6s", base::Format(u"%6s", u"ab"), u"    ab"},
        {"%ls", base::Format(u"%ls", u"wide"), u"wide"},
        // Unknown conversions are copied and read nothing: the %d still gets the first argument.
        {"%q %d", base::Format(u"%q %d", 5), u"%q 5"},
        {"%-5.2f %d", base::Format(u"%-5.2f %d", 6), u"%-5.2f 6"},
        {"%*q %d", base::Format(u"%*q %d", 7), u"%*q 7"},
        {"%I64s %s", base::Format(u"%I64s %s", u"x"), u"%I64s x"},
        {"trailing %", base::Format(u"50%"), u"50%"},
    };
    for (const Case& c : cases) {
        // Compared as UTF-8 so that a failure prints readable text. EXPECT rather than ASSERT lets
        // the remaining rows run after a mismatch.
        EXPECT_EQ(base::Utf16ToUtf8(c.actual), base::Utf16ToUtf8(c.expected)) << c.format;
    }
}

TEST(Format, FormatToTruncatesAndTerminates) {
    WCHAR buffer[8];
    // The result counts characters without the null: two letters, a dash and two digits make 5.
    EXPECT_EQ(base::FormatTo(buffer, 8, u"%s-%d", u"ab", 12), 5);
    EXPECT_EQ(std::u16string(buffer), u"ab-12");

    // Wipes out the null left by the first call, so the terminator found below must come from the
    // next one.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The full text has 11 characters against a limit of 7, so "file" is dropped entirely.
    EXPECT_EQ(base::FormatTo(buffer, 8, u"%s\\%s", u"folder", u"file"), -1);
    EXPECT_EQ(std::u16string(buffer), u"folder\\");  // 7 characters and the null

    // Exactly full is not truncation.
    EXPECT_EQ(base::FormatTo(buffer, 8, u"%07d", 1), 7);
    EXPECT_EQ(std::u16string(buffer), u"0000001");

    // A huge width is cut at the buffer, not built first.
    EXPECT_EQ(base::FormatTo(buffer, 4, u"%*d", 2000000000, 1), -1);
    EXPECT_EQ(std::u16string(buffer), u"   ");

    // The cut never leaves half a surrogate pair: "a" then U+1F600.
    EXPECT_EQ(base::FormatTo(buffer, 3, u"a%s", u"\U0001F600"), -1);
    EXPECT_EQ(std::u16string(buffer), u"a");

    // Size 0 leaves the buffer untouched, so it still starts with the 'a' from above. The null
    // checked at the end therefore comes from the size 1 call.
    EXPECT_EQ(base::FormatTo(buffer, 0, u"x"), -1);
    EXPECT_EQ(base::FormatTo(buffer, 1, u"x"), -1);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Format, WsprintfStopsAt1024Characters) {
    std::u16string long_text(2000, u'x');
    // The 16 extra characters stay '#' unless the call writes beyond its limit.
    std::u16string buffer(base::kWsprintfMaxChars + 16, u'#');
    // Unlike FormatTo, a cut is reported as the stored length, 1023, and not as -1.
    EXPECT_EQ(wsprintfW(buffer.data(), u"%s", long_text.c_str()), 1023);
    EXPECT_EQ(StrLenW(buffer.c_str()), 1023u);
    EXPECT_EQ(buffer[1024], u'#');  // nothing written past the limit

    // The buffer is still full of x's from the first call, so reading back "Item3" shows that the
    // new null was written right after it.
    EXPECT_EQ(wsprintfW(buffer.data(), u"%s%d", u"Item", 3), 5);
    EXPECT_EQ(std::u16string(buffer.c_str()), u"Item3");
}

}  // namespace
