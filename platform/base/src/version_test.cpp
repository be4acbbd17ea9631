/*
 * Checks that both version calls report 10.0 on the NT platform and that a wrong structure size is
 * refused.
 */
#include "base/version.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace {

TEST(Version, GetVersionReportsNtTen) {
    const DWORD version = GetVersion();
    EXPECT_EQ(version & 0x80000000u, 0u);  // high bit clear: NT, not the Windows 95 family
    EXPECT_EQ(version & 0xFF, 10u);
    EXPECT_EQ((version >> 8) & 0xFF, 0u);
}

TEST(Version, GetVersionExChecksTheSize) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.szCSDVersion[0], 0);

    OSVERSIONINFOW wrong{};
    // Four bytes short is enough to fail, since the size must match exactly; the version fields
    // then stay as they were, here 0.
    wrong.dwOSVersionInfoSize = sizeof(wrong) - 4;
    EXPECT_FALSE(GetVersionExW(&wrong));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wrong.dwMajorVersion, 0u);
}

}  // namespace
