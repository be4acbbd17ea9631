// DrawTextW's layout as a table, against a measure of 10 pixels per character, and then the
// same paths through a real DC and font.
#include "text_format.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "test_support.h"

namespace gdi {
namespace {

// Checks text shortening, prefix ampersands and line breaking at two levels. The first tests call
// FormatText with this fixed-width measure, so expected strings follow from counting characters;
// it supplies no prefix widths, which sends every ellipsis cut through the binary search. The
// DrawTextTest cases then draw or measure through a DC, deriving expected sizes from the selected
// font at run time and reading pixels to see where ink landed. Those cases share the surface, DC
// and text metrics prepared in SetUp.
int TenPerChar(std::u16string_view s) {
    return static_cast<int>(s.size()) * 10;
}

// One row: width is the limit in pixels, so at ten pixels a character 100 leaves room for seven
// characters and the three dots. The test adds DT_SINGLELINE and DT_NOPREFIX to format itself.
struct EllipsisCase {
    const char16_t* text;
    UINT format;
    int width;
    const char16_t* expected;
};

class EllipsisTable : public ::testing::TestWithParam<EllipsisCase> {};

TEST_P(EllipsisTable, ShortensAsWindowsDoes) {
    const EllipsisCase& c = GetParam();
    FormattedText out =
        FormatText(c.text, c.format | DT_SINGLELINE | DT_NOPREFIX, c.width, TenPerChar);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].text, std::u16string(c.expected));
    // The ellipsis goes in even when it does not fit: at width 25 the result "..." measures 30.
    // The bound is therefore the larger of the limit and the expected text's own width.
    EXPECT_LE(out.lines[0].width, std::max(c.width, TenPerChar(c.expected)));
    EXPECT_EQ(out.shortened, std::u16string(c.text) != c.expected);
}

// The path and word row runs two stages. PathEllipsis drops the whole head but keeps the tail,
// giving "...\a very long name.dxf" at 240 pixels, still over 100. WordEllipsis then cuts at a
// word end: "...\a" plus dots is 80 and fits, while "...\a very" plus dots is 130 and does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipsisTable,
    ::testing::Values(
        // Fits: unchanged whatever the flag.
        EllipsisCase{u"plan.dxf", DT_END_ELLIPSIS, 80, u"plan.dxf"},
        EllipsisCase{u"C:\\a\\plan.dxf", DT_PATH_ELLIPSIS, 200, u"C:\\a\\plan.dxf"},
        // End: as many characters as fit before "...".
        EllipsisCase{u"Drawing 1234.dxf", DT_END_ELLIPSIS, 100, u"Drawing..."},
        EllipsisCase{u"Drawing 1234.dxf", DT_END_ELLIPSIS, 25, u"..."},
        // Word: the cut falls at the end of a word; a first word too long is cut inside.
        EllipsisCase{u"Site plan of the hall", DT_WORD_ELLIPSIS, 140, u"Site plan..."},
        EllipsisCase{u"Extraordinarily long", DT_WORD_ELLIPSIS, 100, u"Extraor..."},
        // Path: the last component stays whole; characters before its backslash go.
        EllipsisCase{u"C:\\Data\\folder\\plan.dxf", DT_PATH_ELLIPSIS, 190,
                     u"C:\\Data...\\plan.dxf"},
        EllipsisCase{u"C:\\Data\\folder\\plan.dxf", DT_PATH_ELLIPSIS, 160, u"C:\\D...\\plan.dxf"},
        EllipsisCase{u"C:\\Data\\folder\\plan.dxf", DT_PATH_ELLIPSIS, 120, u"...\\plan.dxf"},
        // Path and word (the status bar): when even the last component does not fit, the
        // word ellipsis shortens the rest.
        EllipsisCase{u"C:\\Data\\a very long name.dxf", DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS, 100,
                     u"...\\a..."},
        // Path without a backslash falls back to the end ellipsis.
        EllipsisCase{u"no separators here", DT_PATH_ELLIPSIS, 100, u"no sepa..."}));

TEST(TextFormatTest, PrefixUnderlinesTheCharacterAfterTheAmpersand) {
    FormattedText out = FormatText(u"&File", DT_SINGLELINE, 500, TenPerChar);
    EXPECT_EQ(out.lines[0].text, u"File");
    EXPECT_EQ(out.lines[0].underline, 0);
    out = FormatText(u"Save && E&xit", DT_SINGLELINE, 500, TenPerChar);
    EXPECT_EQ(out.lines[0].text, u"Save & Exit");
    // The index counts characters of the stripped text: "Save & E" takes places 0 to 7, so x is at
    // 8, although it stands at 10 in the source.
    EXPECT_EQ(out.lines[0].underline, 8);
    out = FormatText(u"&File", DT_SINGLELINE | DT_NOPREFIX, 500, TenPerChar);
    EXPECT_EQ(out.lines[0].text, u"&File");
    EXPECT_EQ(out.lines[0].underline, -1);
    // DT_HIDEPREFIX still strips the ampersand and only discards the underline, unlike
    // DT_NOPREFIX, which leaves the text untouched.
    out = FormatText(u"&File", DT_SINGLELINE | DT_HIDEPREFIX, 500, TenPerChar);
    EXPECT_EQ(out.lines[0].text, u"File");
    EXPECT_EQ(out.lines[0].underline, -1);
}

TEST(TextFormatTest, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole) {
    // "one two" takes 70 of the 90 pixels and adding " three" would make 130. "three four" needs
    // 100, so "four" gets its own line too.
    FormattedText out = FormatText(u"one two three four", DT_WORDBREAK, 90, TenPerChar);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0].text, u"one two");
    EXPECT_EQ(out.lines[1].text, u"three");
    EXPECT_EQ(out.lines[2].text, u"four");
    out = FormatText(u"a incomprehensibilities b", DT_WORDBREAK, 50, TenPerChar);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1].text, u"incomprehensibilities");
    // CR LF counts as one break; treating it as two would put an empty line after "first" and make
    // four lines.
    out = FormatText(u"first\r\nsecond\nthird", 0, 500, TenPerChar);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[2].text, u"third");
    out = FormatText(u"first\r\nsecond", DT_SINGLELINE, 500, TenPerChar);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].text, u"firstsecond");
}

// The same through a DC with the default GUI font.
class DrawTextTest : public testing::SurfaceFixture {
protected:
    // Replaces the base SetUp, so only this larger surface is made. The font must be selected
    // before the metrics are read, because m_tm describes whichever font the DC holds then.
    void SetUp() override {
        MakeSurface(300, 120);
        SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(m_dc, &m_tm);
    }
    int Width(std::u16string_view s) {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, s.data(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
    TEXTMETRICW m_tm;
};

TEST_F(DrawTextTest, CalcRectMeasuresOneLineAndWrappedText) {
    // Bottom equals top on entry, so the height checked below has to come from the call.
    RECT r{10, 10, 1000, 10};
    int height = DrawTextW(m_dc, u"Drawing 1234.dxf", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, m_tm.tmHeight);
    EXPECT_EQ(r.right - r.left, Width(u"Drawing 1234.dxf"));
    EXPECT_EQ(r.bottom - r.top, m_tm.tmHeight);
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{0, 0, 300, 120}), 0);  // nothing drawn

    const char16_t* text = u"The quick brown fox jumps over the lazy dog";
    RECT wrapped{0, 0, Width(u"The quick brown") + 2, 0};
    height = DrawTextW(m_dc, text, -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    // Repeats the wrapping with the same limit and a measure on the same DC, so the expected line
    // count follows whatever font is installed.
    FormattedText lines = FormatText(text, DT_WORDBREAK, Width(u"The quick brown") + 2,
                                     [&](std::u16string_view s) { return Width(s); });
    EXPECT_GE(lines.lines.size(), 3u);
    EXPECT_EQ(height, static_cast<int>(lines.lines.size()) * m_tm.tmHeight);
    EXPECT_LE(wrapped.right, Width(u"The quick brown") + 2);
}

TEST_F(DrawTextTest, ModifyStringWritesTheShortenedTextBack) {
    std::u16string buffer = u"C:\\Data\\folder\\plan.dxf";
    // DT_MODIFYSTRING may write up to four characters beyond the original text, so the buffer
    // needs that room.
    buffer.resize(buffer.size() + 4, u'\0');
    int width = Width(u"C:\\D...\\plan.dxf");
    RECT r{0, 0, width, 20};
    DrawTextW(m_dc, buffer.data(), -1, &r,
              DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX);
    // Reads up to the first terminator, since buffer keeps its enlarged size whatever was written.
    std::u16string written(buffer.c_str());
    EXPECT_NE(written, u"C:\\Data\\folder\\plan.dxf");
    EXPECT_TRUE(written.ends_with(u"...\\plan.dxf")) << base::Utf16ToUtf8(written);
    EXPECT_LE(Width(written), width);
}

TEST_F(DrawTextTest, DrawsInsideTheRectangleWithAlignment) {
    SetBkMode(m_dc, TRANSPARENT);
    RECT r{20, 10, 280, 40};
    DrawTextW(m_dc, u"centred", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int w = Width(u"centred");
    // Centring splits the space left over in the 260 pixel wide rectangle; a text 60 wide would
    // start at 20 + 100 = 120. The checks below allow one pixel of spill on each side.
    int left = 20 + (260 - w) / 2;
    // Ink only within the text's box, and some of it there.
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{0, 0, left - 1, 120}), 0);
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{left + w + 1, 0, 300, 120}), 0);
    EXPECT_GT(CountNot(RGB(255, 255, 255), RECT{left, 10, left + w, 40}), 20);
    RECT clipped{0, 60, 30, 80};
    DrawTextW(m_dc, u"a long text that overflows", -1, &clipped, DT_SINGLELINE);
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{30, 60, 300, 80}), 0);
}

TEST_F(DrawTextTest, PrefixDrawsAnUnderlineAndNoPrefixDrawsTheAmpersand) {
    SetBkMode(m_dc, TRANSPARENT);
    RECT a{10, 10, 200, 40};
    DrawTextW(m_dc, u"&File", -1, &a, DT_SINGLELINE);
    RECT b{10, 60, 200, 90};
    DrawTextW(m_dc, u"File", -1, &b, DT_SINGLELINE);
    SavePng("prefix.png");
    // Below the baseline, under the F: ink with the prefix, none without.
    int under_f = CountNot(RGB(255, 255, 255),
                           RECT{10, 10 + m_tm.tmAscent, 10 + Width(u"F"), 10 + m_tm.tmHeight});
    int plain = CountNot(RGB(255, 255, 255),
                         RECT{10, 60 + m_tm.tmAscent, 10 + Width(u"F"), 60 + m_tm.tmHeight});
    EXPECT_GT(under_f, 2);
    EXPECT_EQ(plain, 0);

    RECT c{10, 10, 200, 40};
    RECT calc = c;
    DrawTextW(m_dc, u"&File", -1, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(calc.right - calc.left, Width(u"&File"));
    // DT_CALCRECT overwrote the rectangle, so it is reset before the second measurement.
    calc = c;
    DrawTextW(m_dc, u"&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right - calc.left, Width(u"File"));
}

TEST_F(DrawTextTest, OpaqueModeFillsBehindTheTextOnly) {
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(0, 255, 0));
    TextOutW(m_dc, 5, 5, u"Hi", 2);
    EXPECT_EQ(GetPixel(m_dc, 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(m_dc, 5 + Width(u"Hi") + 1, 5), RGB(255, 255, 255));
    RECT box{100, 50, 150, 80};
    ExtTextOutW(m_dc, 100, 50, ETO_OPAQUE | ETO_CLIPPED, &box, u"Wide text here", 14, nullptr);
    // Right and bottom edges are exclusive, so (149, 79) is the last pixel of the box. Its colour
    // shows that ETO_OPAQUE fills the whole box, while ETO_CLIPPED keeps the text from passing x =
    // 150.
    EXPECT_EQ(GetPixel(m_dc, 149, 79), RGB(0, 255, 0));
    EXPECT_EQ(CountNot(RGB(255, 255, 255), RECT{150, 40, 300, 90}), 0);
}

}  // namespace
}  // namespace gdi
