/*
 * Checks the string class through its public members: formatting, casing, slicing, searching,
 * editing, direct buffer access, conversion and resource loading. Each test builds its own strings
 * and often feeds one step's result to the next, so an early failure can cause later ones. The
 * loading test also needs string resources 101 and 102 in the running program.
 */
#include "framework/cstring.h"

#include <gtest/gtest.h>

#include "framework/module_state.h"

namespace {

TEST(FwCoreCStringTest, FormatTakesStringsOfEveryKind) {
    CString message(u"Access denied");
    std::u16string path = u"C:\\Data";
    CString text;
    // String objects are passed for %s without a cast, and %% gives a single percent sign.
    text.Format(u"%s[%s] %d%%", message, path, 42);
    EXPECT_EQ(text, u"Access denied[C:\\Data] 42%");
    text.Format(u"%s: %c %u %Id", u"raw", u'x', 7u, static_cast<INT_PTR>(-5));
    EXPECT_EQ(text, u"raw: x 7 -5");
    text.AppendFormat(u" and %x", 255);
    EXPECT_EQ(text, u"raw: x 7 -5 and ff");
}

TEST(FwCoreCStringTest, CaseFunctionsHandleFullUnicode) {
    CString text(u"Straße İstanbul");
    CString upper = text;
    upper.MakeUpper();
    // "ß" grows into "SS", while the dotted capital "İ" must stay as it is.
    EXPECT_EQ(upper, u"STRASSE İSTANBUL");
    CString lower(u"ÄÖÜ ΣΟΦΟΣ");
    lower.MakeLower();
    // The last sigma takes its word-final form, so lowering depends on the position in the word.
    EXPECT_EQ(lower, u"äöü σοφος");
    EXPECT_EQ(CString(u"straße").CompareNoCase(u"STRASSE"), 0);
    // Digits are compared one by one, not as numbers: "1" sorts before "2", so Entry10 comes
    // first.
    EXPECT_LT(CString(u"Entry10").CompareNoCase(u"entry2"), 0);
    EXPECT_NE(CString(u"abc").Compare(u"ABC"), 0);
}

TEST(FwCoreCStringTest, PiecesAndSearches) {
    CString path(u"C:\\Data\\plan.dxf");
    EXPECT_EQ(path.Left(2), u"C:");
    EXPECT_EQ(path.Mid(3, 4), u"Data");
    EXPECT_EQ(path.Mid(8), u"plan.dxf");
    EXPECT_EQ(path.Right(3), u"dxf");
    EXPECT_EQ(path.Left(100), path);
    EXPECT_EQ(path.Mid(100), u"");
    EXPECT_EQ(path.Find(u'\\'), 2);
    // The backslashes are at 2 and 7; starting at 3 skips the first.
    EXPECT_EQ(path.Find(u'\\', 3), 7);
    EXPECT_EQ(path.Find(u"plan"), 8);
    EXPECT_EQ(path.Find(u"none"), -1);
    EXPECT_EQ(path.ReverseFind(u'\\'), 7);
    EXPECT_EQ(path.FindOneOf(u".:"), 1);
}

TEST(FwCoreCStringTest, ReplaceRemoveInsertDeleteAndTrim) {
    CString text(u"a/b/c");
    EXPECT_EQ(text.Replace(u'/', u'\\'), 2);
    EXPECT_EQ(text, u"a\\b\\c");
    EXPECT_EQ(text.Replace(u"\\", u"--"), 2);
    EXPECT_EQ(text, u"a--b--c");
    EXPECT_EQ(text.Replace(u"zz", u"y"), 0);
    // Four hyphens leave "abc", and the insertion below makes it five characters.
    EXPECT_EQ(text.Remove(u'-'), 4);
    EXPECT_EQ(text.Insert(1, u"XY"), 5);
    EXPECT_EQ(text, u"aXYbc");
    EXPECT_EQ(text.Delete(1, 2), 3);
    EXPECT_EQ(text, u"abc");

    CString padded(u" \t name \u3000");
    // The trailing U+3000 is an ideographic space, which a check limited to ASCII blanks would
    // leave behind.
    EXPECT_EQ(padded.Trim(), u"name");
    CString stars(u"**abc**");
    // Trimming works in place, so copies keep `stars` intact for the second check.
    EXPECT_EQ(CString(stars).TrimLeft(u'*'), u"abc**");
    EXPECT_EQ(CString(stars).TrimRight(u"*"), u"**abc");
}

TEST(FwCoreCStringTest, BufferRoundTrip) {
    CString text(u"abc");
    LPWSTR buffer = text.GetBuffer(10);
    buffer[0] = u'x';
    buffer[3] = u'y';
    // This null is where ReleaseBuffer stops when it gets no length.
    buffer[4] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(text, u"xbcy");
    text.GetBuffer(10);
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, u"xb");
}

TEST(FwCoreCStringTest, OperatorsAndConversion) {
    CString a(u"foo");
    CString b = a + u"bar" + u'!';
    EXPECT_EQ(b, u"foobar!");
    EXPECT_TRUE(a < b);
    LPCWSTR raw = b;
    EXPECT_EQ(std::u16string(raw), u"foobar!");
    // The cast selects the pointer constructor; a null pointer must give an empty string.
    CString empty(static_cast<LPCWSTR>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(FwCoreCStringTest, LoadStringFromTheApplicationAndFailsClearly) {
    // Starting with old text proves that a failed load empties the string.
    CString text(u"stale");
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, u"Application only");
    EXPECT_FALSE(text.LoadString(9999));
    EXPECT_TRUE(text.IsEmpty());

    CString formatted;
    formatted.Format(102u, u"list", 3);
    EXPECT_EQ(formatted, u"Chain: list has 3 items");
}

}  // namespace
