/*
 * Answers attribute queries, attribute changes and access checks for Windows paths. Each call
 * first resolves its path to an existing host path and then relies on the attribute model, so that
 * the write check in _waccess and GetFileAttributesW share one READONLY rule. The two Win32 calls
 * report failure through Fail with a Win32 code, while _waccess sets errno and returns -1.
 */
#include "fs/attributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "attribute_model.h"
#include "base/error.h"
#include "path_resolver.h"

using fs::detail::Fail;

DWORD GetFileAttributesW(LPCWSTR file_name) {
    if (!file_name)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(file_name, fs::PathLookup::kExisting, resolved))
        return Fail(error, INVALID_FILE_ATTRIBUTES);
    DWORD attributes = fs::detail::AttributesOfHostPath(resolved.host);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail(
            errno == ENOENT ? DWORD{ERROR_FILE_NOT_FOUND} : base::Win32ErrorFromErrno(errno),
            INVALID_FILE_ATTRIBUTES);
    return attributes;
}

BOOL SetFileAttributesW(LPCWSTR file_name, DWORD attributes) {
    if (!file_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(file_name, fs::PathLookup::kExisting, resolved))
        return Fail(error, FALSE);
    struct stat st;
    if (stat(resolved.host.c_str(), &st) != 0)
        return Fail(base::Win32ErrorFromErrno(errno), FALSE);

    DWORD wanted = attributes & fs::detail::kStoredAttributeMask;
    // The marks go first because writing a user extended attribute needs write permission on the
    // file, which the chmod below may take away.
    if (wanted != fs::detail::ReadStoredAttributes(resolved.host)) {
        if (DWORD error = fs::detail::WriteStoredAttributes(resolved.host, wanted))
            return Fail(error, FALSE);
    }

    bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (read_only != fs::detail::IsReadOnlyForUser(fs::detail::Caller::Current(), st.st_mode,
                                                   st.st_uid, st.st_gid)) {
        // The mask drops the file type and keeps the set-ID and sticky bits. Setting READONLY
        // turns 0664 into 0444; clearing it gives write permission back to the owner alone, so
        // 0444 becomes 0644.
        mode_t mode = st.st_mode & 07777;
        mode = read_only ? (mode & ~mode_t{0222}) : (mode | S_IWUSR);
        if (chmod(resolved.host.c_str(), mode) != 0)
            return Fail(base::Win32ErrorFromErrno(errno), FALSE);
    }
    return TRUE;
}

int _waccess(const WCHAR* path, int mode) {
    if (!path || (mode & ~6) != 0) {
        errno = EINVAL;
        return -1;
    }
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(path, fs::PathLookup::kExisting, resolved)) {
        // Every other resolution error, such as a drive without a mapping, is reported as ENOENT.
        errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return -1;
    }
    if ((mode & 4) && access(resolved.host.c_str(), R_OK) != 0) {
        errno = EACCES;
        return -1;
    }
    if (mode & 2) {
        DWORD attributes = fs::detail::AttributesOfHostPath(resolved.host);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) {
            errno = EACCES;
            return -1;
        }
    }
    return 0;
}
