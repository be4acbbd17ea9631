/*
 * Takes Windows path text apart into a root and a list of components, and puts it together again,
 * without looking at whether the path exists. MakeFullPath first sorts out UNC paths, then paths
 * with a drive and a separator; the rest are completed from the current directory, which is itself
 * parsed by the same function. That directory is the stored one once it has been set, and the host
 * process's own until then. The mutex guards only this stored value.
 */
#include "windows_path.h"

#include <unistd.h>

#include <climits>
#include <mutex>
#include <optional>

#include "base/error.h"
#include "fs/paths.h"

namespace fs::detail {

namespace {

std::mutex g_mutex;
std::optional<std::u16string> g_current_directory;  // unset: follow the host's

bool IsDriveLetter(WCHAR c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

WCHAR UpperLetter(WCHAR c) {
    return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c;
}

// Appends the components of rest to out, applying "." and "..".
void AppendComponents(std::u16string_view rest, std::vector<std::u16string>& out) {
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t end = i;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        std::u16string_view part = rest.substr(i, end - i);
        if (part == u"..") {
            // out may already hold the current directory's components, so ".." removes those too;
            // on an empty list it does nothing, which stops it at the root.
            if (!out.empty())
                out.pop_back();
        } else if (!part.empty() && part != u".") {
            out.emplace_back(part);
        }
        // Steps over the separator. After the last part this is one past the size, which ends the
        // loop.
        i = end + 1;
    }
}

// Splits "\\server\share\rest": NO_ERROR and the rest's offset, or an error.
DWORD ParseUncRoot(std::u16string_view path, WindowsPath& out, std::size_t& rest) {
    std::size_t i = 2;
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end]))
        ++end;
    out.server = std::u16string(path.substr(i, end - i));
    i = end + 1;
    end = i;
    while (end < path.size() && !IsSeparator(path[end]))
        ++end;
    // For "\\srv" i is 6 and the size 5, and substr would throw for such an offset.
    if (i < path.size())
        out.share = std::u16string(path.substr(i, end - i));
    if (out.server.empty() || out.share.empty())
        return ERROR_BAD_PATHNAME;
    // Points at the separator after the share, or at the end: 11 for "\\srv\share\d".
    rest = end;
    return NO_ERROR;
}

}  // namespace

std::u16string WindowsPath::Root() const {
    if (drive)
        return std::u16string{drive, u':', u'\\'};
    return u"\\\\" + server + u"\\" + share + u"\\";
}

std::u16string WindowsPath::Format() const {
    std::u16string out = Root();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            out.push_back(u'\\');
        out += components[i];
    }
    // A bare root already ends in a backslash and must not get a second one.
    if (trailing_separator && !components.empty())
        out.push_back(u'\\');
    return out;
}

DWORD MakeFullPath(std::u16string_view path, WindowsPath& out) {
    out = WindowsPath{};
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    out.trailing_separator = IsSeparator(path.back());

    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t rest = 0;
        if (DWORD error = ParseUncRoot(path, out, rest))
            return error;
        if (rest >= path.size())
            out.trailing_separator = false;
        AppendComponents(path.substr(std::min(rest, path.size())), out.components);
        return NO_ERROR;
    }

    std::u16string_view rest = path;
    WindowsPath current;
    bool need_current = true;
    if (path.size() >= 2 && path[1] == u':') {
        if (!IsDriveLetter(path[0]))
            return ERROR_INVALID_NAME;
        out.drive = UpperLetter(path[0]);
        rest = path.substr(2);
        if (!rest.empty() && IsSeparator(rest[0]))
            need_current = false;  // "C:\..."
    }
    if (need_current) {
        std::u16string cwd = CurrentDirectory();
        if (cwd.empty() || MakeFullPath(cwd, current) != NO_ERROR)
            return ERROR_PATH_NOT_FOUND;
        bool rooted = !rest.empty() && IsSeparator(rest[0]);
        // With T:\Projects current, "D:a" becomes D:\a.
        if (out.drive && out.drive != current.drive) {
            // Another drive's own current directory is not kept: its root stands in.
        } else {
            WCHAR drive = out.drive;
            // The copy brings the server and share along, so "\a" under a UNC current directory
            // stays on that share.
            out = current;
            out.drive = current.drive ? current.drive : drive;
            if (rooted)
                out.components.clear();  // "\a" is on the current drive
        }
        // The copy also replaced the flag, which must describe the path passed in.
        out.trailing_separator = IsSeparator(path.back());
    }
    AppendComponents(rest, out.components);
    if (out.components.empty())
        out.trailing_separator = false;
    return NO_ERROR;
}

std::u16string CurrentDirectory() {
    {
        std::lock_guard lock(g_mutex);
        if (g_current_directory)
            return *g_current_directory;
    }
    char buffer[PATH_MAX];
    // This can fail, for instance when the directory has been removed; MakeFullPath turns the
    // empty result into ERROR_PATH_NOT_FOUND.
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return fs::HostPathToWindows(buffer).value_or(std::u16string());
}

// The path must be full, with a UNC root or a drive and separator: a relative one would make
// MakeFullPath ask for the current directory again without end. The host's directory is not
// changed here.
void SetCurrentDirectoryPath(std::u16string path) {
    std::lock_guard lock(g_mutex);
    g_current_directory = std::move(path);
}

}  // namespace fs::detail
