/*
 * Turns a full Windows path into a host path by walking its components from the drive's host
 * folder. Each name is tried exactly first and then, by reading the folder, without regard to
 * case, so the result uses the spelling found on disk. The lookup helpers report failure through
 * errno, which the walk translates into a returned Win32 code; the last error is left to the
 * callers.
 */
#include "path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/text.h"
#include "fs/drive_map.h"
#include "fs/names.h"
#include "host_path.h"

namespace fs::detail {

namespace {

// The entry's metadata, or the link's own for a link whose target is gone (listings show
// such links, so they can be named too).
bool StatOrLink(const std::string& path, struct stat* st) {
    if (stat(path.c_str(), st) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    if (lstat(path.c_str(), st) == 0)
        return true;
    // lstat may have failed for another reason. Callers take ENOENT alone to mean that the name is
    // absent.
    errno = ENOENT;
    return false;
}

}  // namespace

bool FindNameInFolder(const std::string& folder, std::u16string_view windows_name,
                      std::string& host_name, struct stat* st) {
    std::string exact = WindowsNameToHost(windows_name);
    if (StatOrLink(JoinHostPath(folder, exact), st)) {
        host_name = std::move(exact);
        return true;
    }
    // Only a missing name justifies the scan; other failures, such as denied access, reach the
    // caller through errno.
    if (errno != ENOENT)
        return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        errno = ENOENT;  // the exact name is missing; its case variants cannot be looked for
        return false;
    }
    bool found = false;
    std::u16string name;
    while (dirent* entry = readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        name.clear();
        // The comparison is made in Windows form, so an entry with escaped characters matches the
        // name a listing shows for it.
        AppendHostNameAsWindows(candidate, name);
        if (!base::EqualsNoCase(name, windows_name))
            continue;
        // Of several names that differ only in case, the smallest wins on every listing.
        if (found && candidate >= std::string_view(host_name))
            continue;
        // A separate buffer keeps an earlier match and its *st intact when this candidate turns
        // out to have vanished.
        struct stat candidate_stat;
        if (!StatOrLink(JoinHostPath(folder, candidate), &candidate_stat))
            continue;  // vanished
        host_name = std::string(candidate);
        *st = candidate_stat;
        found = true;
    }
    closedir(dir);
    // The calls above may have changed errno, and ResolveFullPath chooses its error code by it.
    if (!found)
        errno = ENOENT;
    return found;
}

DWORD ResolveFullPath(const WindowsPath& path, PathLookup lookup, ResolvedPath& out) {
    out = ResolvedPath{};
    out.windows = path;
    if (!path.drive)
        return ERROR_BAD_NETPATH;
    auto mapping = FindDriveMapping(path.drive);
    if (!mapping)
        return ERROR_NOT_READY;
    struct stat st;
    // A mapped drive whose host folder is missing or is not a directory counts as a drive that is
    // not ready.
    if (stat(mapping->host_root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_NOT_READY;
    out.host_root = mapping->host_root;
    out.host = mapping->host_root;
    const std::size_t count = path.components.size();
    // For a drive root there are no components, so the loop is skipped and host_root itself is the
    // result.
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        std::string name;
        if (!FindNameInFolder(out.host, path.components[i], name, &st)) {
            if (errno == EACCES)
                return ERROR_ACCESS_DENIED;
            if (errno == ENAMETOOLONG)
                return ERROR_FILENAME_EXCED_RANGE;
            // A missing folder is told apart from a missing file: if a does not exist, C:\a\b
            // fails here whatever the lookup mode is.
            if (!last)
                return ERROR_PATH_NOT_FOUND;
            if (lookup == PathLookup::kExisting)
                return ERROR_FILE_NOT_FOUND;
            // The missing name is still converted, so a caller that is about to create the entry
            // gets a usable host path.
            out.host = JoinHostPath(out.host, WindowsNameToHost(path.components[i]));
            out.exists = false;
            return NO_ERROR;
        }
        out.host = JoinHostPath(out.host, name);
        // A file in the middle of a path ends the walk, while the last component may be of any
        // type.
        if (!last && !S_ISDIR(st.st_mode))
            return ERROR_PATH_NOT_FOUND;
    }
    out.exists = true;
    return NO_ERROR;
}

DWORD ResolvePath(std::u16string_view path, PathLookup lookup, ResolvedPath& out) {
    WindowsPath full;
    if (DWORD error = MakeFullPath(path, full))
        return error;
    return ResolveFullPath(full, lookup, out);
}

}  // namespace fs::detail
