// Drive letters mapped to host folders, each with a drive type and a volume label.
// The map normally comes from the machine hive (see registry/drive_map_loader.h); without
// one, a default is derived from the mount table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"

// GetDriveTypeW results.
inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

namespace fs {

struct DriveMapping {
    WCHAR letter = u'C';    // upper case, 'A'..'Z'
    std::string host_root;  // absolute host folder, UTF-8 bytes, no trailing slash except "/"
    UINT type = DRIVE_FIXED;
    std::u16string label;  // volume label, may be empty
};

// The map derived from a mount table in /proc/self/mountinfo's format. "/" is C:; further
// letters from D: on, in mount order, go to removable media (under /media or /run/media),
// optical discs (iso9660, udf), network file systems and writable tmpfs/ramfs, and to other
// disk file systems as fixed drives. Pseudo and system file systems get none: see
// docs/fs.md for the rules. Labels come from labels_folder (udev's by-label links), or for
// media mounted under /media from the name of their mount folder.
std::vector<DriveMapping> DefaultDriveMapFromMounts(
    const std::string& mountinfo_path = "/proc/self/mountinfo",
    const std::string& labels_folder = "/dev/disk/by-label");

// Replaces the process's drive map. Mappings with a duplicate or invalid letter are dropped.
void SetDriveMap(std::vector<DriveMapping> map);

// The process's drive map; the default map from the mount table until SetDriveMap is called.
std::vector<DriveMapping> CurrentDriveMap();

// The mapping of one letter (either case), if any.
std::optional<DriveMapping> FindDriveMapping(WCHAR letter);

}  // namespace fs
