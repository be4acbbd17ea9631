/*
 * Reports a fixed Windows version from shared constants, packed into one DWORD or written to a
 * caller's structure.
 */
#include "base/version.h"

#include "base/error.h"

DWORD GetVersion() {
    // The build is cut to 15 bits so that bit 31 stays clear.
    return base::kMajorVersion | (base::kMinorVersion << 8) | ((base::kBuildNumber & 0x7FFF) << 16);
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    *info = OSVERSIONINFOW{};
    // Clearing the structure also zeroed this.
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    info->dwMajorVersion = base::kMajorVersion;
    info->dwMinorVersion = base::kMinorVersion;
    info->dwBuildNumber = base::kBuildNumber;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}
