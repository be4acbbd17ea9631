// The drive map kept in the machine hive, under HKLM\System\Vrelion\DriveMap: one subkey per
// drive letter ("C", "D", ...), each with
//   "Root"  REG_SZ     the host folder, an absolute POSIX path (UTF-8 text written as a string)
//   "Type"  REG_DWORD  DRIVE_REMOVABLE .. DRIVE_RAMDISK; DRIVE_FIXED when absent
//   "Label" REG_SZ     the volume label; empty when absent
#pragma once

namespace registry {

// Reads the map and, when at least one entry is valid, hands it to fs::SetDriveMap.
// Entries with a name that is not one letter, a missing or relative root or a type out of
// range are skipped with a message on standard error. Answers whether a map was set.
bool LoadDriveMapFromMachineHive();

}  // namespace registry
