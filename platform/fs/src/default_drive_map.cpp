// The drive map derived from the mount table, for a machine whose hive has none.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <set>

#include "fs/drive_map.h"
#include "fs/names.h"
#include "host_path.h"
#include "mount_table.h"

namespace fs {

namespace {

using detail::IsAtOrUnder;
using detail::MountEntry;

bool IsIn(std::string_view value, std::initializer_list<std::string_view> set) {
    for (auto item : set) {
        if (value == item)
            return true;
    }
    return false;
}

// Trees of the operating system itself: nothing mounted there is a drive of the user's.
bool IsSystemTree(std::string_view mount_point) {
    if (IsAtOrUnder(mount_point, "/run/media"))
        return false;  // where udisks mounts removable media on some systems
    for (std::string_view tree : {"/proc", "/sys", "/dev", "/run", "/boot", "/etc", "/snap", "/usr",
                                  "/var/lib", "/var/run"}) {
        if (IsAtOrUnder(mount_point, tree))
            return true;
    }
    return false;
}

bool IsNetworkType(std::string_view type) {
    return IsIn(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "9p",
                       "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "davfs", "fuse.davfs2"});
}

bool IsDiskType(std::string_view type) {
    return IsIn(type, {"ext2",  "ext3",    "ext4",  "xfs",     "btrfs",    "vfat", "msdos",
                       "exfat", "ntfs",    "ntfs3", "fuseblk", "f2fs",     "jfs",  "reiserfs",
                       "hfs",   "hfsplus", "zfs",   "nilfs2",  "bcachefs", "ufs"});
}

// The drive type a mount gets, or DRIVE_UNKNOWN for a mount that gets no letter.
UINT ClassifyMount(const MountEntry& mount) {
    const std::string& type = mount.fs_type;
    if (IsSystemTree(mount.mount_point))
        return DRIVE_UNKNOWN;
    // A subtree mounted elsewhere (a bind mount, a container's bound files) shows content
    // that already has a drive. Btrfs subvolumes look the same and are whole file systems.
    if (mount.root != "/" && type != "btrfs")
        return DRIVE_UNKNOWN;
    if (IsNetworkType(type))
        return DRIVE_REMOTE;
    if (IsIn(type, {"iso9660", "udf"}))
        return DRIVE_CDROM;
    if (IsIn(type, {"tmpfs", "ramfs"}))
        return mount.read_only ? DRIVE_UNKNOWN : DRIVE_RAMDISK;  // read-only ones mask paths
    if (!IsDiskType(type))
        return DRIVE_UNKNOWN;  // pseudo file systems, overlay and squashfs images, the unknown
    if (IsAtOrUnder(mount.mount_point, "/media") || IsAtOrUnder(mount.mount_point, "/run/media"))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

// udev names the links after the label with unsafe bytes as \xHH.
std::string UnescapeUdevName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            char hex[3] = {name[i + 2], name[i + 3], 0};
            char* end = nullptr;
            long value = std::strtol(hex, &end, 16);
            if (end == hex + 2) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

// Device path -> label, from the symbolic links of the labels folder.
std::map<std::string, std::string> ReadLabels(const std::string& labels_folder) {
    std::map<std::string, std::string> labels;
    DIR* dir = opendir(labels_folder.c_str());
    if (!dir)
        return labels;
    while (dirent* entry = readdir(dir)) {
        std::string link = detail::JoinHostPath(labels_folder, entry->d_name);
        char target[PATH_MAX];
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        std::string device(target, static_cast<std::size_t>(n));
        if (device[0] != '/')
            device = detail::JoinHostPath(labels_folder, device);
        labels[detail::LexicallyNormalHostPath(device)] = UnescapeUdevName(entry->d_name);
    }
    closedir(dir);
    return labels;
}

std::u16string LabelOf(const MountEntry& mount, UINT type,
                       const std::map<std::string, std::string>& labels) {
    if (!mount.source.empty() && mount.source[0] == '/') {
        auto found = labels.find(detail::LexicallyNormalHostPath(mount.source));
        if (found == labels.end()) {
            if (char* real = realpath(mount.source.c_str(), nullptr)) {
                found = labels.find(real);
                std::free(real);
            }
        }
        if (found != labels.end())
            return HostNameToWindows(found->second);
    }
    // The desktop mounts media under a folder named after their label.
    if ((type == DRIVE_REMOVABLE || type == DRIVE_CDROM) &&
        (IsAtOrUnder(mount.mount_point, "/media") || IsAtOrUnder(mount.mount_point, "/run/media")))
        return HostNameToWindows(mount.mount_point.substr(mount.mount_point.find_last_of('/') + 1));
    return {};
}

}  // namespace

std::vector<DriveMapping> DefaultDriveMapFromMounts(const std::string& mountinfo_path,
                                                    const std::string& labels_folder) {
    std::vector<MountEntry> table = detail::ReadMountTable(mountinfo_path);
    auto labels = ReadLabels(labels_folder);

    // A mount point mounted over again shows only its last mount.
    std::map<std::string, std::size_t> last_at;
    for (std::size_t i = 0; i < table.size(); ++i)
        last_at[table[i].mount_point] = i;

    std::vector<DriveMapping> map;
    std::set<std::string> devices_seen;
    DriveMapping root{u'C', "/", DRIVE_FIXED, {}};
    if (auto found = last_at.find("/"); found != last_at.end()) {
        const MountEntry& mount = table[found->second];
        root.label = LabelOf(mount, DRIVE_FIXED, labels);
        devices_seen.insert(mount.device + mount.root);
    }
    map.push_back(root);

    WCHAR next = u'D';
    for (std::size_t i = 0; i < table.size() && next <= u'Z'; ++i) {
        const MountEntry& mount = table[i];
        if (mount.mount_point == "/" || last_at[mount.mount_point] != i)
            continue;
        UINT type = ClassifyMount(mount);
        if (type == DRIVE_UNKNOWN)
            continue;
        // The same file system mounted twice keeps its first letter.
        if (!devices_seen.insert(mount.device + mount.root).second)
            continue;
        map.push_back(DriveMapping{next++, mount.mount_point, type, LabelOf(mount, type, labels)});
    }
    return map;
}

}  // namespace fs
