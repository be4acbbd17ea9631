/*
 * Checks the string functions against the memory layout callers may rely on: a byte length just
 * before the characters, a null character after them, and 8-byte alignment. It then covers the
 * edge cases of null, empty, odd and oversized lengths, and the ownership rules of the com::Bstr
 * holder. Strings made through the plain functions are freed by the test itself.
 */
#include "com/bstr.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Reads the four bytes in front of the characters directly, so the prefix is checked without going
// through SysStringByteLen.
DWORD PrefixOf(BSTR bstr) {
    DWORD prefix;
    std::memcpy(&prefix, reinterpret_cast<const char*>(bstr) - 4, sizeof prefix);
    return prefix;
}

TEST(Bstr, HasTheByteLengthPrefixAndATerminator) {
    const char16_t text[] = u"ab\0cd";  // five characters with an embedded null
    BSTR bstr = SysAllocStringLen(text, 5);
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(PrefixOf(bstr), 10u);
    EXPECT_EQ(SysStringLen(bstr), 5u);
    EXPECT_EQ(SysStringByteLen(bstr), 10u);
    EXPECT_EQ(std::u16string_view(bstr, 5), std::u16string_view(text, 5));
    EXPECT_EQ(bstr[5], u'\0');
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bstr) % 8, 0u);
    SysFreeString(bstr);
}

TEST(Bstr, SysAllocStringStopsAtTheFirstNull) {
    BSTR bstr = SysAllocString(u"Blocks\0Layers");
    EXPECT_EQ(SysStringLen(bstr), 6u);
    EXPECT_EQ(std::u16string_view(bstr), u"Blocks");
    SysFreeString(bstr);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(Bstr, NullSourceGivesAZeroedStringOfThatLength) {
    BSTR bstr = SysAllocStringLen(nullptr, 7);
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(SysStringLen(bstr), 7u);
    // Runs to 7 inclusive, so that the terminator is checked along with the seven characters.
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(bstr[i], u'\0');
    SysFreeString(bstr);

    // A length of zero still allocates a block with a terminator; it is not the same as a null
    // string.
    BSTR empty = SysAllocStringLen(nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], u'\0');
    SysFreeString(empty);
}

TEST(Bstr, ByteLengthsMayBeOdd) {
    BSTR bstr = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(SysStringByteLen(bstr), 3u);
    // Three bytes hold one whole character: 3 / 2 rounds down to 1.
    EXPECT_EQ(SysStringLen(bstr), 1u);
    // The literal is five bytes, its own terminator included, so this covers the three letters and
    // two of the zero bytes behind them.
    EXPECT_EQ(std::memcmp(bstr, "abc\0", 5), 0);
    SysFreeString(bstr);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(Bstr, ReAllocCopiesBeforeFreeingEvenFromItself) {
    BSTR bstr = SysAllocString(u"C:\\Drawings\\plan.dxf");
    // Skips the three characters of the drive prefix.
    ASSERT_EQ(SysReAllocString(&bstr, bstr + 3), TRUE);  // from inside the old string
    EXPECT_EQ(std::u16string_view(bstr, SysStringLen(bstr)), u"Drawings\\plan.dxf");
    ASSERT_EQ(SysReAllocString(&bstr, nullptr), TRUE);
    EXPECT_EQ(bstr, nullptr);
    EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
}

TEST(Bstr, TooLongIsRefused) {
    // Doubled in 32 bits this length would wrap to 0, so the limit has to be tested before the
    // multiplication.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, HolderOwnsOneString) {
    com::Bstr path(std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(path.Length(), 3u);
    EXPECT_EQ(path.View(), std::u16string_view(u"a\0b", 3));

    BSTR copy = path.Copy();
    EXPECT_NE(copy, path.Get());
    EXPECT_EQ(SysStringByteLen(copy), 6u);
    SysFreeString(copy);

    com::Bstr moved = std::move(path);
    EXPECT_EQ(path.Get(), nullptr);
    EXPECT_EQ(moved.Length(), 3u);

    // Put frees the old string before the callee writes the new one (ASan sees a leak
    // otherwise).
    *moved.Put() = SysAllocString(u"next");
    EXPECT_EQ(moved.View(), u"next");
    // Detach hands the string to the test, and Attach gives it back, so the holder frees it.
    BSTR raw = moved.Detach();
    EXPECT_EQ(moved.Get(), nullptr);
    moved.Attach(raw);
    EXPECT_EQ(moved.View(), u"next");

    com::Bstr empty;
    EXPECT_EQ(empty.View(), u"");
    EXPECT_EQ(empty.Copy(), nullptr);
}

}  // namespace
