/*
 * Checks the Win32 error calls: the last-error value, system message texts and the mapping from
 * Win32 codes to HRESULTs. The tests share nothing but the calling thread's last error, and a test
 * that reads it first makes the call that sets it. Message texts are compared whole, closing CR LF
 * included.
 */
#include "base/error.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Error, LastErrorIsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at a value other than NO_ERROR, so the check below passes only if the thread really
    // stored what it read.
    DWORD seen_by_other = 1234;
    std::thread([&] {
        seen_by_other = GetLastError();
        // Would replace ERROR_ACCESS_DENIED if both threads shared one slot.
        SetLastError(ERROR_NOT_READY);
    }).join();
    EXPECT_EQ(seen_by_other, NO_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Error, SystemTextsForCodesAndHresults) {
    EXPECT_EQ(base::SystemMessageText(ERROR_FILE_NOT_FOUND),
              u"The system cannot find the file specified.\r\n");
    // An HRESULT of facility Win32 reads as its code.
    EXPECT_EQ(base::SystemMessageText(static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED))),
              u"Access is denied.\r\n");
    EXPECT_EQ(base::SystemMessageText(static_cast<DWORD>(E_INVALIDARG)),
              u"The parameter is incorrect.\r\n");
    // Facility ITF, not Win32, so there is no Win32 code to fall back on: the text has to be found
    // under the full HRESULT.
    EXPECT_EQ(base::SystemMessageText(static_cast<DWORD>(REGDB_E_CLASSNOTREG)),
              u"Class not registered.\r\n");
    EXPECT_TRUE(base::SystemMessageText(0x0BADC0DE).empty());
}

TEST(Error, FormatMessageFillsOrAllocates) {
    WCHAR buffer[64];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_NO_MORE_FILES, 0, buffer, 64, nullptr);
    EXPECT_EQ(std::u16string(buffer, n), u"There are no more files.\r\n");

    // Five places cannot hold the text, and the call fails with 0 rather than cutting it.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_NO_MORE_FILES, 0, buffer, 5,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    WCHAR* allocated = nullptr;
    // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast.
    // The caller owns the result and frees it with LocalFree.
    n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                       static_cast<DWORD>(E_FAIL), 0, reinterpret_cast<LPWSTR>(&allocated), 0,
                       nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::u16string(allocated, n), u"Unspecified error.\r\n");
    LocalFree(allocated);

    EXPECT_EQ(
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x0BADC0DE, 0, buffer, 64, nullptr),
        0u);
}

TEST(Error, HresultFromWin32) {
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), E_INVALIDARG);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), E_ACCESSDENIED);
    // ERROR_NO_MORE_ITEMS is 259 (0x103), so the HRESULT is 0x80070103 and its low 16 bits give
    // 259 back.
    EXPECT_EQ(HRESULT_CODE(HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS)), ERROR_NO_MORE_ITEMS);
}

}  // namespace
