/*
 * Turns CSIDL folder numbers into host directories, Windows paths and item ID lists. The host
 * directory comes from HOME, the password database or the XDG settings, and is then translated
 * into a path on a mapped drive. SpecialFolderPath is the step both public routes share: one
 * copies its path into the caller's buffer, the other builds an ID list from it. Results are not
 * cached, so a changed environment or user-dirs.dirs shows on the next call. Asking for Favorites
 * or Windows also creates the folder.
 */
#include "shell/special_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "base/text.h"
#include "fs/paths.h"
#include "registry/registry.h"
#include "shell/item_ids.h"

namespace shell {
namespace {

constexpr char16_t kShellFoldersKey[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty or relative HOME is passed over for the password entry. The result is a copy because
// getpwuid returns storage that a later call may overwrite.
std::optional<std::string> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir == '/')
        return std::string(entry->pw_dir);
    return std::nullopt;
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is
// invalid and ignored), else the fallback under home.
std::optional<std::string> XdgFolder(const char* variable, const char* under_home) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return std::string(value);
    auto home = HomeFolder();
    if (!home)
        return std::nullopt;
    return *home + "/" + under_home;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: a quoted value that is "$HOME/..." or absolute.
std::optional<std::string> XdgDesktopFromUserDirs(const std::string& home) {
    const auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!config)
        return std::nullopt;
    std::ifstream in(*config + "/user-dirs.dirs");
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
        // The name must be the first thing after the indentation, so a line starting with "export"
        // does not match.
        if (line.compare(start, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(start + kKey.size());
        // A value without both quotes is skipped and leaves an earlier match standing.
        if (value.size() < 2 || value.front() != '"' || value.find('"', 1) == std::string::npos)
            continue;
        // Text after the closing quote is dropped: "$HOME/Desk" followed by a remark gives
        // $HOME/Desk.
        value = value.substr(1, value.find('"', 1) - 1);
        // $HOME counts only as a whole name. With home /home/u, $HOME/Desk becomes /home/u/Desk,
        // while $HOMEDIR/Desk stays unexpanded and is skipped for not starting with a slash.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        found = value;  // the last assignment wins, as in a shell
    }
    return found;
}

std::optional<std::string> EnsureFolder(const std::string& path) {
    std::error_code error;
    // The error is not examined, since the directory check below decides for new and existing
    // folders alike; a regular file at the path gives no result.
    std::filesystem::create_directories(path, error);
    if (!IsDirectory(path))
        return std::nullopt;
    return path;
}

std::optional<std::string> DataFolder(const char* name) {
    const auto data = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (!data)
        return std::nullopt;
    return EnsureFolder(*data + "/vrelion/" + name);
}

// Older programs read the Favorites folder from the registry, where the shell keeps the
// current path of each folder it has been asked for. The value is written only when it
// differs: the folders tab asks for Favorites once per folder it fills.
void RecordShellFolder(const char16_t* name, const std::u16string& path) {
    HKEY key = nullptr;
    // Recording is best effort: when the key cannot be opened, the caller still gets its path.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    WCHAR current[MAX_PATH + 1] = {};
    DWORD type = 0;
    // One element is held back from the query, so the zeroed last one ends the string even if the
    // stored data has no terminator. A failed query counts as a difference and leads to a write.
    DWORD size = sizeof current - sizeof(WCHAR);
    const bool same = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(current),
                                       &size) == ERROR_SUCCESS &&
                      type == REG_SZ && std::u16string(current) == path;
    // The size is in bytes and includes the terminator: a path of 3 characters is stored as (3 +
    // 1) * 2 = 8 bytes.
    if (!same)
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

std::optional<std::u16string> ToWindows(const std::optional<std::string>& host) {
    if (!host)
        return std::nullopt;
    return fs::HostPathToWindows(*host);
}

// These have an ID list but no directory. CSIDL_DESKTOP is not among them, because its path is
// that of the desktop directory.
bool IsVirtual(int csidl) {
    return csidl == CSIDL_DRIVES || csidl == CSIDL_NETWORK;
}

// Separates unsupported numbers (E_INVALIDARG) from supported folders that cannot be resolved
// (E_FAIL). Expects the flags to be stripped already. A new folder with a path needs a case here
// and in SpecialFolderPath.
bool IsKnown(int csidl) {
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_FAVORITES:
        case CSIDL_DESKTOPDIRECTORY:
        case CSIDL_DRIVES:
        case CSIDL_NETWORK:
        case CSIDL_WINDOWS:
            return true;
        default:
            return false;
    }
}

// The buffer must hold MAX_PATH (260) characters: a path of 259 fits with its terminator, one of
// 260 is refused and the buffer left as it was.
bool CopyPath(const std::u16string& path, LPWSTR out) {
    if (path.size() >= MAX_PATH)
        return false;
    std::copy(path.begin(), path.end(), out);
    out[path.size()] = 0;
    return true;
}

}  // namespace

std::optional<std::string> DesktopHostDirectory() {
    const auto home = HomeFolder();
    if (!home)
        return std::nullopt;
    // A configured desktop that does not exist is not created; home stands in for it.
    if (auto desktop = XdgDesktopFromUserDirs(*home); desktop && IsDirectory(*desktop))
        return desktop;
    return home;
}

// Masks the flags itself, so a raw csidl works too. The virtual folders end in the default case
// and have no path.
std::optional<std::u16string> SpecialFolderPath(int csidl) {
    switch (csidl & ~CSIDL_FLAG_MASK) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
            return ToWindows(DesktopHostDirectory());
        case CSIDL_FAVORITES: {
            auto path = ToWindows(DataFolder("Favorites"));
            if (path)
                RecordShellFolder(u"Favorites", *path);
            return path;
        }
        case CSIDL_WINDOWS:
            return ToWindows(DataFolder("Windows"));
        default:
            return std::nullopt;
    }
}

}  // namespace shell

// On success the caller owns the list and frees it with ILFree. The output is nulled before the
// number is checked, so it is null after each later failure.
HRESULT SHGetSpecialFolderLocation(HWND, int csidl, PIDLIST_ABSOLUTE* pidl) {
    if (!pidl)
        return E_INVALIDARG;
    *pidl = nullptr;
    const int folder = csidl & ~CSIDL_FLAG_MASK;
    if (!shell::IsKnown(folder))
        return E_INVALIDARG;
    PIDLIST_ABSOLUTE result = nullptr;
    // The desktop is the namespace root here, whereas CSIDL_DESKTOPDIRECTORY goes through its path
    // and yields the list of a real directory.
    if (folder == CSIDL_DESKTOP) {
        result = shell::CreateDesktopIdList();
    } else if (folder == CSIDL_DRIVES) {
        result = shell::CreateComputerIdList();
    } else if (folder == CSIDL_NETWORK) {
        result = shell::CreateNetworkIdList();
    } else {
        const auto path = shell::SpecialFolderPath(folder);
        if (!path)
            return E_FAIL;
        result = shell::CreateIdListForPath(*path);
        if (!result)
            return E_FAIL;
    }
    if (!result)
        return E_OUTOFMEMORY;
    *pidl = result;
    return S_OK;
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (!path)
        return E_INVALIDARG;
    // Clearing the buffer first leaves an empty string on each failure below.
    path[0] = 0;
    const int folder = csidl & ~CSIDL_FLAG_MASK;
    if (!shell::IsKnown(folder) || shell::IsVirtual(folder))
        return E_INVALIDARG;
    const auto found = shell::SpecialFolderPath(folder);
    if (!found || !shell::CopyPath(*found, path))
        return E_FAIL;
    return S_OK;
}

// The last argument, which asks for creation, has no effect: Favorites and Windows are created
// either way.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL) {
    return SHGetFolderPathW(owner, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path) {
    if (!path)
        return FALSE;
    path[0] = 0;
    const shell::ItemDescription item = shell::DescribeIdList(pidl);
    // Items of other kinds, such as the desktop root, have no path and leave the buffer empty.
    if (item.kind != shell::ItemKind::kDrive && item.kind != shell::ItemKind::kFileSystem)
        return FALSE;
    return shell::CopyPath(item.path, path);
}
