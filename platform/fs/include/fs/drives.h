// Drive letters as the system lists them: types, the logical drive list and volumes.
#pragma once

#include "base/types.h"
#include "fs/drive_map.h"

// The type of the drive a path lies on: null means the current directory's drive. A root
// ("C:\" or "C:") or a path on the drive gives the mapping's type (DRIVE_UNKNOWN for a
// mapping of unknown type); a letter without a mapping, a relative path or a malformed one
// gives DRIVE_NO_ROOT_DIR; a UNC path with server and share gives DRIVE_REMOTE.
UINT GetDriveTypeW(LPCWSTR root_path_name);

// Bit n set for each mapped letter 'A' + n.
DWORD GetLogicalDrives();
// "C:\", "D:\"... each with its null, and a final null, in letter order. The length without
// the final null; when the buffer is too small, the size needed.
DWORD GetLogicalDriveStringsW(DWORD buffer_length, LPWSTR buffer);

inline constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x00000002;
inline constexpr DWORD FILE_UNICODE_ON_DISK = 0x00000004;
inline constexpr DWORD FILE_READ_ONLY_VOLUME = 0x00080000;

// Of a drive root "X:\" (null: the current drive): the mapping's label, a serial number
// made from the file system id, 255 as the longest name, and the file system's name
// ("NTFS", "FAT32", "exFAT", "CDFS", "UDF", "NFS", "SMB"; other types by their own name,
// such as "ext4"). Every output may be null. ERROR_NOT_READY when the drive's folder is
// gone, ERROR_INVALID_NAME for a path that is not a root, ERROR_INSUFFICIENT_BUFFER for a
// buffer that cannot take its text.
BOOL GetVolumeInformationW(LPCWSTR root_path_name, LPWSTR volume_name_buffer,
                           DWORD volume_name_size, LPDWORD volume_serial_number,
                           LPDWORD maximum_component_length, LPDWORD file_system_flags,
                           LPWSTR file_system_name_buffer, DWORD file_system_name_size);
