/*
 * Implements the Windows calls for files and folders on top of POSIX ones. Each path is first
 * resolved to a host path, the Windows rules are then checked in a set order, and only after that
 * does a system call change anything. Open files live in one handle table shared by the create,
 * read, write, size and close calls. Failures return through a helper with a Windows error code,
 * mostly translated from errno, so errno must be read before another call can change it.
 */
#include "fs/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "attribute_model.h"
#include "base/error.h"
#include "buffer_out.h"
#include "fs/attributes.h"
#include "fs/names.h"
#include "fs/paths.h"
#include "handle_table.h"
#include "host_path.h"
#include "path_resolver.h"

using fs::detail::Fail;

namespace {

// Owns the descriptor and closes it on destruction. It is held through a shared pointer and not
// copied, since two copies would close the same descriptor.
struct OpenFile {
    // -1 means no descriptor; 0 is a valid one, so the destructor tests for 0 and above.
    int fd = -1;
    // The access asked for at opening. ReadFile and WriteFile check these flags themselves,
    // because a handle opened with access 0 still has a descriptor opened for reading.
    bool can_read = false;
    bool can_write = false;
    ~OpenFile() {
        if (fd >= 0)
            close(fd);
    }
};

fs::detail::HandleTable<OpenFile>& Files() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static fs::detail::HandleTable<OpenFile> table;
    return table;
}

DWORD ErrnoError() {
    return base::Win32ErrorFromErrno(errno);
}

bool IsReadOnly(const std::string& host_path) {
    DWORD attributes = fs::detail::AttributesOfHostPath(host_path);
    // A path whose attributes cannot be read counts as writable here; the system call that follows
    // then reports the real error.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor from leaking into programs that this process starts.
        fd = open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// One write may accept fewer bytes than offered, so the loop goes on with the rest. A size of 0
// succeeds without touching data, which may then be null.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies contents, permission bits, times and stored attributes of a regular file.
DWORD CopyHostFile(const std::string& source, const std::string& target, bool fail_if_exists) {
    int in = OpenRetrying(source.c_str(), O_RDONLY);
    if (in < 0)
        return ErrnoError();
    struct stat st;
    // Asking the open descriptor, not the path, makes sure that mode and times belong to the very
    // file being read.
    if (fstat(in, &st) != 0) {
        // The error is saved before close, which may overwrite errno.
        DWORD error = ErrnoError();
        close(in);
        return error;
    }
    // With O_EXCL the host itself refuses an existing target, so a file that appears after the
    // caller's check is not overwritten. Without it, O_TRUNC empties the old file.
    int out =
        OpenRetrying(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | (fail_if_exists ? O_EXCL : 0),
                     st.st_mode & 07777);
    if (out < 0) {
        DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : ErrnoError();
        close(in);
        return error;
    }
    DWORD error = NO_ERROR;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
            error = ErrnoError();
            break;
        }
        if (n == 0)
            break;
    }
    if (error == NO_ERROR) {
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        // The umask may have cut the mode given to open, so the bits are set again. The times come
        // after the last write, because writing would change them.
        if (fchmod(out, st.st_mode & 07777) != 0 || futimens(out, times) != 0)
            error = ErrnoError();
    }
    // Some file systems report a failed write only on close. An earlier error is kept, as it is
    // the cause.
    if (close(out) != 0 && error == NO_ERROR)
        error = ErrnoError();
    close(in);
    if (error != NO_ERROR) {
        unlink(target.c_str());  // no half-written copy stays behind
        return error;
    }
    DWORD stored = fs::detail::StoredAttributesInFolder(fs::detail::HostParent(source), source);
    // An overwritten target may carry stored attributes of its own, so they are replaced even when
    // the source has none.
    if (stored || fs::detail::ReadStoredAttributes(target))
        fs::detail::WriteStoredAttributes(target, stored);  // best effort: the data is copied
    return NO_ERROR;
}

// Compares device and inode, so different spellings, links and hard links that lead to one file
// count as the same. If either path cannot be read, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR file_name, DWORD desired_access, DWORD share_mode,
                   LPSECURITY_ATTRIBUTES security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file) {
    // The range test relies on the dispositions being consecutive numbers from CREATE_NEW to
    // TRUNCATE_EXISTING.
    if (!file_name || creation_disposition < CREATE_NEW || creation_disposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    const bool want_read = desired_access & GENERIC_READ;
    const bool want_write = desired_access & GENERIC_WRITE;
    if (creation_disposition == TRUNCATE_EXISTING && !want_write)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);

    fs::detail::ResolvedPath resolved;
    // The last part of the path may be missing, which resolved.exists tells; a missing folder
    // before it is an error.
    if (DWORD error = fs::detail::ResolvePath(file_name, fs::PathLookup::kParentExisting, resolved))
        return Fail(error, INVALID_HANDLE_VALUE);
    if (resolved.IsRoot() || resolved.windows.trailing_separator)
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    const char* path = resolved.host.c_str();
    if (resolved.exists) {
        struct stat st;
        // Folders are refused before the disposition is looked at, so CREATE_NEW on an existing
        // folder reports access denied, not that the file exists.
        if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
            return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
        if (creation_disposition == CREATE_NEW)
            return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
        // CREATE_ALWAYS empties the file even when no write access is asked for, so it too must
        // respect the read-only mark.
        if ((want_write || creation_disposition == CREATE_ALWAYS) && IsReadOnly(resolved.host))
            return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    } else if (creation_disposition == OPEN_EXISTING || creation_disposition == TRUNCATE_EXISTING) {
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    }

    // Access 0 also ends up as O_RDONLY, as POSIX has no mode for neither reading nor writing.
    int flags = want_read && want_write ? O_RDWR : want_write ? O_WRONLY : O_RDONLY;
    const DWORD requested = flags_and_attributes & (FILE_ATTRIBUTE_READONLY |
                                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // The mode binds later opens, not this one, so the creating handle can still write to a file
    // made read-only.
    const mode_t create_mode = (requested & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd;
    bool created = false;
    if (resolved.exists) {
        bool truncate =
            creation_disposition == CREATE_ALWAYS || creation_disposition == TRUNCATE_EXISTING;
        fd = OpenRetrying(path, flags | (truncate ? O_TRUNC : 0));
        if (fd < 0 && errno == EACCES && desired_access == 0 && !truncate)
            fd = OpenRetrying(path, O_PATH);  // a query-only open needs no read permission
    } else {
        // O_EXCL makes sure that this call made the file. That matters below, where a failure
        // deletes it.
        fd = OpenRetrying(path, flags | O_CREAT | O_EXCL, create_mode);
        created = fd >= 0;
    }
    if (fd < 0)
        return Fail(errno == EEXIST ? DWORD{ERROR_FILE_EXISTS} : ErrnoError(),
                    INVALID_HANDLE_VALUE);
    // If the attributes cannot be stored, the new file is removed, so a failed call leaves nothing
    // behind. An existing file does not get here.
    if (created && (requested & fs::detail::kStoredAttributeMask)) {
        if (DWORD error = fs::detail::WriteStoredAttributes(resolved.host, requested)) {
            close(fd);
            unlink(path);
            return Fail(error, INVALID_HANDLE_VALUE);
        }
    }

    // From here on the OpenFile object owns the descriptor, and nothing below closes it by hand.
    auto file = std::make_shared<OpenFile>();
    file->fd = fd;
    file->can_read = want_read;
    file->can_write = want_write;
    HANDLE handle = Files().Add(std::move(file));
    bool existed = resolved.exists &&
                   (creation_disposition == CREATE_ALWAYS || creation_disposition == OPEN_ALWAYS);
    // Set last, so that no earlier step can disturb it. OPEN_ALWAYS and CREATE_ALWAYS succeed on
    // an existing file and still report ERROR_ALREADY_EXISTS; the other successes report NO_ERROR.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              LPOVERLAPPED overlapped) {
    // Cleared before the first check, so a failed call reports 0 bytes.
    if (bytes_read)
        *bytes_read = 0;
    auto open_file = Files().Find(file);
    if (!open_file)
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (overlapped || (!buffer && bytes_to_read))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!open_file->can_read)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    auto* out = static_cast<char*>(buffer);
    DWORD total = 0;
    // Reads until the request is full or the file ends. With 11 bytes left and 32 asked for, the
    // first read gives 11, the next gives 0, and the call succeeds with 11.
    while (total < bytes_to_read) {
        ssize_t n = read(open_file->fd, out + total, bytes_to_read - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(ErrnoError(), FALSE);
        if (n == 0)
            break;  // the end of the file: success with fewer bytes
        total += static_cast<DWORD>(n);
    }
    if (bytes_read)
        *bytes_read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               LPOVERLAPPED overlapped) {
    if (bytes_written)
        *bytes_written = 0;
    auto open_file = Files().Find(file);
    if (!open_file)
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (overlapped || (!buffer && bytes_to_write))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!open_file->can_write)
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    // The count is set only after everything is written. On failure it stays 0, even if part of
    // the data has reached the file.
    if (!WriteAll(open_file->fd, static_cast<const char*>(buffer), bytes_to_write))
        return Fail(ErrnoError(), FALSE);
    if (bytes_written)
        *bytes_written = bytes_to_write;
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    // Removing the entry makes the handle value unknown, so closing it a second time fails.
    if (!Files().Remove(object))
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD file_size_high) {
    auto open_file = Files().Find(file);
    if (!open_file)
        return Fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
    struct stat st;
    if (fstat(open_file->fd, &st) != 0)
        return Fail(ErrnoError(), INVALID_FILE_SIZE);
    // A size of 5 GiB is 0x140000000: the high part is 1 and the low part 0x40000000.
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (file_size_high)
        *file_size_high = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);  // tells a size of 0xFFFFFFFF from a failure
    return static_cast<DWORD>(size);
}

BOOL CopyFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name, BOOL fail_if_exists) {
    if (!existing_file_name || !new_file_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath source, target;
    if (DWORD error =
            fs::detail::ResolvePath(existing_file_name, fs::PathLookup::kExisting, source))
        return Fail(error, FALSE);
    struct stat st;
    if (stat(source.host.c_str(), &st) != 0)
        return Fail(ErrnoError(), FALSE);
    if (S_ISDIR(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (DWORD error =
            fs::detail::ResolvePath(new_file_name, fs::PathLookup::kParentExisting, target))
        return Fail(error, FALSE);
    if (target.IsRoot())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (target.exists) {
        // Tested before fail_if_exists, so a copy onto itself is a sharing violation whichever way
        // that flag is set.
        if (SameFile(source.host, target.host))
            return Fail(ERROR_SHARING_VIOLATION, FALSE);  // copying onto itself would empty it
        if (fail_if_exists)
            return Fail(ERROR_FILE_EXISTS, FALSE);
        struct stat existing;
        if ((stat(target.host.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) ||
            IsReadOnly(target.host))
            return Fail(ERROR_ACCESS_DENIED, FALSE);
    }
    if (DWORD error = CopyHostFile(source.host, target.host, fail_if_exists))
        return Fail(error, FALSE);
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name) {
    if (!existing_file_name || !new_file_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath source, target;
    if (DWORD error =
            fs::detail::ResolvePath(existing_file_name, fs::PathLookup::kExisting, source))
        return Fail(error, FALSE);
    if (source.IsRoot())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (DWORD error =
            fs::detail::ResolvePath(new_file_name, fs::PathLookup::kParentExisting, target))
        return Fail(error, FALSE);
    if (target.IsRoot())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    std::string target_host = target.host;
    if (target.exists) {
        if (!SameFile(source.host, target.host))
            return Fail(ERROR_ALREADY_EXISTS, FALSE);
        // The same file: a change of case in its name, or nothing at all.
        target_host =
            fs::detail::JoinHostPath(fs::detail::HostParent(target.host),
                                     fs::WindowsNameToHost(target.windows.components.back()));
        if (target_host == source.host)
            return TRUE;
    }
    // Read before the rename, because afterwards the source path no longer leads to the file.
    DWORD stored =
        fs::detail::StoredAttributesInFolder(fs::detail::HostParent(source.host), source.host);
    // RENAME_NOREPLACE lets the host check and rename in one step. It is left out for a change of
    // case, where the new name may already lead to the source itself.
    if (renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, target_host.c_str(),
                  target.exists ? 0 : RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return Fail(ERROR_ALREADY_EXISTS, FALSE);
        if (errno == EINVAL && !target.exists) {
            // The file system cannot refuse to replace by itself.
            struct stat st;
            // lstat also finds a link whose target is missing, which a rename would replace.
            // Moving a folder into itself gives EINVAL as well, and the plain rename below then
            // fails again with it.
            if (lstat(target_host.c_str(), &st) == 0)
                return Fail(ERROR_ALREADY_EXISTS, FALSE);
            if (rename(source.host.c_str(), target_host.c_str()) != 0)
                return Fail(ErrnoError(), FALSE);
        } else if (errno == EXDEV) {
            struct stat st;
            // A rename cannot cross file systems. A single file is copied and then deleted
            // instead; a folder is refused.
            if (stat(source.host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
                return Fail(ERROR_NOT_SAME_DEVICE, FALSE);
            if (DWORD error = CopyHostFile(source.host, target_host, true))
                return Fail(error, FALSE);
            if (unlink(source.host.c_str()) != 0) {
                DWORD error = ErrnoError();
                // If the source cannot be deleted, the copy goes, so the file does not end up in
                // both places.
                unlink(target_host.c_str());
                return Fail(error, FALSE);
            }
            // CopyHostFile has already carried the stored attributes over, so the step at the end
            // is not needed.
            return TRUE;
        } else {
            return Fail(ErrnoError(), FALSE);
        }
    }
    if (stored)
        fs::detail::WriteStoredAttributes(target_host, stored);  // marks the new folder
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR file_name) {
    if (!file_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(file_name, fs::PathLookup::kExisting, resolved))
        return Fail(error, FALSE);
    struct stat st;
    // lstat looks at a link itself: a link to a folder can be deleted here, and its target stays.
    if (lstat(resolved.host.c_str(), &st) != 0)
        return Fail(errno == ENOENT ? DWORD{ERROR_FILE_NOT_FOUND} : ErrnoError(), FALSE);
    if (S_ISDIR(st.st_mode) || resolved.IsRoot())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    // The host's unlink depends on the folder's permissions, not on those of the file, so the
    // read-only rule has to be enforced here.
    if (!S_ISLNK(st.st_mode) && IsReadOnly(resolved.host))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (unlink(resolved.host.c_str()) != 0)
        return Fail(errno == ENOENT ? DWORD{ERROR_FILE_NOT_FOUND} : ErrnoError(), FALSE);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path_name, LPSECURITY_ATTRIBUTES security_attributes) {
    if (!path_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(path_name, fs::PathLookup::kParentExisting, resolved))
        return Fail(error, FALSE);
    // This finds names that differ only in case, and plain files too. On a host that tells case
    // apart, mkdir alone would create a second folder beside the first.
    if (resolved.exists)
        return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (mkdir(resolved.host.c_str(), 0777) != 0)
        return Fail(ErrnoError(), FALSE);
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path_name) {
    if (!path_name)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(path_name, fs::PathLookup::kExisting, resolved))
        return Fail(error, FALSE);
    if (resolved.IsRoot())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    struct stat st;
    if (lstat(resolved.host.c_str(), &st) != 0)
        return Fail(ErrnoError(), FALSE);
    // As lstat does not follow links, a link to a folder is refused here as well.
    if (!S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY, FALSE);
    if (rmdir(resolved.host.c_str()) != 0)
        return Fail(
            errno == ENOTEMPTY || errno == EEXIST ? DWORD{ERROR_DIR_NOT_EMPTY} : ErrnoError(),
            FALSE);
    return TRUE;
}

DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer) {
    const char* folder = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored like a missing one, since the conversion below works
    // from an absolute host path.
    if (!folder || folder[0] != '/')
        folder = "/tmp";
    auto path = fs::HostPathToWindows(folder);
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND, DWORD{0});
    // Callers append a file name directly, so the path must end in a backslash. A drive root
    // already has one and must not get a second.
    if (path->back() != u'\\')
        path->push_back(u'\\');
    return fs::detail::CopyOut(*path, buffer, buffer_length);
}
