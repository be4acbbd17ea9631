/*
 * Checks string lookup through both LoadStringW and LoadResourceString, using modules whose texts
 * are known. The ids are picked to land in different blocks and slots, and the buffer sizes to
 * reach the copying, truncating and in-place modes. The last two tests use the same id in
 * different modules to show that the instance decides whose text is returned.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "test_modules.h"
#include "win/resource.h"

namespace {

using win::testing::ResTest;

TEST(LoadString, CopiesWholeStringsAndCountsUnits) {
    struct Case {
        UINT id;
        std::u16string text;
    };
    // Id 17 is slot 1 of block 2. Id 61270 is slot 6 of block 3830, as 61270 >> 4 is 3829.
    const Case cases[] = {
        {1, u"VREL_CT"},
        {2, u"Show palette"},
        {17, u"Second block"},  // the second block of 16
        {61270, u"Enter a path <%s>: "},
        {100, u"Größe: 10 €, 𝄞"},  // U+1D11E takes two units
        {101, u"Tab\tquote\" backslash\\ e-acute \u00e9"},
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        const int length = LoadStringW(ResTest(), c.id, buffer, 64);
        EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.id;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
    }
}

TEST(LoadString, TruncatesToTheBufferLessTheTerminator) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Room for 5 units means 4 of text and the terminator, so the text is cut to "Show" and index
    // 5 is the first unit outside.
    EXPECT_EQ(LoadStringW(ResTest(), 2, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"Show");
    EXPECT_EQ(buffer[5], u'#');  // nothing written past the buffer given

    EXPECT_EQ(LoadStringW(ResTest(), 2, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
}

// With size 0 the buffer argument is the address of a pointer, which is set to the resource's own
// text. That text has no terminator of its own, so the returned length is needed to read it.
TEST(LoadString, ZeroSizeGivesAPointerToTheTextInPlace) {
    const WCHAR* text = nullptr;
    const int length = LoadStringW(ResTest(), 100, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, length), u"Größe: 10 €, 𝄞");
    // The same memory every time: it is the resource itself.
    const WCHAR* again = nullptr;
    LoadStringW(ResTest(), 100, reinterpret_cast<LPWSTR>(&again), 0);
    EXPECT_EQ(again, text);
}

TEST(LoadString, AbsentIdsGiveZeroAndAnEmptyBuffer) {
    // 3 is in a block that exists, 40 in one that does not, 70000 is no 16-bit id.
    for (UINT id : {3u, 16u, 40u, 65535u, 70000u}) {
        // The buffer starts filled, so a zero at the front shows that the call wrote the
        // terminator even on failure.
        WCHAR buffer[8] = u"xxxxxxx";
        SetLastError(0);
        EXPECT_EQ(LoadStringW(ResTest(), id, buffer, 8), 0) << id;
        EXPECT_EQ(buffer[0], 0) << id;
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND) << id;

        const WCHAR* pointer = u"unchanged";
        EXPECT_EQ(LoadStringW(ResTest(), id, reinterpret_cast<LPWSTR>(&pointer), 0), 0);
    }
}

TEST(LoadString, NullInstanceReadsTheExecutablesOwnStrings) {
    WCHAR buffer[64];
    // The length argument is evaluated before the string is built, so buffer is already filled
    // when it is read.
    EXPECT_EQ(std::u16string(buffer, LoadStringW(nullptr, 1, buffer, 64)),
              u"The executable's own string");
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 1, buffer, 64), 27);
    EXPECT_EQ(LoadStringW(nullptr, 2, buffer, 64), 0);
    EXPECT_EQ(win::LoadResourceString(ResTest(), 61270), u"Enter a path <%s>: ");
    EXPECT_FALSE(win::LoadResourceString(ResTest(), 3));
}

// Id 1 exists in the plug-in, the executable and the test module with a different text in each.
TEST(LoadString, APlugInCarriesItsOwnStrings) {
    const HMODULE plugin = win::testing::LoadTestModule(RESTEST_PLUGIN_MODULE_PATH);
    ASSERT_NE(plugin, nullptr);
    EXPECT_NE(GetProcAddress(plugin, "PlainModuleAnswer"), nullptr);  // it has code too
    EXPECT_EQ(win::LoadResourceString(plugin, 1), u"The plug-in's own string");
    EXPECT_EQ(win::LoadResourceString(nullptr, 1), u"The executable's own string");
    EXPECT_EQ(win::LoadResourceString(ResTest(), 1), u"VREL_CT");
    FreeLibrary(plugin);
}

}  // namespace
