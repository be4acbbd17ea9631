/*
 * Looks up one file or folder by its full Windows path and reports its times, size and attributes.
 * The lookup is a directory search, so wildcards are refused first: with them it could answer for
 * some other entry.
 */
#include "vrelion/ut_file_status.h"

#include <algorithm>

#include "base/error.h"
#include "database.h"
#include "fs/find.h"

namespace VrUt {

bool GetFileStatus(const WCHAR* path, FileStatus* status) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::u16string_view text(path);
    if (text.find_first_of(u"*?") != std::u16string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const std::u16string full = vrelion::FullWindowsPath(text);
    if (full.empty())
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(full.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    if (status) {
        status->creationTime = data.ftCreationTime;
        status->lastWriteTime = data.ftLastWriteTime;
        status->lastAccessTime = data.ftLastAccessTime;
        // The cast comes before the shift, which needs 64 bits: high 1 and low 5 give 4294967301.
        status->size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        status->attributes = data.dwFileAttributes;
        // A longer path is cut to 259 characters, leaving room for the null.
        const std::size_t length = std::min<std::size_t>(full.size(), MAX_PATH - 1);
        std::copy_n(full.begin(), length, status->fullName);
        status->fullName[length] = u'\0';
    }
    return true;
}

}  // namespace VrUt
