/*
 * Answers the Win32 questions about drives and volumes from the process's drive map. The type, the
 * letter mask and the list of roots need only the map, while volume information also asks the host
 * about the mapped folder and looks up its mount. GetDriveTypeW reports problems through its
 * return value; GetVolumeInformationW returns FALSE and sets the last error.
 */
#include "fs/drives.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cstring>

#include "base/error.h"
#include "buffer_out.h"
#include "drive_map_state.h"
#include "mount_table.h"
#include "path_resolver.h"
#include "windows_path.h"

using fs::detail::Fail;

namespace {

// A type outside the table keeps its host name, so "ext4" is reported as ext4, and an empty type
// gives an empty name.
std::u16string FileSystemName(std::string_view type) {
    struct Name {
        std::string_view type;
        std::u16string_view name;
    };
    static constexpr Name kNames[] = {
        {"ntfs", u"NTFS"}, {"ntfs3", u"NTFS"},  {"fuseblk", u"NTFS"}, {"vfat", u"FAT32"},
        {"msdos", u"FAT"}, {"exfat", u"exFAT"}, {"iso9660", u"CDFS"}, {"udf", u"UDF"},
        {"nfs", u"NFS"},   {"nfs4", u"NFS"},    {"cifs", u"SMB"},     {"smb3", u"SMB"},
        {"smbfs", u"SMB"},
    };
    for (const auto& entry : kNames) {
        if (entry.type == type)
            return std::u16string(entry.name);
    }
    std::u16string out;
    // The cast stops a byte of 0x80 or more from being sign-extended where char is signed: 0xE9
    // would become 0xFFE9.
    for (char c : type)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// A null buffer means the caller does not want this text, which is no error. CopyOut returns one
// more than the length when the text does not fit, so a three-letter label gives 4 and the
// comparison fails.
bool CopyText(std::u16string_view text, LPWSTR buffer, DWORD size) {
    if (!buffer)
        return true;
    return fs::detail::CopyOut(text, buffer, size) == text.size();
}

}  // namespace

UINT GetDriveTypeW(LPCWSTR root_path_name) {
    std::u16string path =
        root_path_name ? std::u16string(root_path_name) : fs::detail::CurrentDirectory();
    bool unc =
        path.size() >= 2 && fs::detail::IsSeparator(path[0]) && fs::detail::IsSeparator(path[1]);
    bool drive = path.size() >= 2 && path[1] == u':';
    // A relative path such as `folder` is turned away here; otherwise MakeFullPath could complete
    // it from the current directory.
    if (!unc && !drive)
        return DRIVE_NO_ROOT_DIR;
    fs::detail::WindowsPath full;
    if (fs::detail::MakeFullPath(path, full) != NO_ERROR)
        return DRIVE_NO_ROOT_DIR;
    // A full path without a drive letter counts as remote, with no check that the share exists.
    if (!full.drive)
        return DRIVE_REMOTE;
    auto mapping = fs::FindDriveMapping(full.drive);
    return mapping ? mapping->type : DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    // Bit 0 stands for A:, so C: and E: give 0x4 | 0x10 = 0x14. SetDriveMap admits only A to Z,
    // which keeps the shift within 0 to 25.
    for (const auto& mapping : *fs::detail::DriveMapSnapshot())
        mask |= DWORD{1} << (mapping.letter - u'A');
    // Zero is also how this call signals failure; clearing the last error marks it as an empty
    // map.
    if (mask == 0)
        SetLastError(NO_ERROR);
    return mask;
}

DWORD GetLogicalDriveStringsW(DWORD buffer_length, LPWSTR buffer) {
    std::u16string text;
    for (const auto& mapping : *fs::detail::DriveMapSnapshot()) {
        // Each drive takes four characters with its null. Two drives make 8, so the call needs
        // room for 9 and returns 8 on success.
        text += std::u16string{mapping.letter, u':', u'\\'};
        text.push_back(u'\0');
    }
    // Like CopyOut, with the final null counted in the size needed.
    if (!buffer || text.size() + 1 > buffer_length)
        return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<DWORD>(text.size());
}

BOOL GetVolumeInformationW(LPCWSTR root_path_name, LPWSTR volume_name_buffer,
                           DWORD volume_name_size, LPDWORD volume_serial_number,
                           LPDWORD maximum_component_length, LPDWORD file_system_flags,
                           LPWSTR file_system_name_buffer, DWORD file_system_name_size) {
    std::u16string root;
    if (root_path_name) {
        root = root_path_name;
    } else {
        fs::detail::WindowsPath current;
        if (fs::detail::MakeFullPath(fs::detail::CurrentDirectory(), current) != NO_ERROR)
            return Fail(ERROR_PATH_NOT_FOUND, FALSE);
        root = current.Root();
    }
    if (root.size() >= 2 && fs::detail::IsSeparator(root[0]) && fs::detail::IsSeparator(root[1]))
        return Fail(ERROR_BAD_NETPATH, FALSE);
    // Only the exact form `C:\` passes, with either separator; `C:` and `C:\folder` are invalid
    // names.
    if (root.size() != 3 || root[1] != u':' || !fs::detail::IsSeparator(root[2]))
        return Fail(ERROR_INVALID_NAME, FALSE);
    auto mapping = fs::FindDriveMapping(root[0]);
    if (!mapping)
        return Fail(ERROR_NOT_READY, FALSE);
    struct statfs volume;
    struct stat st;
    // A drive can stay mapped after its folder is gone, and is then reported as not ready.
    if (stat(mapping->host_root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        statfs(mapping->host_root.c_str(), &volume) != 0)
        return Fail(ERROR_NOT_READY, FALSE);

    if (!CopyText(mapping->label, volume_name_buffer, volume_name_size))
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    auto table = fs::detail::ReadMountTable("/proc/self/mountinfo");
    // `mount` is a pointer to an entry of `table`, so the table has to outlive its use. When no
    // mount is found, the file system name is empty.
    const fs::detail::MountEntry* mount = fs::detail::FindMountOf(table, mapping->host_root);
    if (!CopyText(FileSystemName(mount ? mount->fs_type : ""), file_system_name_buffer,
                  file_system_name_size))
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    if (volume_serial_number) {
        int words[2];
        static_assert(sizeof words == sizeof volume.f_fsid);
        // The file system id is opaque, so its bytes are copied out and its two halves are folded
        // into the 32-bit serial number.
        std::memcpy(words, &volume.f_fsid, sizeof words);
        *volume_serial_number = static_cast<DWORD>(words[0]) ^ static_cast<DWORD>(words[1]);
    }
    if (maximum_component_length)
        *maximum_component_length = 255;
    if (file_system_flags) {
        *file_system_flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
        if (volume.f_flags & ST_RDONLY)
            *file_system_flags |= FILE_READ_ONLY_VOLUME;
    }
    return TRUE;
}
