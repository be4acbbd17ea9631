/*
 * Provides the public path calls: translation in both directions, the current directory, and the
 * full, long and short forms of a path. The Win32 calls take error codes from the path helpers and
 * set them as the last error themselves. The current directory exists twice, as the process's host
 * directory and as a stored Windows path, and the two have to change together.
 */
#include "fs/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/error.h"
#include "buffer_out.h"
#include "drive_map_state.h"
#include "fs/names.h"
#include "host_path.h"
#include "path_resolver.h"

namespace fs {

std::optional<std::string> WindowsPathToHost(std::u16string_view path, PathLookup lookup) {
    detail::ResolvedPath resolved;
    if (DWORD error = detail::ResolvePath(path, lookup, resolved)) {
        SetLastError(error);
        return std::nullopt;
    }
    return resolved.host;
}

// Works on the text alone and does not ask whether the path exists. A relative path, or one
// outside the mapped folders, gives no value, and no last error is set here.
std::optional<std::u16string> HostPathToWindows(std::string_view host_path) {
    if (host_path.empty() || host_path[0] != '/')
        return std::nullopt;
    std::string normal = detail::LexicallyNormalHostPath(host_path);
    // best points into this snapshot, so map has to stay alive until the last use of best.
    auto map = detail::DriveMapSnapshot();
    const DriveMapping* best = nullptr;
    for (const auto& mapping : *map) {
        // The deepest root wins: with roots / and /data, the path /data/a belongs to the second.
        if (detail::IsAtOrUnder(normal, mapping.host_root) &&
            (!best || mapping.host_root.size() > best->host_root.size()))
            best = &mapping;
    }
    if (!best)
        return std::nullopt;
    std::u16string out{best->letter, u':', u'\\'};
    // What is left may or may not begin with a slash: /data/a/b under /data leaves /a/b, but under
    // / it leaves data/a/b. The loop accepts both.
    std::string_view rest =
        std::string_view(normal).substr(best->host_root == "/" ? 1 : best->host_root.size());
    while (!rest.empty()) {
        if (rest[0] == '/')
            rest.remove_prefix(1);
        std::size_t end = rest.find('/');
        // out already ends in a backslash after the drive, so only later names need one: /a/b
        // becomes \a\b after the colon.
        if (out.back() != u'\\')
            out.push_back(u'\\');
        AppendHostNameAsWindows(rest.substr(0, end), out);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    return out;
}

}  // namespace fs

DWORD GetCurrentDirectoryW(DWORD buffer_length, LPWSTR buffer) {
    std::u16string current = fs::detail::CurrentDirectory();
    if (current.empty())
        return fs::detail::Fail(ERROR_PATH_NOT_FOUND, DWORD{0});
    return fs::detail::CopyOut(current, buffer, buffer_length);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
    if (!path)
        return fs::detail::Fail(ERROR_INVALID_PARAMETER, FALSE);
    fs::detail::ResolvedPath resolved;
    // The target has to be a folder, so a missing last component is reported as a missing path.
    if (DWORD error = fs::detail::ResolvePath(path, fs::PathLookup::kExisting, resolved))
        return fs::detail::Fail(error == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_PATH_NOT_FOUND} : error,
                                FALSE);
    struct stat st;
    // The resolver also accepts a file as the last component, so the type needs its own check.
    if (stat(resolved.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fs::detail::Fail(ERROR_DIRECTORY, FALSE);
    // Comes before the stored path is updated, so a failure here leaves both forms of the current
    // directory as they were.
    if (chdir(resolved.host.c_str()) != 0)
        return fs::detail::Fail(base::Win32ErrorFromErrno(errno), FALSE);
    resolved.windows.trailing_separator = false;
    fs::detail::SetCurrentDirectoryPath(resolved.windows.Format());
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR file_name, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part) {
    if (!file_name)
        return fs::detail::Fail(ERROR_INVALID_PARAMETER, DWORD{0});
    fs::detail::WindowsPath full;
    if (DWORD error = fs::detail::MakeFullPath(file_name, full))
        return fs::detail::Fail(error, DWORD{0});
    std::u16string text = full.Format();
    DWORD result = fs::detail::CopyOut(text, buffer, buffer_length);
    // file_part is written only when the copy's result equals the text length and is otherwise
    // left alone. For C:\a\b.txt, 10 units with a last name of 5, it points to buffer + 5. A root
    // or a trailing separator gives null.
    if (file_part && result == text.size()) {
        bool has_part = !full.components.empty() && !full.trailing_separator;
        *file_part = has_part ? buffer + (text.size() - full.components.back().size()) : nullptr;
    }
    return result;
}

namespace {

// Resolving serves only to check that the path exists. The text is copied out as the caller gave
// it, so neither the long nor the short form changes spelling or case, and a relative path stays
// relative.
DWORD CheckedPathCopy(LPCWSTR path, LPWSTR out, DWORD buffer_length) {
    if (!path)
        return fs::detail::Fail(ERROR_INVALID_PARAMETER, DWORD{0});
    fs::detail::ResolvedPath resolved;
    if (DWORD error = fs::detail::ResolvePath(path, fs::PathLookup::kExisting, resolved))
        return fs::detail::Fail(error, DWORD{0});
    return fs::detail::CopyOut(path, out, buffer_length);
}

}  // namespace

DWORD GetLongPathNameW(LPCWSTR short_path, LPWSTR long_path, DWORD buffer_length) {
    return CheckedPathCopy(short_path, long_path, buffer_length);
}

DWORD GetShortPathNameW(LPCWSTR long_path, LPWSTR short_path, DWORD buffer_length) {
    return CheckedPathCopy(long_path, short_path, buffer_length);
}
