/*
 * Tests the registry value helpers on a key created under HKEY_CURRENT_USER, and the position text
 * without the registry. The fixture opens the key before each test, and SetText stores strings
 * through WriteString, so the string test covers writing and reading together.
 */
#include "content/registry_values.h"

#include "content/content_test_support.h"

namespace content {
namespace {

class RegistryValuesTest : public testing::ContentTest {
protected:
    void SetUp() override {
        testing::ContentTest::SetUp();
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\ContentTest", 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                  m_key.Receive(), nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        // The key is closed while the base fixture is still set up, the reverse of the order in
        // SetUp.
        m_key.Reset();
        testing::ContentTest::TearDown();
    }
    void SetText(LPCWSTR name, std::u16string_view text) {
        ASSERT_EQ(WriteString(m_key.get(), name, text), ERROR_SUCCESS);
    }
    registry::ScopedKey m_key;
};

TEST_F(RegistryValuesTest, StringsFitTheirBufferWithoutATerminator) {
    // 1024 characters fill the 2048 bytes exactly, leaving no room for a terminator; one more
    // character makes 2050 bytes, which must read as nothing.
    const std::u16string fits(kStringBufferBytes / 2, u'x');
    SetText(u"fits", fits);
    SetText(u"long", fits + u'y');
    SetText(u"nul", std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(ReadString(m_key.get(), u"fits"), fits);
    EXPECT_EQ(ReadString(m_key.get(), u"long"), std::nullopt);
    EXPECT_EQ(ReadString(m_key.get(), u"nul"), u"ab");
    EXPECT_EQ(ReadString(m_key.get(), u"missing"), std::nullopt);
    // A property name has 127 characters and its terminator.
    SetText(u"property", std::u16string(128, u'p'));
    EXPECT_EQ(ReadString(m_key.get(), u"property", kPropertyBufferBytes)->size(), 128u);
    // 129 characters are 258 bytes, two more than the property buffer.
    SetText(u"property", std::u16string(129, u'p'));
    EXPECT_EQ(ReadString(m_key.get(), u"property", kPropertyBufferBytes), std::nullopt);
}

TEST_F(RegistryValuesTest, PositionTextTakesUpToFourNumbers) {
    struct Case {
        const char16_t* text;
        PositionText expected;
    };
    // The fifth number of the second case must be ignored, and the last case must stop at both
    // ends of the LONG range.
    const Case cases[] = {
        {u"1 2 3 4", {1, 2, 3, 4}},
        {u"  -1\t+2 3 4 5", {-1, 2, 3, 4}},
        {u"7 8", {7, 8, 0, 0}},
        {u"7 x 9 9", {7, 0, 0, 0}},
        {u"", {0, 0, 0, 0}},
        {u"99999999999 -99999999999 0 0", {2147483647, -2147483647 - 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const PositionText p = ParsePosition(c.text);
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<LONG>{p.left, p.top, p.width, p.height}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.width,
                                     c.expected.height}))
            << testing::U8(c.text);
    }
    EXPECT_EQ(FormatPosition({-1, 0, 300, 2147483647}), u"-1 0 300 2147483647");
}

}  // namespace
}  // namespace content
