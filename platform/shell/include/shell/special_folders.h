// Special folders: the shell's fixed places, as item lists and, where they are real folders,
// as Windows paths.
//
// Where they live here:
//   desktop directory  the XDG desktop folder ("XDG_DESKTOP_DIR" in
//                      $XDG_CONFIG_HOME/user-dirs.dirs) when it exists, else the home folder
//   Favorites          $XDG_DATA_HOME/vrelion/Favorites (~/.local/share/...), created on
//                      demand; its path is also written to the HKCU "Shell Folders" value
//                      "Favorites", which older programs read instead of asking the shell
//   Windows folder     $XDG_DATA_HOME/vrelion/Windows, created on demand
// A host folder is seen through the drive map: a folder that no drive contains has no
// Windows path, and asking for it fails.
//
// Left out: every other CSIDL, KNOWNFOLDERID and SHGetKnownFolderPath, tokens of other users.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"
#include "shell/item_id_list.h"
#include "win/types.h"

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_FAVORITES = 0x0006;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_DRIVES = 0x0011;
inline constexpr int CSIDL_NETWORK = 0x0012;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr int CSIDL_FLAG_MASK = 0xFF00;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// The item list of a special folder, from the task allocator (ILFree). E_INVALIDARG for a
// folder this shell does not know, E_FAIL when a real folder has no Windows path.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, PIDLIST_ABSOLUTE* pidl);
// The path of a folder with one (not CSIDL_DESKTOP, CSIDL_DRIVES, CSIDL_NETWORK) into a
// buffer of MAX_PATH characters. FALSE on failure.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
// The same as an HRESULT: S_OK, E_INVALIDARG for an unknown or virtual folder, E_FAIL when
// the folder has no Windows path. path receives an empty string on failure.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
// The file-system path (MAX_PATH characters) of an item list; FALSE, and an empty path, for
// a virtual folder (the desktop's own list, the computer, the network) or a damaged list.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path);

namespace shell {

// The host folder of the desktop directory (XDG desktop folder or home); nullopt without a
// home folder.
std::optional<std::string> DesktopHostDirectory();

// The Windows path of a special folder that has one (CSIDL_DESKTOPDIRECTORY,
// CSIDL_FAVORITES, CSIDL_WINDOWS; CSIDL_DESKTOP answers the desktop directory), creating
// Favorites and the Windows folder when missing. nullopt when it has none.
std::optional<std::u16string> SpecialFolderPath(int csidl);

}  // namespace shell
