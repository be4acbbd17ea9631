// Fonts: the default GUI font, heights, weights, fall-back faces and extents.
#include <gtest/gtest.h>

#include "base/text.h"
#include "test_support.h"

namespace gdi {
namespace {

// Creates fonts, selects them into a memory DC and checks what the DC reports about face, size and
// width. Face and Extent answer for the font selected in m_dc at that moment, so a test has to
// select before it measures. SetUp and TearDown give each FontTest case its own DC. Fonts that a
// test creates are taken out of the DC before they are deleted. The last test needs no DC and
// reads the system's metrics instead.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { m_dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(m_dc); }
    std::u16string Face() {
        WCHAR face[64] = {};
        GetTextFaceW(m_dc, 64, face);
        return face;
    }
    SIZE Extent(std::u16string_view s) {
        SIZE size{};
        // The length goes in explicitly because a string_view need not end in a null character.
        GetTextExtentPoint32W(m_dc, s.data(), static_cast<int>(s.size()), &size);
        return size;
    }
    HDC m_dc = nullptr;
};

TEST_F(FontTest, DefaultGuiFontIsDejaVuSansAtEightPoints) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf;
    ASSERT_EQ(GetObjectW(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus
    // sign asks for the character height, not the cell height.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"DejaVu Sans");
    SelectObject(m_dc, font);
    EXPECT_EQ(Face(), u"DejaVu Sans");
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(m_dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 8);
    EXPECT_GE(tm.tmExternalLeading, 0);
    // A new DC starts with it.
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(fresh, OBJ_FONT), static_cast<HGDIOBJ>(font));
    DeleteDC(fresh);
}

TEST_F(FontTest, TenCharacterExtentIsPlausibleAndGrowsWithTheHeight) {
    int previous_width = 0, previous_height = 0;
    for (int height : {-8, -11, -16, -24}) {
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 u"DejaVu Sans");
        HGDIOBJ old = SelectObject(m_dc, font);
        SIZE size = Extent(u"Drawing 12");
        // For height -11 the ten characters must be wider than 110 / 3 = 36 pixels and narrower
        // than 110, so on average between a third of an em and a full em.
        EXPECT_GT(size.cx, 10 * -height / 3) << height;
        EXPECT_LT(size.cx, 10 * -height) << height;
        // The heights run from small to large, so both extents must grow strictly from one pass to
        // the next. Starting at 0 lets the first pass succeed.
        EXPECT_GT(size.cx, previous_width);
        EXPECT_GT(size.cy, previous_height);
        previous_width = size.cx;
        previous_height = size.cy;
        SelectObject(m_dc, old);
        DeleteObject(font);
    }
    EXPECT_EQ(Extent(u"").cx, 0);
}

TEST_F(FontTest, PositiveHeightIsTheCellAndNegativeTheCharacter) {
    HFONT cell = CreateFontW(20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    HFONT em = CreateFontW(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    TEXTMETRICW a, b;
    SelectObject(m_dc, cell);
    GetTextMetricsW(m_dc, &a);
    SelectObject(m_dc, em);
    GetTextMetricsW(m_dc, &b);
    EXPECT_NEAR(a.tmHeight, 20, 1);
    EXPECT_GT(b.tmHeight, a.tmHeight);  // an em of 20 has a taller cell
    // Taking the internal leading off the cell height leaves the em, which is what -20 asked for.
    // One pixel is allowed for rounding.
    EXPECT_NEAR(b.tmHeight - b.tmInternalLeading, 20, 1);
    // This takes em out of the DC; cell already left it when em was selected. Both can then be
    // deleted.
    SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(cell);
    DeleteObject(em);
}

TEST_F(FontTest, BoldIsWiderAndAMissingFaceFallsBack) {
    LOGFONTW lf = DefaultGuiLogFont();
    HFONT normal = CreateFontIndirectW(&lf);
    // Nothing but the weight changes between the two fonts, so a difference in width comes from
    // the bold face.
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    SelectObject(m_dc, normal);
    int w_normal = Extent(u"Drawing 1234.dxf").cx;
    SelectObject(m_dc, bold);
    int w_bold = Extent(u"Drawing 1234.dxf").cx;
    TEXTMETRICW tm;
    GetTextMetricsW(m_dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(w_bold, w_normal);

    HFONT missing = CreateFontW(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"No Such Face 42");
    SelectObject(m_dc, missing);
    std::u16string face = Face();
    EXPECT_FALSE(face.empty());
    // GetTextFaceW names the face really in use, so it must differ from the request, while
    // GetObjectW below still returns the request unchanged.
    EXPECT_NE(face, u"No Such Face 42");
    EXPECT_GT(Extent(u"abc").cx, 0);
    LOGFONTW back;
    GetObjectW(missing, sizeof(back), &back);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"No Such Face 42");  // what was asked for
    SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
    for (HFONT f : {normal, bold, missing}) {
        DeleteObject(f);
    }
}

TEST(SystemFontTest, NonClientMetricsCarryTheGuiFont) {
    NONCLIENTMETRICSW metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_EQ(metrics.lfStatusFont.lfHeight, -11);
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
    LOGFONTW icon_font;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon_font), &icon_font, 0));
    EXPECT_EQ(std::u16string(icon_font.lfFaceName), u"DejaVu Sans");
    // Twelve bytes are too few for the structure, so the call has to fail.
    metrics.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 12, &metrics, 0));
}

}  // namespace
}  // namespace gdi
