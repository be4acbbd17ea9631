// The version the platform reports: the Windows NT family, version 10.0.
#pragma once

#include "base/types.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;  // the Windows 95 family
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;  // set by the caller to sizeof(OSVERSIONINFOW)
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];  // service pack text; empty
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

namespace base {
inline constexpr DWORD kMajorVersion = 10;
inline constexpr DWORD kMinorVersion = 0;
inline constexpr DWORD kBuildNumber = 0;
}  // namespace base

// Low byte the major version, next byte the minor, bits 16-30 the build; the high bit is
// clear, which tells NT from the Windows 95 family.
DWORD GetVersion();
// FALSE with ERROR_INSUFFICIENT_BUFFER unless dwOSVersionInfoSize is sizeof(OSVERSIONINFOW).
BOOL GetVersionExW(LPOSVERSIONINFOW info);
