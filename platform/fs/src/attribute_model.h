// How POSIX metadata becomes Windows attributes, and where the stored marks live.
// Internal to platform/fs.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace fs::detail {

// The extended attribute that holds a file's stored attribute bits (HIDDEN, SYSTEM), as
// hexadecimal text ("0x2").
inline constexpr const char* kAttributesXattr = "user.vrelion.attributes";
// Set on a folder once any of its entries has been given stored bits. Listings read the
// entries' own attribute only in marked folders, so that an ordinary listing costs one
// stat per entry.
inline constexpr const char* kMarkedChildrenXattr = "user.vrelion.marked-children";

inline constexpr DWORD kStoredAttributeMask = 0x00000002 | 0x00000004;  // HIDDEN | SYSTEM

// The calling user's identity, read once per call or listing (a syscall per entry would
// cost as much as the entry's stat).
struct Caller {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;

    static Caller Current();
    bool IsInGroup(gid_t group) const;
};

// Whether the caller cannot write an object with these permission bits and owners.
bool IsReadOnlyForUser(const Caller& caller, mode_t mode, uid_t owner, gid_t group);

// The attributes of an entry named host_name ("." and ".." are never hidden by name).
DWORD AttributesFromMetadata(const Caller& caller, mode_t mode, uid_t owner, gid_t group,
                             std::string_view host_name, DWORD stored_bits, bool read_only_volume);

// The stored bits of host_path; 0 when it has none or the value is damaged.
DWORD ReadStoredAttributes(const std::string& host_path);
bool HasMarkedChildren(const std::string& host_folder);
// The stored bits of the entry host_path in host_folder, honouring the folder mark.
DWORD StoredAttributesInFolder(const std::string& host_folder, const std::string& host_path);

// Stores bits (0 removes the value) and marks the folder. NO_ERROR or a Win32 error:
// ERROR_NOT_SUPPORTED where the file system has no user extended attributes.
DWORD WriteStoredAttributes(const std::string& host_path, DWORD bits);

// Whether the file system holding host_path is mounted read-only.
bool IsReadOnlyVolume(const std::string& host_path);

// The attributes of an existing host path; INVALID_FILE_ATTRIBUTES with errno on failure.
DWORD AttributesOfHostPath(const std::string& host_path);

}  // namespace fs::detail
