// The kernel's mount table (/proc/self/mountinfo) as records. Internal to platform/fs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fs::detail {

struct MountEntry {
    std::string device;       // "major:minor"
    std::string root;         // the mounted subtree of its file system ("/" for a whole one)
    std::string mount_point;  // unescaped
    bool read_only = false;   // the mount's own options
    std::string fs_type;      // "ext4", "nfs4", "fuse.sshfs"...
    std::string source;       // "/dev/sda1", "server:/export", "tmpfs"...
};

// The lines of a mountinfo file in order; lines that do not parse are skipped. Empty when
// the file cannot be read.
std::vector<MountEntry> ReadMountTable(const std::string& mountinfo_path);

// The mount that holds host_path: of the entries whose mount point contains it, the last
// one with the longest mount point (later mounts cover earlier ones). Null when none does.
const MountEntry* FindMountOf(const std::vector<MountEntry>& table, std::string_view host_path);

}  // namespace fs::detail
