// The binary shortcut file (.lnk): the header, the target's item identifier list, the link
// information (volume and local path, or network share), the strings and the extra data
// blocks, parsed from and written to bytes. Parsing checks every size and offset against the
// data, so that a damaged file gives an error and nothing is read outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/guid.h"
#include "base/time.h"
#include "base/types.h"

namespace shell {

// Link flags of the header.
inline constexpr DWORD kHasLinkTargetIdList = 0x00000001;
inline constexpr DWORD kHasLinkInfo = 0x00000002;
inline constexpr DWORD kHasName = 0x00000004;
inline constexpr DWORD kHasRelativePath = 0x00000008;
inline constexpr DWORD kHasWorkingDir = 0x00000010;
inline constexpr DWORD kHasArguments = 0x00000020;
inline constexpr DWORD kHasIconLocation = 0x00000040;
inline constexpr DWORD kIsUnicode = 0x00000080;
inline constexpr DWORD kForceNoLinkInfo = 0x00000100;
inline constexpr DWORD kHasExpString = 0x00000200;

// Extra data block signatures the shell link object interprets or drops.
inline constexpr DWORD kEnvironmentBlock = 0xA0000001;
inline constexpr DWORD kTrackerBlock = 0xA0000003;
inline constexpr DWORD kSpecialFolderBlock = 0xA0000005;
inline constexpr DWORD kPropertyStoreBlock = 0xA0000009;
inline constexpr DWORD kKnownFolderBlock = 0xA000000B;
inline constexpr DWORD kVistaIdListBlock = 0xA000000C;

inline constexpr GUID kShellLinkClassId = base::MakeGuid("{00021401-0000-0000-C000-000000000046}");

// Drive types and the network provider of link information.
inline constexpr DWORD kNetworkProviderLanman = 0x00020000;

struct LinkVolume {
    DWORD drive_type = 0;  // DRIVE_FIXED, DRIVE_REMOTE...
    DWORD serial = 0;
    std::u16string label;
};

struct LinkNetwork {
    std::u16string net_name;     // "\\server\share"
    std::u16string device_name;  // "Z:" when the share was mapped to a drive, else empty
    DWORD provider_type = 0;     // 0 when not known
};

struct LinkInfo {
    std::optional<LinkVolume> volume;  // with local_base_path
    std::u16string local_base_path;
    std::optional<LinkNetwork> network;  // with common_path_suffix
    std::u16string common_path_suffix;
};

struct ExtraDataBlock {
    DWORD signature = 0;
    std::vector<std::uint8_t> bytes;  // the whole block, its size and signature included
};

struct LinkFile {
    DWORD flags = kIsUnicode;  // presence flags are worked out again when writing
    DWORD attributes = 0;
    FILETIME creation_time{};
    FILETIME access_time{};
    FILETIME write_time{};
    DWORD file_size = 0;
    int icon_index = 0;
    int show_command = 1;  // SW_SHOWNORMAL
    WORD hotkey = 0;
    std::vector<std::uint8_t> id_list;  // items and terminator; empty when there is none
    std::optional<LinkInfo> link_info;
    std::u16string description;
    std::u16string relative_path;
    std::u16string working_directory;
    std::u16string arguments;
    std::u16string icon_location;
    std::vector<ExtraDataBlock> extra;
    // The target of the environment variable block (HasExpString), "%VAR%\..." unexpanded.
    std::u16string environment_target;
};

struct LinkParseResult {
    std::optional<LinkFile> link;
    std::string error;  // why the bytes are not a shortcut, when link is empty
};

LinkParseResult ParseLinkFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteLinkFile(const LinkFile& link);

// The target path the link information gives: the local base path, or the share name
// and the common path suffix joined with one backslash. Empty when it gives none.
std::u16string LinkInfoPath(const LinkInfo& info);

}  // namespace shell
