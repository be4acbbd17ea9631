/*
 * Checks clipboard format registration and name lookup, including the numbering shared with window
 * messages, cut names and the error codes of refused calls. The atom table lives as long as the
 * process, so names registered by one test are still there for the next.
 */
#include "win/clipboard_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "win/message_queue.h"

namespace {

TEST(ClipboardFormats, ANameGivesOneRegisteredNumberWhateverItsCase) {
    const UINT format = RegisterClipboardFormatW(u"Test Block Reference");
    EXPECT_GE(format, 0xC000u);
    EXPECT_LE(format, 0xFFFFu);
    EXPECT_EQ(RegisterClipboardFormatW(u"TEST BLOCK reference"), format);
    EXPECT_NE(RegisterClipboardFormatW(u"Test Block Reference 2"), format);
    // Registered window messages share the table, as on Windows.
    EXPECT_EQ(RegisterWindowMessageW(u"test block REFERENCE"), format);

    WCHAR name[64];
    // 20 is the length of the name without its terminator.
    EXPECT_EQ(GetClipboardFormatNameW(format, name, 64), 20);
    EXPECT_EQ(std::u16string(name), u"Test Block Reference");  // as first registered
    EXPECT_EQ(GetClipboardFormatNameW(format, name, 5), 4);    // cut, still terminated
    EXPECT_EQ(std::u16string(name), u"Test");
}

TEST(ClipboardFormats, BadNamesAndUnknownNumbersAreRefused) {
    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    struct Case {
        UINT format;
        int max_count;
        DWORD error;
    };
    const UINT registered = RegisterClipboardFormatW(u"Known Format");
    // Each row fails for one reason: 15 is below 0xC000, 0xFFFF is in range but has no name,
    // 0x1C000 does not fit 16 bits, and the last row has a good format but no room even for the
    // terminator.
    for (const Case& c :
         {Case{15, 64, ERROR_INVALID_HANDLE},      // CF_HDROP: standard
          Case{0xFFFF, 64, ERROR_INVALID_HANDLE},  // nobody registered it
          Case{0x1C000, 64, ERROR_INVALID_HANDLE}, Case{registered, 0, ERROR_INVALID_PARAMETER}}) {
        WCHAR name[64] = u"untouched";
        // Cleared for each row, so that the error checked below comes from this call.
        SetLastError(0);
        EXPECT_EQ(GetClipboardFormatNameW(c.format, name, c.max_count), 0) << c.format;
        EXPECT_EQ(GetLastError(), c.error) << c.format;
    }
    SetLastError(0);
    EXPECT_EQ(GetClipboardFormatNameW(registered, nullptr, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
