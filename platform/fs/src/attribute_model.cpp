/*
 * Derives Windows attribute bits from a file's mode, owner, name and volume, plus two bits kept in
 * an extended attribute. AttributesOfHostPath gathers these inputs, and AttributesFromMetadata
 * merges them without touching the file system. The stored bits live on the file and a mark on its
 * folder; WriteStoredAttributes has to set both, because StoredAttributesInFolder does not look at
 * a file in an unmarked folder.
 */
#include "attribute_model.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/error.h"
#include "fs/attributes.h"
#include "host_path.h"

namespace fs::detail {

namespace {

bool IsNoSuchAttribute(int error) {
    return error == ENODATA || error == ENOTSUP;
}

}  // namespace

Caller Caller::Current() {
    Caller caller;
    caller.uid = geteuid();
    caller.gid = getegid();
    // The first call only asks for the number of groups. If the second fails, for instance because
    // the list has grown since, the list ends up empty and only gid counts.
    int count = getgroups(0, nullptr);
    if (count > 0) {
        caller.groups.resize(static_cast<std::size_t>(count));
        count = getgroups(count, caller.groups.data());
        caller.groups.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    }
    return caller;
}

bool Caller::IsInGroup(gid_t group) const {
    return group == gid || std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The first class that matches decides alone, as in POSIX: with mode 0466 the owner gets read-only
// although group and others may write. Root is not bound by the bits, so for it a file counts as
// read-only only when all three write bits are clear, as in 0444.
bool IsReadOnlyForUser(const Caller& caller, mode_t mode, uid_t owner, gid_t group) {
    if (caller.uid == 0)
        return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (caller.uid == owner)
        return (mode & S_IWUSR) == 0;
    if (caller.IsInGroup(group))
        return (mode & S_IWGRP) == 0;
    return (mode & S_IWOTH) == 0;
}

DWORD AttributesFromMetadata(const Caller& caller, mode_t mode, uid_t owner, gid_t group,
                             std::string_view host_name, DWORD stored_bits, bool read_only_volume) {
    DWORD attributes = stored_bits & kStoredAttributeMask;
    if (S_ISDIR(mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (read_only_volume || IsReadOnlyForUser(caller, mode, owner, group))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD ReadStoredAttributes(const std::string& host_path) {
    char value[32];
    // One byte is held back for the null, since the value is stored without one; a value longer
    // than 31 bytes makes the call fail and counts as no marks.
    ssize_t n = getxattr(host_path.c_str(), kAttributesXattr, value, sizeof value - 1);
    if (n <= 0)
        return 0;
    value[n] = '\0';
    char* end = nullptr;
    unsigned long bits = std::strtoul(value, &end, 16);
    if (end == value || *end != '\0')
        return 0;  // damaged: treated as no marks
    return static_cast<DWORD>(bits) & kStoredAttributeMask;
}

bool HasMarkedChildren(const std::string& host_folder) {
    return getxattr(host_folder.c_str(), kMarkedChildrenXattr, nullptr, 0) >= 0;
}

DWORD StoredAttributesInFolder(const std::string& host_folder, const std::string& host_path) {
    return HasMarkedChildren(host_folder) ? ReadStoredAttributes(host_path) : 0;
}

DWORD WriteStoredAttributes(const std::string& host_path, DWORD bits) {
    bits &= kStoredAttributeMask;
    // Clearing a file's bits leaves the folder's mark in place, since other entries there may
    // still have some.
    if (bits == 0) {
        if (removexattr(host_path.c_str(), kAttributesXattr) != 0 && !IsNoSuchAttribute(errno))
            return base::Win32ErrorFromErrno(errno);
        return NO_ERROR;
    }
    char value[16];
    int n = std::snprintf(value, sizeof value, "0x%X", static_cast<unsigned>(bits));
    if (setxattr(host_path.c_str(), kAttributesXattr, value, static_cast<std::size_t>(n), 0) != 0)
        return errno == ENOTSUP ? ERROR_NOT_SUPPORTED : base::Win32ErrorFromErrno(errno);
    std::string folder = HostParent(host_path);
    if (!HasMarkedChildren(folder) &&
        setxattr(folder.c_str(), kMarkedChildrenXattr, "1", 1, 0) != 0) {
        DWORD error = errno == ENOTSUP ? ERROR_NOT_SUPPORTED : base::Win32ErrorFromErrno(errno);
        removexattr(host_path.c_str(), kAttributesXattr);  // an unmarked folder would hide it
        return error;
    }
    return NO_ERROR;
}

bool IsReadOnlyVolume(const std::string& host_path) {
    struct statvfs volume;
    return statvfs(host_path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY);
}

DWORD AttributesOfHostPath(const std::string& host_path) {
    struct stat st;
    // A link whose target is gone fails stat with ENOENT and is then described by its own metadata
    // through lstat.
    if (stat(host_path.c_str(), &st) != 0 &&
        (errno != ENOENT || lstat(host_path.c_str(), &st) != 0))
        return INVALID_FILE_ATTRIBUTES;
    std::string_view name = std::string_view(host_path).substr(host_path.find_last_of('/') + 1);
    DWORD stored = StoredAttributesInFolder(HostParent(host_path), host_path);
    return AttributesFromMetadata(Caller::Current(), st.st_mode, st.st_uid, st.st_gid, name, stored,
                                  IsReadOnlyVolume(host_path));
}

}  // namespace fs::detail
