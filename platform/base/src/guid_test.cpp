/*
 * Checks GUID parsing and formatting through the COM-style calls, including that lower-case input
 * comes back in upper case.
 */
#include "base/guid.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace {

// A constexpr value cannot come from ParseGuid, which is not constexpr, so the expected value is
// independent of the parser under test.
constexpr GUID kSample = base::MakeGuid("{6B29FC40-CA47-1067-B31D-00DD010662DA}");

TEST(Guid, ParsesAndFormatsTheBracedForm) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromString(u"{6b29fc40-ca47-1067-b31d-00dd010662da}", &clsid), NOERROR);
    EXPECT_EQ(clsid, kSample);
    EXPECT_EQ(clsid.Data1, 0x6B29FC40u);
    EXPECT_EQ(clsid.Data4[7], 0xDA);
    WCHAR buffer[39];
    EXPECT_EQ(StringFromGUID2(clsid, buffer, 39), 39);
    EXPECT_EQ(std::u16string(buffer), u"{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    // 38 characters would hold the text but not its terminator.
    EXPECT_EQ(StringFromGUID2(clsid, buffer, 38), 0);
}

TEST(Guid, TextThatDoesNotParseLeavesTheValueUnset) {
    const char16_t* bad[] = {
        u"",
        u"6B29FC40-CA47-1067-B31D-00DD010662DA",
        u"{6B29FC40-CA47-1067-B31D-00DD010662D}",
        u"{6B29FC40-CA47-1067-B31D-00DD010662DAX}",
        u"{6B29FC40-CA47-1067-B31D-00DD010662DG}",
        u"{6B29FC40 CA47-1067-B31D-00DD010662DA}",
        u" {6B29FC40-CA47-1067-B31D-00DD010662DA}",
    };
    for (const char16_t* text : bad) {
        // Starting from a known value shows that a failed call leaves the output alone.
        CLSID clsid = kSample;
        EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
        EXPECT_EQ(clsid, kSample);
    }
}

}  // namespace
