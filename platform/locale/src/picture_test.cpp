/*
 * Checks the picture functions on plain strings, without loading any locale data. The tables cover
 * the conversion from ICU patterns and the removal of fields, and one longer picture exercises the
 * parser's handling of quotes, letter runs and merged literals.
 */
#include "picture.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace locale {
namespace {

TEST(Picture, FromIcuPatterns) {
    struct Case {
        std::u16string_view icu;
        std::u16string_view windows;
    };
    const Case cases[] = {
        {u"M/d/yy", u"M/d/yyyy"},  // years get four digits
        {u"dd.MM.y", u"dd.MM.yyyy"},
        {u"EEEE, d. MMMM y", u"dddd, d. MMMM yyyy"},
        {u"EEE, MMM d", u"ddd, MMM d"},
        {u"d 'de' MMMM 'de' y", u"d 'de' MMMM 'de' yyyy"},
        {u"LLLL y", u"MMMM yyyy"},
        {u"y年M月d日EEEE", u"yyyy年M月d日dddd"},
        {u"G y", u"gg yyyy"},
        {u"h:mm:ss\u202Fa", u"h:mm:ss tt"},
        {u"a h:mm", u"tt h:mm"},
        {u"HH:mm:ss zzzz", u"HH:mm:ss"},  // no time zones in Windows pictures
        {u"HH:mm:ss.SSS", u"HH:mm:ss."},
        {u"K:mm a", u"h:mm tt"},
        {u"k:mm", u"H:mm"},
        {u"h 'o''clock' a", u"h 'o''clock' tt"},
        {u"''d''", u"''''d''''"},  // a quote is quoted: '' inside quotes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::Utf16ToUtf8(PictureFromIcuPattern(c.icu)), base::Utf16ToUtf8(c.windows))
            << base::Utf16ToUtf8(c.icu);
    }
}

TEST(Picture, ParsesQuotesAndLetterRuns) {
    // The eight elements are ddd, a comma with a space, MMM, a space, dd, the merged quoted text,
    // yy, and the hours as a literal.
    const Picture picture = ParsePicture(u"ddd',' MMM dd 'abc''bar' yy hh", PictureKind::kDate);
    // Stops the test on a wrong size, since the indexes below would otherwise reach past the end.
    ASSERT_EQ(picture.size(), 8u);
    EXPECT_EQ(picture[0].letter, u'd');
    EXPECT_EQ(picture[0].count, 3);
    EXPECT_EQ(picture[1].text, u", ");
    EXPECT_EQ(picture[2].letter, u'M');
    EXPECT_EQ(picture[5].text, u" abc'bar ");  // quoted text merges with the spaces around
    EXPECT_EQ(picture[6].letter, u'y');
    EXPECT_EQ(picture[7].text, u" hh");  // hours are not date fields
}

TEST(Picture, RemovingAFieldTakesItsSeparator) {
    struct Case {
        std::u16string_view picture;
        WCHAR letter;
        std::u16string_view left;  // the fields and literals that remain, shown as text
    };
    // The cases remove a field after a separator, at the start, in the middle, and as the whole
    // picture. At the start, "tt h:mm:ss" loses the space after tt.
    const Case cases[] = {
        {u"h:mm:ss tt", u's', u"h|:|mm| |tt"},
        {u"tt h:mm:ss", u't', u"h|:|mm|:|ss"},
        {u"HH:mm:ss", u'm', u"HH|:|ss"},
        {u"ss", u's', u""},
    };
    for (const Case& c : cases) {
        Picture picture = ParsePicture(c.picture, PictureKind::kTime);
        RemoveFields(picture, c.letter);
        std::u16string shown;
        // Joins the elements with bars so that their boundaries show; a field is rebuilt by
        // repeating its letter count times.
        for (const PictureElement& e : picture) {
            shown += shown.empty() ? u"" : u"|";
            shown +=
                e.letter ? std::u16string(static_cast<std::size_t>(e.count), e.letter) : e.text;
        }
        EXPECT_EQ(base::Utf16ToUtf8(shown), base::Utf16ToUtf8(c.left))
            << base::Utf16ToUtf8(c.picture);
    }
}

}  // namespace
}  // namespace locale
